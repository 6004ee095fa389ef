#pragma once
// Texts the battle screens show as they stand: a label's or a text area's
// rich-text label is put in plain mode first, so names and lines from the
// server or the tables are never read as markup. Main thread only.

#include <string>

namespace cocos2d {
namespace extension {
class UIWidget;
}
}  // namespace cocos2d

// Nothing for a widget that is neither a label nor a text area.
void SetBattlePlainText(cocos2d::extension::UIWidget* widget, const std::string& text);
