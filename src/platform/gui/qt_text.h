#pragma once

// CP932 text and native paths as Qt shows them; bytes that do not decode
// become U+FFFD.

#include <QString>

#include <filesystem>
#include <string>
#include <string_view>

namespace kavel {

// Never throws: text that cannot be converted is shown with U+FFFD.
QString ToQString(std::string_view cp932);

// The CP932 bytes of a widget's text. Characters CP932 cannot hold are left
// out; the inputs refuse them, so only a text they never checked has any.
std::string FromQString(const QString& text);

// Bytes shown in a widget: read back while the widget still shows the same
// text, they come back as they were, so a field the user did not change
// keeps even bytes that do not decode.
class ShownBytes {
public:
    ShownBytes() = default;
    explicit ShownBytes(std::string bytes) : m_bytes(std::move(bytes)), m_shown(ToQString(m_bytes)) {}

    const QString& shown() const { return m_shown; }
    std::string BytesOf(const QString& now) const { return now == m_shown ? m_bytes : FromQString(now); }

private:
    std::string m_bytes;
    QString m_shown;
};

// A native (UTF-8) path as the user reads it.
QString PathToQString(const std::filesystem::path& path);

}  // namespace kavel
