// A nine-slice sprite: the picture is cut by the cap insets into corners,
// edges and a centre; resizing stretches the edges and centre and keeps
// the corners as they are. Cap insets are in the picture's pixels, origin
// top left; zero insets mean the middle third. The nine pieces are sprites
// of one batch node, made by createBatchNode (overridable, so a subclass
// can draw through its own batch node); the node's shader program is the
// batch node's. Main thread only.
#pragma once

#include "CCNode.h"
#include "CCProtocols.h"

NS_CC_BEGIN
class CCSprite;
class CCSpriteBatchNode;
class CCSpriteFrame;
NS_CC_END

NS_CC_EXT_BEGIN

class CCScale9Sprite : public CCNodeRGBA {
public:
    CCScale9Sprite();
    ~CCScale9Sprite() override;

    static CCScale9Sprite* create();
    static CCScale9Sprite* create(const char* file, CCRect rect, CCRect capInsets);
    static CCScale9Sprite* create(const char* file, CCRect rect);
    static CCScale9Sprite* create(CCRect capInsets, const char* file);
    static CCScale9Sprite* create(const char* file);
    static CCScale9Sprite* createWithSpriteFrame(CCSpriteFrame* spriteFrame, CCRect capInsets);
    static CCScale9Sprite* createWithSpriteFrame(CCSpriteFrame* spriteFrame);
    static CCScale9Sprite* createWithSpriteFrameName(const char* spriteFrameName, CCRect capInsets);
    static CCScale9Sprite* createWithSpriteFrameName(const char* spriteFrameName);

    bool init() override;
    virtual bool initWithFile(const char* file, CCRect rect, CCRect capInsets);
    virtual bool initWithFile(const char* file, CCRect rect);
    virtual bool initWithFile(CCRect capInsets, const char* file);
    virtual bool initWithFile(const char* file);
    virtual bool initWithSpriteFrame(CCSpriteFrame* spriteFrame, CCRect capInsets);
    virtual bool initWithSpriteFrame(CCSpriteFrame* spriteFrame);
    virtual bool initWithSpriteFrameName(const char* spriteFrameName, CCRect capInsets);
    virtual bool initWithSpriteFrameName(const char* spriteFrameName);

    // A copy with other insets (autoreleased).
    CCScale9Sprite* resizableSpriteWithCapInsets(CCRect capInsets);

    void setContentSize(const CCSize& size) override;
    virtual CCSize getPreferredSize() { return m_preferredSize; }
    virtual void setPreferredSize(CCSize size);
    CCSize getOriginalSize() { return m_originalSize; }
    virtual CCRect getCapInsets() { return m_capInsets; }
    virtual void setCapInsets(CCRect capInsets);
    virtual float getInsetLeft() { return m_insetLeft; }
    virtual void setInsetLeft(float value);
    virtual float getInsetTop() { return m_insetTop; }
    virtual void setInsetTop(float value);
    virtual float getInsetRight() { return m_insetRight; }
    virtual void setInsetRight(float value);
    virtual float getInsetBottom() { return m_insetBottom; }
    virtual void setInsetBottom(float value);

    // The batch node of a frame (capacity 9 always) or of an image file.
    virtual CCSpriteBatchNode* createBatchNode(CCSpriteFrame* frame, int capacity);
    virtual CCSpriteBatchNode* createBatchNode(const char* file, int capacity);

    virtual bool initWithBatchNode(CCSpriteBatchNode* batchnode, CCRect rect, bool rotated, CCRect capInsets);
    virtual bool initWithBatchNode(CCSpriteBatchNode* batchnode, CCRect rect, CCRect capInsets);
    // Shows another frame; insets and size reset to the frame's.
    virtual void setSpriteFrame(CCSpriteFrame* spriteFrame);
    bool updateWithBatchNode(CCSpriteBatchNode* batchnode, CCRect rect, bool rotated, CCRect capInsets);

    // Forwarded to the batch node; nothing / null while there is none.
    void setShaderProgram(CCGLProgram* program) override;
    CCGLProgram* getShaderProgram() override;

    void setColor(const ccColor3B& color) override;
    void setOpacity(GLubyte opacity) override;
    void updateDisplayedColor(const ccColor3B& parentColor) override;
    void updateDisplayedOpacity(GLubyte parentOpacity) override;
    void setOpacityModifyRGB(bool value) override;
    bool isOpacityModifyRGB() override { return m_bIsOpacityModifyRGB; }

    CCSpriteBatchNode* getBatchNode() { return m_scale9Image; }
    void visit() override;

protected:
    void updateCapInset();
    void updatePositions();
    void applyColor();

    bool m_bSpritesGenerated = false;
    CCRect m_spriteRect;
    bool m_bSpriteFrameRotated = false;
    CCRect m_capInsetsInternal;
    bool m_positionsAreDirty = false;
    CCSpriteBatchNode* m_scale9Image = nullptr;   // child; also retained here
    CCSprite* m_pieces[9] = {};                   // tl, t, tr, l, c, r, bl, b, br
    CCSize m_originalSize;
    CCSize m_preferredSize;
    CCRect m_capInsets;
    float m_insetLeft = 0.f;
    float m_insetTop = 0.f;
    float m_insetRight = 0.f;
    float m_insetBottom = 0.f;
    bool m_bIsOpacityModifyRGB = false;
};

NS_CC_EXT_END
