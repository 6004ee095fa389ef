// The layout library's text field: typing through the IME dispatcher into
// a field with a maximum length and a password mode, the one-shot flags
// and their listeners, and a touch size.
#include "CCIMEDispatcher.h"
#include "widget_test_support.h"
#include "widgets/UITextField.h"

using namespace guitest;

namespace {

class TextField : public LayerTest {
protected:
    void type(const std::string& text) {
        // Passes the byte length, so a multi-byte UTF-8 string reaches whichever delegate is
        // attached as one insert.
        CCIMEDispatcher::sharedDispatcher()->dispatchInsertText(text.data(), (int)text.size());
    }
};

// Appends the name of each IME callback it receives to the test's log, so a test can check which
// listeners fired, in what order and how often; the log must outlive it.
class FieldLog : public CCObject {
public:
    explicit FieldLog(Log* log) : m_log(log) {}
    void onAttach(CCObject*) { m_log->push_back("attach"); }
    void onDetach(CCObject*) { m_log->push_back("detach"); }
    void onInsert(CCObject*) { m_log->push_back("insert"); }
    void onDelete(CCObject*) { m_log->push_back("delete"); }

private:
    Log* m_log;
};

}  // namespace

TEST_F(TextField, TypingStopsAtTheLimitBetweenCharactersAndFlagsReachListeners) {
    UITextField* w = UITextField::create();
    w->setPosition(CCPoint(300, 300));
    w->setTouchEnable(true);
    layer->addWidget(w);
    UICCTextField* f = w->getTextField();
    EXPECT_STREQ("input words here", f->getPlaceHolder());
    w->setFontName("Thonburi");
    EXPECT_STREQ("font/main.ttf", f->getFontName()) << "a font set is always the game's";
    FieldLog* listener = new FieldLog(&log);
    w->addAttachWithIMEEvent(listener, coco_pushselector(FieldLog::onAttach));
    w->addDetachWithIMEEvent(listener, coco_pushselector(FieldLog::onDetach));
    w->addInsertTextEvent(listener, coco_pushselector(FieldLog::onInsert));
    w->addDeleteBackwardEvent(listener, coco_pushselector(FieldLog::onDelete));

    // The tap attaches the field to the IME dispatcher; everything typed below depends on that,
    // hence the assert.
    tap(300, 300);
    ASSERT_EQ(f, CCIMEDispatcher::sharedDispatcher()->getAttachedDelegate());
    w->setMaxLengthEnable(true);
    // The limit counts characters, not bytes: "abc" is 3, the two accented letters make 5 (7
    // bytes), so "g" and later "z" are dropped.
    w->setMaxLength(5);
    type("abc");
    type("\xC3\xA9\xC3\xA9g");   // two characters fit
    EXPECT_STREQ("abc\xC3\xA9\xC3\xA9", w->getStringValue());
    type("z");
    EXPECT_STREQ("abc\xC3\xA9\xC3\xA9", w->getStringValue()) << "full";
    // Insert happened twice but is reported once, at the first update; a second update adds
    // nothing.
    layer->update(0.02f);
    EXPECT_EQ((Log{"attach", "insert"}), log) << "each flag once a frame";
    layer->update(0.02f);
    EXPECT_EQ(2u, log.size());
    // One backward delete removes the whole two-byte character.
    CCIMEDispatcher::sharedDispatcher()->dispatchDeleteBackward();
    EXPECT_STREQ("abc\xC3\xA9", w->getStringValue());
    // The newline detaches the field; detach and delete are both reported at the next update,
    // detach first.
    type("\n");
    EXPECT_FALSE(CCIMEDispatcher::sharedDispatcher()->hasAttachedDelegate()) << "return ends typing";
    layer->update(0.02f);
    EXPECT_EQ((Log{"attach", "insert", "detach", "delete"}), log);

    // A touch elsewhere ends the typing the touch began.
    tap(300, 300);
    EXPECT_TRUE(CCIMEDispatcher::sharedDispatcher()->hasAttachedDelegate());
    w->didNotSelectSelf();
    EXPECT_FALSE(CCIMEDispatcher::sharedDispatcher()->hasAttachedDelegate());
    listener->release();
}

TEST_F(TextField, PasswordModeShowsTheStyleCharacterPerByte) {
    UITextField* w = UITextField::create();
    layer->addWidget(w);
    UICCTextField* f = w->getTextField();
    w->setText("ab\xC3\xA9");
    w->setPasswordEnable(true);
    // The shown string has one style character per byte: "ab" plus a two-byte letter gives four.
    EXPECT_STREQ("****", f->getShownString());
    EXPECT_STREQ("ab\xC3\xA9", w->getStringValue());
    const struct {
        const char* style;
        bool taken;
    } rows[] = {{"#", true}, {"ab", false}, {" ", false}, {"\x7f", false}, {"", false}, {nullptr, false}};
    for (const auto& row : rows) {
        // Setting "#" then "+" before each row leaves "+" in place, so a refused style shows "+"
        // while an accepted "#" shows "#", whatever the previous row set.
        w->setPasswordStyleText("#");
        w->setPasswordStyleText("+");
        w->setPasswordStyleText(row.style);
        EXPECT_EQ(row.taken ? "#" : "+", f->getPasswordStyleText()) << (row.style ? row.style : "null");
    }
    EXPECT_STREQ("++++", f->getShownString());
    w->setText("");
    EXPECT_STREQ("input words here", f->getShownString()) << "the placeholder as it is";
    w->setPasswordEnable(false);
    w->setText("open");
    EXPECT_STREQ("open", f->getShownString());
}

TEST_F(TextField, TouchSizeIsTheHitAreaAroundTheField) {
    UITextField* w = UITextField::create();
    w->setPosition(CCPoint(300, 300));
    layer->addWidget(w);
    EXPECT_FALSE(w->pointAtSelfBody(CCPoint(300, 400)));
    // A height of 220 reaches 110 above the field's centre at y 300: y 400 hits, y 420 misses.
    w->setTouchSize(CCSize(100, 220));
    EXPECT_TRUE(w->pointAtSelfBody(CCPoint(300, 400)));
    EXPECT_FALSE(w->pointAtSelfBody(CCPoint(300, 420)));
    // A hidden field takes no hits, even at its own position.
    w->setVisible(false);
    EXPECT_FALSE(w->pointAtSelfBody(CCPoint(300, 300)));
}
