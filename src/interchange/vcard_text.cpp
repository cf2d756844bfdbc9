#include "interchange/vcard_text.h"

#include <array>

#include "interchange/contact_fields.h"

namespace kavel::interchange {
namespace {

constexpr std::string_view kMemo1Label = "メモ１：";
constexpr std::string_view kMemo2Label = "メモ２：";

// What each kind of value escapes with a backslash; line breaks become \n.
struct EscapedBytes {
    std::array<bool, 256> uri{};
    std::array<bool, 256> text{};
    std::array<bool, 256> component{};
    constexpr EscapedBytes()
    {
        for (const unsigned char c : {'\\', '\r', '\n'})
            uri[c] = text[c] = component[c] = true;
        text[','] = component[','] = true;
        component[';'] = true;
    }
};
constexpr EscapedBytes kEscaped;

// Called for every field of every card, so the runs between the bytes that
// `special` marks are copied whole.
void AppendEscaped(std::string& out, std::string_view text, const std::array<bool, 256>& special)
{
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

bool StartsWithLabel(std::string_view text)
{
    return text.starts_with(kMemo1Label) || text.starts_with(kMemo2Label);
}

// Takes the line that `note` starts with into `memo`, without its label,
// when it begins with `label`.
void TakeLabelledLine(std::string_view& note, std::string_view label, std::string& memo)
{
    if (!note.starts_with(label))
        return;
    note.remove_prefix(label.size());
    const std::size_t end = note.find('\n');
    memo = note.substr(0, end);
    note = end == std::string_view::npos ? std::string_view() : note.substr(end + 1);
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
    AppendEscaped(out, text, kEscaped.text);
}

void AppendEscapedComponent(std::string& out, std::string_view text)
{
    AppendEscaped(out, text, kEscaped.component);
}

void AppendEscapedUri(std::string& out, std::string_view text)
{
    AppendEscaped(out, text, kEscaped.uri);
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
    // The labels a reader would still take where the page begins.
    const bool pageLooksLabelled = memos.memo2.empty()
                                   && (memos.memo1.empty() ? StartsWithLabel(memos.page)
                                                           : memos.page.starts_with(kMemo2Label));
    std::vector<std::string> lines;
    if (!memos.memo1.empty() || pageLooksLabelled)
        lines.push_back(std::string(kMemo1Label) + ToOneLine(memos.memo1));
    if (!memos.memo2.empty() || pageLooksLabelled)
        lines.push_back(std::string(kMemo2Label) + ToOneLine(memos.memo2));
    lines.push_back(memos.page);
    // Only the page can be empty, and then it is left out.
    return JoinNonEmpty(lines, "\n");
}

Memos SplitNote(std::string_view note)
{
    // Memo 2 stands first or after memo 1; nothing after it is a memo.
    Memos memos;
    TakeLabelledLine(note, kMemo1Label, memos.memo1);
    TakeLabelledLine(note, kMemo2Label, memos.memo2);
    memos.page = note;
    return memos;
}

}  // namespace kavel::interchange
