#include "app/about_dialog.h"

#include "platform/gui/artwork.h"
#include "platform/gui/dialog_frame.h"
#include "window_rules/resource_ids.h"

#include <kavel_version.h>

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace kavel {

CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent, kDialogFrame)
{
    setObjectName(QString::number(id::kAboutDialog));
    setWindowTitle(QString("Kavel Version ") + version::kShown);

    auto* icon = new QLabel;
    icon->setObjectName(QString::number(id::kMainResource));
    icon->setPixmap(ArtworkIcon("app").pixmap(48, 48));
    icon->setAlignment(Qt::AlignTop);

    auto* notice = new QLabel(QString("カヴェル バージョン %1\n%2").arg(version::kShown, version::kCopyright));
    notice->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok);
    QPushButton* ok = buttons->button(QDialogButtonBox::Ok);
    // The button takes the name "1" because the dialog and the icon are likewise named by numbers.
    ok->setObjectName("1");
    ok->setText("OK");
    ok->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto* row = new QHBoxLayout;
    row->addWidget(icon);
    row->addSpacing(12);
    row->addWidget(notice, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addWidget(buttons);
    // Only the width has a floor here. A size hint of 280 by 120 becomes 320 by 120, and the user
    // cannot resize it.
    setFixedSize(sizeHint().expandedTo(QSize(320, 0)));
}

}  // namespace kavel
