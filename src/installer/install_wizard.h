#pragma once

// The install wizard: welcome, install folder, shortcuts, copy. There is no
// way back to an earlier page; Cancel ends the installation on any page until
// the copy is over, and Finish starts the installed program.

#include "installer/setup_state.h"

#include <QWizard>

namespace kavel::setup {

class InstallWizard : public QWizard {
public:
    explicit InstallWizard(SetupState& g, QWidget* parent = nullptr);

    void accept() override;
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    SetupState& m_g;
};

}  // namespace kavel::setup
