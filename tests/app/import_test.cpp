// The import on the real window: the file dialog, the preview and its
// choices, the progress that can cancel, and the round trips through the
// export.

#include "window_fixture.h"

#include "dialogs/import_preview_dlg.h"
#include "import/person_contact.h"
#include "interchange/vcard_writer.h"
#include "support/file_size_limit.h"
#include "document/memo_file.h"
#include "window_rules/resource_ids.h"
#include "window_rules/user_form.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QListWidget>
#include <QMenuBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTimer>

#include <sys/stat.h>

#include <functional>
#include <utility>

namespace kavel {
namespace {

using interchange::Contact;
using test::Sjis;

// The sample's settings without its groups: an empty book.
std::string EmptyBookSettings()
{
    // Everything before the "[tree]" section is kept, which drops the sample's groups and leaves
    // the rest of the settings as they were. If the sample had no such section, find would return
    // npos and substr would keep the whole string.
    const std::string settings = test::kSampleSettings;
    return settings.substr(0, settings.find("[tree]"));
}

// Fixture that drives the modal import from outside. The preview is handled by a zero-interval
// timer whose slot runs inside the event loops that the import starts, because the import
// command's trigger() only returns once the whole import has ended. Each import must be armed with
// WhenPreviewShown before ChooseImport is called.
class ContactImport : public test::WindowTest {
protected:
    // Runs `act` on the preview once it shows (after any progress of
    // reading the file); fails when the import ends without it.
    void WhenPreviewShown(std::function<void(CImportPreviewDlg&)> act)
    {
        // The act is stored so that ChooseImport can tell afterwards whether it ran: it is still
        // set only when no preview appeared.
        m_previewAct = std::move(act);
        // An interval of zero fires on every pass of whichever event loop is running, so the
        // preview is found as soon as it is shown. This also works while a progress dialog is
        // still reading the file.
        m_previewWaiter.setInterval(0);
        QObject::connect(&m_previewWaiter, &QTimer::timeout, [this] {
            CImportPreviewDlg* preview = nullptr;
            // Every top-level widget is scanned for a visible preview. Hidden previews from
            // earlier imports are skipped, and if several are visible the last one found wins.
            for (QWidget* widget : QApplication::topLevelWidgets())
                if (auto* shown = qobject_cast<CImportPreviewDlg*>(widget); shown != nullptr && shown->isVisible())
                    preview = shown;
            // Keeps polling while only the progress dialog or the file dialog stub is up, or once
            // the act has already been taken.
            if (preview == nullptr || !m_previewAct)
                return;
            // The timer is stopped and its connections dropped before the act runs. Otherwise the
            // slot could fire again from event loops that the act itself opens, such as the
            // progress of adding people. Each WhenPreviewShown call also connects a new slot, so
            // without the disconnect they would pile up.
            m_previewWaiter.stop();
            m_previewWaiter.disconnect();
            // The act is taken out before it is called, which leaves m_previewAct empty;
            // ChooseImport reads that as "the preview was shown".
            const auto act = std::exchange(m_previewAct, nullptr);
            act(*preview);
            // If the act returned early and left the dialog open (for example after a failed
            // ASSERT), rejecting it ends the modal loop so that the test does not hang.
            if (preview->isVisible())
                preview->reject();
        });
        m_previewWaiter.start();
    }

    // Clicks the given standard button of the preview's one button box. That button must exist,
    // because a null button would be clicked.
    static void Press(CImportPreviewDlg& preview, QDialogButtonBox::StandardButton button)
    {
        QTest::mouseClick(preview.findChild<QDialogButtonBox*>()->button(button), Qt::LeftButton);
    }

    // A click on the box of a check box or radio button, which spans the
    // dialog's width while its text does not.
    static void ClickBox(QAbstractButton& button)
    {
        // The click lands 6 px from the left edge, halfway down, so it hits the indicator rather
        // than the empty width of the widget.
        QTest::mouseClick(&button, Qt::LeftButton, Qt::NoModifier, QPoint(6, button.height() / 2));
    }

    static std::string Text(CImportPreviewDlg& preview, int label)
    {
        // The preview's labels are found by object name, which is the decimal text of the label's
        // id constant.
        return preview.findChild<QLabel*>(QString::number(label))->text().toStdString();
    }

    // The file menu's import, answering the file dialog with `file`.
    void ChooseImport(const std::string& file)
    {
        // The fixture's file dialog stub answers the next file request with this path. The empty
        // path in the menu test only checks the request itself.
        dialogs.nextPaths = {QString::fromStdString(file)};
        // Runs the whole import in place: file dialog, reading progress, preview, adding progress,
        // and final message.
        frame->CommandAction(id::kImport)->trigger();
        // An act that is still pending means no preview appeared during the import. The failure is
        // recorded, and the act is dropped so it cannot run during a later import.
        if (m_previewAct) {
            ADD_FAILURE() << "the preview was not shown";
            m_previewAct = nullptr;
        }
        // The timer is stopped whether or not the preview came up, so that a waiter cannot carry
        // over into the next import.
        m_previewWaiter.stop();
        m_previewWaiter.disconnect();
    }

    // Imports `file` taking the preview as it comes.
    void ImportAll(const std::string& file, const QString& added)
    {
        // OK is the only action taken on the preview, so every choice keeps its default.
        ImportWith(file, [](CImportPreviewDlg& preview) { Press(preview, QDialogButtonBox::Ok); }, added);
    }

    // Imports `file` after `act` on the preview, which ends with OK.
    void ImportWith(const std::string& file, std::function<void(CImportPreviewDlg&)> act, const QString& added)
    {
        WhenPreviewShown(std::move(act));
        // One Ok answer is queued for the closing information message. Its text, for example "2
        // 人を取り込みました。", is then compared with `added`.
        dialogs.nextAnswers = {MessageAnswer::Ok};
        ChooseImport(file);
        ASSERT_FALSE(dialogs.messages.empty());
        EXPECT_EQ(dialogs.messages.back().text, added);
        EXPECT_EQ(dialogs.messages.back().icon, MessageIcon::Information);
    }

    // The person as a contact, the code aside.
    Contact ContactOf(const UserRecord& person) const
    {
        // The count of undecodable fields that ContactOfPerson reports is not checked here.
        int undecodable = 0;
        // The group name comes from the group tree lookup of the person's group code, and the memo
        // page comes from the document's memo for the person's code.
        Contact contact = ContactOfPerson(person, doc.GroupTree().NameOf(person.groupCode()), doc.Memo(person.code()),
                                          undecodable);
        // The code is cleared because an import gives people new codes, so a round trip could
        // never compare equal on it.
        contact.code.clear();
        return contact;
    }

    // The sample people, Taro and Jiro with a reading.
    static std::string PeopleWithReadings()
    {
        // Starting from the sample people, the rows of p1 and p3 each get a quoted Shift_JIS
        // reading. It is inserted just before the CRLF that ends the row, and so it becomes a new
        // trailing field after the row's final comma. Both rows must be followed by a CRLF in the
        // sample.
        std::string people = test::kSamplePeople;
        for (const auto& [code, reading] : {std::pair{"\"p1\"", "たろう"}, std::pair{"\"p3\"", "じろう"}}) {
            const std::size_t end = people.find("\r\n", people.find(code));
            people.insert(end, "\"" + Sjis(reading) + "\",");
        }
        return people;
    }

    // The people of the book in file order.
    std::vector<Contact> People() const
    {
        // Follows doc.People(), which is the order of the file, unlike Shown, which follows the
        // rows of the list.
        std::vector<Contact> people;
        for (const PersonId id : doc.People())
            people.push_back(ContactOf(*doc.Person(id)));
        return people;
    }

    // The people of the list model's rows, in row order, for whatever group is currently selected.
    std::vector<Contact> Shown() const
    {
        std::vector<Contact> people;
        for (int row = 0; row < model().rowCount(); ++row)
            people.push_back(ContactOf(*model().person(row)));
        return people;
    }

    // Empties the book and its memo files, keeping the program folder.
    void OpenEmptyBook()
    {
        // The book file and every memo file are removed, and an empty data folder is made again.
        // Open then gets an empty people text, so the import starts from a book with no one in it.
        std::filesystem::remove(Path("kavel.dat"));
        std::filesystem::remove_all(Path("data"));
        std::filesystem::create_directory(Path("data"));
        Open(EmptyBookSettings(), "");
        ASSERT_TRUE(doc.People().empty());
    }

    // The timer and the pending act of WhenPreviewShown. Each lives for the length of one test.
    QTimer m_previewWaiter;
    std::function<void(CImportPreviewDlg&)> m_previewAct;

    // Memo files for the next Open.
    void WriteMemos()
    {
        // p1's memo holds two lines, a comma and double quotes, all of which must survive quoting
        // in CSV and escaping in vCard. p3's memo is a single character.
        std::filesystem::create_directory(Path("data"));
        Write("data/p1.dat", MemoFileBytes(Sjis("一行目\r\n二行目, \"quoted\"")));
        Write("data/p3.dat", MemoFileBytes("x"));
    }
};

TEST_F(ContactImport, TheFileMenuOffersItFirstAndTheDialogAsksForVCardOrCsv)
{
    Open();
    // The first menu of the menu bar is taken to be the file menu.
    QMenu* file = frame->menuBar()->actions().front()->menu();
    ASSERT_GE(file->actions().size(), 2);
    EXPECT_EQ(file->actions()[0], frame->CommandAction(id::kImport));
    EXPECT_EQ(file->actions()[1], frame->CommandAction(id::kExport));
    EXPECT_EQ(frame->CommandAction(id::kImport)->text(), "インポート(&I)...");
    EXPECT_TRUE(frame->CommandAction(id::kImport)->isEnabled());

    // An empty path is passed and no preview is armed, so only the file request is checked here.
    ChooseImport("");
    ASSERT_EQ(dialogs.fileRequests.size(), 1u);
    EXPECT_EQ(dialogs.fileRequests[0].caption, "インポート");
    EXPECT_EQ(dialogs.fileRequests[0].filter, "vCard/CSV (*.vcf *.csv);;vCard (*.vcf);;CSV (*.csv);;すべてのファイル (*)");
}

TEST_F(ContactImport, ThePreviewCountsByTheChoicesAndCancelChangesNothing)
{
    Open();
    Write("in.vcf", test::ReadFixture("import/folded_qp_30.vcf"));
    // A snapshot of every file below the book folder. Comparing against it later proves that
    // cancelling left no file changed or added.
    const auto before = test::FilesBelow(folder.path());
    WhenPreviewShown([](CImportPreviewDlg& preview) {
        EXPECT_EQ(preview.windowTitle(), "インポート");
        EXPECT_EQ(Text(preview, CImportPreviewDlg::kSourceLabel), "形式：vCard　文字コード：UTF-8");
        // The file holds three cards, and one of them matches a person already in the book (Taro,
        // with the same mail). With skipping on, 3 − 1 = 2 people are counted.
        EXPECT_EQ(Text(preview, CImportPreviewDlg::kCountLabel), "追加する人：2 人（ファイルの 3 人のうち）");
        auto* groups = preview.findChild<QListWidget*>(QString::number(CImportPreviewDlg::kNewGroupList));
        ASSERT_EQ(groups->count(), 1);
        EXPECT_EQ(groups->item(0)->text(), "友人");
        auto* duplicates = preview.findChild<QTableWidget*>(QString::number(CImportPreviewDlg::kDuplicateTable));
        ASSERT_EQ(duplicates->rowCount(), 1);
        EXPECT_EQ(duplicates->item(0, 0)->text(), "Taro");
        EXPECT_EQ(duplicates->item(0, 1)->text(), "taro@example.jp");
        auto* mappings = preview.findChild<QTableWidget*>(QString::number(CImportPreviewDlg::kMappingTable));
        QStringList rows;
        for (int row = 0; row < mappings->rowCount(); ++row)
            rows << mappings->item(row, 0)->text() + "=" + mappings->item(row, 1)->text();
        EXPECT_TRUE(rows.contains("EMAIL=メールアドレス")) << rows.join(" ").toStdString();
        EXPECT_TRUE(rows.contains("CATEGORIES=グループ名")) << rows.join(" ").toStdString();

        auto* skip = preview.findChild<QCheckBox*>(QString::number(CImportPreviewDlg::kSkipDuplicatesCheck));
        EXPECT_TRUE(skip->isChecked());
        EXPECT_EQ(skip->text(), "重複する人を取り込まない(&D)");
        // Turning skipping off makes the count include the duplicate: 2 + 1 = 3.
        ClickBox(*skip);
        EXPECT_EQ(Text(preview, CImportPreviewDlg::kCountLabel), "追加する人：3 人（ファイルの 3 人のうち）");
        Press(preview, QDialogButtonBox::Cancel);
    });
    ChooseImport(Path("in.vcf"));
    // After Cancel there is no closing message, no file is touched, and the list still shows the
    // sample's six people.
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_EQ(test::FilesBelow(folder.path()), before);
    EXPECT_EQ(model().rowCount(), 6);
}

TEST_F(ContactImport, FilesOfPhonesAndOtherBooksComeInWithTheirFormatShown)
{
    struct Case {
        const char* fixture;
        const char* name;
        std::string source;
        std::vector<std::string> names;
    };
    const Case cases[] = {
        {"import/folded_qp_30.vcf", "a.vcf", "形式：vCard　文字コード：UTF-8", {"Taro", "山田花子", "Shiro"}},
        {"import/phone_21_sjis.vcf", "b.vcf", "形式：vCard　文字コード：Shift_JIS", {"山田太郎", "髙橋一郎"}},
        {"import/thunderbird.csv", "c.csv", "形式：CSV (Thunderbird)　文字コード：UTF-8", {"Suzuki Hanako"}},
    };
    // Each case starts from an empty book, so the names listed are exactly the people of that
    // file, in file order.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fixture);
        OpenEmptyBook();
        Write(c.name, test::ReadFixture(c.fixture));
        WhenPreviewShown([&](CImportPreviewDlg& preview) {
            EXPECT_EQ(Text(preview, CImportPreviewDlg::kSourceLabel), c.source);
            Press(preview, QDialogButtonBox::Ok);
        });
        // The Ok answer goes to the closing message, whose text this test does not check.
        dialogs.nextAnswers = {MessageAnswer::Ok};
        ChooseImport(Path(c.name));
        std::vector<std::string> names;
        for (const Contact& person : People())
            names.push_back(person.name);
        EXPECT_EQ(names, c.names);
    }
    // The last file's folded note and address with its comma.
    const Contact hanako = People().at(0);
    EXPECT_EQ(hanako.mail, "hanako@example.jp");
    EXPECT_EQ(hanako.url, "http://hanako.example.jp/");
    // The comma inside the address is expected to come back as a full-width comma.
    EXPECT_NE(hanako.address.find("1-2-3 Chiyoda，"), std::string::npos) << hanako.address;
}

TEST_F(ContactImport, ThePreviewTellsOfDamagedCardsPicturesAndReadings)
{
    OpenEmptyBook();
    // A phone's export and a card cut off at the end of the file.
    Write("p.vcf", test::ReadFixture("interchange/android-2.1.vcf") + "BEGIN:VCARD\r\nVERSION:2.1\r\nFN:Cut\r\n");
    WhenPreviewShown([](CImportPreviewDlg& preview) {
        // The third card, the cut one, counts as damaged, but its FN is still read. This is why
        // "Cut" appears as the third person below.
        EXPECT_EQ(Text(preview, CImportPreviewDlg::kCardLabel),
                  "カード：3 枚（うち 1 枚は壊れていたため、読めた項目だけを取り込みます）");
        auto* mappings = preview.findChild<QTableWidget*>(QString::number(CImportPreviewDlg::kMappingTable));
        QStringList rows;
        for (int row = 0; row < mappings->rowCount(); ++row)
            rows << mappings->item(row, 0)->text() + "=" + mappings->item(row, 1)->text();
        EXPECT_TRUE(rows.contains("X-PHONETIC-LAST-NAME=ふりがな")) << rows.join(" ").toStdString();
        EXPECT_TRUE(rows.contains("ORG=メモページに追記")) << rows.join(" ").toStdString();
        // The picture property is listed last, and it is the only row checked against "not
        // imported".
        EXPECT_EQ(rows.back(), "PHOTO=（取り込みません）");
        Press(preview, QDialogButtonBox::Ok);
    });
    dialogs.nextAnswers = {MessageAnswer::Ok};
    ChooseImport(Path("p.vcf"));
    const std::vector<Contact> people = People();
    ASSERT_EQ(people.size(), 3u);
    EXPECT_EQ(people[0].name, "高橋 一郎");
    EXPECT_EQ(people[0].phone, "090-2222-3333");
    EXPECT_EQ(people[0].reading, "タカハシ イチロウ");
    // The phone's note lines come first on the memo page, and a home telephone follows them there
    // as a labelled line.
    EXPECT_EQ(people[0].memoPage, "週末は釣りに出かけることが多い。\n連絡は平日の夜に携帯へ。\nTEL (HOME): 03-2222-3333");
    EXPECT_EQ(people[1].name, "株式会社サンプル食品");
    // A card that has only a company becomes a person named after the company, with the company
    // also written to the memo page.
    EXPECT_EQ(people[1].memoPage, "会社：株式会社サンプル食品");
    EXPECT_EQ(people[2].name, "Cut");
}

TEST_F(ContactImport, TextsShiftJisCannotHoldAreMarkedOrTheirPeopleLeftOut)
{
    struct Case {
        int radio;
        std::vector<std::string> names;
    };
    // Each case picks one radio button of the preview: marking the text that Shift_JIS cannot
    // hold, or leaving out the people who have such text.
    const Case cases[] = {
        {CImportPreviewDlg::kReplaceRadio, {"〓田", "Saburo"}},
        {CImportPreviewDlg::kSkipUnheldRadio, {"Saburo"}},
    };
    for (const Case& c : cases) {
        OpenEmptyBook();
        // The first person's name and address both hold characters outside Shift_JIS. The unheld
        // table gets one row per field, so this file produces two rows for one person.
        const std::vector<Contact> file = {{.name = "𠮷田", .address = "札幌😀"}, {.name = "Saburo"}};
        Write("u.vcf", interchange::WriteVCards(file));
        WhenPreviewShown([&](CImportPreviewDlg& preview) {
            auto* unheld = preview.findChild<QTableWidget*>(QString::number(CImportPreviewDlg::kUnheldTable));
            ASSERT_EQ(unheld->rowCount(), 2);
            EXPECT_EQ(unheld->item(0, 0)->text(), "𠮷田");
            EXPECT_EQ(unheld->item(0, 1)->text(), "名前");
            EXPECT_EQ(unheld->item(1, 1)->text(), "住所");
            EXPECT_EQ(unheld->item(1, 2)->text(), "札幌😀");
            ClickBox(*preview.findChild<QRadioButton*>(QString::number(c.radio)));
            // The count follows the radio button: 2 people with marking, and 1 when the person
            // with the unheld text is left out.
            EXPECT_EQ(Text(preview, CImportPreviewDlg::kCountLabel),
                      "追加する人：" + std::to_string(c.names.size()) + " 人（ファイルの 2 人のうち）");
            Press(preview, QDialogButtonBox::Ok);
        });
        dialogs.nextAnswers = {MessageAnswer::Ok};
        ChooseImport(Path("u.vcf"));
        std::vector<std::string> names;
        for (const Contact& person : People())
            names.push_back(person.name);
        EXPECT_EQ(names, c.names);
    }
}

TEST_F(ContactImport, AGroupAsVCardComesBackFieldForField)
{
    // vCard 3.0 unless the file dialog's filter for 4.0 was picked.
    const std::pair<QString, std::string> versions[] = {{"", "3.0"}, {"vCard 4.0 (*.vcf)", "4.0"}};
    // An empty filter sets no next filter, so the export uses its default version, which is 3.0.
    for (const auto& [filter, version] : versions) {
        // The memo files are written again on every pass, because OpenEmptyBook on the previous
        // pass deleted the data folder.
        WriteMemos();
        Open(test::kSampleSettings, PeopleWithReadings());
        SelectGroup("work");
        const std::vector<Contact> shown = Shown();
        ASSERT_EQ(shown.size(), 2u);
        EXPECT_FALSE(shown[0].reading.empty() || shown[1].reading.empty());
        // The upper-case extension checks that the file is still written as vCard under that name.
        dialogs.nextPaths = {QString::fromStdString(Path("work.VCF"))};
        if (!filter.isEmpty())
            dialogs.nextFilters = {filter};
        // No answers the export's closing question about opening the written file.
        dialogs.nextAnswers = {MessageAnswer::No};
        frame->CommandAction(id::kExport)->trigger();
        EXPECT_TRUE(Read("work.VCF").starts_with("BEGIN:VCARD\r\nVERSION:" + version + "\r\n")) << version;

        OpenEmptyBook();
        ImportAll(Path("work.VCF"), "2 人を取り込みました。");
        // Every field, the reading and the memo page included, must come back the same as it was
        // shown before the export.
        EXPECT_EQ(People(), shown) << version;
        // The group of the exported people is created again from the file, and it is the only
        // group in the new book.
        ASSERT_EQ(doc.Groups().size(), 1u);
        EXPECT_EQ(doc.Groups()[0].name, "work");
    }
}

TEST_F(ContactImport, EverybodyAsCsvComesBackFieldForField)
{
    std::string settings = test::kSampleSettings;
    // In each of the three entries, the character at index 2 is changed from 0 to 1. For example,
    // "3,0,100" becomes "3,1,100".
    for (const char* hidden : {"4,0,100", "3,0,100", "2,0,100"})
        settings.replace(settings.find(hidden), 7, std::string(hidden).replace(2, 1, "1"));
    // A twelfth column titled with the reading is added before the click setting, so that the CSV
    // export carries the reading too.
    settings.insert(settings.find("click=0"), "title12=" + Sjis("ふりがな") + ",11,1,100\r\n");
    WriteMemos();
    Open(settings, PeopleWithReadings());
    // Confirms that the added reading column is the list's last header before anything is
    // exported.
    ASSERT_EQ(Headers().back(), Sjis("ふりがな"));
    std::vector<Contact> everybody = Shown();
    for (Contact& person : everybody)
        person.memoPage.clear();  // a CSV file has no memo pages
    dialogs.nextPaths = {QString::fromStdString(Path("all.csv"))};
    // No again answers the question about opening the exported file.
    dialogs.nextAnswers = {MessageAnswer::No};
    frame->CommandAction(id::kExport)->trigger();

    OpenEmptyBook();
    ImportAll(Path("all.csv"), "6 人を取り込みました。");
    EXPECT_EQ(People(), everybody);
}

TEST_F(ContactImport, ACancelDuringTheProgressChangesNothing)
{
    // 1200 people, each with a memo page, make both progress phases long enough to be cancelled
    // partway through.
    std::vector<Contact> many(1200);
    for (std::size_t i = 0; i < many.size(); ++i)
        many[i] = {.name = "person " + std::to_string(i), .memoPage = "memo"};
    // Cancelled while the file's people are read, and while they are added.
    for (const bool pastThePreview : {false, true}) {
        SCOPED_TRACE(pastThePreview);
        Open();
        Write("many.vcf", interchange::WriteVCards(many));
        const auto before = test::FilesBelow(folder.path());
        // The canceller polls the same way the preview waiter does, but it acts only on the
        // progress dialog of the phase being tested.
        QTimer canceller;
        canceller.setInterval(0);
        const QString cancelAt = pastThePreview ? "人を取り込んでいます..." : "ファイルの人を読み込んでいます...";
        QObject::connect(&canceller, &QTimer::timeout, [&] {
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                auto* progress = qobject_cast<QProgressDialog*>(widget);
                // Waiting for a value above 10 makes the cancel land partway through the phase
                // rather than before it starts.
                if (progress != nullptr && progress->isVisible() && progress->labelText() == cancelAt
                    && progress->value() > 10)
                    QTest::mouseClick(progress->findChild<QPushButton*>(), Qt::LeftButton);
            }
        });
        canceller.start();
        // The preview is armed only when the cancel must come after it. A cancel during reading
        // ends the import before any preview, and ChooseImport then records no failure because no
        // act is pending.
        if (pastThePreview)
            WhenPreviewShown([](CImportPreviewDlg& preview) { Press(preview, QDialogButtonBox::Ok); });
        ChooseImport(Path("many.vcf"));
        canceller.stop();
        // Whichever phase is cancelled, there is no closing message, no file changes, and the
        // sample's six people remain.
        EXPECT_TRUE(dialogs.messages.empty());
        EXPECT_EQ(test::FilesBelow(folder.path()), before);
        EXPECT_EQ(doc.People().size(), 6u);
    }
}

TEST_F(ContactImport, AFailedSaveIsShownAndLeavesTheBookAsItWas)
{
    // kavel.dat larger than kavel.ini, so that a limit can fail it alone.
    Open(test::kSampleSettings, std::string(test::kSamplePeople) + "\r\n\"p7\",\"Long\",\"\",\"0\",\"\",\"\",\"\",\"\",\"\",\"\",\""
                                    + std::string(2000, 'x') + "\",\"\",");
    // Importing Shiro would add the group "new group", so both kavel.ini and kavel.dat would have
    // to be written.
    const std::vector<Contact> file = {{.name = "Shiro", .memoPage = "memo", .group = "new group"}};
    Write("s.vcf", interchange::WriteVCards(file));
    const auto before = test::FilesBelow(folder.path());
    WhenPreviewShown([](CImportPreviewDlg& preview) { Press(preview, QDialogButtonBox::Ok); });
    dialogs.nextAnswers = {MessageAnswer::Ok};
    {
        // The settings with the new group fit; kavel.dat does not.
        const test::ScopedFileSizeLimit fullDisk(Read("kavel.ini").size() + 100);
        ChooseImport(Path("s.vcf"));
    }
    // The single message is the error that names kavel.dat. The Ok queued above answers it.
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].icon, MessageIcon::Error);
    EXPECT_NE(dialogs.messages[0].text.indexOf("kavel.dat"), -1) << dialogs.messages[0].text.toStdString();
    // The settings file is unchanged as well, so the group written to it does not outlast the
    // failed save.
    EXPECT_EQ(test::FilesBelow(folder.path()), before);
    EXPECT_EQ(doc.People().size(), 7u);
    // Neither the new group nor Shiro stays: there are still 7 people, 3 groups and 3 group nodes
    // in the tree.
    EXPECT_EQ(doc.Groups().size(), 3u);
    EXPECT_EQ(tree().RootItem()->childCount(), 3);
}

TEST_F(ContactImport, AFileThatIsNoAddressBookIsRefusedWithAReason)
{
    Open();
    Write("picture.csv", std::string("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16));
    const test::TempFolder elsewhere;
    // These files are kept in a separate folder, so the snapshot of the book folder does not
    // include them.
    const std::string huge = elsewhere.File("huge.vcf");
    test::WriteBytes(huge, "");
    // 256 × 1024 × 1024 + 1 bytes is one byte over the limit of 256 MB that the message states.
    std::filesystem::resize_file(huge, 256u * 1024 * 1024 + 1);  // sparse: it takes no disk
    // Read with a plain open, a FIFO without a writer would never answer.
    const std::string fifo = elsewhere.File("fifo.csv");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const auto before = test::FilesBelow(folder.path());
    // One Ok answer for each of the five refusals.
    dialogs.nextAnswers = {MessageAnswer::Ok, MessageAnswer::Ok, MessageAnswer::Ok, MessageAnswer::Ok,
                           MessageAnswer::Ok};
    // The five choices, in order: a picture, a file that does not exist, the oversized file, the
    // FIFO and a device. The messages below follow this order.
    for (const std::string& file : {Path("picture.csv"), Path("missing.vcf"), huge, fifo, std::string("/dev/zero")})
        ChooseImport(file);
    ASSERT_EQ(dialogs.messages.size(), 5u);
    EXPECT_EQ(dialogs.messages[0].text, "このファイルからは人を読み込めませんでした。\n"
                                        "このファイルは画像（PNG）です。連絡先の vCard（.vcf）か CSV ファイルを選んでください。"
                                        "\nファイル:" + QString::fromStdString(Path("picture.csv")));
    EXPECT_TRUE(dialogs.messages[1].text.startsWith("ファイルを読み込めませんでした。\nファイル:"));
    // A missing file is shown as a warning, unlike the refusals that give a reason.
    EXPECT_EQ(dialogs.messages[1].icon, MessageIcon::Warning);
    EXPECT_EQ(dialogs.messages[2].text,
              "ファイルが大きすぎるため読み込めません（256 MB まで）。\nファイル:" + QString::fromStdString(huge));
    for (const std::size_t i : {3u, 4u})
        EXPECT_TRUE(dialogs.messages[i].text.startsWith(
            "通常のファイルではないため読み込めません（名前付きパイプや装置など）。\nファイル:"))
            << dialogs.messages[i].text.toStdString();
    EXPECT_EQ(test::FilesBelow(folder.path()), before);
}

// The box that chooses the use of a row of the mapping table.
QComboBox* UseBox(CImportPreviewDlg& preview, int row)
{
    // Each use box is found by the object name "<mapping table id>-<row>".
    return preview.findChild<QComboBox*>(QString("%1-%2").arg(CImportPreviewDlg::kMappingTable).arg(row));
}

TEST_F(ContactImport, AnUnknownCsvIsMappedInThePreviewAndTheMappingIsRemembered)
{
    OpenEmptyBook();
    // The columns are separated by semicolons and the header matches no known program, so the
    // preview offers a mapping of its own.
    Write("m.csv", "氏名;携帯;趣味\r\n北川 一;090-1111-2222;釣り\r\n");
    const auto act = [](CImportPreviewDlg& preview) {
        EXPECT_EQ(Text(preview, CImportPreviewDlg::kSourceLabel), "形式：CSV (項目を指定)　文字コード：UTF-8");
        auto* table = preview.findChild<QTableWidget*>(QString::number(CImportPreviewDlg::kMappingTable));
        ASSERT_EQ(table->rowCount(), 3);
        EXPECT_EQ(table->item(2, 0)->text(), "趣味");
        EXPECT_EQ(table->item(2, 1)->text(), "釣り");
        // The first two uses are guessed from the header; the third column has no match, so it is
        // appended to the memo page.
        EXPECT_EQ(UseBox(preview, 0)->currentText(), "名前");
        EXPECT_EQ(UseBox(preview, 1)->currentText(), "電話");
        EXPECT_EQ(UseBox(preview, 2)->currentText(), "メモページに追記");
        EXPECT_TRUE(preview.findChild<QCheckBox*>(QString::number(CImportPreviewDlg::kHeaderCheck))->isChecked());
        // Two steps up: "メモ２", then "メモ１"; each reads the file anew.
        UseBox(preview, 2)->setFocus();
        for (int step = 0; step < 2; ++step)
            QTest::keyClick(preview.focusWidget(), Qt::Key_Up);
        // Focus must stay on the box after each change, because the second Up key goes to whatever
        // widget has the focus.
        EXPECT_EQ(UseBox(preview, 2)->currentText(), "メモ１");
        EXPECT_EQ(preview.focusWidget(), UseBox(preview, 2));
        Press(preview, QDialogButtonBox::Ok);
    };
    ImportWith(Path("m.csv"), act, "1 人を取り込みました。");
    const std::vector<Contact> people = People();
    ASSERT_EQ(people.size(), 1u);
    EXPECT_EQ(people[0], (Contact{.name = "北川 一", .phone = "090-1111-2222", .memo1 = "釣り"}));
    // The chosen mapping is written to kavel.ini under a csvmap section. This test checks only the
    // start of the entry and the end of its value.
    EXPECT_NE(Read("kavel.ini").find("[csvmap]\r\nh"), std::string::npos) << Read("kavel.ini");
    EXPECT_NE(Read("kavel.ini").find("=np1\r\n"), std::string::npos) << Read("kavel.ini");

    // The same header again: the choice is back, and can still be changed.
    Write("m2.csv", "氏名;携帯;趣味\r\n南 二;;\r\n");
    WhenPreviewShown([](CImportPreviewDlg& preview) {
        EXPECT_EQ(UseBox(preview, 2)->currentText(), "メモ１");
        Press(preview, QDialogButtonBox::Cancel);
    });
    ChooseImport(Path("m2.csv"));
}

TEST_F(ContactImport, AFileWithoutHeaderGetsNumberedColumnsAndTheUserMayTakeItsFirstLineForTitles)
{
    OpenEmptyBook();
    Write("n.csv", "山田,taro@example.jp\r\n鈴木,jiro@example.jp\r\n");
    const auto act = [](CImportPreviewDlg& preview) {
        auto* table = preview.findChild<QTableWidget*>(QString::number(CImportPreviewDlg::kMappingTable));
        // Without a header, the columns get numbered titles, and the mail column is still
        // recognised from its content.
        EXPECT_EQ(table->item(0, 0)->text(), "列1");
        EXPECT_EQ(UseBox(preview, 1)->currentText(), "メールアドレス");
        // Both lines count as people: 2 of 2.
        EXPECT_EQ(Text(preview, CImportPreviewDlg::kCountLabel), "追加する人：2 人（ファイルの 2 人のうち）");
        ClickBox(*preview.findChild<QCheckBox*>(QString::number(CImportPreviewDlg::kHeaderCheck)));
        // Once the first line is taken as titles, only the second line is left as a person: 1 of
        // 1.
        EXPECT_EQ(Text(preview, CImportPreviewDlg::kCountLabel), "追加する人：1 人（ファイルの 1 人のうち）");
        // The table is looked up again after the switch instead of reusing the pointer found
        // before it.
        table = preview.findChild<QTableWidget*>(QString::number(CImportPreviewDlg::kMappingTable));
        // Row 1's title is now the first line's second cell.
        EXPECT_EQ(table->item(1, 0)->text(), "taro@example.jp");
        Press(preview, QDialogButtonBox::Ok);
    };
    ImportWith(Path("n.csv"), act, "1 人を取り込みました。");
    // Only the second line's person is imported.
    EXPECT_EQ(People().at(0).mail, "jiro@example.jp");
}

TEST_F(ContactImport, TheEncodingOfAFileThatNamesNoneIsShownAndCanBeSwitched)
{
    OpenEmptyBook();
    // The header names no encoding, and the name is written in Shift_JIS, which is detected and
    // shown.
    Write("s.csv", "Display Name,Primary Email\r\n" + Sjis("山田 太郎") + ",taro@example.jp\r\n");
    const auto act = [](CImportPreviewDlg& preview) {
        EXPECT_EQ(Text(preview, CImportPreviewDlg::kSourceLabel), "形式：CSV (Thunderbird)　文字コード：Shift_JIS");
        auto* encoding = preview.findChild<QComboBox*>(QString::number(CImportPreviewDlg::kEncodingBox));
        ASSERT_NE(encoding, nullptr);
        EXPECT_EQ(encoding->currentText(), "Shift_JIS");
        encoding->setFocus();
        // Up moves the box to UTF-8, the entry above Shift_JIS, and the file is read again in that
        // encoding.
        QTest::keyClick(preview.focusWidget(), Qt::Key_Up);
        EXPECT_EQ(Text(preview, CImportPreviewDlg::kSourceLabel), "形式：CSV (Thunderbird)　文字コード：UTF-8");
        auto* unheld = preview.findChild<QTableWidget*>(QString::number(CImportPreviewDlg::kUnheldTable));
        ASSERT_EQ(unheld->rowCount(), 1);
        // Shift_JIS bytes that do not decode as UTF-8 show up as the replacement character U+FFFD
        // in the unheld table.
        EXPECT_TRUE(unheld->item(0, 2)->text().contains(QChar(0xFFFD)));
        // Down returns to Shift_JIS, and the name below is imported as it was written.
        QTest::keyClick(preview.focusWidget(), Qt::Key_Down);
        EXPECT_EQ(Text(preview, CImportPreviewDlg::kSourceLabel), "形式：CSV (Thunderbird)　文字コード：Shift_JIS");
        Press(preview, QDialogButtonBox::Ok);
    };
    ImportWith(Path("s.csv"), act, "1 人を取り込みました。");
    EXPECT_EQ(People().at(0).name, "山田 太郎");
    // A file that names its encoding offers no choice.
    Write("b.csv", "\xEF\xBB\xBF" "Display Name\r\nA\r\n");
    WhenPreviewShown([](CImportPreviewDlg& preview) {
        EXPECT_EQ(preview.findChild<QComboBox*>(QString::number(CImportPreviewDlg::kEncodingBox)), nullptr);
        Press(preview, QDialogButtonBox::Cancel);
    });
    ChooseImport(Path("b.csv"));
}

TEST_F(ContactImport, ATextTooLongForItsFieldIsCutAndTheRestKeptOnTheMemoPage)
{
    OpenEmptyBook();
    // A quote that never closes takes the rest of the file into the name.
    const std::string rest(kMaxFieldBytes + 5000, 'x');
    Write("q.csv", "名前,電話\r\n\"" + rest);
    const auto act = [](CImportPreviewDlg& preview) {
        auto* cut = preview.findChild<QTableWidget*>(QString::number(CImportPreviewDlg::kCutTable));
        ASSERT_EQ(cut->rowCount(), 1);
        EXPECT_EQ(cut->item(0, 1)->text(), "名前");
        // The cut table reports the field and the 5000 bytes that did not fit. Its section is
        // shown only when something was cut.
        EXPECT_EQ(cut->item(0, 2)->text(), "5000");
        EXPECT_TRUE(cut->parentWidget()->isVisible());
        Press(preview, QDialogButtonBox::Ok);
    };
    ImportWith(Path("q.csv"), act, "1 人を取り込みました。");
    const Contact person = People().at(0);
    // The name keeps the first kMaxFieldBytes bytes, and the 5000 that follow go to the memo page
    // after a "continued" label.
    EXPECT_EQ(person.name, std::string(kMaxFieldBytes, 'x'));
    EXPECT_EQ(person.memoPage, "名前（続き）: " + std::string(5000, 'x'));
}

TEST_F(ContactImport, TheListPaintsACellOfAnyLengthShowingItsStart)
{
    // As a file from before the cut may hold it.
    const std::string name(40u * 1024 * 1024, 'n');
    Open(test::kSampleSettings, "\"p9\",\"" + name + "\",\"\",\"1\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",");
    ShowActive();
    ASSERT_EQ(model().rowCount(), 1);
    const QModelIndex cell = model().index(0, 0);
    // The display role gives only the first 1024 characters, while CellText keeps the whole 40
    // MiB.
    EXPECT_EQ(model().data(cell, Qt::DisplayRole).toString(), QString(1024, 'n'));
    EXPECT_EQ(model().CellText(0, 0).size(), name.size());
    // Grabbing the viewport paints every visible cell. A null pixmap would mean the paint failed.
    EXPECT_FALSE(list().viewport()->grab().isNull());
    // The information pane shows the start of the name, and the rest is kept.
    list().selectRow(0);
    const QString shown = frame->GetInfoView()->toPlainText();
    // The pane shows the first 4000 characters followed by an ellipsis and stays under 5000
    // characters in all.
    EXPECT_TRUE(shown.contains(QString(4000, 'n') + QChar(0x2026))) << shown.size();
    EXPECT_LT(shown.size(), 5000);
    EXPECT_FALSE(frame->GetInfoView()->grab().isNull());
    // Showing the name does not shorten it: the document still holds every byte.
    EXPECT_EQ(doc.Person(doc.People().front())->name().size(), name.size());
}

TEST_F(ContactImport, TheVCardExportTellsHowManyFieldsHadBytesThatDoNotDecode)
{
    Open(test::kSampleSettings,
         std::string(test::kSamplePeople) + "\r\n\"p7\",\"Bad\x85\x40\",\"gw\",\"1\",\"A\",\"\",\"\",\"1\",\"x\x85\x40\",\"\",\"\",\"\",");
    SelectGroup("work");
    const QString target = QString::fromStdString(Path("w.vcf"));
    dialogs.nextPaths = {target};
    dialogs.nextAnswers = {MessageAnswer::No};
    frame->CommandAction(id::kExport)->trigger();
    ASSERT_EQ(dialogs.messages.size(), 1u);
    // The closing question of the export adds the count of such fields, here 2.
    EXPECT_EQ(dialogs.messages[0].text, "正常に保存が終了しました。出力したファイルを開きますか？\nファイル:" + target
                                            + "\n変換できない文字を含む項目が 2 件ありました。"
                                              "変換できた文字だけを出力しています。");
    // The name keeps the part that decodes, followed directly by the end of the line.
    EXPECT_NE(Read("w.vcf").find("FN:Bad\r\n"), std::string::npos);
}

}  // namespace
}  // namespace kavel
