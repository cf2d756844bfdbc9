#pragma once

class QApplication;

namespace kavel {

// Loads Qt's own Japanese texts, so standard buttons and dialogs read
// はい / いいえ / キャンセル whatever the system language.
void InstallJapaneseQtTexts(QApplication& application);

}  // namespace kavel
