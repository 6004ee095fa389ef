// A skeleton animation node for skill effects: a JSON skeleton file and
// its text atlas (see SkeletonData.h and SkeletonAtlas.h), posed by one
// animation at a time and drawn as textured quads, one per visible slot,
// through the sprite quad queue. The skeleton's origin sits at the node's
// position; slot colours are multiplied by the node's colour and opacity.
//
// Files are read through CCFileUtils' search paths; atlas pages are
// loaded through the texture cache, named relative to the atlas file. A
// page named outside the atlas's folder (absolute, a ".." part) is never
// opened: its attachments draw nothing, and one log line names it.
// A missing or unreadable file, or one past the reader's bounds, gives an
// empty node (it draws nothing and plays nothing) and one log line naming
// the file and the reason.
//
// Time: while the node is on the running scene it advances by the
// scheduler's dt times the time scale; update(dt) may also be called
// directly. Skins: with no skin set only the default skin's attachments
// draw; with one set, its attachments first, the default skin's where it
// has none. Main thread only.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "CCNode.h"
#include "SkeletonAtlas.h"
#include "SkeletonData.h"
#include "SkeletonPose.h"

NS_CC_BEGIN

class CCTexture2D;

class CCSkeletonAnimation : public CCNodeRGBA {
public:
    // Autoreleased; never null: a file that cannot be used gives an empty
    // node. scale multiplies the skeleton's lengths and positions.
    static CCSkeletonAnimation* createWithFile(const char* skeletonDataFile, const char* atlasFile,
                                               float scale = 1.0f);
    ~CCSkeletonAnimation() override;

    // Plays the animation from its start on animation state 0, the only
    // state. An unknown name (or another state) logs one line and nothing
    // plays: the skeleton goes back to its setup pose.
    void setAnimation(const char* name, bool loop, int stateIndex = 0);
    // False, and nothing changes, for a name that is no skin of the
    // skeleton; a null name takes the skin away (the default skin draws).
    bool setSkin(const char* skinName);
    // Multiplies dt; 1 by default. Not a finite number or below 0 reads as 0.
    void setTimeScale(float scale);
    float getTimeScale() const { return m_fTimeScale; }
    // The time of the animation's last key; 0 for an unknown name.
    float getAnimationDuration(const char* name) const;
    // A non-looping animation has reached its end; also true when nothing
    // plays, so a caller waiting for the end never waits forever.
    bool isAnimationComplete() const;

    void update(float dt) override;
    void draw() override;
    void onEnter() override;
    void onExit() override;

    // --- for tools and tests --------------------------------------------------
    // No skeleton was loaded.
    bool isEmpty() const { return !m_data || m_data->empty(); }
    const SkeletonData* getSkeletonData() const { return m_data.get(); }
    const SkeletonPose& getPose() const { return m_pose; }
    // Seconds into the present animation (before wrapping a looping one).
    float getTime() const { return m_fTime; }
    // The playing animation's name; empty when nothing plays.
    std::string getAnimationName() const;
    // The skin set by setSkin; empty for none.
    std::string getSkinName() const;
    // What the slot shows now (its skin's attachment, else the default
    // skin's); null for none or an unknown slot.
    const SkeletonRegionAttachment* getSlotAttachment(const std::string& slotName) const;
    // Quads queued by the last draw().
    unsigned int getLastQuadCount() const { return m_uLastQuadCount; }

protected:
    CCSkeletonAnimation();
    bool initWithFile(const char* skeletonDataFile, const char* atlasFile, float scale);

private:
    // An attachment's quad in its bone's space, with its page texture
    // coordinates, made once at load.
    struct Quad {
        float x[4], y[4];   // bottom left, top left, top right, bottom right
        float u[4], v[4];
        int page = 0;
    };

    bool load(const char* skeletonDataFile, const char* atlasFile, float scale, std::string* why);
    void loadPages(const std::string& atlasFile);
    void prepareQuads(std::vector<std::string>* notes);
    bool prepareQuad(const SkeletonRegionAttachment& att, const SkeletonAtlasRegion& region, Quad* q) const;
    const SkeletonRegionAttachment* findAttachment(int slot, const std::string& name) const;
    void pose();

    std::string m_file;
    std::unique_ptr<SkeletonData> m_data;
    SkeletonAtlas m_atlas;
    SkeletonPose m_pose;
    std::vector<CCTexture2D*> m_pages;   // retained; null for a page that did not load
    std::unordered_map<const SkeletonRegionAttachment*, Quad> m_quadsOf;
    int m_nSkin = -1;
    const SkeletonAnimationData* m_pAnimation = nullptr;
    bool m_bLoop = false;
    float m_fTime = 0;
    float m_fTimeScale = 1;
    unsigned int m_uLastQuadCount = 0;
};

NS_CC_END
