/*
 * Builds the installer's wizard of four pages: welcome, install folder, shortcuts and copy. The
 * pages share one SetupState by reference. Each page makes itself g_pOwner when entered, so
 * messages raised by the shared code belong to the visible page. The folder page's Next runs
 * ValidateInstallFolder, and the shortcut page's Next stores the two choices. The copy page then
 * runs CopyStep until CopyStepCount is reached and offers only Finish. The wizard's accept runs
 * FinishInstall, and its reject removes the folders this run left empty.
 */
#include "installer/install_wizard.h"

#include "installer/control_ids.h"
#include "installer/folders.h"
#include "installer/install_steps.h"
#include "installer/messages.h"
#include "installer/path_text.h"
#include "installer/system_folders.h"
#include "installer/window_placement.h"
#include "platform/gui/dialog_frame.h"
#include "platform/gui/dialogs.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <QWizardPage>

namespace kavel::setup {

namespace {

// The copy page waits this long after it is entered before the first copy step runs.
constexpr int kCopyStartDelayMs = 300;
// Linux paths may be far longer than the 259 bytes of a Windows path.
constexpr int kFolderLengthLimit = 4095;

// The widget is made without a parent; adding it to a layout gives it one, and Qt then deletes it
// with the page.
template <typename Widget, typename... Arguments>
Widget* Numbered(int number, Arguments&&... arguments)
{
    auto* widget = new Widget(std::forward<Arguments>(arguments)...);
    widget->setObjectName(id::Name(number));
    return widget;
}

QLabel* WrappedLabel(const QString& text)
{
    auto* label = new QLabel(text);
    label->setWordWrap(true);
    return label;
}

// The page's frame: a titled group box holding the page's controls, and the
// explanation below it.
QVBoxLayout* FramePage(QWizardPage* page, int number, const QString& frameTitle, QLabel* explanation)
{
    page->setObjectName(id::Name(number));
    auto* frame = new QGroupBox(frameTitle);
    auto* inside = new QVBoxLayout(frame);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(frame, 1);
    if (explanation != nullptr)
        layout->addWidget(explanation);
    return inside;
}

class WelcomePage : public QWizardPage {
public:
    WelcomePage()
    {
        QVBoxLayout* inside =
            FramePage(this, id::kWelcomePage, "ようこそ", WrappedLabel("説明：上記に同意される方は次へを押して先に進んでください。"));
        auto* text = Numbered<QPlainTextEdit>(id::kWelcomeText);
        text->setReadOnly(true);
        text->setPlainText("カヴェルをご利用いただきましてありがとうございます。\n"
                           "カヴェルはフリーウェアです。\n"
                           "ご利用に際しての保証は致しかねますのでご自身の責任でご利用ください。");
        inside->addWidget(text);
    }
};

class FolderPage : public QWizardPage {
public:
    explicit FolderPage(SetupState& g) : m_g(g)
    {
        QVBoxLayout* inside =
            FramePage(this, id::kFolderPage, "インストールフォルダの選択",
                      WrappedLabel("注意：古いバージョンをお使いの方はインストール先のフォルダを指定してください。"));
        inside->addWidget(Numbered<QLabel>(id::kFolderPrompt, ToQString(g.g_szTitle) + "のインストール先を指定してください"));
        m_edit = Numbered<QLineEdit>(id::kFolderEdit);
        // The edit accepts up to 4095 characters.
        m_edit->setMaxLength(kFolderLengthLimit);
        auto* label = new QLabel("フォルダ(&F)：");
        // Alt+F, from "&F", moves focus to the edit.
        label->setBuddy(m_edit);
        auto* browse = Numbered<QPushButton>(id::kBrowse, "参照(&B)...");
        connect(browse, &QPushButton::clicked, this, [this] { Browse(); });
        auto* row = new QHBoxLayout;
        row->addWidget(label);
        row->addWidget(m_edit, 1);
        row->addWidget(browse);
        inside->addLayout(row);
        inside->addStretch();
    }

    void initializePage() override
    {
        // The edit is refilled from g_szInstallDir each time the page is entered.
        m_g.g_pOwner = this;
        m_edit->setText(PathToQString(m_g.g_szInstallDir));
    }

    bool validatePage() override { return ValidateInstallFolder(m_g, m_edit->text().toStdString()); }

private:
    void Browse()
    {
        // A cancelled folder dialog leaves the typed text as it was; a chosen folder gets a
        // trailing "/".
        if (const auto chosen = CurrentDialogs().ExistingFolder(this, "参照", PathToQString(HomeFolder())))
            m_edit->setText(PathToQString(AddBackslash(chosen->toStdString())));
    }

    SetupState& m_g;
    QLineEdit* m_edit;
};

class ShortcutPage : public QWizardPage {
public:
    explicit ShortcutPage(SetupState& g) : m_g(g)
    {
        QVBoxLayout* inside =
            FramePage(this, id::kShortcutPage, "ショートカットの作成",
                      WrappedLabel("説明：アプリケーションメニューとデスクトップにショートカットを作成することができます。"));
        m_startMenu = Numbered<QCheckBox>(id::kStartMenuCheck, "アプリケーションメニューに登録する");
        // The applications-menu entry starts checked and the desktop shortcut unchecked.
        m_startMenu->setChecked(true);
        m_desktop = Numbered<QCheckBox>(id::kDesktopCheck, "デスクトップにショートカットを作成する");
        inside->addWidget(m_startMenu);
        inside->addWidget(m_desktop);
        inside->addStretch();
    }

    void initializePage() override { m_g.g_pOwner = this; }

    bool validatePage() override
    {
        // The boxes are read when Next is pressed, so later toggling is not seen.
        m_g.g_bStartMenu = m_startMenu->isChecked();
        m_g.g_bDesktop = m_desktop->isChecked();
        return true;
    }

private:
    SetupState& m_g;
    QCheckBox* m_startMenu;
    QCheckBox* m_desktop;
};

// Runs the copy sequence one step per turn of the event loop, so the window
// repaints and Cancel is heard between files.
class CopyPage : public QWizardPage {
public:
    explicit CopyPage(SetupState& g) : m_g(g)
    {
        m_explanation = new QWidget;
        auto* row = new QHBoxLayout(m_explanation);
        row->setContentsMargins(0, 0, 0, 0);
        row->addWidget(new QLabel("説明："), 0, Qt::AlignTop);
        // The note is filled in initializePage, because it names the install folder, which is only
        // known after the folder page.
        m_removalNote = WrappedLabel({});
        row->addWidget(m_removalNote, 1);
        QVBoxLayout* inside = FramePage(this, id::kCopyPage, "ファイルのコピー", nullptr);
        // The explanation goes into the page's own layout, below the frame, so it can be hidden on
        // its own when the copy fails.
        layout()->addWidget(m_explanation);
        m_status = Numbered<QLabel>(id::kCopyStatus, "ファイルをコピーしています...");
        m_status->setWordWrap(true);
        m_progress = Numbered<QProgressBar>(id::kCopyProgress);
        inside->addWidget(m_status);
        inside->addWidget(m_progress);
        inside->addStretch();
    }

    void initializePage() override
    {
        m_g.g_pOwner = this;
        m_removalNote->setText(RemovalNote(m_g));
        m_g.g_nCopyStep = 0;
        // The bar's maximum is one less than the step count. Example: with 2 entries there are 6
        // steps, and the maximum is 5.
        m_progress->setRange(0, CopyStepCount(m_g) - 1);
        m_progress->setValue(0);
        // After Cancel no further step runs, even one already queued.
        connect(wizard(), &QWizard::rejected, this, [this] { m_stopped = true; });
        // With `this` as context, the timer does nothing once the page is gone.
        QTimer::singleShot(kCopyStartDelayMs, this, [this] { RunStep(); });
    }

    // Finish stays disabled until the sequence has ended.
    bool isComplete() const override { return m_done; }

private:
    void RunStep()
    {
        if (m_stopped)
            return;
        CopyStep(m_g);
        // Clamped because g_nCopyStep ends at the step count, one past the maximum, as it also
        // does when step 0 fails.
        m_progress->setValue(std::min(m_g.g_nCopyStep, m_progress->maximum()));
        if (m_g.g_nCopyStep < CopyStepCount(m_g)) {
            // Queued, so the event loop paints and handles input before the next step.
            QMetaObject::invokeMethod(this, [this] { RunStep(); }, Qt::QueuedConnection);
            return;
        }
        m_progress->hide();
        m_status->setText(CopyResultText(m_g));
        // No removal entry points at a failed installation.
        m_explanation->setVisible(!m_g.g_bCopyFailed);
        // With Cancel disabled, InstallWizard::reject returns at once, so only Finish can close
        // the wizard.
        wizard()->button(QWizard::CancelButton)->setEnabled(false);
        m_done = true;
        // Makes the wizard ask isComplete again and enable Finish.
        emit completeChanged();
    }

    SetupState& m_g;
    QWidget* m_explanation;
    QLabel* m_removalNote;
    QLabel* m_status;
    QProgressBar* m_progress;
    bool m_stopped = false;
    bool m_done = false;
};

}  // namespace

InstallWizard::InstallWizard(SetupState& g, QWidget* parent) : QWizard(parent, kDialogFrame), m_g(g)
{
    setWindowTitle(ToQString(g.g_szTitle) + "のインストール");
    setWizardStyle(QWizard::ClassicStyle);
    // There is no Back button, so every page is passed only once.
    setButtonLayout({QWizard::Stretch, QWizard::NextButton, QWizard::FinishButton, QWizard::CancelButton});
    setButtonText(QWizard::NextButton, "次へ(&N) >");
    setButtonText(QWizard::FinishButton, "完了");
    setButtonText(QWizard::CancelButton, "キャンセル");
    addPage(new WelcomePage);
    addPage(new FolderPage(g));
    addPage(new ShortcutPage(g));
    addPage(new CopyPage(g));
    // A dialog box's size of its own: no window manager offers to maximise it.
    setFixedSize(sizeHint().expandedTo(QSize(520, 380)));
}

void InstallWizard::accept()
{
    // FinishInstall runs before the wizard closes, and it does nothing when the copy failed.
    FinishInstall(m_g);
    QWizard::accept();
}

// After the copy only Finish closes the wizard: Escape and the window's
// close button do nothing then. Before, a cancel takes away the folders this
// run made and left empty.
void InstallWizard::reject()
{
    if (!button(QWizard::CancelButton)->isEnabled())
        return;
    // Only empty folders go; a folder holding files copied before the cancel stays.
    RemoveEmptyFolders(m_g.g_createdFolders);
    QWizard::reject();
}

void InstallWizard::showEvent(QShowEvent* event)
{
    QWizard::showEvent(event);
    // Centring comes after the base showEvent, when the fixed size is in place.
    CenterWindow(this);
}

}  // namespace kavel::setup
