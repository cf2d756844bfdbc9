/*
 * Checks CP932 texts from the records before they reach the desktop: web addresses by scheme and
 * length, mail addresses by an "@" and length. Accepted texts are converted to UTF-8. A mail
 * recipient is first built into a mailbox with a quoted display name and then percent-encoded as a
 * whole into a mailto URL.
 */
#include "storage/shell_ops.h"

#include "platform/cp932.h"
#include "platform/native_path.h"
#include "platform/shell.h"

namespace kavel {

namespace {

bool HasWebScheme(std::string_view url)
{
    const std::string start = cp932::FoldAsciiCase(url.substr(0, 8));
    return start.starts_with("http://") || start.starts_with("https://");
}

// RFC 5322 quoted-string: the name stays one phrase, whatever it holds. A
// line break cannot stand in one even escaped, so control characters become
// blanks.
std::string QuotedName(std::string_view utf8)
{
    std::string quoted = "\"";
    for (const char c : utf8) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\')
            quoted.push_back('\\');
        // Bytes from 0x80 up pass unchanged so UTF-8 characters survive; a"b becomes "a\"b".
        quoted.push_back(byte < 0x20 || byte == 0x7F ? ' ' : c);
    }
    quoted.push_back('"');
    return quoted;
}

bool StaysLiteral(unsigned char byte)
{
    return (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') || (byte >= '0' && byte <= '9') || byte == '-'
           || byte == '.' || byte == '_' || byte == '~' || byte == '@';
}

std::string PercentEncoded(std::string_view utf8)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string encoded;
    for (const char c : utf8) {
        const auto byte = static_cast<unsigned char>(c);
        // Every other byte becomes %XX in upper-case hex: a space gives %20 and "<" gives %3C.
        if (StaysLiteral(byte)) {
            encoded.push_back(c);
        } else {
            encoded.push_back('%');
            encoded.push_back(kHex[byte >> 4]);
            encoded.push_back(kHex[byte & 0x0F]);
        }
    }
    return encoded;
}

}  // namespace

void ShellOpen(const std::string& target)
{
    CurrentShell().Open(target);
}

void OpenTarget(const std::string& target)
{
    // No scheme check here: any non-empty target is converted as a path and opened.
    if (!target.empty())
        ShellOpen(PathFromCp932(target).string());
}

bool IsWebAddress(std::string_view url)
{
    return HasWebScheme(url) && url.size() > 10;
}

void OpenUrl(const std::string& url)
{
    if (IsWebAddress(url))
        ShellOpen(cp932::ToUtf8(url));
}

bool IsMailAddress(std::string_view address)
{
    return cp932::FindSingleByteChar(address, '@') != std::string_view::npos && address.size() > 5;
}

void SendMail(const std::string& address, const std::string& displayName)
{
    if (IsMailAddress(address))
        ShellOpen(MailtoUrl(address, displayName));
}

std::string MailtoUrl(std::string_view address, std::string_view displayName)
{
    std::string recipient = cp932::ToUtf8(address);
    // No blank goes between the quoted name and "<"; the quotes and angle brackets are later
    // encoded as %22, %3C and %3E.
    if (!displayName.empty())
        recipient = QuotedName(cp932::ToUtf8(displayName)) + "<" + recipient + ">";
    return "mailto:" + PercentEncoded(recipient);
}

}  // namespace kavel
