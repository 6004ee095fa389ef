// Frame timings of one run: how long each main-loop run took and how far
// apart frames started, for every frame and for each screen, logged when
// the run ends. The controller keeps them only when CLIENT_FRAME_STATS=1;
// otherwise nothing is measured. Main thread only.
#pragma once

#include <map>
#include <string>
#include <vector>

class FrameStats {
public:
    // A frame that started at `start` (seconds, monotonic), took `seconds`
    // and showed `screen`. The interval before it counts for its screen.
    void add(double start, double seconds, const std::string& screen);
    // One line for all frames, then one per screen in the order first seen:
    // "<screen>: N frames, frame p50 A ms p99 B ms max C ms, interval p50 D ms p99 E ms".
    std::vector<std::string> report() const;
    std::size_t frames() const { return m_all.times.size(); }

private:
    struct Series {
        std::vector<double> times;
        std::vector<double> intervals;
    };
    static std::string line(const std::string& name, const Series& series);

    Series m_all;
    std::map<std::string, Series> m_screens;
    std::vector<std::string> m_order;
    double m_lastStart = -1.0;
};
