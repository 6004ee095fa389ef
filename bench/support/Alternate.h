// Every benchmark program measures the project against its strongest peer
// in the same process, alternately: project, peer, project, peer ... for a
// number of rounds (after one untimed warm-up of each), so load from other
// work on the machine falls on both alike. It prints one row per
// comparison with the medians, the spread of each side, and the ratio:
// the project's throughput over the peer's (above 1: the project is
// faster), from the medians. The ratios are printed again as the last
// lines, one per comparison.
//
//   bench::Comparisons run("sprites", argc, argv);   // --rounds N (default 9)
//   run.compare("1,000 sprites", "ms/frame", bench::Lower, project, peer);
//   return run.finish();
//
// A sample is one call of the side's function, which returns its figure
// (a time or a rate; `Lower` or `Higher` says which is better).
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace bench {

enum Better { Lower, Higher };

class Comparisons {
public:
    Comparisons(std::string program, int argc, char** argv);

    int rounds() const { return m_rounds; }
    // Runs the rounds and prints the row at once.
    void compare(const std::string& what, const std::string& unit, Better better,
                 const std::function<double()>& project, const std::function<double()>& peer);
    // A line printed under the table (what the figures mean).
    void note(const std::string& line);
    // Prints the ratios; the program's exit status.
    int finish();

private:
    struct Row {
        std::string what;
        double ratio = 0;
        double lowRatio = 0, highRatio = 0;   // the range of the per-round ratios
    };
    std::string m_program;
    int m_rounds = 9;
    std::vector<Row> m_rows;
    std::vector<std::string> m_notes;
};

// Seconds per call of fn over `calls` calls.
double secondsPerCall(const std::function<void()>& fn, long calls);
// How many calls of fn take about `seconds` (at least 1), measured once.
long callsFor(const std::function<void()>& fn, double seconds);
// A sample function for compare(): `calls` calls of fn, the time per call
// times scale (1e6: microseconds). calls 0: as many as take about 0.1 s,
// counted at the first sample.
std::function<double()> perCall(std::function<void()> fn, long calls = 0, double scale = 1e6);

}  // namespace bench
