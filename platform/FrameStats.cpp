/*
 * Collects per-frame durations and start-to-start gaps into one overall series and one series per
 * screen, then report formats each as percentiles in milliseconds.
 */
#include "FrameStats.h"

#include <algorithm>
#include <cstdio>

namespace {

// Nearest rank; 0 for no samples.
double percentile(std::vector<double> values, double p) {
    if (values.empty()) return 0.0;
    std::sort(values.begin(), values.end());
    // Nearest rank over the sorted copy: with 5 samples, p 0.5 gives index 2 (the median) and p
    // 0.99 gives 4.46 truncated to 4, the largest.
    const std::size_t rank = (std::size_t)(p * (double)(values.size() - 1) + 0.5);
    return values[std::min(values.size() - 1, rank)];
}

}  // namespace

void FrameStats::add(double start, double seconds, const std::string& screen) {
    auto found = m_screens.find(screen);
    if (found == m_screens.end()) {
        m_order.push_back(screen);
        found = m_screens.emplace(screen, Series()).first;
    }
    for (Series* series : {&m_all, &found->second}) {
        series->times.push_back(seconds);
        // The very first frame has no earlier start, so the overall series holds one interval
        // fewer than times; each gap goes to the screen of the later frame.
        if (m_lastStart >= 0.0) series->intervals.push_back(start - m_lastStart);
    }
    m_lastStart = start;
}

std::string FrameStats::line(const std::string& name, const Series& series) {
    char text[256];
    std::snprintf(text, sizeof text,
                  "%s: %zu frames, frame p50 %.2f ms p99 %.2f ms max %.2f ms, interval p50 %.2f ms p99 %.2f ms",
                  name.c_str(), series.times.size(), 1e3 * percentile(series.times, 0.5),
                  1e3 * percentile(series.times, 0.99),
                  series.times.empty() ? 0.0 : 1e3 * *std::max_element(series.times.begin(), series.times.end()),
                  1e3 * percentile(series.intervals, 0.5), 1e3 * percentile(series.intervals, 0.99));
    return text;
}

std::vector<std::string> FrameStats::report() const {
    std::vector<std::string> lines;
    lines.push_back(line("all screens", m_all));
    // m_order keeps first-seen order, which the map, sorted by name, would lose.
    for (const std::string& screen : m_order) lines.push_back(line(screen, m_screens.at(screen)));
    return lines;
}
