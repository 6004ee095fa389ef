// The rich-text label's layout:
// - a 5,000-character chat log in 200 colour runs (CJK and Latin mixed)
//   parsed and laid out in a 400-point wrapping width, per character
//   (glyphs stay cached between runs, as they do in a running game);
// - setting the colour or preferred size a label already has, which must
//   not lay anything out, against setting a new one, which lays out again.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "CCAutoreleasePool.h"
#include "CCLog.h"
#include "richtext/CCRichNode.h"

using namespace cocos2d;
using namespace cocos2d::extension;

namespace {

const int kRuns = 200;
const int kRunLength = 25;

void quiet() {
    static bool done = [] {
        CCLogSetSink([](const std::string&) {});
        CCLogSetQuiet(true);
        return true;
    }();
    (void)done;
}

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

CCHTMLNode* makeNode() {
    quiet();
    CCHTMLNode* node = CCHTMLNode::createWithContainer(nullptr);
    node->retain();
    node->setDefaultSpacing(1);
    node->setPreferredSize(RSize{400, 0});
    return node;
}

void BM_ChatLogLayoutPerCharacter(benchmark::State& state) {
    CCHTMLNode* node = makeNode();
    const std::string log = chatLog();
    node->setStringUTF8(log.c_str());   // the glyphs enter the catalog once
    for (auto _ : state) node->setStringUTF8(log.c_str());
    state.SetItemsProcessed(state.iterations() * kRuns * kRunLength);
    node->release();
    CCPoolManager::sharedPoolManager()->pop();
}

void BM_SetSameColourAndSize(benchmark::State& state) {
    CCHTMLNode* node = makeNode();
    node->setStringUTF8(chatLog().c_str());
    const unsigned int layouts = node->getLayoutCount();
    for (auto _ : state) {
        node->setDefaultColor(0xFFFFFFFF);
        node->setPreferredSize(RSize{400, 0});
    }
    state.counters["layouts"] = node->getLayoutCount() - layouts;
    node->release();
    CCPoolManager::sharedPoolManager()->pop();
}

void BM_SetNewColour(benchmark::State& state) {
    CCHTMLNode* node = makeNode();
    node->setStringUTF8(chatLog().c_str());
    const unsigned int layouts = node->getLayoutCount();
    uint32_t colour = 0xFFFFFFFF;
    for (auto _ : state) {
        colour ^= 0x00FF00FF;
        node->setDefaultColor(colour);
    }
    state.counters["layouts"] = benchmark::Counter(node->getLayoutCount() - layouts, benchmark::Counter::kAvgIterations);
    node->release();
    CCPoolManager::sharedPoolManager()->pop();
}

}  // namespace

BENCHMARK(BM_ChatLogLayoutPerCharacter)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SetSameColourAndSize);
BENCHMARK(BM_SetNewColour)->Unit(benchmark::kMicrosecond);
