/*
 * Loads a JSON skeleton and its text atlas, keeps one retained texture per atlas page, and builds
 * one bone-space quad for each skin attachment whose region the atlas has. Each update() moves the
 * animation time and rebuilds the pose from the setup pose. draw() then carries each visible
 * slot's quad through its bone's world transform and queues it, with colour and blending taken
 * from the slot, the node and the page texture. Pages must load before quads are built, because
 * prepareQuad checks page indices against m_pages and can fall back to a texture's pixel size. A
 * failed load clears the data, atlas and pose, so every later call sees an empty node.
 */
#include "CCSkeletonAnimation.h"

#include <algorithm>
#include <cmath>

#include "CCFileUtils.h"
#include "CCGLProgram.h"
#include "CCLog.h"
#include "CCRenderQueue.h"
#include "CCShaderCache.h"
#include "CCTexture2D.h"
#include "CCTextureCache.h"

NS_CC_BEGIN

namespace {

// Attachment rotations are in degrees; prepareQuad turns them into radians for std::cos and
// std::sin.
const float kDegToRad = 3.14159265358979323846f / 180.f;

// The whole file through the search paths; false with the reason when it
// cannot be had (the file reader's own log line is avoided: the caller
// logs one line for the skeleton).
bool readWhole(const char* name, std::string* out, std::string* why) {
    if (!name || !*name) {
        *why = "no file name";
        return false;
    }
    CCFileUtils* files = CCFileUtils::sharedFileUtils();
    if (!files->isFileExist(name)) {
        *why = std::string(name) + " not found in search paths";
        return false;
    }
    unsigned long size = 0;
    // The bytes are copied as read, with size as the length, so embedded NUL bytes survive into
    // the string; the atlas reader rejects such text later.
    unsigned char* data = files->getFileData(name, "rb", &size);
    if (!data) {
        *why = std::string(name) + " could not be read";
        return false;
    }
    out->assign(reinterpret_cast<const char*>(data), size);
    delete[] data;
    return true;
}

std::string folderOf(const std::string& file) {
    // Keeps the trailing slash, so folder + page name works both ways: "fx/fire.atlas" gives
    // "fx/", and "fire.atlas" gives an empty folder.
    size_t slash = file.find_last_of('/');
    return slash == std::string::npos ? std::string() : file.substr(0, slash + 1);
}

// Zero is excluded; 512 & 511 is 0, so 512 passes, but 384 & 383 is 256, so 384 fails.
bool powerOfTwo(unsigned int n) { return n && !(n & (n - 1)); }

// Unknown names fall back to GL_LINEAR. A mipmap name also falls back to GL_LINEAR when the
// texture has no mipmaps, because GL treats a mipmap min filter on a texture without mipmap levels
// as incomplete.
GLuint filterFor(const std::string& name, bool mipmaps) {
    if (name == "Nearest") return GL_NEAREST;
    if (!mipmaps) return GL_LINEAR;
    if (name == "MipMapNearestNearest") return GL_NEAREST_MIPMAP_NEAREST;
    if (name == "MipMapLinearNearest") return GL_LINEAR_MIPMAP_NEAREST;
    if (name == "MipMapNearestLinear") return GL_NEAREST_MIPMAP_LINEAR;
    if (name == "MipMapLinearLinear" || name == "MipMap") return GL_LINEAR_MIPMAP_LINEAR;
    return GL_LINEAR;
}

// The page's filter and repeat lines, where the texture can take them
// (OpenGL ES 2.0 has mipmaps and repeat only for power-of-two sizes).
void applyPageSettings(CCTexture2D* texture, const SkeletonAtlasPage& page) {
    if (!texture->isUploaded()) return;
    const bool pot = powerOfTwo(texture->getPixelsWide()) && powerOfTwo(texture->getPixelsHigh());
    // rfind at position 0 is a prefix test: "MipMap" and "MipMapLinearLinear" ask for mipmaps,
    // "Linear" does not.
    const bool wantsMipmaps = page.minFilter.rfind("MipMap", 0) == 0;
    if (wantsMipmaps && pot && !texture->hasMipmaps()) texture->generateMipmap();
    // This is checked again after generateMipmap, so a page that asks for mipmaps but is not
    // power-of-two gets a plain filter.
    const bool mipmaps = wantsMipmaps && texture->hasMipmaps();
    ccTexParams p = {filterFor(page.minFilter, mipmaps), filterFor(page.magFilter, false),
                     (GLuint)(page.repeatX && pot ? GL_REPEAT : GL_CLAMP_TO_EDGE),
                     (GLuint)(page.repeatY && pot ? GL_REPEAT : GL_CLAMP_TO_EDGE)};
    texture->setTexParameters(&p);
}

// The value is clamped to [0,1] before scaling, so 1.2 gives 255 and 0.5 rounds to 128.
GLubyte channel(float v) { return (GLubyte)std::lround(std::max(0.f, std::min(1.f, v)) * 255.f); }

}  // namespace

CCSkeletonAnimation::CCSkeletonAnimation() = default;

CCSkeletonAnimation::~CCSkeletonAnimation() {
    // Pages that were refused or failed to load are null here; CC_SAFE_RELEASE skips null
    // pointers.
    for (CCTexture2D* t : m_pages) CC_SAFE_RELEASE(t);
}

CCSkeletonAnimation* CCSkeletonAnimation::createWithFile(const char* skeletonDataFile, const char* atlasFile,
                                                         float scale) {
    CCSkeletonAnimation* node = new CCSkeletonAnimation();
    // The result of init is not checked, so a file that cannot be used still gives a node; callers
    // can ask isEmpty().
    node->initWithFile(skeletonDataFile, atlasFile, scale);
    node->autorelease();
    return node;
}

bool CCSkeletonAnimation::initWithFile(const char* skeletonDataFile, const char* atlasFile, float scale) {
    CCNodeRGBA::init();
    setShaderProgram(CCShaderCache::sharedShaderCache()->programForKey(kCCShader_PositionTextureColor));
    // Kept even when loading fails, because every later log line names the file.
    m_file = skeletonDataFile ? skeletonDataFile : "";
    std::string why;
    if (!load(skeletonDataFile, atlasFile, scale, &why)) {
        CCLog("skeleton %s (atlas %s) not loaded: %s; the node stays empty", m_file.c_str(),
              atlasFile ? atlasFile : "", why.c_str());
        // readSkeletonAtlas may already have filled m_atlas before the skeleton failed to parse.
        // All three are cleared so that isEmpty(), draw() and setAnimation() see no data.
        m_data.reset();
        m_atlas = SkeletonAtlas();
        m_pose.reset(nullptr);
        return false;
    }
    return true;
}

bool CCSkeletonAnimation::load(const char* skeletonDataFile, const char* atlasFile, float scale, std::string* why) {
    std::string json, atlasText, error;
    if (!readWhole(skeletonDataFile, &json, why)) return false;
    if (!readWhole(atlasFile, &atlasText, why)) return false;
    if (!readSkeletonAtlas(atlasText.data(), atlasText.size(), &m_atlas, &error)) {
        *why = std::string(atlasFile) + " is no atlas: " + error;
        return false;
    }
    std::vector<std::string> notes;
    auto data = std::make_unique<SkeletonData>();
    // The data is parsed into a fresh object and moved into m_data only on success, so a parse
    // error never leaves a half-filled skeleton in the node.
    if (!readSkeletonData(json.data(), json.size(), scale, data.get(), &error, &notes)) {
        *why = std::string(skeletonDataFile) + " is no skeleton: " + error;
        return false;
    }
    m_data = std::move(data);
    // The pose is pointed at the data only once m_data owns it, so the pointer it gets lives as
    // long as the node's data.
    m_pose.reset(m_data.get());
    loadPages(atlasFile);
    prepareQuads(&notes);
    if (!notes.empty()) {
        std::string line = notes[0];
        // At most three notes are joined into the line; with five notes the line shows the first
        // three and then "; and 2 more".
        for (size_t i = 1; i < notes.size() && i < 3; ++i) line += "; " + notes[i];
        if (notes.size() > 3) line += "; and " + std::to_string(notes.size() - 3) + " more";
        CCLog("skeleton %s: passed over: %s", m_file.c_str(), line.c_str());
    }
    return true;
}

// m_pages gets exactly one entry per atlas page, in order, with null for a refused or unloaded
// page. A region's page number can therefore index it directly.
void CCSkeletonAnimation::loadPages(const std::string& atlasFile) {
    const std::string folder = folderOf(atlasFile);
    size_t refused = 0;
    std::string firstRefused;
    for (const SkeletonAtlasPage& page : m_atlas.pages) {
        // A page that would be read from outside the atlas's folder is not
        // read at all: its regions draw nothing.
        CCTexture2D* texture = nullptr;
        if (!CCFileUtils::isNameInsideFolder(page.name)) {
            if (refused++ == 0) firstRefused = page.name;
        } else if ((texture = CCTextureCache::sharedTextureCache()->addImage((folder + page.name).c_str()))) {
            // The cache's texture is retained for the node's lifetime; the destructor releases it.
            texture->retain();
            applyPageSettings(texture, page);
        }
        m_pages.push_back(texture);
    }
    if (refused)
        CCLog("skeleton %s: %zu atlas page(s) of %s refused, first \"%s\": a page must stay inside the atlas's "
              "folder; their attachments draw nothing",
              m_file.c_str(), refused, atlasFile.c_str(), firstRefused.c_str());
}

void CCSkeletonAnimation::prepareQuads(std::vector<std::string>* notes) {
    size_t missing = 0;
    std::string firstMissing;
    // The first region of a name, as the atlas answers it, found without a
    // walk of every region for each attachment.
    std::unordered_map<std::string, const SkeletonAtlasRegion*> regions;
    for (const SkeletonAtlasRegion& region : m_atlas.regions) regions.emplace(region.name, &region);
    for (const SkeletonSkin& skin : m_data->skins) {
        for (const auto& entry : skin.attachments) {
            const SkeletonRegionAttachment& att = entry.second;
            auto region = regions.find(att.region);
            if (region == regions.end()) {
                if (missing++ == 0) firstMissing = att.region;
                continue;
            }
            Quad q;
            // The key is the attachment's address inside m_data's skins, which is what
            // findAttachment returns to draw(). An attachment whose quad cannot be built gets no
            // entry and draws nothing.
            if (prepareQuad(att, *region->second, &q)) m_quadsOf[&att] = q;
        }
    }
    if (missing)
        notes->push_back(std::to_string(missing) + " attachment(s) of regions not in the atlas, first \"" +
                         firstMissing + "\"");
}

bool CCSkeletonAnimation::prepareQuad(const SkeletonRegionAttachment& att, const SkeletonAtlasRegion& region,
                                      Quad* q) const {
    // A zero original size falls back to the packed size.
    const float ow = (float)(region.originalWidth > 0 ? region.originalWidth : region.width);
    const float oh = (float)(region.originalHeight > 0 ? region.originalHeight : region.height);
    // A zero-sized box, or a page index outside m_pages, gives no quad.
    if (ow <= 0 || oh <= 0 || region.page < 0 || (size_t)region.page >= m_pages.size()) return false;
    const SkeletonAtlasPage& page = m_atlas.pages[(size_t)region.page];
    const CCTexture2D* texture = m_pages[(size_t)region.page];
    // The atlas's size line wins. Without one, the loaded texture's pixel size is used; with
    // neither, there is no quad.
    float pw = (float)page.width, ph = (float)page.height;
    if ((pw <= 0 || ph <= 0) && texture) {
        pw = (float)texture->getPixelsWide();
        ph = (float)texture->getPixelsHigh();
    }
    if (pw <= 0 || ph <= 0) return false;

    // The attachment's width x height box, centred on its position, holds
    // the original picture; the packed part sits at its offset inside it.
    const float sx = att.width / ow * att.scaleX;
    const float sy = att.height / oh * att.scaleY;
    const float x1 = -att.width / 2 * att.scaleX + region.offsetX * sx;
    const float y1 = -att.height / 2 * att.scaleY + region.offsetY * sy;
    const float x2 = x1 + region.width * sx;
    const float y2 = y1 + region.height * sy;
    // The box is rotated about the attachment's origin first and then moved to att.x, att.y.
    const float r = att.rotation * kDegToRad;
    const float cos = std::cos(r), sin = std::sin(r);
    // The corners run bottom left, top left, top right, bottom right, in the same order as Quad's
    // arrays.
    const float cx[4] = {x1, x1, x2, x2}, cy[4] = {y1, y2, y2, y1};
    for (int i = 0; i < 4; ++i) {
        q->x[i] = cx[i] * cos - cy[i] * sin + att.x;
        q->y[i] = cx[i] * sin + cy[i] * cos + att.y;
    }

    // Page coordinates have y down. A rotated region covers height x width
    // pixels, turned a quarter turn counter-clockwise: the picture's top
    // edge runs down its left side.
    const float u1 = region.x / pw, v1 = region.y / ph;
    const float u2 = (region.x + (region.rotate ? region.height : region.width)) / pw;
    const float v2 = (region.y + (region.rotate ? region.width : region.height)) / ph;
    if (region.rotate) {
        // The picture's bottom left reads the packed rectangle's (u2, v2) and its top left reads
        // (u1, v2), so the picture's left edge lies along the packed bottom row.
        const float u[4] = {u2, u1, u1, u2}, v[4] = {v2, v2, v1, v1};
        std::copy(u, u + 4, q->u);
        std::copy(v, v + 4, q->v);
    } else {
        // In y-down page space v2 is the bottom row, so the two bottom corners take v2.
        const float u[4] = {u1, u1, u2, u2}, v[4] = {v2, v1, v1, v2};
        std::copy(u, u + 4, q->u);
        std::copy(v, v + 4, q->v);
    }
    q->page = region.page;
    return true;
}

void CCSkeletonAnimation::setAnimation(const char* name, bool loop, int stateIndex) {
    const SkeletonAnimationData* anim = nullptr;
    // The checks run in this order and only the first failing one logs; any failure leaves anim
    // null.
    if (stateIndex != 0) {
        CCLog("skeleton %s: no animation state %d (only 0); nothing plays", m_file.c_str(), stateIndex);
    } else if (!name) {
        CCLog("skeleton %s: no animation named; nothing plays", m_file.c_str());
    } else if (!m_data) {
        CCLog("skeleton %s is empty: animation \"%s\" does not play", m_file.c_str(), name);
    } else if (!(anim = m_data->findAnimation(name))) {
        CCLog("skeleton %s has no animation \"%s\"; nothing plays", m_file.c_str(), name);
    }
    // A null m_pAnimation leaves the setup pose showing, and isAnimationComplete() then answers
    // true.
    m_pAnimation = anim;
    m_bLoop = loop;
    m_fTime = 0;
    // The node is posed at once, so a draw before the next update already shows time 0.
    pose();
}

bool CCSkeletonAnimation::setSkin(const char* skinName) {
    if (!m_data) return false;
    if (!skinName) {
        // -1 means no skin is set; findAttachment then looks only in the default skin.
        m_nSkin = -1;
        return true;
    }
    int skin = m_data->findSkin(skinName);
    // An unknown name returns before m_nSkin is touched, so the current skin stays.
    if (skin < 0) return false;
    m_nSkin = skin;
    return true;
}

// NaN, infinities, zero and negative values all give 0. Time then stands still, because update()
// adds only positive steps.
void CCSkeletonAnimation::setTimeScale(float scale) { m_fTimeScale = std::isfinite(scale) && scale > 0 ? scale : 0; }

float CCSkeletonAnimation::getAnimationDuration(const char* name) const {
    if (!m_data || !name) return 0;
    const SkeletonAnimationData* anim = m_data->findAnimation(name);
    return anim ? anim->duration : 0;
}

bool CCSkeletonAnimation::isAnimationComplete() const {
    if (!m_pAnimation) return true;
    // A looping animation is never complete.
    return !m_bLoop && m_fTime >= m_pAnimation->duration;
}

std::string CCSkeletonAnimation::getAnimationName() const { return m_pAnimation ? m_pAnimation->name : ""; }

std::string CCSkeletonAnimation::getSkinName() const {
    return m_data && m_nSkin >= 0 ? m_data->skins[(size_t)m_nSkin].name : "";
}

const SkeletonRegionAttachment* CCSkeletonAnimation::getSlotAttachment(const std::string& slotName) const {
    const int slot = m_data ? m_data->findSlot(slotName) : -1;
    if (slot < 0) return nullptr;
    // The pose's slots use the same numbering that findSlot returns. An empty attachment name
    // means the slot shows nothing.
    const std::string& name = m_pose.slots()[(size_t)slot].attachment;
    return name.empty() ? nullptr : findAttachment(slot, name);
}

void CCSkeletonAnimation::update(float dt) {
    if (!m_pAnimation) return;
    const float step = dt * m_fTimeScale;
    // A NaN, zero or negative step adds nothing, so time never moves backwards.
    if (std::isfinite(step) && step > 0) m_fTime += step;
    // A finished one-shot animation keeps its time at the end: the pose
    // stays and the time never grows out of float precision.
    if (!m_bLoop) m_fTime = std::min(m_fTime, m_pAnimation->duration);
    pose();
}

void CCSkeletonAnimation::pose() {
    // The pose is rebuilt from the setup pose on every call, and then only the present time is
    // applied.
    m_pose.setToSetupPose();
    if (m_pAnimation) m_pose.apply(*m_pAnimation, m_fTime, m_bLoop);
    m_pose.updateWorldTransform();
}

void CCSkeletonAnimation::onEnter() {
    CCNodeRGBA::onEnter();
    // Updates run only while the node is on the running scene; onExit() unschedules them.
    scheduleUpdate();
}

void CCSkeletonAnimation::onExit() {
    unscheduleUpdate();
    CCNodeRGBA::onExit();
}

const SkeletonRegionAttachment* CCSkeletonAnimation::findAttachment(int slot, const std::string& name) const {
    if (m_nSkin >= 0)
        if (const SkeletonRegionAttachment* a = m_data->skins[(size_t)m_nSkin].find(slot, name)) return a;
    // With no default skin (-1), a name the set skin lacks finds nothing.
    if (m_data->defaultSkin >= 0) return m_data->skins[(size_t)m_data->defaultSkin].find(slot, name);
    return nullptr;
}

void CCSkeletonAnimation::draw() {
    // The count is reset first, so an empty node reports 0 quads.
    m_uLastQuadCount = 0;
    if (!m_data || !m_pShaderProgram) return;
    const std::vector<SkeletonSlotPose>& slots = m_pose.slots();
    const std::vector<SkeletonBonePose>& bones = m_pose.bones();
    for (size_t i = 0; i < slots.size(); ++i) {
        const SkeletonSlotPose& slot = slots[i];
        if (slot.attachment.empty()) continue;
        const SkeletonRegionAttachment* att = findAttachment((int)i, slot.attachment);
        auto found = att ? m_quadsOf.find(att) : m_quadsOf.end();
        // A slot whose attachment is unknown, or has no prepared quad, is skipped without queuing.
        if (found == m_quadsOf.end()) continue;
        const Quad& q = found->second;
        CCTexture2D* texture = m_pages[(size_t)q.page];
        // A page that was refused or failed to load is null, so its quads are skipped.
        if (!texture) continue;
        const SkeletonSlotData& slotData = m_data->slots[i];
        const SkeletonBonePose& bone = bones[(size_t)slotData.bone];

        // Example: slot alpha 1 at node opacity 128 gives about 0.502, which channel() turns into
        // 128.
        const float alpha = std::max(0.f, std::min(1.f, slot.color.a * _displayedOpacity / 255.f));
        const bool premultiplied = texture->hasPremultipliedAlpha();
        // On premultiplied textures the colour channels are scaled by alpha too, and the source
        // factor is GL_ONE, so alpha is applied once. For a white slot at alpha 0.5 this gives the
        // colour 128,128,128,128.
        const float k = premultiplied ? alpha : 1.f;
        ccColor4B colour = {channel(slot.color.r * _displayedColor.r / 255.f * k),
                            channel(slot.color.g * _displayedColor.g / 255.f * k),
                            channel(slot.color.b * _displayedColor.b / 255.f * k), channel(alpha)};
        ccV3F_C4B_T2F_Quad quad;
        // The corners are filled in Quad's order, so x[c], y[c], u[c] and v[c] land on the
        // matching vertex.
        ccV3F_C4B_T2F* corners[4] = {&quad.bl, &quad.tl, &quad.tr, &quad.br};
        for (int c = 0; c < 4; ++c) {
            // The bone's world matrix (a, c; b, d) plus its world position takes bone-space
            // corners to node space, with z at 0.
            corners[c]->vertices = vertex3(bone.a * q.x[c] + bone.c * q.y[c] + bone.worldX,
                                           bone.b * q.x[c] + bone.d * q.y[c] + bone.worldY, 0);
            corners[c]->colors = colour;
            corners[c]->texCoords = tex2(q.u[c], q.v[c]);
        }
        ccBlendFunc blend;
        blend.src = premultiplied ? GL_ONE : GL_SRC_ALPHA;
        // Additive slots use GL_ONE as the destination factor, so they brighten what is behind
        // them instead of covering it.
        blend.dst = slotData.additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA;
        CCRenderQueue::sharedQueue()->addQuads(m_pShaderProgram, texture->getName(), blend, &quad, 1);
        ++m_uLastQuadCount;
    }
}

NS_CC_END
