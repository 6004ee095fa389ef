// Text input without a window: which delegate holds the input, what the
// attached one receives, keyboard notifications for all, and the text
// field's typing, deleting, composing and ending.
#include <gtest/gtest.h>

#include "engine_test_helpers.h"
#include "CCIMEDispatcher.h"
#include "CCTextFieldTTF.h"

USING_NS_CC;
using enginetest::EngineTest;
using enginetest::Log;

namespace {

// Logs every IME callback it receives, prefixed with its name. It always agrees to attach, but
// agrees to detach only while letGo is true, which lets one attached receiver block another from
// taking the input.
class Receiver : public CCIMEDelegate {
public:
    Receiver(const char* name, Log* log) : m_name(name), m_log(log) {}
    bool letGo = true;
    using CCIMEDelegate::attachWithIME;

protected:
    bool canAttachWithIME() override { return true; }
    bool canDetachWithIME() override { return letGo; }
    void didAttachWithIME() override { add("attached"); }
    void didDetachWithIME() override { add("detached"); }
    void insertText(const char* text, int len) override { add("text " + std::string(text, (size_t)len)); }
    void setCompositionText(const char* text, int len) override { add("compose " + std::string(text, (size_t)len)); }
    void deleteBackward() override { add("delete"); }
    void keyboardWillShow(CCIMEKeyboardNotificationInfo& info) override {
        // Logs the height of the keyboard's end rectangle, so the test can check that the
        // notification's content arrives intact.
        add("will show " + std::to_string((int)info.end.size.height));
    }
    void keyboardDidHide(CCIMEKeyboardNotificationInfo&) override { add("did hide"); }

private:
    void add(const std::string& what) { m_log->push_back(m_name + " " + what); }
    std::string m_name;
    Log* m_log;
};

class FieldRecorder : public CCTextFieldDelegate {
public:
    explicit FieldRecorder(Log* log) : m_log(log) {}
    bool refuseInsert = false;
    // The comma operator logs first and then returns false.
    bool onTextFieldAttachWithIME(CCTextFieldTTF*) override { return m_log->push_back("attach"), false; }
    bool onTextFieldDetachWithIME(CCTextFieldTTF*) override { return m_log->push_back("detach"), false; }
    bool onTextFieldInsertText(CCTextFieldTTF*, const char* text, int len) override {
        m_log->push_back("insert " + std::string(text, (size_t)len));
        return refuseInsert;
    }
    bool onTextFieldDeleteBackward(CCTextFieldTTF*, const char* text, int len) override {
        m_log->push_back("delete " + std::string(text, (size_t)len));
        return false;
    }

private:
    Log* m_log;
};

class IMETest : public EngineTest {};

}  // namespace

TEST_F(IMETest, OneDelegateHoldsTheInputAndAllHearTheKeyboard) {
    CCIMEDispatcher* ime = CCIMEDispatcher::sharedDispatcher();
    Receiver a("a", &log), b("b", &log);
    // No receiver is attached yet, so this text reaches nobody and appears nowhere in the log.
    ime->dispatchInsertText("lost", 4);   // nobody attached
    EXPECT_TRUE(a.attachWithIME());
    ime->dispatchInsertText("x", 1);
    ime->dispatchCompositionText("ni", 2);
    ime->dispatchDeleteBackward();
    a.letGo = false;
    EXPECT_FALSE(b.attachWithIME()) << "a holds on";
    a.letGo = true;
    EXPECT_TRUE(b.attachWithIME());
    ime->dispatchInsertText("y", 1);
    CCIMEKeyboardNotificationInfo info;
    info.end = CCRect(0, 0, 1136, 300);
    // Keyboard notifications go to every delegate, attached or not, a before b, as the expected
    // log shows.
    ime->dispatchKeyboardWillShow(info);
    ime->dispatchKeyboardDidHide(info);
    EXPECT_EQ((Log{"a attached", "a text x", "a compose ni", "a delete", "a detached", "b attached", "b text y",
                   "a will show 300", "b will show 300", "a did hide", "b did hide"}),
              log);
    {
        // gone takes the input from b, which logs "b detached", and is then destroyed while still
        // attached.
        Receiver gone("gone", &log);
        EXPECT_TRUE(gone.attachWithIME());
    }
    // Destroyed while attached: forgotten, nothing called on it.
    EXPECT_FALSE(ime->hasAttachedDelegate());
    // With gone destroyed, this insert reaches nobody, so "gone attached" stays the last log
    // entry.
    ime->dispatchInsertText("z", 1);
    EXPECT_EQ("b detached", log[log.size() - 2]);
    EXPECT_EQ("gone attached", log.back());
}

TEST_F(IMETest, TextFieldTypesDeletesWholeCharactersAndEndsOnALineFeed) {
    CCIMEDispatcher* ime = CCIMEDispatcher::sharedDispatcher();
    CCTextFieldTTF* field = CCTextFieldTTF::textFieldWithPlaceHolder("name", "", 20);
    ASSERT_NE(nullptr, field);
    FieldRecorder recorder(&log);
    field->setDelegate(&recorder);
    EXPECT_STREQ("", field->getString());
    EXPECT_STREQ("name", field->CCLabelTTF::getString()) << "placeholder shown";

    ASSERT_TRUE(field->attachWithIME());
    // The two-byte UTF-8 sequence is inserted as one piece and counts as one character, giving
    // five characters in six bytes.
    for (const char* c : {"h", "\xC3\xA9", "l", "l", "o"}) ime->dispatchInsertText(c, (int)strlen(c));
    EXPECT_STREQ("h\xC3\xA9llo", field->getString());
    EXPECT_EQ(5, field->getCharCount());
    // Composition text is shown on the label after the typed text but is not part of getString().
    // An empty composition removes it again.
    ime->dispatchCompositionText("ni", 2);
    EXPECT_STREQ("h\xC3\xA9llo", field->getString()) << "composition is not text";
    EXPECT_STREQ("h\xC3\xA9llo" "ni", field->CCLabelTTF::getString());
    ime->dispatchCompositionText("", 0);
    // Four deletes remove o, l, l, and then both bytes of the accented character together, leaving
    // "h". Each delete logs the removed piece.
    for (int i = 0; i < 4; ++i) ime->dispatchDeleteBackward();
    EXPECT_STREQ("h", field->getString()) << "the two bytes of the accent went together";
    EXPECT_EQ(1, field->getCharCount());
    recorder.refuseInsert = true;
    ime->dispatchInsertText("q", 1);
    EXPECT_STREQ("h", field->getString());
    recorder.refuseInsert = false;
    // The field splits this into two inserts, "i" and then the line feed. The line feed is not
    // kept in the string, and it detaches the field, which logs "detach".
    ime->dispatchInsertText("i\n", 2);   // the text before the line feed, then the end
    EXPECT_STREQ("hi", field->getString());
    EXPECT_FALSE(ime->hasAttachedDelegate());
    EXPECT_EQ((Log{"attach", "insert h", "insert \xC3\xA9", "insert l", "insert l", "insert o", "delete o",
                   "delete l", "delete l", "delete \xC3\xA9", "insert q", "insert i", "insert \n", "detach"}),
              log);
    // Clearing the text shows the placeholder on the label again, and the character count drops to
    // 0.
    field->setString("");
    EXPECT_STREQ("name", field->CCLabelTTF::getString());
    EXPECT_EQ(0, field->getCharCount());
    // The field is no longer attached, so this delete goes to no delegate.
    ime->dispatchDeleteBackward();   // not attached: nothing
}
