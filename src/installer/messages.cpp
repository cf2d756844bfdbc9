/*
 * Error boxes via ShowMessage: default caption, Ok button, error icon; the settings error has no
 * owner.
 */
#include "installer/messages.h"


namespace kavel::setup {

void ShowError(QWidget* owner, const QString& text)
{
    ShowMessage(owner, text, kDefaultCaption, MessageButtons::Ok, MessageIcon::Error);
}

void ShowSettingsError()
{
    ShowError(nullptr, "設定ファイルが壊れているか、または見つかりません。");
}

}  // namespace kavel::setup
