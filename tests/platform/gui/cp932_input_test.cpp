/*
 * Drives real Qt widgets to check LimitToCp932 and KeepToCp932, which keep a line edit or memo to
 * text that CP932 can hold. Paste goes through the system clipboard and Ctrl+V, so each widget's
 * own paste path runs. Each case compares the resulting text and the tooltip that lists the
 * characters left out. The line edit's limit counts CP932 bytes and takes only whole characters.
 */
#include "platform/gui/cp932_input.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QToolTip>

#include <gtest/gtest.h>

namespace kavel {
namespace {

// Puts `text` where the cursor is, as Ctrl+V does.
void Paste(QWidget& box, const QString& text)
{
    // The clipboard is application-wide, so each paste replaces what the previous case left there.
    QApplication::clipboard()->setText(text);
    QTest::keyClick(&box, Qt::Key_V, Qt::ControlModifier);
}

TEST(Cp932Input, APasteKeepsWhatFitsAndLeavesOutWhatShiftJisCannotHold)
{
    struct Case {
        const char* what;
        QString before;
        int cursor;
        QString pasted;
        QString after;
        QString unheld;
    };
    // A box of ten bytes; a kana takes two.
    const Case cases[] = {
        {"fits whole", "ab", 2, "cd", "abcd", ""},
        {"the leading bytes that fit", "", 0, "あいうえおかき", "あいうえお", ""},
        {"never half a character", "a", 1, "あいうえお", "aあいうえ", ""},
        {"into the middle, the rest kept", "ab", 1, "あいうえお", "aあいうえb", ""},
        {"unheld characters left out", "", 0, "x𠮷y😀z", "xyz", "𠮷😀"},
        {"both", "12345678", 8, "𠮷abc", "12345678ab", "𠮷"},
    };
    // For "both", 12345678 uses 8 of the 10 bytes; 𠮷 is left out, a and b fill the last two bytes,
    // and c does not fit.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QLineEdit box;
        LimitToCp932(&box, 10);
        box.setText(c.before);
        box.setCursorPosition(c.cursor);
        box.show();
        // Hiding any earlier tip keeps the isVisible check about this paste only.
        QToolTip::hideText();
        Paste(box, c.pasted);
        EXPECT_EQ(box.text(), c.after);
        if (c.unheld.isEmpty())
            EXPECT_FALSE(QToolTip::isVisible());
        else
            EXPECT_EQ(QToolTip::text(), "Shift_JIS で表せない文字を除きました：" + c.unheld);
    }
}

TEST(Cp932Input, TypingIntoAFullBoxAddsNothing)
{
    QLineEdit box;
    LimitToCp932(&box, 4);
    box.setText("abcd");
    box.setCursorPosition(2);
    // A full box refuses the typed x even in mid-text, instead of pushing out another character.
    QTest::keyClicks(&box, "x");
    EXPECT_EQ(box.text(), "abcd");
}

TEST(Cp932Input, TheMemoKeepsWhatShiftJisCanHold)
{
    QPlainTextEdit memo;
    KeepToCp932(&memo);
    memo.show();
    memo.setPlainText("first\n");
    memo.moveCursor(QTextCursor::End);
    // The memo has no byte limit; only 𠮷 is removed and the newline stays.
    Paste(memo, "一行𠮷目\n二行目");
    EXPECT_EQ(memo.toPlainText(), "first\n一行目\n二行目");
    EXPECT_EQ(QToolTip::text(), "Shift_JIS で表せない文字を除きました：𠮷");
    QTest::keyClicks(&memo, "!");
    EXPECT_EQ(memo.toPlainText(), "first\n一行目\n二行目!");
}

}  // namespace
}  // namespace kavel
