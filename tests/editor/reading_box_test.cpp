/*
 * Drives the reading box of the user sheet's basic page. While the name is typed through an input
 * method, the kana composed before conversion are copied into the reading. This stops once the
 * reading is edited by hand or the person already has one, and a suggested reading is only stored
 * once taken. InputMethod and Convert send input-method events to the name box; TypeKana sends one
 * key per character. Each test checks the box and then the thirteenth column that OK or Apply
 * writes to kavel.dat, found through LineOf.
 */
#include "editor_fixture.h"

#include "editor/user_page1.h"

#include <QInputMethodEvent>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

namespace kavel {
namespace {

using test::Sjis;
using namespace id::basic_page;

class ReadingBox : public test::EditorTest {
protected:
    // One step of an input method on the focused name box, as the platform
    // delivers it: the text committed and the text composed from then on.
    static void InputMethod(const CUserSheet& sheet, const QString& composing, const QString& committed = {})
    {
        // No attributes: only the composing text and the committed text matter to the reading.
        QInputMethodEvent event(composing, {});
        event.setCommitString(committed);
        QApplication::sendEvent(Find<QLineEdit>(sheet, kNameEdit), &event);
    }

    // Romaji typed into the method until `kana` is composed, then converted
    // to `word` and committed.
    static void Convert(const CUserSheet& sheet, const QString& kana, const QString& word)
    {
        // One event per kana, each composing one more, as romaji keystrokes turn into kana.
        for (int length = 1; length <= kana.size(); ++length)
            InputMethod(sheet, kana.left(length));
        // The conversion first shows the word as composing text, then the last event commits it
        // and leaves nothing composing.
        InputMethod(sheet, word);
        InputMethod(sheet, {}, word);
    }

    // Characters typed one key each, as a keyboard layout of kana gives them.
    static void TypeKana(const CUserSheet& sheet, int number, const QString& text)
    {
        auto* edit = Find<QLineEdit>(sheet, number);
        edit->setFocus();
        // Key_unknown with text carries only the character, as a kana layout sends it.
        for (const QChar c : text)
            QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }

    static QString Reading(const CUserSheet& sheet) { return Find<QLineEdit>(sheet, kReadingEdit)->text(); }

    static CUserPage1& BasicPage(const CUserSheet& sheet) { return *sheet.findChild<CUserPage1*>(); }

    // The line of the person `code` in kavel.dat.
    std::string LineOf(std::string_view code) const
    {
        // The quoted code and its comma must start the line, so a code that begins another code
        // does not match.
        for (const std::string& line : SavedLines())
            if (line.starts_with("\"" + std::string(code) + "\","))
                return line;
        // Empty when nobody has the code.
        return {};
    }
};

TEST_F(ReadingBox, FollowsTheKanaTheInputMethodComposesAndIsStoredAsTheThirteenthColumn)
{
    Open();
    auto sheet = OpenSheet("ユーザの追加");
    EXPECT_EQ(Find<QLabel>(*sheet, kReadingLabel)->text(), "ふりがな(&Y)：");
    sheet->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(sheet.get()));
    auto* name = Find<QLineEdit>(*sheet, kNameEdit);
    EXPECT_EQ(QApplication::focusWidget(), name);
    // Tab order puts the reading straight after the name.
    QTest::keyClick(name, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), Find<QLineEdit>(*sheet, kReadingEdit)) << "the reading follows the name";
    name->setFocus();

    InputMethod(*sheet, "y");
    InputMethod(*sheet, "や");
    // A romaji letter still being composed after the kana stays out of the reading: "やm" gives
    // "や".
    InputMethod(*sheet, "やm");
    EXPECT_EQ(Reading(*sheet), "や");
    InputMethod(*sheet, "やまだ");
    EXPECT_EQ(Reading(*sheet), "やまだ");
    // Converting to kanji and committing leave the reading as the kana were.
    InputMethod(*sheet, "山田");
    InputMethod(*sheet, {}, "山田");
    // The committed full-width space is copied into the reading, which gives the space between the
    // two readings.
    InputMethod(*sheet, {}, "　");
    Convert(*sheet, "たろう", "太郎");
    EXPECT_EQ(name->text(), "山田　太郎");
    EXPECT_EQ(Reading(*sheet), "やまだ　たろう");
    // Input-method typing alone counts as a change.
    EXPECT_TRUE(ApplyEnabled(*sheet));

    // Emptied, the name starts a reading of its own.
    name->selectAll();
    // Deleting the whole name empties the reading too, while the reading still follows the name.
    QTest::keyClick(name, Qt::Key_Delete);
    EXPECT_EQ(Reading(*sheet), "");
    Convert(*sheet, "すずき", "鈴木");
    // Kana Shift_JIS cannot hold stay out of the reading, as out of the name.
    Convert(*sheet, "ゔ", "ゔ");
    EXPECT_EQ(name->text(), "鈴木");
    EXPECT_EQ(Reading(*sheet), "すずき");
    const std::string code = sheet->m_strCode;
    Click(*sheet, id::user_sheet::kOkButton);
    // Thirteen columns: sex 0 and blood type 不明 for an untouched add, then the reading in CP932.
    EXPECT_EQ(LineOf(code), Record({code, Sjis("鈴木"), "", "0", Sjis("不明"), "", "", "", "", "", "", "",
                                    Sjis("すずき")}));
}

TEST_F(ReadingBox, AReadingEditedByHandNoLongerFollows)
{
    Open();
    auto sheet = OpenSheet("ユーザの追加");
    auto* name = Find<QLineEdit>(*sheet, kNameEdit);
    name->setFocus();
    Convert(*sheet, "さとう", "佐藤");
    // Typing into the reading marks it as edited by hand.
    Type(*sheet, kReadingEdit, "X");
    EXPECT_EQ(Reading(*sheet), "さとうX");
    name->setFocus();
    Convert(*sheet, "はなこ", "花子");
    EXPECT_EQ(Reading(*sheet), "さとうX");
    // Nor is it lost with the name.
    name->clear();
    QTest::keyClicks(name, "a");
    // Backspace down to an empty name does not clear it either.
    QTest::keyClick(name, Qt::Key_Backspace);
    EXPECT_EQ(Reading(*sheet), "さとうX");

    // The next person of an Apply starts following again.
    Click(*sheet, id::user_sheet::kApplyButton);
    // Apply stored the hand-edited reading, X included.
    EXPECT_EQ(doc.Person(doc.People().back())->reading(), Sjis("さとうX"));
    EXPECT_EQ(Reading(*sheet), "");
    name->setFocus();
    Convert(*sheet, "いとう", "伊藤");
    EXPECT_EQ(Reading(*sheet), "いとう");
    Click(*sheet, id::user_sheet::kCancelButton);
}

TEST_F(ReadingBox, AStoredReadingIsShownAndKeptAndAnEditedOneStored)
{
    // The extra person p7 has a thirteenth column holding a reading.
    Open(test::kSampleSettings,
         std::string(test::kSamplePeople) + "\r\n\"p7\",\"" + Sjis("山田") +
             "\",\"gw\",\"0\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"" + Sjis("やまだ") + "\",");
    const std::string before = Read("kavel.dat");
    {
        auto sheet = EditSheet("p7");
        EXPECT_EQ(Reading(*sheet), "やまだ");
        // Typing more of the name does not touch a reading the person has.
        Find<QLineEdit>(*sheet, kNameEdit)->setFocus();
        // end(false) moves the cursor to the end without selecting, so the conversion adds to the
        // name instead of replacing it.
        Find<QLineEdit>(*sheet, kNameEdit)->end(false);
        Convert(*sheet, "たろう", "太郎");
        EXPECT_EQ(Reading(*sheet), "やまだ");
        Click(*sheet, id::user_sheet::kOkButton);
    }
    EXPECT_EQ(LineOf("p7"), Record({"p7", Sjis("山田太郎"), "gw", "0", "", "", "", "", "", "", "", "", Sjis("やまだ")}));

    auto sheet = EditSheet("p7");
    Find<QLineEdit>(*sheet, kReadingEdit)->selectAll();
    // The ASCII comma typed here is stored as a full-width one, as the saved line shows.
    TypeKana(*sheet, kReadingEdit, "ヤマダ,タロウ");
    Click(*sheet, id::user_sheet::kOkButton);
    EXPECT_EQ(LineOf("p7"), Record({"p7", Sjis("山田太郎"), "gw", "0", "", "", "", "", "", "", "", "",
                                    Sjis("ヤマダ，タロウ")}));
    // Everybody else kept twelve columns.
    EXPECT_EQ(Read("kavel.dat").substr(0, before.find("\"p7\"")), before.substr(0, before.find("\"p7\"")));
}

TEST_F(ReadingBox, ASuggestionShowsGreyedAndIsStoredOnlyOnceTaken)
{
    Open();
    const std::string before = Read("kavel.dat");
    {
        auto sheet = EditSheet("p1");
        // A suggestion set before any typing shows only as placeholder text.
        BasicPage(*sheet).SetSuggestedReading("たろう");
        auto* reading = Find<QLineEdit>(*sheet, kReadingEdit);
        EXPECT_EQ(reading->text(), "");
        EXPECT_EQ(reading->placeholderText(), "たろう");
        Click(*sheet, id::user_sheet::kOkButton);
    }
    // OK with only a suggestion leaves kavel.dat byte for byte as it was.
    EXPECT_EQ(Read("kavel.dat"), before);

    auto sheet = EditSheet("p1");
    // After the one typed "!", readingSuggestionWanted is emitted once, carrying the whole new
    // name.
    QSignalSpy wanted(&BasicPage(*sheet), &CUserPage1::readingSuggestionWanted);
    auto* name = Find<QLineEdit>(*sheet, kNameEdit);
    name->setFocus();
    name->end(false);
    QTest::keyClicks(name, "!");
    ASSERT_EQ(wanted.count(), 1);
    EXPECT_EQ(wanted.front().front().toString(), "Taro!");
    BasicPage(*sheet).SetSuggestedReading("たろう");
    auto* reading = Find<QLineEdit>(*sheet, kReadingEdit);
    reading->setFocus();
    // Down takes the suggestion into the box, and that counts as a change.
    QTest::keyClick(reading, Qt::Key_Down);
    EXPECT_EQ(reading->text(), "たろう");
    EXPECT_TRUE(ApplyEnabled(*sheet));
    Click(*sheet, id::user_sheet::kOkButton);
    // Only the name and the reading changed; the other columns are p1's sample values.
    EXPECT_EQ(LineOf("p1"), Record({"p1", "Taro!", "gw", "1", "A", "taro@example.jp", "http://taro.example.jp/", "35",
                                    "Tokyo", "03", "m", "", Sjis("たろう")}));

    // The box's button takes it too, and shows only while there is one.
    auto other = EditSheet("p2");
    auto* button = Find<QLineEdit>(*other, kReadingEdit)->findChild<QToolButton*>();
    ASSERT_NE(button, nullptr);
    // The tool button inside the line edit is hidden while there is no suggestion.
    EXPECT_FALSE(button->isVisible());
    BasicPage(*other).SetSuggestedReading("はなこ");
    ASSERT_TRUE(button->isVisible());
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(Reading(*other), "はなこ");
    // Taking the suggestion hides the button again.
    EXPECT_FALSE(button->isVisible());
    Click(*other, id::user_sheet::kCancelButton);
}

}  // namespace
}  // namespace kavel
