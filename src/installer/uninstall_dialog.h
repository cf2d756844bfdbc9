#pragma once

// The removal window: shown while the installation is removed, then names
// the result and waits for "終了".

#include "installer/setup_state.h"

#include <QDialog>
#include <QTimer>

class QLabel;
class QPushButton;

namespace kavel::setup {

class UninstallDialog : public QDialog {
public:
    explicit UninstallDialog(SetupState& g, QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Remove();

    SetupState& m_g;
    QLabel* m_status;
    QPushButton* m_close;
    QTimer m_start;
};

// Mode "x": removes the installation in g_szSourceDir behind the dialog, then
// deletes `selfPath`, the running removal copy, and the folders left empty.
void RunUninstall(SetupState& g, const std::string& selfPath);

}  // namespace kavel::setup
