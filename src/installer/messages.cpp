#include "installer/messages.h"


namespace kavel::setup {

QString FromNative(std::string_view path)
{
    return QString::fromUtf8(path.data(), static_cast<qsizetype>(path.size()));
}

void ShowError(QWidget* owner, const QString& text)
{
    ShowMessage(owner, text, kDefaultCaption, MessageButtons::Ok, MessageIcon::Error);
}

void ShowSettingsError()
{
    ShowError(nullptr, "設定ファイルが壊れているか、または見つかりません。");
}

}  // namespace kavel::setup
