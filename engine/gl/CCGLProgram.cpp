/*
 * Builds GL programs on demand from stored sources. Init stores the sources, link() and
 * updateUniforms() record requests in m_bWantLink and m_bWantUniforms, and ensureBuilt compiles,
 * binds attributes, links and reads uniform locations once a context is current. m_bFailed stops
 * retries after a compile or link error until new sources are given. Uniform setters go through
 * updateUniformCache, which skips writes equal to the cached bytes and flushes pending quads
 * before a change. reset drops the GL objects and caches, so the next ensureBuilt rebuilds;
 * variants are child programs that share this program's vertex source and attributes.
 */
#include "CCGLProgram.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "CCFileUtils.h"
#include "CCLog.h"
#include "ccGLStateCache.h"

NS_CC_BEGIN

namespace {

// Seconds shared by all programs; setUniformsForBuiltins derives CC_Time, CC_SinTime and
// CC_CosTime from it.
float s_shaderTime = 0.f;

const char* kVertexPrelude =
    "precision highp float;\n"
    "uniform highp mat4 CC_PMatrix;\n"
    "uniform highp mat4 CC_MVMatrix;\n"
    "uniform highp mat4 CC_MVPMatrix;\n"
    "uniform highp vec4 CC_Time;\n"
    "uniform highp vec4 CC_SinTime;\n"
    "uniform highp vec4 CC_CosTime;\n"
    "uniform highp vec4 CC_Random01;\n"
    "#line 1\n";

// Uniforms shared by both stages must agree on precision, so the fragment
// prelude uses highp where the driver offers it.
const char* kFragmentPrelude =
    "#ifdef GL_FRAGMENT_PRECISION_HIGH\n"
    "#define CC_HIGHP highp\n"
    "#else\n"
    "#define CC_HIGHP mediump\n"
    "#endif\n"
    "precision mediump float;\n"
    "uniform CC_HIGHP mat4 CC_PMatrix;\n"
    "uniform CC_HIGHP mat4 CC_MVMatrix;\n"
    "uniform CC_HIGHP mat4 CC_MVPMatrix;\n"
    "uniform CC_HIGHP vec4 CC_Time;\n"
    "uniform CC_HIGHP vec4 CC_SinTime;\n"
    "uniform CC_HIGHP vec4 CC_CosTime;\n"
    "uniform CC_HIGHP vec4 CC_Random01;\n"
    "#line 1\n";

}  // namespace

CCGLProgram::CCGLProgram() {
    // -1 marks each built-in uniform as absent until updateUniforms reads the locations.
    for (GLint& u : m_uUniforms) u = -1;
}

// GL objects are deleted only while a context exists; on context end, reset has already zeroed the
// handles.
CCGLProgram::~CCGLProgram() {
    releaseVariants();
    if (ccGLHasContext()) {
        if (m_uVertShader) glDeleteShader(m_uVertShader);
        if (m_uFragShader) glDeleteShader(m_uFragShader);
        if (m_uProgram) ccGLDeleteProgram(m_uProgram);
    }
}

void CCGLProgram::setShaderTime(float seconds) { s_shaderTime = seconds; }

bool CCGLProgram::initWithVertexShaderByteArray(const GLchar* v, const GLchar* f) {
    if (!v || !f) {
        CCLog("CCGLProgram: missing shader source");
        return false;
    }
    // Deletes the previous GL objects and cached uniforms so the new sources are built from
    // scratch; link and uniform requests must be made again.
    reset();
    releaseVariants();   // variants of the old sources
    m_sVertSource = v;
    m_sFragSource = f;
    m_bFailed = false;
    m_bWantLink = m_bWantUniforms = false;
    m_attributes.clear();
    // Without a context the sources are kept and success is reported; building waits for the first
    // use in a context.
    if (!ccGLHasContext()) return true;
    // ensureBuilt returns false until link() is requested, even after a clean compile, so the
    // result counts as success unless m_bFailed was set.
    return ensureBuilt() || !m_bFailed;
}

bool CCGLProgram::initWithVertexShaderFilename(const char* vName, const char* fName) {
    CCFileUtils* fu = CCFileUtils::sharedFileUtils();
    // A missing name or an unreadable file gives an empty string, which is reported as failure and
    // blocks later builds.
    std::string v = vName ? fu->getFileString(fu->fullPathForFilename(vName)) : std::string();
    std::string f = fName ? fu->getFileString(fu->fullPathForFilename(fName)) : std::string();
    if (v.empty() || f.empty()) {
        CCLog("CCGLProgram: shader source %s or %s not found in search paths", vName ? vName : "(null)",
              fName ? fName : "(null)");
        m_bFailed = true;
        return false;
    }
    return initWithVertexShaderByteArray(v.c_str(), f.c_str());
}

bool CCGLProgram::compileShader(GLuint* shader, GLenum type, const std::string& source) {
    std::string full = std::string(type == GL_VERTEX_SHADER ? kVertexPrelude : kFragmentPrelude) + source;
    const GLchar* src = full.c_str();
    *shader = glCreateShader(type);
    glShaderSource(*shader, 1, &src, nullptr);
    glCompileShader(*shader);
    GLint ok = 0;
    glGetShaderiv(*shader, GL_COMPILE_STATUS, &ok);
    // On failure the shader is deleted and its handle zeroed, so later code sees 0 instead of a
    // dead name.
    if (!ok) {
        CCLog("CCGLProgram: %s shader does not compile: %s", type == GL_VERTEX_SHADER ? "vertex" : "fragment",
              shaderLog(*shader, false).c_str());
        glDeleteShader(*shader);
        *shader = 0;
        return false;
    }
    return true;
}

// Works in two stages: compile and attach once per program object, then link only after link()
// asked for it. Returns true only when linked. If an unlinked program object already exists,
// compiling is skipped and only the link check runs.
bool CCGLProgram::ensureBuilt() {
    if (m_bLinked) return true;
    if (m_bFailed || m_sVertSource.empty() || !ccGLHasContext()) return false;
    if (!m_uProgram) {
        m_uProgram = glCreateProgram();
        if (!compileShader(&m_uVertShader, GL_VERTEX_SHADER, m_sVertSource) ||
            !compileShader(&m_uFragShader, GL_FRAGMENT_SHADER, m_sFragSource)) {
            // A compile failure blocks every later build attempt until new sources are given.
            m_bFailed = true;
            return false;
        }
        glAttachShader(m_uProgram, m_uVertShader);
        glAttachShader(m_uProgram, m_uFragShader);
        // Bindings recorded by addAttribute before the program object existed are applied now,
        // before linking, which is when bindings take effect.
        for (auto& a : m_attributes) glBindAttribLocation(m_uProgram, a.second, a.first.c_str());
    }
    if (!m_bWantLink) return false;
    glLinkProgram(m_uProgram);
    // Shaders are deleted right after linking whether or not it succeeds. The zeroed handles make
    // vertexShaderLog and fragmentShaderLog empty afterwards.
    if (m_uVertShader) glDeleteShader(m_uVertShader);
    if (m_uFragShader) glDeleteShader(m_uFragShader);
    m_uVertShader = m_uFragShader = 0;
    GLint status = 0;
    glGetProgramiv(m_uProgram, GL_LINK_STATUS, &status);
    if (!status) {
        CCLog("CCGLProgram: program does not link: %s", shaderLog(m_uProgram, true).c_str());
        m_bFailed = true;
        return false;
    }
    m_bLinked = true;
    // Per-vertex light is taken to be on when the linker placed a_ambientLight at
    // kCCVertexAttrib_AmbientLight; an attribute that is absent or unused reports -1.
    m_bLightPerVertex = glGetAttribLocation(m_uProgram, kCCAttributeNameAmbientLight) == kCCVertexAttrib_AmbientLight;
    // Uniform locations requested before linking are read now.
    if (m_bWantUniforms) updateUniforms();
    return true;
}

void CCGLProgram::addAttribute(const char* name, GLuint index) {
    if (!name) return;
    m_attributes.emplace_back(name, index);
    // Always recorded for rebuilds. It is bound at once only when an unlinked program object
    // exists, because a binding made after linking takes effect only at the next link.
    if (m_uProgram && !m_bLinked) glBindAttribLocation(m_uProgram, index, name);
}

bool CCGLProgram::link() {
    // The request is remembered, so a later ensureBuilt in a context links; without a context this
    // reports success.
    m_bWantLink = true;
    if (m_bFailed) return false;
    if (!ccGLHasContext()) return true;
    return ensureBuilt();
}

void CCGLProgram::use() {
    if (ensureBuilt()) ccGLUseProgram(m_uProgram);
}

void CCGLProgram::updateUniforms() {
    m_bWantUniforms = true;
    // Before linking only the request is kept; ensureBuilt calls back here after a successful
    // link.
    if (!m_bLinked) return;
    static const char* names[kCCUniform_MAX] = {
        kCCUniformPMatrix_s,   kCCUniformMVMatrix_s, kCCUniformMVPMatrix_s,
        kCCUniformTime_s,      kCCUniformSinTime_s,  kCCUniformCosTime_s,
        kCCUniformRandom01_s,  kCCUniformSampler_s,  kCCUniformAmbientLight_s,
    };
    // The order of names matches the built-in uniform enum, index for index.
    for (int i = 0; i < kCCUniform_MAX; ++i) m_uUniforms[i] = glGetUniformLocation(m_uProgram, names[i]);
    // Time uniforms are computed per draw only when the program declares at least one of them.
    m_bUsesTime = m_uUniforms[kCCUniformTime] != -1 || m_uUniforms[kCCUniformSinTime] != -1 ||
                  m_uUniforms[kCCUniformCosTime] != -1;
    // glUniform writes go to the current program, so the program is made current before the
    // sampler is pointed at texture unit 0.
    use();
    setUniformLocationWith1i(m_uUniforms[kCCUniformSampler], 0);
}

// The variant gets this program's vertex source and attributes and is built now or deferred like
// any other program. It is returned unreleased, and releaseVariants drops it.
CCGLProgram* CCGLProgram::makeVariant(const GLchar* fragmentSource) {
    if (!fragmentSource) return nullptr;
    CCGLProgram* variant = new CCGLProgram();
    variant->initWithVertexShaderByteArray(m_sVertSource.c_str(), fragmentSource);
    for (auto& a : m_attributes) variant->addAttribute(a.first.c_str(), a.second);
    variant->link();
    variant->updateUniforms();
    return variant;
}

void CCGLProgram::setVariants(const GLchar* unlitFragment, const GLchar* vertexLitFragment) {
    // The old variants are released first; a null fragment source leaves that variant null.
    releaseVariants();
    m_pUnlit = makeVariant(unlitFragment);
    m_pVertexLit = makeVariant(vertexLitFragment);
}

void CCGLProgram::releaseVariants() {
    CC_SAFE_RELEASE_NULL(m_pUnlit);
    CC_SAFE_RELEASE_NULL(m_pVertexLit);
}

bool CCGLProgram::isAmbientUniformDark() const {
    // A program without CC_AmbientLight looks up location -1, which the cache never stores, so it
    // counts as dark.
    auto it = m_uniformCache.find(m_uUniforms[kCCUniformAmbientLight]);
    if (it == m_uniformCache.end()) return true;
    for (unsigned char b : it->second)
        if (b) return false;
    return true;
}

GLint CCGLProgram::getUniformLocationForName(const char* name) {
    // Locations exist only after linking, so the program is built first; otherwise this returns
    // -1, like GL's result for a missing uniform.
    if (!name || !ensureBuilt()) return -1;
    return glGetUniformLocation(m_uProgram, name);
}

GLuint CCGLProgram::getProgram() {
    ensureBuilt();
    return m_uProgram;
}

bool CCGLProgram::updateUniformCache(GLint location, const void* data, size_t bytes) {
    // Returns true when the caller should issue the GL write: the location is valid, the program
    // is linked in a context, and the bytes differ from the cached ones in value or size. Setting
    // 1f to 0.5 twice writes only once.
    if (location < 0 || !m_bLinked || !ccGLHasContext()) return false;
    auto it = m_uniformCache.find(location);
    if (it != m_uniformCache.end() && it->second.size() == bytes && memcmp(it->second.data(), data, bytes) == 0)
        return false;
    m_uniformCache[location].assign((const unsigned char*)data, (const unsigned char*)data + bytes);
    // Quads already queued must be drawn with the old value. The flush may
    // switch programs, so make this one current again for the caller's write.
    ccGLFlushPending();
    ccGLUseProgram(m_uProgram);
    return true;
}

void CCGLProgram::setUniformLocationWith1i(GLint location, GLint i1) {
    if (updateUniformCache(location, &i1, sizeof(i1))) glUniform1i(location, i1);
}

void CCGLProgram::setUniformLocationWith2i(GLint location, GLint i1, GLint i2) {
    GLint v[2] = {i1, i2};
    if (updateUniformCache(location, v, sizeof(v))) glUniform2i(location, i1, i2);
}

void CCGLProgram::setUniformLocationWith1f(GLint location, GLfloat f1) {
    if (updateUniformCache(location, &f1, sizeof(f1))) glUniform1f(location, f1);
}

void CCGLProgram::setUniformLocationWith2f(GLint location, GLfloat f1, GLfloat f2) {
    GLfloat v[2] = {f1, f2};
    if (updateUniformCache(location, v, sizeof(v))) glUniform2f(location, f1, f2);
}

void CCGLProgram::setUniformLocationWith3f(GLint location, GLfloat f1, GLfloat f2, GLfloat f3) {
    GLfloat v[3] = {f1, f2, f3};
    if (updateUniformCache(location, v, sizeof(v))) glUniform3f(location, f1, f2, f3);
}

void CCGLProgram::setUniformLocationWith4f(GLint location, GLfloat f1, GLfloat f2, GLfloat f3, GLfloat f4) {
    GLfloat v[4] = {f1, f2, f3, f4};
    if (updateUniformCache(location, v, sizeof(v))) glUniform4f(location, f1, f2, f3, f4);
}

void CCGLProgram::setUniformLocationWith2fv(GLint location, const GLfloat* floats, unsigned int n) {
    // n arrays of two floats are compared as 8*n bytes; a null pointer writes nothing.
    if (floats && updateUniformCache(location, floats, sizeof(float) * 2 * n)) glUniform2fv(location, n, floats);
}

void CCGLProgram::setUniformLocationWith3fv(GLint location, const GLfloat* floats, unsigned int n) {
    if (floats && updateUniformCache(location, floats, sizeof(float) * 3 * n)) glUniform3fv(location, n, floats);
}

void CCGLProgram::setUniformLocationWith4fv(GLint location, const GLfloat* floats, unsigned int n) {
    if (floats && updateUniformCache(location, floats, sizeof(float) * 4 * n)) glUniform4fv(location, n, floats);
}

void CCGLProgram::setUniformLocationWithMatrix4fv(GLint location, const GLfloat* m, unsigned int n) {
    // Compares 64 bytes per matrix, so two matrices compare 128 bytes.
    if (m && updateUniformCache(location, m, sizeof(float) * 16 * n))
        glUniformMatrix4fv(location, n, GL_FALSE, m);
}

void CCGLProgram::setUniformsForBuiltins() {
    kmMat4 p, mv;
    kmGLGetMatrix(KM_GL_PROJECTION, &p);
    kmGLGetMatrix(KM_GL_MODELVIEW, &mv);
    setUniformsForBuiltins(p, mv);
}

void CCGLProgram::setUniformsForBuiltins(const kmMat4& p, const kmMat4& mv) {
    // An unlinked program has no locations, so nothing is set. MVP is the product of projection
    // and model-view, in that order.
    if (!m_bLinked) return;
    kmMat4 mvp;
    kmMat4Multiply(&mvp, &p, &mv);
    setUniformLocationWithMatrix4fv(m_uUniforms[kCCUniformPMatrix], p.mat, 1);
    setUniformLocationWithMatrix4fv(m_uUniforms[kCCUniformMVMatrix], mv.mat, 1);
    setUniformLocationWithMatrix4fv(m_uUniforms[kCCUniformMVPMatrix], mvp.mat, 1);
    if (m_bUsesTime) {
        float t = s_shaderTime;
        // At t = 20, CC_Time is (2, 20, 40, 80) and CC_SinTime holds the sines of 2.5, 5, 10 and
        // 20.
        setUniformLocationWith4f(m_uUniforms[kCCUniformTime], t / 10.f, t, t * 2.f, t * 4.f);
        setUniformLocationWith4f(m_uUniforms[kCCUniformSinTime], sinf(t / 8.f), sinf(t / 4.f), sinf(t / 2.f),
                                 sinf(t));
        setUniformLocationWith4f(m_uUniforms[kCCUniformCosTime], cosf(t / 8.f), cosf(t / 4.f), cosf(t / 2.f),
                                 cosf(t));
    }
    // New random values on each call usually differ from the cached ones, so this write is rarely
    // skipped.
    if (m_uUniforms[kCCUniformRandom01] != -1)
        setUniformLocationWith4f(m_uUniforms[kCCUniformRandom01], CCRANDOM_0_1(), CCRANDOM_0_1(), CCRANDOM_0_1(),
                                 CCRANDOM_0_1());
}

std::string CCGLProgram::shaderLog(GLuint object, bool isProgram) {
    // Returns an empty string for handle 0, for a missing context, or when the driver reports no
    // log. The trailing NUL that the length counts is trimmed.
    if (!object || !ccGLHasContext()) return std::string();
    GLint len = 0;
    if (isProgram)
        glGetProgramiv(object, GL_INFO_LOG_LENGTH, &len);
    else
        glGetShaderiv(object, GL_INFO_LOG_LENGTH, &len);
    if (len <= 0) return std::string();
    std::string log((size_t)len, '\0');
    if (isProgram)
        glGetProgramInfoLog(object, len, nullptr, &log[0]);
    else
        glGetShaderInfoLog(object, len, nullptr, &log[0]);
    while (!log.empty() && log.back() == '\0') log.pop_back();
    return log;
}

std::string CCGLProgram::vertexShaderLog() { return shaderLog(m_uVertShader, false); }
std::string CCGLProgram::fragmentShaderLog() { return shaderLog(m_uFragShader, false); }
std::string CCGLProgram::programLog() { return shaderLog(m_uProgram, true); }

void CCGLProgram::reset() {
    if (ccGLHasContext()) {
        if (m_uVertShader) glDeleteShader(m_uVertShader);
        if (m_uFragShader) glDeleteShader(m_uFragShader);
        if (m_uProgram) ccGLDeleteProgram(m_uProgram);
    }
    // Handles are zeroed even without a context, so ensureBuilt creates new objects. Sources,
    // attributes and request flags stay, and variants are reset but kept.
    m_uVertShader = m_uFragShader = m_uProgram = 0;
    m_bLinked = false;
    m_bLightPerVertex = false;
    if (m_pUnlit) m_pUnlit->reset();
    if (m_pVertexLit) m_pVertexLit->reset();
    for (GLint& u : m_uUniforms) u = -1;
    m_uniformCache.clear();
}

NS_CC_END
