/*
 * Reads the command line and CLIENT_FRAMES into a ClientOptions, then runs the application in one
 * loop. The loop refreshes the frame caller either paced to the director's interval or back to
 * back on a frozen device clock. main keeps a fixed order: parse, queue gestures, choose pacing,
 * make the view, record the frame base, launch, arm screenshots, optionally time frames, loop,
 * report what was left undone, shut down. Scripted taps and drags reach the view as synthetic
 * left-mouse events just before their frame. Screenshots are read back inside a wrapped
 * end-of-frame hook. SDL events feed both the view and the life cycle, and any of them can set
 * m_stop to end the loop.
 */
#include "AppController.h"

#include <SDL.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <chrono>
#include <cstdint>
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

// Set by each constructor and cleared only by the destructor of the object it still points to, so
// the newest controller stays current.
AppController* s_current = nullptr;

// Accepts a whole decimal number above 0 and nothing after it: "12" gives 12, while "12x", "0" and
// out-of-range text fail. The sign check is needed because strtoull would otherwise accept "-1"
// and wrap it to a huge value.
bool parseFrames(const char* text, std::uint64_t* out) {
    if (!text || !*text || *text == '-' || *text == '+') return false;
    // strtoull sets errno only on failure, so a stale value left by earlier code would otherwise
    // reject a good number.
    errno = 0;
    char* end = nullptr;
    unsigned long long value = std::strtoull(text, &end, 10);
    if (errno != 0 || *end != '\0' || value == 0) return false;
    *out = value;
    return true;
}

// Other window events and non-window events return false and leave *signal as it was. Hidden
// counts as Minimised and shown counts as Restored.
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
    // Splits at the first colon, so the file name may contain colons: "3:a:b.png" gives frame 3
    // and file "a:b.png". A missing name, as in "3:", fails here.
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
    // The whole text must parse, and the value must be finite and at most 1e6 in size: "12.5"
    // gives 12.5, while "inf", "1e7" and "4px" fail.
    if (errno != 0 || *end != '\0' || !std::isfinite(value) || std::fabs(value) > 1e6) return false;
    *out = (float)value;
    return true;
}

// "X,Y" with X and Y numbers.
bool parsePoint(const std::string& text, float* x, float* y) {
    // Splits at the first comma, so "3,4,5" fails because "4,5" is not a whole number.
    const size_t comma = text.find(',');
    return comma != std::string::npos && parseNumber(text.substr(0, comma), x) &&
           parseNumber(text.substr(comma + 1), y);
}

// The text cut at every colon.
std::vector<std::string> colonFields(const char* text) {
    // Starts with one empty field, so a text with no colon gives one field, and each colon starts
    // another, even an empty one: "5:" gives "5" and "". The text must not be null.
    std::vector<std::string> fields(1);
    for (const char* c = text; *c; ++c) {
        if (*c == ':') {
            fields.emplace_back();
        } else {
            fields.back() += *c;
        }
    }
    return fields;
}

// "N:X,Y" with N a whole number above 0 and X, Y numbers.
bool parseTap(const char* text, TapRequest* out) {
    if (!text) return false;
    const std::vector<std::string> fields = colonFields(text);
    // Exactly two fields: "5:10,20" gives frame 5 at 10,20. A third field makes it fail.
    return fields.size() == 2 && parseFrames(fields[0].c_str(), &out->frame) &&
           parsePoint(fields[1], &out->x, &out->y);
}

// "N:X1,Y1:X2,Y2" or "N:X1,Y1:X2,Y2:FRAMES", N and FRAMES whole numbers
// above 0 whose sum stays a frame number.
bool parseDrag(const char* text, DragRequest* out) {
    if (!text) return false;
    const std::vector<std::string> fields = colonFields(text);
    // With three fields, out->frames keeps DragRequest's default of 10: "5:0,0:100,0" holds frames
    // 5 to 15.
    if (fields.size() != 3 && fields.size() != 4) return false;
    if (!parseFrames(fields[0].c_str(), &out->frame) || !parsePoint(fields[1], &out->x1, &out->y1) ||
        !parsePoint(fields[2], &out->x2, &out->y2))
        return false;
    if (fields.size() == 4 && !parseFrames(fields[3].c_str(), &out->frames)) return false;
    // The last frame is computed as frame + frames later, so the sum must fit in 64 bits without
    // wrapping.
    return out->frames <= UINT64_MAX - out->frame;
}

// Each option with a value, its parser and what its value must be.
struct ValueOption {
    const char* name;
    const char* expected;
    bool (*take)(const char* value, ClientOptions* into);
};

// --frames overwrites, so the last one given wins over CLIENT_FRAMES. The other entries append, so
// repeating them adds more requests.
const ValueOption kValueOptions[] = {
    {"--frames", "a whole number above 0",
     [](const char* value, ClientOptions* into) { return parseFrames(value, &into->frameLimit); }},
    {"--screenshot", "N:FILE with N above 0",
     [](const char* value, ClientOptions* into) {
         ScreenshotRequest shot;
         if (!parseScreenshot(value, &shot)) return false;
         into->screenshots.push_back(shot);
         return true;
     }},
    {"--tap", "N:X,Y with N above 0 and X, Y numbers",
     [](const char* value, ClientOptions* into) {
         TapRequest tap;
         if (!parseTap(value, &tap)) return false;
         into->taps.push_back(tap);
         return true;
     }},
    {"--drag", "N:X1,Y1:X2,Y2 or N:X1,Y1:X2,Y2:FRAMES with N and FRAMES above 0 and X, Y numbers",
     [](const char* value, ClientOptions* into) {
         DragRequest drag;
         if (!parseDrag(value, &drag)) return false;
         into->drags.push_back(drag);
         return true;
     }},
};

// The mouse is one finger: a drag holds it from its first frame to its
// last, so nothing else may touch on those frames. Empty when none do.
std::string overlappingGesture(const ClientOptions& options) {
    // A drag holds frame through frame + frames, both ends included: a drag "5:...:...:10" refuses
    // a tap on 5 or 15 and a drag starting at 15, but not one at 16. Only the first conflict found
    // is reported. Taps are not checked against each other.
    for (size_t i = 0; i < options.drags.size(); ++i) {
        const DragRequest& drag = options.drags[i];
        const std::uint64_t last = drag.frame + drag.frames;
        const std::string held = "the drag on frames " + std::to_string(drag.frame) + " to " + std::to_string(last);
        for (const TapRequest& tap : options.taps) {
            if (tap.frame >= drag.frame && tap.frame <= last)
                return "the tap on frame " + std::to_string(tap.frame) + " falls within " + held;
        }
        // Each pair of drags is compared once (j > i), with a symmetric test for overlapping
        // inclusive ranges.
        for (size_t j = i + 1; j < options.drags.size(); ++j) {
            const DragRequest& other = options.drags[j];
            if (other.frame <= last && drag.frame <= other.frame + other.frames)
                return "the drag from frame " + std::to_string(other.frame) + " overlaps " + held;
        }
    }
    return "";
}

void logNotTaken(const ScreenshotRequest& shot, const std::string& why) {
    CCLog("frame %llu not saved to %s: %s", (unsigned long long)shot.frame, shot.path.c_str(), why.c_str());
}

// Why the director draws nothing, or empty when it draws.
std::string whyNoFrames() {
    // A view that exists with GL ready means frames are drawn. Otherwise only a CCEGLView can add
    // its failure reason to the text.
    CCEGLViewProtocol* view = CCDirector::sharedDirector()->getOpenGLView();
    if (view && view->isOpenGLReady()) return "";
    std::string why = "no GL context";
    CCEGLView* window = dynamic_cast<CCEGLView*>(view);
    if (window && !window->getFailureReason().empty()) why += " (" + window->getFailureReason() + ")";
    return why;
}

}  // namespace

const char* clientUsage() {
    return "usage: client [--frames N] [--screenshot N:FILE] [--tap N:X,Y] [--drag N:X1,Y1:X2,Y2[:FRAMES]]\n"
           "              [--help]\n"
           "  --frames N            end after N frames (also CLIENT_FRAMES=N)\n"
           "  --screenshot N:FILE   save frame N as a PNG file (repeat for more frames)\n"
           "  --tap N:X,Y           touch down and up at design point X,Y (from the top-left\n"
           "                        corner, as in a screenshot) on frame N: a click without\n"
           "                        a mouse (repeat for more taps)\n"
           "  --drag N:X1,Y1:X2,Y2[:FRAMES]\n"
           "                        touch down at X1,Y1 on frame N, move in a straight line\n"
           "                        over the next FRAMES frames (default 10) to X2,Y2 and\n"
           "                        touch up there: a mouse drag without a mouse (repeat for\n"
           "                        more; no tap or drag may fall on the frames a drag holds)\n"
           "  --help                print this and exit\n"
           "Every option also takes its value after \"=\" (--frames=N). scripts/run takes these\n"
           "too, besides its own --account NAME, --server URL and --ca FILE.\n";
}

// CLIENT_FRAMES is checked first, so a bad value fails even when --frames is given, while an empty
// value is ignored. Parsing stops at the first error and returns the options filled so far with
// error set.
ClientOptions parseClientOptions(int argc, const char* const* argv, const char* envFrames) {
    ClientOptions options;
    if (envFrames && *envFrames && !parseFrames(envFrames, &options.frameLimit)) {
        options.error = std::string("CLIENT_FRAMES must be a whole number above 0, not \"") + envFrames + "\"";
        return options;
    }
    for (int i = 1; i < argc; ++i) {
        std::string name = argv[i];
        const char* inlineValue = nullptr;   // the value after "=", when given so
        const size_t equals = name.find('=');
        // Only names starting with "--" are split at "=", so "-h=1" stays whole and is reported as
        // unknown.
        if (name.compare(0, 2, "--") == 0 && equals != std::string::npos) {
            // Points into argv rather than into name, so cutting name down afterwards leaves the
            // value readable.
            inlineValue = argv[i] + equals + 1;
            name.resize(equals);
        }
        if (name == "--help" || name == "-h") {
            if (inlineValue) {
                options.error = name + " takes no value";
                return options;
            }
            options.help = true;
            continue;
        }
        const ValueOption* option = nullptr;
        for (const ValueOption& candidate : kValueOptions)
            if (name == candidate.name) option = &candidate;
        if (!option) {
            options.error = "unknown argument \"" + std::string(argv[i]) + "\"";
            return options;
        }
        // Without "=", the next argument is always used as the value, even one starting with "--":
        // "--frames --help" fails because "--help" is not a number. At the end of argv the value
        // is null, and take rejects it.
        const char* value = inlineValue ? inlineValue : i + 1 < argc ? argv[++i] : nullptr;
        if (!option->take(value, &options)) {
            options.error = name + " needs " + option->expected + ", not \"" + (value ? value : "") + "\"";
            return options;
        }
    }
    // Runs after every option is read, since a conflict may involve a later tap or drag.
    const std::string overlap = overlappingGesture(options);
    if (!overlap.empty()) options.error = overlap + ": the mouse is one finger";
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

// m_frameBase is taken just before app->run(), so main-loop runs made during launch count as
// frames run. Before main sets the base, this is the caller's whole count.
std::uint64_t AppController::framesRun() const {
    return CCDirectorCaller::sharedDirectorCaller()->getMainLoopRuns() - m_frameBase;
}

int AppController::main(int argc, char** argv) {
    ClientOptions options = parseClientOptions(argc, argv, std::getenv("CLIENT_FRAMES"));
    if (!options.error.empty()) {
        // Exit status 2 with the usage text, before anything is started.
        std::fprintf(stderr, "client: %s\n%s", options.error.c_str(), clientUsage());
        return 2;
    }
    if (options.help) {
        std::fputs(clientUsage(), stdout);
        return 0;
    }
    m_frameLimit = options.frameLimit;
    for (const TapRequest& tap : options.taps) addTap(tap);
    for (const DragRequest& drag : options.drags) addDrag(drag);
    // Only the exact value "1" turns this on. A CLIENT_WALL_CAP that is missing, unparsable (atof
    // gives 0) or not positive falls back to kDefaultWallCapSeconds: "abc" gives 300.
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
        // Not fatal: the run goes on without SDL's event queue.
        CCLog("SDL could not start (%s); running without events", SDL_GetError());
    }
    CCEGLView::sharedOpenGLView();   // the window, or a headless view with the reason logged
    m_frameBase = CCDirectorCaller::sharedDirectorCaller()->getMainLoopRuns();
    app->run();
    // Runs after launch; whyNoFrames looks at the view's GL state at this point.
    armScreenshots(options.screenshots);

    // Replaces the caller's main loop with a timed one, so this must come after launch and be
    // undone by reportFrameStats.
    if (const char* stats = std::getenv("CLIENT_FRAME_STATS"); stats && std::strcmp(stats, "1") == 0)
        startFrameStats();
    int status = 0;
    // The caller is not running here when the launch did not start it, and the loop is skipped.
    if (!CCDirectorCaller::sharedDirectorCaller()->isRunning()) {
        CCLog("the application did not finish launching");
        status = 1;
    } else {
        status = runLoop();
    }
    // The reports run on every path, including a failed launch; each does nothing when its feature
    // was not used.
    reportFrameStats();
    reportScreenshotsNotTaken();
    reportGesturesNotGiven();
    // Only a stop request (window closed, system terminating) leads to WillTerminate. A frame
    // limit, the director ending or the wall cap do not.
    if (m_stop) apply(LifeCycleEvent::WillTerminate);
    AppExit::shutdown();
    // No SDL_Quit: the window is gone, and unloading the GL driver before
    // exit would hide from leak checks what it keeps.
    return status;
}

int AppController::runLoop() {
    CCDirectorCaller* caller = CCDirectorCaller::sharedDirectorCaller();
    // Computed in both modes but only checked when unpaced.
    const auto cap = std::chrono::steady_clock::now() + std::chrono::duration<double>(m_unpacedCap);
    if (m_unpacedCap > 0) {
        // Pins the device clock at the present moment; from here on only the advance call below
        // moves it.
        DeviceClock::set(DeviceClock::now(), DeviceClock::wallNow());
        CCDirector* director = CCDirector::sharedDirector();
        // Every frame then advances the game by exactly one interval: at 1/60 s each of 600 frames
        // adds about 0.0167 s, 10 s of game time in all, however fast the machine.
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
        // A stop is checked before the frame limit, so a closed window ends the run without the
        // limit message.
        if (m_stop) break;
        if (frameLimitReached()) {
            CCLog("frame limit of %llu reached", (unsigned long long)m_frameLimit);
            break;
        }
        if (!caller->isRunning()) break;   // the director ended
        if (m_unpacedCap > 0) {
            // Checked after each refresh, so the run ends with status 3 as soon as the cap has
            // passed, with no further refresh.
            if (std::chrono::steady_clock::now() > cap) {
                CCLog("unpaced run: still running after %g s of wall time, at frame %llu; ended as a failure",
                      m_unpacedCap, (unsigned long long)framesRun());
                return kWallCapStatus;
            }
            // One refresh period per refresh, whether or not the caller ran a frame on it.
            DeviceClock::advance(1.0 / kRefreshHz);
            continue;
        }
        waitForDeadline(pacer);
    }
    return 0;
}

void AppController::runPacedFrame(FramePacer& pacer) {
    CCDirectorCaller* caller = CCDirectorCaller::sharedDirectorCaller();
    // Gives the pacer this frame's start and the current interval, from which its next deadline
    // follows.
    pacer.frameStarted(DeviceClock::now(), CCDirector::sharedDirector()->getAnimationInterval());
    // The caller skips some refreshes (it runs the director on its share of
    // a 60 Hz screen's); those cost nothing, so they follow at once. Bounded
    // by the most refreshes the caller can let pass between two runs.
    const std::uint64_t before = caller->getMainLoopRuns();
    // An upper bound on refreshes for this frame: with an interval of 2 and a unit of 1.0 it is 2
    // * (1 + 2) + 1 = 7.
    const int most = caller->getInterval() * ((int)std::ceil(CCDirectorCaller::unit) + 2) + 1;
    // Ends as soon as the run count changes (one frame ran), or on a stop, or when the caller
    // ends.
    for (int i = 0; i < most && !m_stop && caller->isRunning() && caller->getMainLoopRuns() == before; ++i)
        refresh();
}

void AppController::waitForDeadline(const FramePacer& pacer) {
    // Sleeps in slices of at most 1/60 s: a wait of 0.05 s sleeps 0.0167 s, pumps events, then
    // asks the pacer again.
    const double slice = 1.0 / kRefreshHz;
    for (;;) {
        const double wait = pacer.wait(DeviceClock::now());
        if (wait <= 0.0) return;
        std::this_thread::sleep_for(std::chrono::duration<double>(std::min(wait, slice)));
        // The last slice reaches the deadline, and the refresh that follows pumps events anyway.
        if (wait <= slice) return;
        pumpEvents();
        // A stop, or a new interval (pause, resume), does not wait out the old one.
        if (m_stop || CCDirector::sharedDirector()->getAnimationInterval() != pacer.interval()) return;
    }
}

// Each main-loop run is timed around the director's own.
void AppController::startFrameStats() {
    m_frameStats.reset(new FrameStats());
    // The lambda captures this and m_frameStats, so reportFrameStats must remove it before either
    // goes away.
    CCDirectorCaller::sharedDirectorCaller()->setMainLoop([this] {
        using Clock = std::chrono::steady_clock;
        const Clock::time_point start = Clock::now();
        CCDirector::sharedDirector()->mainLoop();
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        // Time since the steady clock's epoch, a timestamp from which FrameStats can take the
        // interval between frames.
        const double at = std::chrono::duration<double>(start.time_since_epoch()).count();
        m_frameStats->add(at, seconds, m_screenNamer ? m_screenNamer() : std::string("-"));
    });
}

void AppController::reportFrameStats() {
    if (!m_frameStats) return;
    // Removed before the stats are freed, so later main-loop runs never reach a deleted object.
    CCDirectorCaller::sharedDirectorCaller()->setMainLoop(nullptr);
    for (const std::string& line : m_frameStats->report()) CCLog("frame stats, %s", line.c_str());
    m_frameStats.reset();
}

// Shared by the controller and the hook through a shared_ptr, so the list outlives whichever of
// them ends first.
struct AppController::Screenshots {
    std::vector<ScreenshotRequest> pending;   // not taken yet, in the order given
};

// Wraps the director's end-of-frame hook (set while the application
// launched), so the frame is read before the buffers are swapped. Several
// requests for one frame share one read-back.
void AppController::armScreenshots(const std::vector<ScreenshotRequest>& requests) {
    if (requests.empty()) return;
    const std::string why = whyNoFrames();
    // With no GL context, every request is logged now and nothing is armed. m_screenshots stays
    // null, so reportScreenshotsNotTaken logs nothing more.
    if (!why.empty()) {
        for (const ScreenshotRequest& shot : requests) logNotTaken(shot, why);
        return;
    }
    std::shared_ptr<Screenshots> state = std::make_shared<Screenshots>();
    state->pending = requests;
    m_screenshots = state;
    // The earlier hook is captured by value and still runs first on every frame.
    std::function<void()> previous = CCDirector::s_endFrameHook;
    CCDirector::s_endFrameHook = [previous, state] {
        if (previous) previous();
        // Numbers the frame being finished as the director's total plus one, the same numbering
        // deliverDueGestures uses.
        const std::uint64_t frame = CCDirector::sharedDirector()->getTotalFrames() + 1ull;
        std::vector<ScreenshotRequest>& pending = state->pending;
        // Moves due requests to the end, keeping the order of both groups: pending frames [3,5,3]
        // at frame 3 become [5,3,3], with due at index 1.
        auto due = std::stable_partition(pending.begin(), pending.end(),
                                         [frame](const ScreenshotRequest& shot) { return shot.frame != frame; });
        if (due == pending.end()) return;
        // One read-back serves every due request. If it fails, each of them is logged.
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
        // Due requests are dropped whether or not they were saved, so none is tried twice.
        pending.erase(due, pending.end());
    };
}

void AppController::reportScreenshotsNotTaken() {
    if (!m_screenshots) return;
    const std::uint64_t frames = CCDirector::sharedDirector()->getTotalFrames();
    for (const ScreenshotRequest& shot : m_screenshots->pending) {
        // A frame after the last one drawn means the run ended early: a request for frame 50 when
        // 40 were drawn reports "the run ended after 40 frames". An earlier frame was drawn
        // without a capture.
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
    // Gestures go before the caller's refresh, so the view has them before the frame they were set
    // for.
    deliverDueGestures();
    CCDirectorCaller::sharedDirectorCaller()->refresh();
}

void AppController::addTap(const TapRequest& tap) {
    Gesture gesture;
    gesture.tap = true;
    gesture.frame = tap.frame;
    gesture.x1 = gesture.x2 = tap.x;
    // A tap starts and ends at one point and keeps frames at 0.
    gesture.y1 = gesture.y2 = tap.y;
    m_gestures.push_back(gesture);
}

void AppController::addDrag(const DragRequest& drag) {
    Gesture gesture;
    gesture.frame = drag.frame;
    gesture.x1 = drag.x1;
    gesture.y1 = drag.y1;
    gesture.x2 = drag.x2;
    gesture.y2 = drag.y2;
    // At least one move, so deliverDueGestures never divides by zero, even for a drag added
    // directly with frames 0.
    gesture.frames = std::max<std::uint64_t>(drag.frames, 1);
    m_gestures.push_back(gesture);
}

namespace {

// Design points to the window points a mouse reports, the inverse of the
// view's own conversion, so the gesture takes the mouse's whole path.
void designToWindow(CCEGLView* view, float x, float y, Sint32* windowX, Sint32* windowY) {
    // Design point to viewport pixel first: with scale 2 and origin 0, design 100,50 becomes
    // 200,100.
    const CCRect& port = view->getViewPortRect();
    x = x * view->getScaleX() + port.origin.x;
    y = y * view->getScaleY() + port.origin.y;
    int windowWidth = 0, windowHeight = 0;
    if (view->getWindow()) SDL_GetWindowSize(view->getWindow(), &windowWidth, &windowHeight);
    const CCSize& frame = view->getFrameSize();
    // Then frame size to window size: a frame of 1600x1200 in an 800x600 window turns 200,100 into
    // 100,50. This is skipped when there is no window or either size is zero.
    if (windowWidth > 0 && windowHeight > 0 && frame.width > 0 && frame.height > 0) {
        x *= (float)windowWidth / frame.width;
        y *= (float)windowHeight / frame.height;
    }
    *windowX = (Sint32)std::lround(x);
    *windowY = (Sint32)std::lround(y);
}

void sendButton(CCEGLView* view, Uint32 type, float x, float y) {
    SDL_Event click;
    // Zeroed, so fields not set below (window id, timestamp) read as 0.
    std::memset(&click, 0, sizeof click);
    click.type = click.button.type = type;
    click.button.button = SDL_BUTTON_LEFT;
    click.button.clicks = 1;
    click.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    designToWindow(view, x, y, &click.button.x, &click.button.y);
    // Given straight to the view rather than queued, so it skips handleEvent and the life cycle.
    view->handleEvent(click);
}

void sendMove(CCEGLView* view, float x, float y) {
    SDL_Event move;
    std::memset(&move, 0, sizeof move);
    move.type = move.motion.type = SDL_MOUSEMOTION;
    // The left button is reported as held, so the view treats the motion as a drag.
    move.motion.state = SDL_BUTTON_LMASK;
    designToWindow(view, x, y, &move.motion.x, &move.motion.y);
    view->handleEvent(move);
}

}  // namespace

// A gesture starts on its frame (or on the first one run after it, when it
// was added late); a drag then moves once per frame run, so its moves are
// spread over FRAMES frames even when a refresh runs no frame.
void AppController::deliverDueGestures() {
    if (m_gestures.empty()) return;
    // Frames are numbered as for screenshots: the director's, from 1.
    const std::uint64_t next = CCDirector::sharedDirector()->getTotalFrames() + 1ull;
    CCEGLView* view = CCEGLView::sharedOpenGLView();
    for (auto it = m_gestures.begin(); it != m_gestures.end();) {
        Gesture& g = *it;
        // Gestures for later frames stay queued. One whose frame has already passed starts now.
        if (g.frame > next) {
            ++it;
            continue;
        }
        // A tap's down and up both go out on a single refresh.
        if (g.tap) {
            CCLog("tap at %g,%g on frame %llu", g.x1, g.y1, (unsigned long long)next);
            sendButton(view, SDL_MOUSEBUTTONDOWN, g.x1, g.y1);
            sendButton(view, SDL_MOUSEBUTTONUP, g.x1, g.y1);
            it = m_gestures.erase(it);
            continue;
        }
        if (!g.startedAt) {
            CCLog("drag from %g,%g to %g,%g starts on frame %llu", g.x1, g.y1, g.x2, g.y2, (unsigned long long)next);
            sendButton(view, SDL_MOUSEBUTTONDOWN, g.x1, g.y1);
            // next is at least 1, so a started drag always has a non-zero startedAt.
            g.startedAt = next;
            ++it;
            continue;
        }
        // Counts frames since the down, capped at frames. A refresh that runs no frame leaves next
        // the same, so no move repeats. A drag of 10 frames started at 5 moves 0.1 of the way at
        // next 6 and reaches the end point at next 15. If frames are skipped, step jumps ahead and
        // the moves in between are never sent.
        const std::uint64_t step = std::min(next - g.startedAt, g.frames);
        if (step > g.moved) {
            g.moved = step;
            const float t = (float)((double)step / (double)g.frames);
            sendMove(view, g.x1 + (g.x2 - g.x1) * t, g.y1 + (g.y2 - g.y1) * t);
        }
        if (g.moved < g.frames) {
            ++it;
            continue;
        }
        // The up follows the last move on the same refresh.
        sendButton(view, SDL_MOUSEBUTTONUP, g.x2, g.y2);
        CCLog("drag to %g,%g ends on frame %llu", g.x2, g.y2, (unsigned long long)next);
        it = m_gestures.erase(it);
    }
}

void AppController::reportGesturesNotGiven() {
    for (const Gesture& g : m_gestures) {
        if (g.tap) {
            CCLog("tap at %g,%g not given: the run ended before frame %llu", g.x1, g.y1, (unsigned long long)g.frame);
        } else if (!g.startedAt) {
            CCLog("drag from %g,%g to %g,%g not given: the run ended before frame %llu", g.x1, g.y1, g.x2, g.y2,
                  (unsigned long long)g.frame);
        } else {
            // Reports the frame the drag would have ended on, its start plus its frames.
            CCLog("drag from %g,%g to %g,%g cut short: the run ended before frame %llu", g.x1, g.y1, g.x2, g.y2,
                  (unsigned long long)(g.startedAt + g.frames));
        }
    }
    m_gestures.clear();
}

void AppController::handleEvent(const SDL_Event& event) {
    // SDL's application events are turned into window signals here and never reach the view. Every
    // other event goes to the view first.
    switch (event.type) {
    case SDL_QUIT:
        CCLog("window closed");
        requestStop();
        return;
    case SDL_APP_WILLENTERBACKGROUND:
        // Each life-cycle event the life cycle reports for this signal is applied in order.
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
    // Only the window events that signalOf maps reach the life cycle; input events reach only the
    // view.
    if (signalOf(event, &signal)) {
        for (LifeCycleEvent e : m_lifeCycle.onSignal(signal)) apply(e);
    }
}

void AppController::apply(LifeCycleEvent event) {
    CCLog("application %s", lifeCycleEventName(event));
    CCApplication* app = CCApplication::sharedApplication();
    // Application callbacks are skipped when there is no application. WillTerminate does nothing
    // here, but the hook below still runs for it.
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
