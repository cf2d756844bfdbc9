/*
 * Shows the removal window and drives the removal from it. The constructor builds a status label,
 * a disabled close button and a one-shot timer. The first show centres the window, makes it the
 * owner of message boxes and starts the timer, whose timeout runs Remove; Remove calls
 * RemoveInstallation, shows its result and enables the button. RunUninstall points the install
 * folder at the folder being removed and runs the dialog modally, and only after it closes deletes
 * the running copy and the installer folders.
 */
#include "installer/uninstall_dialog.h"

#include "installer/control_ids.h"
#include "installer/delete_on_reboot.h"
#include "installer/messages.h"
#include "installer/removal.h"
#include "installer/window_placement.h"
#include "platform/gui/dialog_frame.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace kavel::setup {

namespace {

// The removal starts a moment after the window appears, so the user sees
// what is going on while files are deleted and questions come up.
constexpr int kRemovalDelayMs = 300;

}  // namespace

UninstallDialog::UninstallDialog(SetupState& g, QWidget* parent) : QDialog(parent, kDialogFrame), m_g(g)
{
    setObjectName(id::Name(id::kRemovalDialog));
    setWindowTitle(ToQString(g.g_szTitle) + "の削除");
    m_status = new QLabel("削除しています...");
    m_status->setObjectName(id::Name(id::kRemovalStatus));
    m_status->setWordWrap(true);
    m_close = new QPushButton("終了");
    m_close->setObjectName(id::Name(id::kClose));
    m_close->setDefault(true);
    // Stays disabled until Remove finishes, so "終了" cannot end the dialog while files are being
    // removed; showEvent also reads this to tell a later show from the first.
    m_close->setEnabled(false);
    connect(m_close, &QPushButton::clicked, this, &QDialog::accept);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_status, 1);
    layout->addLayout(buttons);
    m_status->setMinimumSize(320, 70);
    KeepDialogSize(*this);

    m_start.setSingleShot(true);
    m_start.setInterval(kRemovalDelayMs);
    connect(&m_start, &QTimer::timeout, this, [this] { Remove(); });
}

void UninstallDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Another show event must not start the removal twice: a running timer or an enabled button
    // means it has already begun or ended.
    if (m_close->isEnabled() || m_start.isActive())
        return;
    // From here on, message boxes raised by the removal are owned by this dialog.
    m_g.g_pOwner = this;
    CenterWindow(this);
    m_start.start();
}

void UninstallDialog::Remove()
{
    // If the dialog was closed before the timer fired, nothing is removed.
    if (!isVisible())
        return;
    raise();
    activateWindow();
    const bool removed = RemoveInstallation(m_g);
    m_status->setText(RemovalResultText(m_g, removed));
    m_close->setEnabled(true);
    m_close->setFocus();
    raise();
    activateWindow();
}

void RunUninstall(SetupState& g, const std::string& selfPath)
{
    // In mode "x" the source folder is the installed folder, so the removal works on the folder
    // the given path points into.
    g.g_szInstallDir = g.g_szSourceDir;
    UninstallDialog dialog(g);
    dialog.exec();
    DeleteOnReboot(selfPath);
    // The running copy kept the system directory in use until now.
    RemoveInstallerFolders(g);
}

}  // namespace kavel::setup
