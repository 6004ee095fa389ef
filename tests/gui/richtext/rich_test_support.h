// Shared by the rich-text tests: a rich node over a face with fixed
// metrics (glyphs 10 wide, 20 high, 15 above the baseline, advance 10,
// char height 20), and walks that collect elements of a laid-out tree.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "fixed_metric_font.h"
#include "CCAutoreleasePool.h"
#include "CCDirector.h"
#include "CCDrawNode.h"
#include "richtext/CCHTMLLabel.h"
#include "richtext/CCRichAtlas.h"
#include "richtext/CCRichNode.h"
#include "richtext/CCRichOverlay.h"
#include "richtext/REleDrawables.h"
#include "richtext/REleHTMLBlocks.h"
#include "richtext/REleHTMLSpans.h"
#include "richtext/REleHTMLTable.h"
#include "richtext/RSimpleHTMLParser.h"

namespace richtest {

using namespace cocos2d;
using namespace cocos2d::extension;

const char* const kFixed = "fixed-20";

// Depth-first, document order.
template <class T = IRichElement>
void collect(IRichElement* e, std::vector<T*>& out) {
    if (T* t = dynamic_cast<T*>(e)) out.push_back(t);
    if (element_list_t* children = e->getChildren())
        for (IRichElement* c : *children) collect<T>(c, out);
}

template <class T = IRichElement>
std::vector<T*> all(CCRichNode* node) {
    std::vector<T*> out;
    for (IRichElement* e : node->getElements()) collect<T>(e, out);
    return out;
}

inline std::vector<REleGlyph*> glyphs(CCRichNode* node) { return all<REleGlyph>(node); }

// The filled rectangles a draw added to the overlay: (left, bottom, right,
// top) of each draw node's vertices, with its z-order.
struct Box {
    float left, bottom, right, top;
    int z;
};
inline std::vector<Box> drawnBoxes(CCRichNode* node) {
    std::vector<Box> boxes;
    CCArray* children = node->getOverlay()->getChildren();
    if (!children) return boxes;
    for (unsigned int i = 0; i < children->count(); ++i) {
        CCDrawNode* d = dynamic_cast<CCDrawNode*>(children->objectAtIndex(i));
        if (!d || d->getVertices().empty()) continue;
        Box b{1e9f, 1e9f, -1e9f, -1e9f, d->getZOrder()};
        for (const auto& v : d->getVertices()) {
            b.left = std::min(b.left, v.vertices.x);
            b.right = std::max(b.right, v.vertices.x);
            b.bottom = std::min(b.bottom, v.vertices.y);
            b.top = std::max(b.top, v.vertices.y);
        }
        boxes.push_back(b);
    }
    return boxes;
}

// A rich node on the fixed face, with the label's defaults.
class RichTest : public ::testing::Test {
protected:
    void SetUp() override {
        texttest::fixedFont(kFixed);
        node = CCHTMLNode::createWithContainer(nullptr);
        node->retain();
        node->setDefaultFontAlias(kFixed);
        node->setDefaultSpacing(1);
    }
    void TearDown() override {
        node->release();
        CCPoolManager::sharedPoolManager()->pop();
    }
    CCHTMLNode* node = nullptr;
};

}  // namespace richtest
