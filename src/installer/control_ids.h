#pragma once

// The setup program's dialog and control numbers. Every page and control
// carries its number as its objectName, so code and tests find it by number.

#include <QObject>
#include <QString>

namespace kavel::setup::id {

// Dialogs (wizard pages and the removal dialog).
inline constexpr int kFolderPage = 100;
inline constexpr int kRemovalDialog = 101;
inline constexpr int kCopyPage = 103;
inline constexpr int kShortcutPage = 107;
inline constexpr int kWelcomePage = 111;

// Controls.
inline constexpr int kClose = 2;  // the removal dialog's "終了"
inline constexpr int kFolderPrompt = 1000;
inline constexpr int kFolderEdit = 1001;
inline constexpr int kBrowse = 1002;
inline constexpr int kCopyProgress = 1003;
inline constexpr int kDesktopCheck = 1005;
inline constexpr int kStartMenuCheck = 1006;
inline constexpr int kCopyStatus = 1008;
inline constexpr int kRemovalStatus = 1010;
inline constexpr int kWelcomeText = 1013;

inline QString Name(int number)
{
    return QString::number(number);
}

// The child of `parent` that carries `number`.
template <typename Widget>
Widget* Find(const QObject* parent, int number)
{
    return parent->findChild<Widget*>(Name(number));
}

}  // namespace kavel::setup::id
