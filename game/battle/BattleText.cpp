/*
 * Writes a text into a battle label or text area after putting its rich-text label in plain mode;
 * dynamic_cast decides which of the two the widget is.
 */
#include "battle/BattleText.h"

#include "richtext/CCHTMLLabel.h"
#include "widgets/UILabel.h"
#include "widgets/UITextArea.h"

using namespace cocos2d::extension;

void SetBattlePlainText(UIWidget* widget, const std::string& text) {
    // A null widget fails both casts and nothing happens. Plain mode is set before setText so that
    // the new text is not read as markup.
    if (auto* area = dynamic_cast<UITextArea*>(widget)) {
        if (area->getRichLabel()) area->getRichLabel()->setPlainMode(true);
        area->setText(text.c_str());
    } else if (auto* label = dynamic_cast<UILabel*>(widget)) {
        if (label->getRichLabel()) label->getRichLabel()->setPlainMode(true);
        label->setText(text.c_str());
    }
}
