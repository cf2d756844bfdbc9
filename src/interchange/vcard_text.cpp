#include "interchange/vcard_text.h"

#include <array>

#include "interchange/contact_fields.h"

namespace kavel::interchange {
namespace {

constexpr std::string_view kMemo1Label = "メモ１：";
constexpr std::string_view kMemo2Label = "メモ２：";

// What a text value escapes (`separators`) and what a URI value escapes.
struct EscapedBytes {
    std::array<bool, 256> text{};
    std::array<bool, 256> uri{};
    constexpr EscapedBytes()
    {
        for (const unsigned char c : {'\\', '\r', '\n'})
            text[c] = uri[c] = true;
        text[','] = text[';'] = true;
    }
};
constexpr EscapedBytes kEscaped;

// A backslash is always escaped; `separators` escapes commas and semicolons
// too. Called for every field of every card, so the runs between specials
// are copied whole.
void AppendEscaped(std::string& out, std::string_view text, bool separators)
{
    const std::array<bool, 256>& special = separators ? kEscaped.text : kEscaped.uri;
    std::size_t run = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (!special[static_cast<unsigned char>(c)])
            continue;
        out.append(text.substr(run, i - run));
        if (c == '\r' || c == '\n') {
            out += "\\n";
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
        } else {
            out += '\\';
            out += c;
        }
        run = i + 1;
    }
    out.append(text.substr(run));
}

// Writers escape more than RFC 6350 asks for: Apple and Gmail write URLs as
// "http\://", some phones escape "<" and ">". A backslash before a letter
// or a digit is more likely a Windows path written without escapes.
bool IsAsciiPunctuation(char c)
{
    return (c >= '!' && c <= '/') || (c >= ':' && c <= '@') || (c >= '[' && c <= '`') || (c >= '{' && c <= '~');
}

}  // namespace

void AppendEscapedText(std::string& out, std::string_view text)
{
    AppendEscaped(out, text, true);
}

void AppendEscapedUri(std::string& out, std::string_view text)
{
    AppendEscaped(out, text, false);
}

std::string UnescapeText(std::string_view text)
{
    std::string plain;
    plain.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\' || i + 1 == text.size()) {
            plain += text[i];
            continue;
        }
        const char next = text[i + 1];
        if (next == 'n' || next == 'N') {
            plain += '\n';
            ++i;
        } else if (IsAsciiPunctuation(next)) {
            plain += next;
            ++i;
        } else {
            plain += '\\';
        }
    }
    return plain;
}

std::vector<std::string> SplitValue(std::string_view raw, char separator)
{
    std::vector<std::string> pieces;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= raw.size(); ++i) {
        if (i < raw.size() && raw[i] == '\\') {
            ++i;
            continue;
        }
        if (i == raw.size() || raw[i] == separator) {
            pieces.push_back(UnescapeText(raw.substr(start, i - start)));
            start = i + 1;
        }
    }
    return pieces;
}

void AppendEncodedParamValue(std::string& encoded, std::string_view text)
{
    for (std::size_t i = 0; i < text.size(); ++i) {
        switch (text[i]) {
        case '^': encoded += "^^"; break;
        case '"': encoded += "^'"; break;
        case '\r':
            if (i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
            encoded += "^n";
            break;
        case '\n': encoded += "^n"; break;
        default: encoded += text[i]; break;
        }
    }
}

std::string DecodeParamValue(std::string_view text)
{
    std::string decoded;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char next = i + 1 < text.size() ? text[i + 1] : '\0';
        if (text[i] == '^' && (next == '^' || next == 'n' || next == '\'')) {
            decoded += next == 'n' ? '\n' : next == '\'' ? '"' : '^';
            ++i;
        } else {
            decoded += text[i];
        }
    }
    return decoded;
}

std::string ComposeNote(const Memos& memos)
{
    const bool labelled = !memos.memo1.empty() || !memos.memo2.empty() || memos.page.starts_with(kMemo1Label);
    if (!labelled)
        return memos.page;
    std::string note = std::string(kMemo1Label) + ToOneLine(memos.memo1) + '\n' + std::string(kMemo2Label)
                       + ToOneLine(memos.memo2);
    if (!memos.page.empty())
        note += '\n' + memos.page;
    return note;
}

Memos SplitNote(std::string_view note)
{
    const std::size_t firstEnd = note.find('\n');
    if (!note.starts_with(kMemo1Label) || firstEnd == std::string_view::npos
        || !note.substr(firstEnd + 1).starts_with(kMemo2Label))
        return {{}, {}, std::string(note)};
    const std::size_t secondEnd = note.find('\n', firstEnd + 1);
    Memos memos;
    memos.memo1 = note.substr(kMemo1Label.size(), firstEnd - kMemo1Label.size());
    memos.memo2 = note.substr(firstEnd + 1 + kMemo2Label.size(), secondEnd - firstEnd - 1 - kMemo2Label.size());
    if (secondEnd != std::string_view::npos)
        memos.page = note.substr(secondEnd + 1);
    return memos;
}

}  // namespace kavel::interchange
