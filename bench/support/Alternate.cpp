/*
 * Runs each comparison as alternating rounds of the project's and the peer's sample functions,
 * after one untimed call of each, and reduces them to medians, a spread per side and per-round
 * ratios; the row prints at once and is kept for finish(). The constructor parses the arguments
 * and prints the header, so it comes before any compare(). note() only queues lines, which
 * finish() prints before repeating the ratios. The free helpers calibrate a call count and turn a
 * void function into a sample function for compare().
 */
#include "Alternate.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace bench {

namespace {

// Takes the vector by value because sorting reorders it. An even count averages the two middle
// values: {3,1,4,2} sorts to 1,2,3,4 and gives (2+3)/2 = 2.5. Empty gives 0.
double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// Throughput of the project over the peer's, from two figures.
double ratioOf(Better better, double project, double peer) {
    if (project <= 0 || peer <= 0) return 0;
    // The result is oriented so that above 1 always means the project is better: for times
    // (Lower), project 2 ms and peer 3 ms give 3/2 = 1.5. Any non-positive figure yields 0.
    return better == Lower ? peer / project : project / peer;
}

// (max - min) / median, in percent.
double spread(const std::vector<double>& v) {
    const double m = median(v);
    // The median is checked before dividing, so all-zero samples give 0 instead of a division by
    // zero.
    if (v.empty() || m == 0) return 0;
    auto mm = std::minmax_element(v.begin(), v.end());
    return 100.0 * (*mm.second - *mm.first) / m;
}

}  // namespace

Comparisons::Comparisons(std::string program, int argc, char** argv) : m_program(std::move(program)) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--rounds") == 0 && i + 1 < argc) {
            // Rounds are at least 1, and a non-numeric value reads as 0 and becomes 1. Any other
            // argument, or --rounds without a value, prints the usage and exits with status 2.
            m_rounds = std::max(1, std::atoi(argv[++i]));
        } else {
            std::fprintf(stderr, "usage: %s [--rounds N]\n", argv[0]);
            std::exit(2);
        }
    }
    std::printf("%s: project against peer, alternating, %d rounds, medians\n", m_program.c_str(), m_rounds);
    std::printf("%-52s %14s %14s %-12s %8s %8s %7s\n", "comparison", "project", "peer", "unit", "spread A",
                "spread B", "ratio");
    std::fflush(stdout);
}

void Comparisons::compare(const std::string& what, const std::string& unit, Better better,
                          const std::function<double()>& project, const std::function<double()>& peer) {
    project();   // warm-up: caches, lazily built state, shader compiles
    peer();
    std::vector<double> a, b, ratios;
    for (int r = 0; r < m_rounds; ++r) {
        a.push_back(project());
        b.push_back(peer());
        ratios.push_back(ratioOf(better, a.back(), b.back()));
    }
    Row row;
    row.what = what;
    row.ratio = ratioOf(better, median(a), median(b));
    // m_rounds is at least 1, so ratios is never empty and dereferencing the minmax result is
    // valid.
    auto mm = std::minmax_element(ratios.begin(), ratios.end());
    row.lowRatio = *mm.first;
    row.highRatio = *mm.second;
    m_rows.push_back(row);
    std::printf("%-52s %14.4g %14.4g %-12s %7.0f%% %7.0f%% %7.3f\n", what.c_str(), median(a), median(b),
                unit.c_str(), spread(a), spread(b), row.ratio);
    std::fflush(stdout);
}

void Comparisons::note(const std::string& line) { m_notes.push_back(line); }

int Comparisons::finish() {
    for (const std::string& n : m_notes) std::printf("  %s\n", n.c_str());
    std::printf("ratio = project throughput / peer throughput from the medians (above 1: the project is faster);\n"
                "spread = (max - min) / median of each side's samples\n");
    for (const Row& r : m_rows)
        std::printf("ratio %s: %s: %.3f (rounds %.3f to %.3f)\n", m_program.c_str(), r.what.c_str(), r.ratio,
                    r.lowRatio, r.highRatio);
    return 0;
}

double secondsPerCall(const std::function<void()>& fn, long calls) {
    const auto start = std::chrono::steady_clock::now();
    for (long i = 0; i < calls; ++i) fn();
    const std::chrono::duration<double> d = std::chrono::steady_clock::now() - start;
    // A zero or negative call count runs nothing and divides by 1, giving roughly 0.
    return d.count() / static_cast<double>(std::max(1L, calls));
}

long callsFor(const std::function<void()>& fn, double seconds) {
    long calls = 1;
    for (;;) {
        const double per = secondsPerCall(fn, calls);
        // Counts grow 1, 4, 16, ... until one run lasts a quarter of the target or reaches 2^30
        // calls, then the per-call time is scaled to the target. At 1 µs per call and 0.1 s, 65536
        // calls take 0.066 s, which passes 0.025 s, and 0.1 / 1e-6 gives 100000.
        if (per * calls >= seconds / 4 || calls >= (1L << 30)) {
            return std::max(1L, static_cast<long>(seconds / std::max(per, 1e-12)));
        }
        calls *= 4;
    }
}

std::function<double()> perCall(std::function<void()> fn, long calls, double scale) {
    return [fn, calls, scale]() mutable {
        // The lambda is mutable, so the calibrated count stays in its copy of calls. The untimed
        // warm-up call in compare() does the calibration, and every later sample reuses that
        // count.
        if (calls <= 0) calls = callsFor(fn, 0.1);
        return scale * secondsPerCall(fn, calls);
    };
}

}  // namespace bench
