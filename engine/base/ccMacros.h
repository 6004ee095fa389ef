// Namespace, ownership and property macros shared by the engine and the game.
#pragma once

#include <cassert>
#include <climits>
#include <cstddef>

// All engine code lives in cocos2d, and extension code in cocos2d::extension.
#define NS_CC_BEGIN namespace cocos2d {
#define NS_CC_END }
#define USING_NS_CC using namespace cocos2d
#define NS_CC_EXT_BEGIN namespace cocos2d { namespace extension {
#define NS_CC_EXT_END } }
#define USING_NS_CC_EXT using namespace cocos2d::extension

#define CC_DLL
#define CC_UNUSED_PARAM(x) (void)(x)
#define CC_BREAK_IF(cond) if (cond) break
// Built on assert, so these checks vanish entirely when NDEBUG is defined, and the message is part
// of the asserted expression only so it shows in the failure text.
#define CCAssert(cond, msg) assert((cond) && (msg))
#define CC_ASSERT(cond) assert(cond)

#define CC_SAFE_DELETE(p) do { delete (p); (p) = nullptr; } while (0)
#define CC_SAFE_DELETE_ARRAY(p) do { delete[] (p); (p) = nullptr; } while (0)
#define CC_SAFE_FREE(p) do { if (p) { free(p); (p) = nullptr; } } while (0)
// Unlike CC_SAFE_RELEASE_NULL, this leaves the pointer set, so the caller must not use it again if
// this was the last reference.
#define CC_SAFE_RELEASE(p) do { if (p) { (p)->release(); } } while (0)
#define CC_SAFE_RELEASE_NULL(p) do { if (p) { (p)->release(); (p) = nullptr; } } while (0)
#define CC_SAFE_RETAIN(p) do { if (p) { (p)->retain(); } } while (0)

// Factory shape: a plain create() that runs init() and hands back an
// autoreleased object, or null when init() fails.
#define CREATE_FUNC(T) \
    static T* create() { \
        T* p = new T(); \
        if (p->init()) { p->autorelease(); return p; } \
        delete p; return nullptr; \
    }

// The generated getters and setters are virtual, so a subclass can override them. varName is
// protected and has no default value.
#define CC_SYNTHESIZE(varType, varName, funName) \
protected: varType varName; \
public: virtual varType get##funName(void) const { return varName; } \
public: virtual void set##funName(varType var) { varName = var; }

#define CC_SYNTHESIZE_READONLY(varType, varName, funName) \
protected: varType varName; \
public: virtual varType get##funName(void) const { return varName; }

#define CC_SYNTHESIZE_PASS_BY_REF(varType, varName, funName) \
protected: varType varName; \
public: virtual const varType& get##funName(void) const { return varName; } \
public: virtual void set##funName(const varType& var) { varName = var; }

// The new value is retained before the old one is released, so setting an object owned only
// through the old value keeps it alive. Assigning the same pointer does nothing.
#define CC_SYNTHESIZE_RETAIN(varType, varName, funName) \
private: varType varName; \
public: virtual varType get##funName(void) const { return varName; } \
public: virtual void set##funName(varType var) { \
    if (varName != var) { CC_SAFE_RETAIN(var); CC_SAFE_RELEASE(varName); varName = var; } }

// Declares the accessors only; the class must define them itself.
#define CC_PROPERTY(varType, varName, funName) \
protected: varType varName; \
public: virtual varType get##funName(void); \
public: virtual void set##funName(varType var);

#define CC_PROPERTY_READONLY(varType, varName, funName) \
protected: varType varName; \
public: virtual varType get##funName(void);

#define CC_PROPERTY_PASS_BY_REF(varType, varName, funName) \
protected: varType varName; \
public: virtual const varType& get##funName(void); \
public: virtual void set##funName(const varType& var);

// Degree and radian factors in float: 180 degrees gives about 3.14159.
#define CC_DEGREES_TO_RADIANS(a) ((a) * 0.01745329252f)
#define CC_RADIANS_TO_DEGREES(a) ((a) * 57.29577951f)
// Content scale is fixed at 1, so every pixel/point conversion below returns its argument
// unchanged.
#define CC_CONTENT_SCALE_FACTOR() 1.0f
#define CC_POINT_PIXELS_TO_POINTS(p) (p)
#define CC_POINT_POINTS_TO_PIXELS(p) (p)
#define CC_SIZE_PIXELS_TO_POINTS(s) (s)
#define CC_SIZE_POINTS_TO_PIXELS(s) (s)
#define CC_RECT_PIXELS_TO_POINTS(r) (r)
#define CC_RECT_POINTS_TO_PIXELS(r) (r)

#define CC_SWAP(x, y, type) do { type temp = (x); (x) = (y); (y) = temp; } while (0)
// Uses rand(), so the sequence follows srand's seed. The result spans [-1, 1] with both ends
// reachable.
#define CCRANDOM_MINUS1_1() ((2.0f * ((float)rand() / (float)RAND_MAX)) - 1.0f)
// Result spans [0, 1], with 1 returned when rand() yields RAND_MAX.
#define CCRANDOM_0_1() ((float)rand() / (float)RAND_MAX)

// One below UINT_MAX, so it stays distinct from UINT_MAX itself.
#define kCCRepeatForever (UINT_MAX - 1)
