#pragma once

#include <QDialog>

namespace kavel {

// The About box: the program's name and version, its icon and a copyright
// notice, closed with OK.
class CAboutDlg : public QDialog {
    Q_OBJECT

public:
    explicit CAboutDlg(QWidget* parent = nullptr);
};

}  // namespace kavel
