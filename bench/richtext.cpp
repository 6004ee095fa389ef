// The rich-text label's layout of a 5,000-character chat log in 200 colour
// runs (CJK and Latin mixed), parsed and laid out in a 400-point wrapping
// width, per character (glyphs stay cached between runs, as they do in a
// running game), against SDL_ttf doing the same layout in the same run,
// alternating: the same markup read run by run, each character's advance
// from SDL_ttf's glyph metrics (cached by SDL_ttf) on the same font at the
// same size, the same spacing, lines broken at the same width, and a
// placed glyph (position and colour) kept for each character.
// Run from a release build:  bench_richtext [--rounds N]
#include <SDL_ttf.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "Alternate.h"
#include "CCAutoreleasePool.h"
#include "CCLog.h"
#include "CCSystemFonts.h"
#include "glyphs/FontFactory.h"
#include "richtext/CCRichNode.h"

using namespace cocos2d;
using namespace cocos2d::extension;

namespace {

const int kRuns = 200;
const int kRunLength = 25;
const int kWidth = 400;
const int kSpacing = 1;

// 200 runs of 25 characters, each in its own colour: a name, a colon and
// a message, like the chat panel's log.
std::string chatLog() {
    const char* words[] = {"\xE6\x88\x98", "\xE6\x96\x97", "A", "b", " ", "\xE9\x87\x91", "x", "7", ":"};
    std::string text;
    for (int r = 0; r < kRuns; ++r) {
        char colour[32];
        std::snprintf(colour, sizeof colour, "<font color='#%02x%02x%02x'>", (r * 37) & 0xFF, (r * 91) & 0xFF,
                      (r * 53) & 0xFF);
        text += colour;
        for (int c = 0; c < kRunLength; ++c) text += words[(r + c * 7) % 9];
        text += "</font>";
    }
    return text;
}

// The peer: SDL_ttf's metrics and a plain line breaker.
class TtfLayout {
public:
    struct Placed {
        int x, y;
        unsigned colour;
        unsigned code;
    };
    explicit TtfLayout(const std::string& fontFile) {
        if (TTF_Init() == 0) m_font = TTF_OpenFont(fontFile.c_str(), dfont::dfont_default_size);
    }
    ~TtfLayout() {
        if (m_font) TTF_CloseFont(m_font);
        TTF_Quit();
    }
    bool ok() const { return m_font != nullptr; }

    void layout(const std::string& markup) {
        m_placed.clear();
        int x = 0, y = 0;
        const int lineSkip = TTF_FontLineSkip(m_font);
        unsigned colour = 0xFFFFFF;
        for (size_t i = 0; i < markup.size();) {
            if (markup.compare(i, 13, "<font color='") == 0) {
                colour = (unsigned)std::strtoul(markup.c_str() + i + 14, nullptr, 16);
                i = markup.find('>', i) + 1;
                continue;
            }
            if (markup.compare(i, 7, "</font>") == 0) {
                colour = 0xFFFFFF;
                i += 7;
                continue;
            }
            const unsigned code = decode(markup, i);
            int minx, maxx, miny, maxy, advance = 0;
            TTF_GlyphMetrics32(m_font, code, &minx, &maxx, &miny, &maxy, &advance);
            if (x > 0 && x + advance > kWidth) {
                x = 0;
                y += lineSkip;
            }
            m_placed.push_back(Placed{x, y, colour, code});
            x += advance + kSpacing;
        }
        benchmark::DoNotOptimize(m_placed.data());
    }

private:
    static unsigned decode(const std::string& s, size_t& i) {
        const unsigned char c = (unsigned char)s[i];
        const int n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        unsigned code = n == 1 ? c : c & (0x3F >> (n - 1));
        for (int k = 1; k < n && i + k < s.size(); ++k) code = (code << 6) | ((unsigned char)s[i + k] & 0x3F);
        i += n;
        return code;
    }
    TTF_Font* m_font = nullptr;
    std::vector<Placed> m_placed;
};

}  // namespace

int main(int argc, char** argv) {
    CCLogSetSink([](const std::string&) {});
    CCLogSetQuiet(true);
    bench::Comparisons run("richtext", argc, argv);
    CCHTMLNode* node = CCHTMLNode::createWithContainer(nullptr);
    node->retain();
    node->setDefaultSpacing(kSpacing);
    node->setPreferredSize(RSize{kWidth, 0});
    const std::string log = chatLog();
    node->setStringUTF8(log.c_str());   // the glyphs enter the catalog once
    // The label's default face (the primary system face; the fallback
    // only when that does not open).
    const std::string face = ccSystemFontPaths()[dfont::dfont_default_fontfile == ccGetSystemFonts().primary ? 0 : 1];
    TtfLayout ttf(face);
    if (!ttf.ok()) {
        std::fprintf(stderr, "bench_richtext: SDL_ttf cannot open %s\n", face.c_str());
        return 1;
    }
    const double perChar = 1e9 / (kRuns * kRunLength);   // nanoseconds per character
    run.compare("chat log of 5,000 characters, parse and layout", "ns/char", bench::Lower,
                bench::perCall([&] { node->setStringUTF8(log.c_str()); }, 0, perChar),
                bench::perCall([&] { ttf.layout(log); }, 0, perChar));

    // Setting what the label already has lays out nothing.
    const unsigned int layouts = node->getLayoutCount();
    node->setDefaultColor(0xFFFFFFFF);
    node->setPreferredSize(RSize{kWidth, 0});
    run.note("layouts after setting the same colour and size again: " +
             std::to_string(node->getLayoutCount() - layouts) + " (0 expected)");
    run.note("peer: SDL_ttf " + std::to_string(SDL_TTF_MAJOR_VERSION) + "." + std::to_string(SDL_TTF_MINOR_VERSION) +
             " glyph metrics on " + face);
    node->release();
    CCPoolManager::sharedPoolManager()->pop();
    return run.finish();
}
