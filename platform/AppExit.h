// The one way the program ends on purpose (a session that cannot go on, a
// forced update, a script asking to quit): stop the main loop, run the
// registered teardown steps (worker threads are stopped and joined there;
// the game also ends its audio and closes its script state there), end and
// purge the director, then exit with status 255 (exit(-1)).
// Main thread only.
#pragma once

#include <functional>
#include <string>

class AppExit {
public:
    typedef std::function<void()> Step;
    typedef std::function<void(int status)> FinalExit;

    // Ends the process through the teardown; returns only when a test has
    // replaced the final exit.
    static void exitGame();

    // Stops the main loop and tears down, without exiting: the shared part
    // of exitGame and of a normal end. Safe to call more than once.
    static void shutdown();

    // A step run by shutdown, last added first, each once. Areas that own
    // threads register their stop-and-join here.
    static void addTeardownStep(const std::string& name, Step step);

    // Replaces std::exit (tests); an empty function restores it.
    static void setFinalExit(FinalExit finalExit);

    static constexpr int kExitStatus = -1;
};

