#include "AppController.h"

#include <SDL.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "AppExit.h"
#include "CCApplication.h"
#include "CCDirector.h"
#include "CCDirectorCaller.h"
#include "CCEGLView.h"
#include "CCFrameCapture.h"
#include "CCImage.h"
#include "CCLog.h"
#include "DeviceClock.h"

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
bool parseScreenshot(const char* text, ScreenshotRequest* out) {
    const char* colon = text ? std::strchr(text, ':') : nullptr;
    if (!colon || !colon[1]) return false;
    if (!parseFrames(std::string(text, colon).c_str(), &out->frame)) return false;
    out->path = colon + 1;
    return true;
}

// A finite decimal number, the whole text.
bool parseNumber(const std::string& text, float* out) {
    if (text.empty()) return false;
    errno = 0;
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    if (errno != 0 || *end != '\0' || !std::isfinite(value) || std::fabs(value) > 1e6) return false;
    *out = (float)value;
    return true;
}

// "N:X,Y" with N a whole number above 0 and X, Y numbers.
bool parseTap(const char* text, TapRequest* out) {
    const char* colon = text ? std::strchr(text, ':') : nullptr;
    const char* comma = colon ? std::strchr(colon, ',') : nullptr;
    if (!comma) return false;
    return parseFrames(std::string(text, colon).c_str(), &out->frame) &&
           parseNumber(std::string(colon + 1, comma), &out->x) && parseNumber(comma + 1, &out->y);
}

// The value after option argv[i] (i moves past it), parsed into a new
// request at the end of `into`; false with the error set when it is
// missing or bad.
template <class Request>
bool takeRequest(int argc, const char* const* argv, int& i, bool (*parse)(const char*, Request*),
                 const char* expected, std::vector<Request>* into, std::string* error) {
    const std::string option = argv[i];
    const char* value = i + 1 < argc ? argv[++i] : nullptr;
    Request request;
    if (!parse(value, &request)) {
        *error = option + " needs " + expected + ", not \"" + (value ? value : "") + "\"";
        return false;
    }
    into->push_back(request);
    return true;
}

void logNotTaken(const ScreenshotRequest& shot, const std::string& why) {
    CCLog("frame %llu not saved to %s: %s", (unsigned long long)shot.frame, shot.path.c_str(), why.c_str());
}

// Why the director draws nothing, or empty when it draws.
std::string whyNoFrames() {
    CCEGLViewProtocol* view = CCDirector::sharedDirector()->getOpenGLView();
    if (view && view->isOpenGLReady()) return "";
    std::string why = "no GL context";
    CCEGLView* window = dynamic_cast<CCEGLView*>(view);
    if (window && !window->getFailureReason().empty()) why += " (" + window->getFailureReason() + ")";
    return why;
}

}  // namespace

const char* clientUsage() {
    return "usage: client [--frames N] [--screenshot N:FILE] [--tap N:X,Y] [--help]\n"
           "  --frames N            end after N frames (also CLIENT_FRAMES=N)\n"
           "  --screenshot N:FILE   save frame N as a PNG file (repeat for more frames)\n"
           "  --tap N:X,Y           touch down and up at design point X,Y (from the top-left\n"
           "                        corner, as in a screenshot) on frame N: a click without\n"
           "                        a mouse (repeat for more taps)\n"
           "  --help                print this and exit\n"
           "scripts/run takes these too, besides its own --account NAME, --server URL and\n"
           "--ca FILE.\n";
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
            if (!takeRequest(argc, argv, i, parseScreenshot, "N:FILE with N above 0", &options.screenshots,
                             &options.error))
                return options;
        } else if (arg == "--tap") {
            if (!takeRequest(argc, argv, i, parseTap, "N:X,Y with N above 0 and X, Y numbers", &options.taps,
                             &options.error))
                return options;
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
    for (const TapRequest& tap : options.taps) addTap(tap);
    if (const char* unpaced = std::getenv("CLIENT_UNPACED"); unpaced && std::strcmp(unpaced, "1") == 0) {
        const char* cap = std::getenv("CLIENT_WALL_CAP");
        const double seconds = cap && *cap ? std::atof(cap) : 0.0;
        setUnpaced(seconds > 0 ? seconds : kDefaultWallCapSeconds);
    }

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
    armScreenshots(options.screenshots);

    if (const char* stats = std::getenv("CLIENT_FRAME_STATS"); stats && std::strcmp(stats, "1") == 0)
        startFrameStats();
    int status = 0;
    if (!CCDirectorCaller::sharedDirectorCaller()->isRunning()) {
        CCLog("the application did not finish launching");
        status = 1;
    } else {
        status = runLoop();
    }
    reportFrameStats();
    reportScreenshotsNotTaken();
    for (const TapRequest& tap : m_taps)
        CCLog("tap at %g,%g not given: the run ended before frame %llu", tap.x, tap.y, (unsigned long long)tap.frame);
    m_taps.clear();
    if (m_stop) apply(LifeCycleEvent::WillTerminate);
    AppExit::shutdown();
    // No SDL_Quit: the window is gone, and unloading the GL driver before
    // exit would hide from leak checks what it keeps.
    return status;
}

int AppController::runLoop() {
    CCDirectorCaller* caller = CCDirectorCaller::sharedDirectorCaller();
    const auto cap = std::chrono::steady_clock::now() + std::chrono::duration<double>(m_unpacedCap);
    if (m_unpacedCap > 0) {
        DeviceClock::set(DeviceClock::now(), DeviceClock::wallNow());
        CCDirector* director = CCDirector::sharedDirector();
        director->setFixedDeltaTime((float)director->getAnimationInterval());
        CCLog("unpaced run: frames of %.4f s, at most %g s of wall time", director->getAnimationInterval(),
              m_unpacedCap);
    }
    FramePacer pacer;
    for (;;) {
        if (m_unpacedCap > 0) {
            refresh();
        } else {
            runPacedFrame(pacer);
        }
        if (m_stop) break;
        if (frameLimitReached()) {
            CCLog("frame limit of %llu reached", (unsigned long long)m_frameLimit);
            break;
        }
        if (!caller->isRunning()) break;   // the director ended
        if (m_unpacedCap > 0) {
            if (std::chrono::steady_clock::now() > cap) {
                CCLog("unpaced run: still running after %g s of wall time, at frame %llu; ended as a failure",
                      m_unpacedCap, (unsigned long long)framesRun());
                return kWallCapStatus;
            }
            DeviceClock::advance(1.0 / kRefreshHz);
            continue;
        }
        waitForDeadline(pacer);
    }
    return 0;
}

void AppController::runPacedFrame(FramePacer& pacer) {
    CCDirectorCaller* caller = CCDirectorCaller::sharedDirectorCaller();
    pacer.frameStarted(DeviceClock::now(), CCDirector::sharedDirector()->getAnimationInterval());
    // The caller skips some refreshes (it runs the director on its share of
    // a 60 Hz screen's); those cost nothing, so they follow at once. Bounded
    // by the most refreshes the caller can let pass between two runs.
    const std::uint64_t before = caller->getMainLoopRuns();
    const int most = caller->getInterval() * ((int)std::ceil(CCDirectorCaller::unit) + 2) + 1;
    for (int i = 0; i < most && !m_stop && caller->isRunning() && caller->getMainLoopRuns() == before; ++i)
        refresh();
}

void AppController::waitForDeadline(const FramePacer& pacer) {
    const double slice = 1.0 / kRefreshHz;
    for (;;) {
        const double wait = pacer.wait(DeviceClock::now());
        if (wait <= 0.0) return;
        std::this_thread::sleep_for(std::chrono::duration<double>(std::min(wait, slice)));
        if (wait <= slice) return;
        pumpEvents();
        // A stop, or a new interval (pause, resume), does not wait out the old one.
        if (m_stop || CCDirector::sharedDirector()->getAnimationInterval() != pacer.interval()) return;
    }
}

// Each main-loop run is timed around the director's own.
void AppController::startFrameStats() {
    m_frameStats.reset(new FrameStats());
    CCDirectorCaller::sharedDirectorCaller()->setMainLoop([this] {
        using Clock = std::chrono::steady_clock;
        const Clock::time_point start = Clock::now();
        CCDirector::sharedDirector()->mainLoop();
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        const double at = std::chrono::duration<double>(start.time_since_epoch()).count();
        m_frameStats->add(at, seconds, m_screenNamer ? m_screenNamer() : std::string("-"));
    });
}

void AppController::reportFrameStats() {
    if (!m_frameStats) return;
    CCDirectorCaller::sharedDirectorCaller()->setMainLoop(nullptr);
    for (const std::string& line : m_frameStats->report()) CCLog("frame stats, %s", line.c_str());
    m_frameStats.reset();
}

struct AppController::Screenshots {
    std::vector<ScreenshotRequest> pending;   // not taken yet, in the order given
};

// Wraps the director's end-of-frame hook (set while the application
// launched), so the frame is read before the buffers are swapped. Several
// requests for one frame share one read-back.
void AppController::armScreenshots(const std::vector<ScreenshotRequest>& requests) {
    if (requests.empty()) return;
    const std::string why = whyNoFrames();
    if (!why.empty()) {
        for (const ScreenshotRequest& shot : requests) logNotTaken(shot, why);
        return;
    }
    std::shared_ptr<Screenshots> state = std::make_shared<Screenshots>();
    state->pending = requests;
    m_screenshots = state;
    std::function<void()> previous = CCDirector::s_endFrameHook;
    CCDirector::s_endFrameHook = [previous, state] {
        if (previous) previous();
        const std::uint64_t frame = CCDirector::sharedDirector()->getTotalFrames() + 1ull;
        std::vector<ScreenshotRequest>& pending = state->pending;
        auto due = std::stable_partition(pending.begin(), pending.end(),
                                         [frame](const ScreenshotRequest& shot) { return shot.frame != frame; });
        if (due == pending.end()) return;
        CCImage* image = ccCaptureFrame();
        for (auto it = due; it != pending.end(); ++it) {
            if (!image) {
                logNotTaken(*it, "the frame could not be read back");
            } else if (!image->saveToFile(it->path.c_str())) {
                logNotTaken(*it, "the file could not be written");
            } else {
                CCLog("frame %llu saved to %s", (unsigned long long)frame, it->path.c_str());
            }
        }
        CC_SAFE_RELEASE(image);
        pending.erase(due, pending.end());
    };
}

void AppController::reportScreenshotsNotTaken() {
    if (!m_screenshots) return;
    const std::uint64_t frames = CCDirector::sharedDirector()->getTotalFrames();
    for (const ScreenshotRequest& shot : m_screenshots->pending) {
        logNotTaken(shot, shot.frame > frames ? "the run ended after " + std::to_string(frames) + " frames"
                                              : std::string("no GL context when it was drawn"));
    }
    m_screenshots->pending.clear();
}

void AppController::pumpEvents() {
    SDL_Event event;
    while (!m_stop && SDL_PollEvent(&event)) handleEvent(event);
}

void AppController::refresh() {
    pumpEvents();
    if (m_stop) return;
    deliverDueTaps();
    CCDirectorCaller::sharedDirectorCaller()->refresh();
}

// Design points to the window points a mouse reports, the inverse of the
// view's own conversion, so the click takes the mouse's whole path.
void AppController::deliverDueTaps() {
    if (m_taps.empty()) return;
    // Frames are numbered as for screenshots: the director's, from 1.
    const std::uint64_t next = CCDirector::sharedDirector()->getTotalFrames() + 1ull;
    CCEGLView* view = CCEGLView::sharedOpenGLView();
    for (auto it = m_taps.begin(); it != m_taps.end();) {
        if (it->frame > next) {
            ++it;
            continue;
        }
        const CCRect& port = view->getViewPortRect();
        float x = it->x * view->getScaleX() + port.origin.x;
        float y = it->y * view->getScaleY() + port.origin.y;
        int windowWidth = 0, windowHeight = 0;
        if (view->getWindow()) SDL_GetWindowSize(view->getWindow(), &windowWidth, &windowHeight);
        const CCSize& frame = view->getFrameSize();
        if (windowWidth > 0 && windowHeight > 0 && frame.width > 0 && frame.height > 0) {
            x *= (float)windowWidth / frame.width;
            y *= (float)windowHeight / frame.height;
        }
        SDL_Event click;
        std::memset(&click, 0, sizeof click);
        click.button.button = SDL_BUTTON_LEFT;
        click.button.clicks = 1;
        click.button.x = (Sint32)std::lround(x);
        click.button.y = (Sint32)std::lround(y);
        CCLog("tap at %g,%g on frame %llu", it->x, it->y, (unsigned long long)next);
        for (Uint32 type : {(Uint32)SDL_MOUSEBUTTONDOWN, (Uint32)SDL_MOUSEBUTTONUP}) {
            click.type = click.button.type = type;
            click.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            view->handleEvent(click);
        }
        it = m_taps.erase(it);
    }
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
