#include "AppController.h"

#include <SDL.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "AppExit.h"
#include "CCApplication.h"
#include "CCDirector.h"
#include "CCDirectorCaller.h"
#include "CCEGLView.h"
#include "CCFrameCapture.h"
#include "CCImage.h"
#include "CCLog.h"

USING_NS_CC;

namespace {

AppController* s_current = nullptr;

bool parseFrames(const char* text, std::uint64_t* out) {
    if (!text || !*text || *text == '-' || *text == '+') return false;
    errno = 0;
    char* end = nullptr;
    unsigned long long value = std::strtoull(text, &end, 10);
    if (errno != 0 || *end != '\0' || value == 0) return false;
    *out = value;
    return true;
}

bool signalOf(const SDL_Event& event, WindowSignal* signal) {
    if (event.type != SDL_WINDOWEVENT) return false;
    switch (event.window.event) {
    case SDL_WINDOWEVENT_FOCUS_LOST: *signal = WindowSignal::FocusLost; return true;
    case SDL_WINDOWEVENT_FOCUS_GAINED: *signal = WindowSignal::FocusGained; return true;
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_HIDDEN: *signal = WindowSignal::Minimised; return true;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_SHOWN: *signal = WindowSignal::Restored; return true;
    default: return false;
    }
}

// "N:FILE" with N a whole number above 0 and a non-empty file name.
bool parseScreenshot(const char* text, std::uint64_t* frame, std::string* path) {
    const char* colon = text ? std::strchr(text, ':') : nullptr;
    if (!colon || !colon[1]) return false;
    return parseFrames(std::string(text, colon).c_str(), frame) && (path->assign(colon + 1), true);
}

}  // namespace

const char* clientUsage() {
    return "usage: client [--frames N] [--screenshot N:FILE]\n"
           "  --frames N            end after N frames (also CLIENT_FRAMES=N)\n"
           "  --screenshot N:FILE   save frame N as a PNG file\n";
}

ClientOptions parseClientOptions(int argc, const char* const* argv, const char* envFrames) {
    ClientOptions options;
    if (envFrames && *envFrames && !parseFrames(envFrames, &options.frameLimit)) {
        options.error = std::string("CLIENT_FRAMES must be a whole number above 0, not \"") + envFrames + "\"";
        return options;
    }
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            options.help = true;
        } else if (arg == "--frames" || arg.compare(0, 9, "--frames=") == 0) {
            const char* value = nullptr;
            if (arg == "--frames") {
                value = i + 1 < argc ? argv[++i] : nullptr;
            } else {
                value = argv[i] + 9;
            }
            if (!parseFrames(value, &options.frameLimit)) {
                options.error = std::string("--frames needs a whole number above 0, not \"") +
                                (value ? value : "") + "\"";
                return options;
            }
        } else if (arg == "--screenshot") {
            const char* value = i + 1 < argc ? argv[++i] : nullptr;
            if (!parseScreenshot(value, &options.screenshotFrame, &options.screenshotPath)) {
                options.error = std::string("--screenshot needs N:FILE with N above 0, not \"") +
                                (value ? value : "") + "\"";
                return options;
            }
        } else {
            options.error = "unknown argument \"" + arg + "\"";
            return options;
        }
    }
    return options;
}

AppController::AppController() {
    s_current = this;
}

AppController::~AppController() {
    if (s_current == this) s_current = nullptr;
}

AppController* AppController::current() {
    return s_current;
}

std::uint64_t AppController::framesRun() const {
    return CCDirectorCaller::sharedDirectorCaller()->getMainLoopRuns() - m_frameBase;
}

int AppController::main(int argc, char** argv) {
    ClientOptions options = parseClientOptions(argc, argv, std::getenv("CLIENT_FRAMES"));
    if (!options.error.empty()) {
        std::fprintf(stderr, "client: %s\n%s", options.error.c_str(), clientUsage());
        return 2;
    }
    if (options.help) {
        std::fputs(clientUsage(), stdout);
        return 0;
    }
    m_frameLimit = options.frameLimit;

    CCApplication* app = CCApplication::sharedApplication();
    if (!app) {
        CCLog("no application object: nothing to run");
        return 1;
    }
    if (SDL_Init(SDL_INIT_TIMER | SDL_INIT_EVENTS) != 0) {
        CCLog("SDL could not start (%s); running without events", SDL_GetError());
    }
    CCEGLView::sharedOpenGLView();   // the window, or a headless view with the reason logged
    m_frameBase = CCDirectorCaller::sharedDirectorCaller()->getMainLoopRuns();
    app->run();
    if (options.screenshotFrame) armScreenshot(options.screenshotFrame, options.screenshotPath);

    int status = 0;
    if (!CCDirectorCaller::sharedDirectorCaller()->isRunning()) {
        CCLog("the application did not finish launching");
        status = 1;
    } else {
        runLoop();
    }
    if (m_stop) apply(LifeCycleEvent::WillTerminate);
    AppExit::shutdown();
    // No SDL_Quit: the window is gone, and unloading the GL driver before
    // exit would hide from leak checks what it keeps.
    return status;
}

void AppController::runLoop() {
    const double period = 1000.0 / kRefreshHz;
    double next = (double)SDL_GetTicks64();
    CCDirectorCaller* caller = CCDirectorCaller::sharedDirectorCaller();
    for (;;) {
        refresh();
        if (m_stop) break;
        if (frameLimitReached()) {
            CCLog("frame limit of %llu reached", (unsigned long long)m_frameLimit);
            break;
        }
        if (!caller->isRunning()) break;   // the director ended
        next += period;
        const double now = (double)SDL_GetTicks64();
        if (next > now) {
            SDL_Delay((Uint32)(next - now));
        } else if (now - next > 250.0) {
            next = now;   // after a long stall, do not race to catch up
        }
    }
}

// Wraps the director's end-of-frame hook (set while the application
// launched), so the frame is read before the buffers are swapped.
void AppController::armScreenshot(std::uint64_t frame, const std::string& path) {
    std::function<void()> previous = CCDirector::s_endFrameHook;
    CCDirector::s_endFrameHook = [previous, frame, path] {
        if (previous) previous();
        if (CCDirector::sharedDirector()->getTotalFrames() + 1 != frame) return;
        CCImage* image = ccCaptureFrame();
        if (image && image->saveToFile(path.c_str())) {
            CCLog("frame %llu saved to %s", (unsigned long long)frame, path.c_str());
        } else {
            CCLog("frame %llu could not be saved to %s (no GL view?)", (unsigned long long)frame, path.c_str());
        }
        CC_SAFE_RELEASE(image);
    };
}

void AppController::refresh() {
    SDL_Event event;
    while (!m_stop && SDL_PollEvent(&event)) handleEvent(event);
    if (m_stop) return;
    CCDirectorCaller::sharedDirectorCaller()->refresh();
}

void AppController::handleEvent(const SDL_Event& event) {
    switch (event.type) {
    case SDL_QUIT:
        CCLog("window closed");
        requestStop();
        return;
    case SDL_APP_WILLENTERBACKGROUND:
        for (LifeCycleEvent e : m_lifeCycle.onSignal(WindowSignal::FocusLost)) apply(e);
        return;
    case SDL_APP_DIDENTERBACKGROUND:
        for (LifeCycleEvent e : m_lifeCycle.onSignal(WindowSignal::Minimised)) apply(e);
        return;
    case SDL_APP_WILLENTERFOREGROUND:
        for (LifeCycleEvent e : m_lifeCycle.onSignal(WindowSignal::Restored)) apply(e);
        return;
    case SDL_APP_DIDENTERFOREGROUND:
        for (LifeCycleEvent e : m_lifeCycle.onSignal(WindowSignal::FocusGained)) apply(e);
        return;
    case SDL_APP_LOWMEMORY: apply(LifeCycleEvent::MemoryWarning); return;
    case SDL_APP_TERMINATING: requestStop(); return;
    default: break;
    }
    CCEGLView::sharedOpenGLView()->handleEvent(event);
    WindowSignal signal;
    if (signalOf(event, &signal)) {
        for (LifeCycleEvent e : m_lifeCycle.onSignal(signal)) apply(e);
    }
}

void AppController::apply(LifeCycleEvent event) {
    CCLog("application %s", lifeCycleEventName(event));
    CCApplication* app = CCApplication::sharedApplication();
    switch (event) {
    case LifeCycleEvent::WillResignActive: CCDirector::sharedDirector()->pause(); break;
    case LifeCycleEvent::DidEnterBackground:
        if (app) app->applicationDidEnterBackground();
        break;
    case LifeCycleEvent::WillEnterForeground:
        if (app) app->applicationWillEnterForeground();
        break;
    case LifeCycleEvent::DidBecomeActive: CCDirector::sharedDirector()->resume(); break;
    case LifeCycleEvent::MemoryWarning: CCDirector::sharedDirector()->purgeCachedData(); break;
    case LifeCycleEvent::WillTerminate: break;
    }
    if (m_hook) m_hook(event);
}
