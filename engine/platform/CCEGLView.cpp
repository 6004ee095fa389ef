/*
 * Binds the view to an SDL window with an OpenGL ES 2.0 context and turns SDL events into engine
 * input. The shared view is made on first use and opens its window then. Any failure on the way is
 * logged, kept in m_failure and leaves the view without a window, and most methods that touch GL
 * check isOpenGLReady first. handleEvent maps the left mouse button to touch id 0 and each finger
 * to the smallest free id from 1, sends text and composition to the IME dispatcher and back and
 * menu keys to the keypad, and returns whether it used the event.
 */
#include "CCEGLView.h"

#include <GLES2/gl2.h>
#include <SDL.h>

#include <cstring>

#include "CCApplication.h"
#include "CCDirector.h"
#include "CCDirectorCaller.h"
#include "CCIMEDispatcher.h"
#include "CCKeypadDelegate.h"
#include "CCLog.h"
#include "ccGLStateCache.h"

NS_CC_BEGIN

namespace {
CCEGLView* s_sharedView = nullptr;
// The phase codes touch() takes. Its switch treats any value other than the first three as a
// cancel.
enum { kBegin, kMove, kEnd, kCancel };
}  // namespace

CCEGLView* CCEGLView::sharedOpenGLView() {
    if (!s_sharedView) {
        // A failed window still leaves the view returned; callers see the failure through
        // isOpenGLReady.
        s_sharedView = new CCEGLView();
        s_sharedView->createWindow(kDefaultWidth, kDefaultHeight);
    }
    return s_sharedView;
}

void CCEGLView::purgeSharedOpenGLView() {
    delete s_sharedView;
    s_sharedView = nullptr;
}

CCEGLView::CCEGLView() {
    setViewName("Client");
    setFrameSize((float)kDefaultWidth, (float)kDefaultHeight);
}

CCEGLView::~CCEGLView() {
    destroyWindow();
}

void CCEGLView::fail(const std::string& reason) {
    // The reason is recorded first, then whatever was already built is torn down, so a half-built
    // window or context never survives a failure.
    m_failure = reason;
    CCLog("CCEGLView: %s; running without a window", reason.c_str());
    destroyWindow();
}

bool CCEGLView::createWindow(int width, int height) {
    // Video and the GL library stay loaded for the rest of the process once
    // started (SDL would unload the GL driver with the last window): a
    // leak checker can then still name what the driver keeps until exit,
    // and a new window does not reload it.
    static bool s_glLibraryLoaded = false;
    // Video is started only if it is not already running. m_bVideoStarted then lets the text-input
    // calls know that SDL video is up.
    if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        fail(std::string("SDL video could not start: ") + SDL_GetError());
        return false;
    }
    m_bVideoStarted = true;
    // SDL's stand-in mouse events for fingers would give every finger twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // Loaded after the attributes: the ES profile picks the library.
    if (!s_glLibraryLoaded) {
        if (SDL_GL_LoadLibrary(nullptr) != 0) {
            fail(std::string("the OpenGL ES library could not be loaded: ") + SDL_GetError());
            return false;
        }
        s_glLibraryLoaded = true;
    }

    m_pWindow = SDL_CreateWindow(m_szViewName, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                                 height, SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!m_pWindow) {
        fail(std::string("the window could not be created: ") + SDL_GetError());
        return false;
    }
    m_pContext = SDL_GL_CreateContext(m_pWindow);
    if (!m_pContext) {
        fail(std::string("no OpenGL ES 2.0 context: ") + SDL_GetError());
        return false;
    }
    SDL_GL_MakeCurrent(m_pWindow, (SDL_GLContext)m_pContext);
    // The frame caller paces the frames; a swap that waits for the screen
    // would pace them twice.
    SDL_GL_SetSwapInterval(0);
    // The offscreen driver's swap presents nothing, so nothing pushes the
    // GL work through: Mesa piles frames up and draws them in one burst
    // that stalls a later frame. Finishing each frame keeps a headless
    // run's pictures and timings those of a window.
    m_bFinishEachFrame = std::strcmp(SDL_GetCurrentVideoDriver(), "offscreen") == 0;

    // With high DPI allowed, the drawable can be larger than the requested size (a 2x display
    // doubles both sides), and the frame size follows the drawable, not the window.
    int w = width, h = height;
    SDL_GL_GetDrawableSize(m_pWindow, &w, &h);
    setFrameSize((float)w, (float)h);
    CCLog("CCEGLView: %dx%d window on the \"%s\" video driver, %s", w, h, SDL_GetCurrentVideoDriver(),
          (const char*)glGetString(GL_VERSION));
    // A successful create clears any reason left by an earlier failure.
    m_failure.clear();
    return true;
}

void CCEGLView::destroyWindow() {
    if (m_bIMEOpen) {
        SDL_StopTextInput();
        m_bIMEOpen = false;
    }
    if (m_pContext) {
        // Caches that keep GL names drop them while the context is still theirs.
        SDL_GL_MakeCurrent(m_pWindow, (SDL_GLContext)m_pContext);
        ccGLContextWillEnd();
        SDL_GL_DeleteContext((SDL_GLContext)m_pContext);
        m_pContext = nullptr;
    }
    if (m_pWindow) {
        SDL_DestroyWindow(m_pWindow);
        m_pWindow = nullptr;
    }
    // Touch tracking is reset with the window, since no release can arrive for presses in a window
    // that is gone.
    m_fingerIds.clear();
    m_lastPositions.clear();
    m_bMouseDown = false;
}

bool CCEGLView::isOpenGLReady() {
    return m_pWindow && m_pContext;
}

void CCEGLView::end() {
    // The frame caller stops first, so no refresh runs the main loop against a destroyed window.
    CCDirectorCaller::sharedDirectorCaller()->stopMainLoop();
    destroyWindow();
}

void CCEGLView::swapBuffers() {
    if (!isOpenGLReady()) return;
    if (m_bFinishEachFrame) glFinish();
    SDL_GL_SwapWindow(m_pWindow);
}

void CCEGLView::setIMEKeyboardState(bool open) {
    // Only a change of state acts, so repeated closes do not notify the application again.
    if (open == m_bIMEOpen) return;
    m_bIMEOpen = open;
    if (open) {
        if (m_bVideoStarted) SDL_StartTextInput();
        return;
    }
    if (m_bVideoStarted) SDL_StopTextInput();
    // The application hears keyboardWillHide only on close, and it hears it even when SDL video
    // never started.
    if (CCApplication* app = CCApplication::sharedApplication()) app->keyboardWillHide();
}

void CCEGLView::setViewPortInPoints(float x, float y, float w, float h) {
    CCEGLViewProtocol::setViewPortInPoints(x, y, w, h);
    if (!isOpenGLReady()) return;
    const CCRect& r = getLastViewPortInPixels();
    // The base class computes the pixel rectangle; GL receives it only when a context exists.
    glViewport((GLint)r.origin.x, (GLint)r.origin.y, (GLsizei)r.size.width, (GLsizei)r.size.height);
}

void CCEGLView::setScissorInPoints(float x, float y, float w, float h) {
    CCEGLViewProtocol::setScissorInPoints(x, y, w, h);
    if (!isOpenGLReady()) return;
    // Points are scaled by the view's scale and shifted by the viewport origin: with scale 2 and
    // origin (10, 0), a scissor at (5, 5, 100, 50) becomes (20, 10, 200, 100) in pixels.
    glScissor((GLint)(x * m_fScaleX + m_obViewPortRect.origin.x),
              (GLint)(y * m_fScaleY + m_obViewPortRect.origin.y), (GLsizei)(w * m_fScaleX),
              (GLsizei)(h * m_fScaleY));
}

bool CCEGLView::isScissorEnabled() {
    return isOpenGLReady() && glIsEnabled(GL_SCISSOR_TEST) == GL_TRUE;
}

void CCEGLView::windowToFrame(float& x, float& y) const {
    if (!m_pWindow) return;
    int ww = 0, wh = 0;
    SDL_GetWindowSize(m_pWindow, &ww, &wh);
    // A zero-sized window would divide by zero, so the coordinates pass through unchanged.
    // Otherwise they are scaled to the frame: a 640-wide window and a 1280-wide frame double x.
    if (ww <= 0 || wh <= 0) return;
    x *= m_obScreenSize.width / (float)ww;
    y *= m_obScreenSize.height / (float)wh;
}

void CCEGLView::touch(int phase, int id, float x, float y) {
    if (phase == kCancel) {
        // A cancel carries no position of its own: the touch stays where it was.
        auto last = m_lastPositions.find(id);
        if (last != m_lastPositions.end()) {
            x = last->second.x;
            y = last->second.y;
        }
    }
    // Begin and move remember the position, while end and cancel forget it, so the map holds only
    // touches that are still down.
    if (phase == kBegin || phase == kMove) {
        m_lastPositions[id] = CCPoint(x, y);
    } else {
        m_lastPositions.erase(id);
    }
    int ids[1] = {id};
    float xs[1] = {x};
    float ys[1] = {y};
    switch (phase) {
    case kBegin: handleTouchesBegin(1, ids, xs, ys); break;
    case kMove: handleTouchesMove(1, ids, xs, ys); break;
    case kEnd: handleTouchesEnd(1, ids, xs, ys); break;
    default: handleTouchesCancel(1, ids, xs, ys); break;
    }
}

int CCEGLView::fingerSlot(long long fingerId, bool create) {
    auto it = m_fingerIds.find(fingerId);
    if (it != m_fingerIds.end()) return it->second;
    if (!create) return -1;
    // A linear search finds the smallest id not in use: with fingers on 1 and 3, a new finger gets
    // 2. Ids are reused once their finger lifts.
    int id = 1;   // 0 is the mouse
    for (bool taken = true; taken; ) {
        taken = false;
        for (const auto& kv : m_fingerIds) {
            if (kv.second == id) { ++id; taken = true; break; }
        }
    }
    m_fingerIds[fingerId] = id;
    return id;
}

// While a text receiver is attached, backspace (repeating while held),
// enter (a line feed, as the phone's return key types it) and escape go to
// it instead of the keypad.
bool CCEGLView::textInputKey(const SDL_Event& event) {
    CCIMEDispatcher* ime = CCIMEDispatcher::sharedDispatcher();
    switch (event.key.keysym.sym) {
    case SDLK_BACKSPACE: ime->dispatchDeleteBackward(); return true;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        // Key repeat is ignored for enter and escape, so holding either sends one line feed or one
        // escape, while backspace repeats.
        if (!event.key.repeat) ime->dispatchInsertText("\n", 1);
        return true;
    case SDLK_ESCAPE:
        if (!event.key.repeat) ime->dispatchEscape();
        return true;
    default: return false;
    }
}

bool CCEGLView::handleEvent(const SDL_Event& event) {
    switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEMOTION: {
        if (event.type == SDL_MOUSEMOTION ? event.motion.which == SDL_TOUCH_MOUSEID
                                          : event.button.which == SDL_TOUCH_MOUSEID) {
            return false;   // SDL's copy of a finger, which arrives on its own
        }
        if (event.type == SDL_MOUSEMOTION) {
            // Motion without the button held is not a touch, and the event is not used.
            if (!m_bMouseDown) return false;
            float x = (float)event.motion.x, y = (float)event.motion.y;
            windowToFrame(x, y);
            touch(kMove, 0, x, y);
            return true;
        }
        if (event.button.button != SDL_BUTTON_LEFT) return false;
        float x = (float)event.button.x, y = (float)event.button.y;
        windowToFrame(x, y);
        if (event.type == SDL_MOUSEBUTTONDOWN) {
            // A second press, or a release without a press, is swallowed, so begin and end for id
            // 0 always come in pairs.
            if (m_bMouseDown) return true;
            m_bMouseDown = true;
            touch(kBegin, 0, x, y);
        } else {
            if (!m_bMouseDown) return true;
            m_bMouseDown = false;
            touch(kEnd, 0, x, y);
        }
        return true;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        // Finger coordinates run from 0 to 1 across the window, so they scale straight to the
        // frame size: x 0.5 on a 960-wide frame is 480.
        const float x = event.tfinger.x * m_obScreenSize.width;
        const float y = event.tfinger.y * m_obScreenSize.height;
        const long long finger = (long long)event.tfinger.fingerId;
        if (event.type == SDL_FINGERDOWN) {
            touch(kBegin, fingerSlot(finger, true), x, y);
            return true;
        }
        int id = fingerSlot(finger, false);
        // A move or lift for a finger never seen going down, or one already cancelled by focus
        // loss, is passed on unused.
        if (id < 0) return false;
        if (event.type == SDL_FINGERMOTION) {
            touch(kMove, id, x, y);
        } else {
            // The slot is freed before the end is sent, so the id is free for the next finger.
            m_fingerIds.erase(finger);
            touch(kEnd, id, x, y);
        }
        return true;
    }
    case SDL_WINDOWEVENT:
        // A window that loses focus mid-press never sees the release.
        if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
            if (m_bMouseDown) {
                m_bMouseDown = false;
                touch(kCancel, 0, 0.f, 0.f);
            }
            // Each held finger gets a cancel, which touch() places at its last position, and then
            // all slots are freed.
            for (const auto& kv : m_fingerIds) touch(kCancel, kv.second, 0.f, 0.f);
            m_fingerIds.clear();
        }
        // Focus events are never marked as used, so other handlers still see them.
        return false;
    case SDL_TEXTINPUT:
        CCIMEDispatcher::sharedDispatcher()->dispatchInsertText(event.text.text, (int)strlen(event.text.text));
        // Text is always dispatched, but the event counts as used only when a receiver is
        // attached.
        return CCIMEDispatcher::sharedDispatcher()->hasAttachedDelegate();
    case SDL_TEXTEDITING:
        CCIMEDispatcher::sharedDispatcher()->dispatchCompositionText(event.edit.text, (int)strlen(event.edit.text));
        return CCIMEDispatcher::sharedDispatcher()->hasAttachedDelegate();
    case SDL_KEYDOWN:
        // With a receiver attached, backspace, enter and escape go to it first; other keys fall
        // through to the keypad checks.
        if (CCIMEDispatcher::sharedDispatcher()->hasAttachedDelegate() && textInputKey(event)) return true;
        // Repeats never reach the keypad, so holding the back key sends one back click.
        if (event.key.repeat) return false;
        if (event.key.keysym.sym == SDLK_ESCAPE || event.key.keysym.sym == SDLK_AC_BACK) {
            CCKeypadDispatcher* keypad = CCDirector::sharedDirector()->getKeypadDispatcher();
            // The event counts as used only when a keypad dispatcher exists and reports that it
            // handled the message.
            return keypad && keypad->dispatchKeypadMSG(kTypeBackClicked);
        }
        if (event.key.keysym.sym == SDLK_MENU) {
            CCKeypadDispatcher* keypad = CCDirector::sharedDirector()->getKeypadDispatcher();
            return keypad && keypad->dispatchKeypadMSG(kTypeMenuClicked);
        }
        return false;
    default:
        return false;
    }
}

bool CCEGLView::readPixels(std::vector<unsigned char>& rgba, int& width, int& height) {
    if (!isOpenGLReady()) return false;
    SDL_GL_MakeCurrent(m_pWindow, (SDL_GLContext)m_pContext);
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(m_pWindow, &w, &h);
    if (w <= 0 || h <= 0) return false;
    const size_t row = (size_t)w * 4;
    std::vector<unsigned char> bottomUp(row * (size_t)h);
    while (glGetError() != GL_NO_ERROR) {
    }   // errors of earlier passes are not this read's
    // Rows are packed with no padding, matching row = w * 4 bytes in the buffer.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    if (glGetError() != GL_NO_ERROR) {
        CCLog("CCEGLView: reading the frame's pixels failed");
        return false;
    }
    rgba.resize(bottomUp.size());
    for (int y = 0; y < h; ++y) {
        // GL returns the rows bottom first. Copying row h-1-y into row y flips the picture so that
        // row 0 is the top: for h = 3, rows 2, 1, 0 become 0, 1, 2.
        std::memcpy(&rgba[(size_t)y * row], &bottomUp[(size_t)(h - 1 - y) * row], row);
    }
    // width and height are written only on success; every failure returns before rgba, width or
    // height change.
    width = w;
    height = h;
    return true;
}

NS_CC_END
