// The desktop view: an SDL2 window (landscape, 1136x640 by default) with an
// OpenGL ES 2.0 context (RGBA8, depth 24, stencil 8). With the "offscreen"
// video driver it gets a real context on Mesa without a display. When the
// window or the context cannot be made, the reason is logged and the view
// stays headless (isOpenGLReady() false); the program still runs. On the
// offscreen driver each frame's GL work is finished before the swap, so
// frames are drawn one by one as in a window.
// Mouse (touch id 0) and finger events become touches; Escape is the back
// key. Text input (typed and composed text, backspace, enter, escape) goes
// to the attached IME delegate while there is one. Main thread only.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "CCEGLViewProtocol.h"

union SDL_Event;
struct SDL_Window;

NS_CC_BEGIN

class CCEGLView : public CCEGLViewProtocol {
public:
    static constexpr int kDefaultWidth = 1136;
    static constexpr int kDefaultHeight = 640;

    // The shared view; its window is created on the first call.
    static CCEGLView* sharedOpenGLView();
    // Deletes the shared view and its window (after the director is gone).
    static void purgeSharedOpenGLView();

    bool isOpenGLReady() override;
    // Stops the frame caller and closes the window and its context.
    void end() override;
    void swapBuffers() override;
    // Opens or closes text input; closing an open one tells the application
    // that the keyboard hides.
    void setIMEKeyboardState(bool open) override;
    bool isIMEKeyboardOpen() const { return m_bIMEOpen; }

    void setViewPortInPoints(float x, float y, float w, float h) override;
    void setScissorInPoints(float x, float y, float w, float h) override;
    bool isScissorEnabled() override;

    // Input events for the view (mouse, fingers, keys, text); true when used.
    bool handleEvent(const SDL_Event& event);

    // The current frame as RGBA rows, top row first. False (and nothing
    // written) without a GL context.
    bool readPixels(std::vector<unsigned char>& rgba, int& width, int& height);

    SDL_Window* getWindow() const { return m_pWindow; }
    // Why the view is headless, or empty.
    const std::string& getFailureReason() const { return m_failure; }

private:
    CCEGLView();
    ~CCEGLView() override;
    bool createWindow(int width, int height);
    void destroyWindow();
    void fail(const std::string& reason);
    void touch(int phase, int id, float x, float y);
    bool textInputKey(const SDL_Event& event);
    int fingerSlot(long long fingerId, bool create);
    // Window points (mouse) to frame pixels.
    void windowToFrame(float& x, float& y) const;

    SDL_Window* m_pWindow = nullptr;
    void* m_pContext = nullptr;   // SDL_GLContext
    bool m_bVideoStarted = false;           // SDL video is up (kept until exit)
    bool m_bMouseDown = false;
    bool m_bIMEOpen = false;
    bool m_bFinishEachFrame = false;        // no real window: see createWindow
    std::map<long long, int> m_fingerIds;   // SDL finger id -> touch id (1..)
    std::map<int, CCPoint> m_lastPositions; // touch id -> frame pixels
    std::string m_failure;
};

NS_CC_END
