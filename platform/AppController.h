// The desktop application controller: makes the view, starts the
// application, then owns the loop. A refresh pumps SDL's events (input to
// the view, window and system events to the life cycle) and refreshes the
// frame caller, which runs the director's main loop when due. The loop
// paces frames to the director's interval (FramePacer.h): at each deadline
// it refreshes until the caller has run one frame, then sleeps to the next
// deadline, pumping events at least every 1/60 s meanwhile. The loop ends
// on a window close, when the frame caller stops (the director ended) or
// after the frame limit. Main thread only.
//
// CLIENT_FRAME_STATS=1 times every frame (the main-loop run) and the
// interval since the frame before, and logs their medians and 99th
// percentiles at the end, for all frames and for each screen the screen
// namer reports. Unset, nothing is measured.
//
// An unpaced run (CLIENT_UNPACED=1; headless tests and tools) does not wait
// for the screen: refreshes follow each other at once, the device clock is
// frozen and moved on by one refresh period per refresh, and every frame
// advances the game by exactly the frame interval, so a run of N frames
// covers the same game time on any machine. Its only real timer is a
// safety cap: a run still going after CLIENT_WALL_CAP seconds of wall time
// (default 300) is ended with a log line and status 3.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "AppLifeCycle.h"
#include "FramePacer.h"
#include "FrameStats.h"

union SDL_Event;

// "--screenshot N:FILE": frame N (counted from 1) saved as a PNG file.
struct ScreenshotRequest {
    std::uint64_t frame = 0;
    std::string path;
};

// "--tap N:X,Y": a touch down and up at design point X,Y (x from the left
// edge, y from the top edge, as in a screenshot of the design size) just
// before frame N runs, given to the view as a left mouse click there is:
// the headless counterpart of a click.
struct TapRequest {
    std::uint64_t frame = 0;
    float x = 0.f;
    float y = 0.f;
};

// "--drag N:X1,Y1:X2,Y2[:FRAMES]": a touch down at design point X1,Y1 just
// before frame N, a move on each of the next FRAMES frames (default
// kDefaultFrames), in a straight line, the last one reaching X2,Y2, and the
// touch up there on that last frame: the headless counterpart of a mouse
// drag, through the same path.
struct DragRequest {
    static constexpr std::uint64_t kDefaultFrames = 10;
    std::uint64_t frame = 0;
    float x1 = 0.f, y1 = 0.f;
    float x2 = 0.f, y2 = 0.f;
    std::uint64_t frames = kDefaultFrames;
};

// Command line and environment: "--frames N" (or CLIENT_FRAMES=N, the
// argument wins) ends the run after N main-loop runs; each "--screenshot
// N:FILE" adds one screenshot, each "--tap N:X,Y" one tap and each "--drag
// ..." one drag, in the order given. Every option takes its value as the
// next argument or after "=" ("--tap=N:X,Y"). The mouse is one finger: a
// tap or a drag on a frame another drag holds is refused.
struct ClientOptions {
    std::uint64_t frameLimit = 0;   // 0: no limit
    std::vector<ScreenshotRequest> screenshots;
    std::vector<TapRequest> taps;
    std::vector<DragRequest> drags;
    bool help = false;
    std::string error;              // non-empty: bad input, nothing ran
};

ClientOptions parseClientOptions(int argc, const char* const* argv, const char* envFrames);
const char* clientUsage();

class AppController {
public:
    static constexpr double kRefreshHz = 60.0;
    static constexpr double kDefaultWallCapSeconds = 300.0;
    static constexpr int kWallCapStatus = 3;

    AppController();
    ~AppController();

    // The whole run: options, view, application, loop, teardown. Returns the
    // exit status (0 at a normal end, 2 for bad arguments, 1 when the
    // application would not start).
    int main(int argc, char** argv);

    // The running controller, or null.
    static AppController* current();

    // One event of SDL's queue.
    void handleEvent(const SDL_Event& event);
    // One screen refresh: pending events, then the frame caller.
    void refresh();
    // Life-cycle steps as the phone's controller does them, then the hook.
    void apply(LifeCycleEvent event);

    void requestStop() { m_stop = true; }
    bool isStopRequested() const { return m_stop; }
    void setFrameLimit(std::uint64_t frames) { m_frameLimit = frames; }
    // Adds a tap or a drag, given to the view as its frames run (main()
    // adds the command line's). Gestures are given in the order added.
    void addTap(const TapRequest& tap);
    void addDrag(const DragRequest& drag);
    // Seconds of wall time an unpaced run may take; 0 paces the run.
    void setUnpaced(double wallCapSeconds) { m_unpacedCap = wallCapSeconds; }
    // Main-loop runs since this controller started its loop.
    std::uint64_t framesRun() const;
    bool frameLimitReached() const { return m_frameLimit && framesRun() >= m_frameLimit; }
    const AppLifeCycle& lifeCycle() const { return m_lifeCycle; }

    // Called after each life-cycle step; the game adds its own work here
    // (badge, notifications, scripts).
    void setLifeCycleHook(std::function<void(LifeCycleEvent)> hook) { m_hook = std::move(hook); }
    // Names the screen a frame showed, for the frame statistics.
    void setScreenNamer(std::function<std::string()> namer) { m_screenNamer = std::move(namer); }

private:
    struct Screenshots;

    // The exit status of the loop: 0, or kWallCapStatus.
    int runLoop();
    // Saves the requested frames from the end-of-frame hook; a screenshot
    // that cannot be taken is logged with its frame and file, at once when
    // there is no GL context, else when its frame fails or the run ends
    // before it.
    void armScreenshots(const std::vector<ScreenshotRequest>& requests);
    void reportScreenshotsNotTaken();
    // Gives the view the steps of taps and drags whose frame runs next, as
    // mouse events.
    void deliverDueGestures();
    void reportGesturesNotGiven();

    // A tap is a gesture of no frames: down and up at once.
    struct Gesture {
        bool tap = false;
        std::uint64_t frame = 0;        // the frame of the touch down
        float x1 = 0.f, y1 = 0.f, x2 = 0.f, y2 = 0.f;
        std::uint64_t frames = 0;       // moves after the down
        std::uint64_t startedAt = 0;    // frame of the down; 0 while not given
        std::uint64_t moved = 0;        // moves given
    };
    // SDL's pending events, until a stop is asked for.
    void pumpEvents();
    // Refreshes until the frame caller has run the main loop once (or the
    // loop must end), taking the pacer's next deadline.
    void runPacedFrame(FramePacer& pacer);
    // Sleeps to the pacer's deadline, pumping events meanwhile; returns
    // early when a stop is asked for or the director's interval changed.
    void waitForDeadline(const FramePacer& pacer);
    void startFrameStats();
    void reportFrameStats();

    AppLifeCycle m_lifeCycle;
    std::function<void(LifeCycleEvent)> m_hook;
    std::uint64_t m_frameLimit = 0;
    std::uint64_t m_frameBase = 0;
    double m_unpacedCap = 0;   // seconds; 0 = paced
    bool m_stop = false;
    // Shared with the end-of-frame hook, which may outlive the controller.
    std::shared_ptr<Screenshots> m_screenshots;
    std::vector<Gesture> m_gestures;   // not finished yet, in the order given
    std::function<std::string()> m_screenNamer;
    std::unique_ptr<FrameStats> m_frameStats;   // only with CLIENT_FRAME_STATS=1
};
