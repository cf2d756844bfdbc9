#include "interchange/file_kind.h"

#include "interchange/text_encoding.h"

#include <algorithm>
#include <array>

namespace kavel::interchange {
namespace {

// How much of the start of a file is looked at.
constexpr std::size_t kSniffBytes = 4096;

struct Signature {
    std::string_view start;
    const char* kind;
};

constexpr std::array kSignatures = {
    Signature{"\x89PNG\r\n\x1A\n", "画像（PNG）"},
    Signature{"\xFF\xD8\xFF", "画像（JPEG）"},
    Signature{"GIF87a", "画像（GIF）"},
    Signature{"GIF89a", "画像（GIF）"},
    Signature{"PK\x03\x04", "ZIP 形式のファイル（圧縮ファイルや Excel・Word などの文書）"},
    Signature{"\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", "Excel・Word などの文書"},
    Signature{"%PDF-", "PDF 文書"},
};

std::string Is(const char* kind)
{
    return std::string("このファイルは") + kind + "です。連絡先の vCard（.vcf）か CSV ファイルを選んでください。";
}

bool StartsWithIgnoringCase(std::string_view text, std::string_view start)
{
    return text.size() >= start.size() && AsciiUpper(text.substr(0, start.size())) == start;
}

// UTF-16 without a BOM: most characters of a text are ASCII, which UTF-16
// writes with a zero byte beside each, always on the same side.
bool LooksLikeUtf16(std::string_view head)
{
    std::size_t zeros[2] = {0, 0};
    for (std::size_t i = 0; i < head.size(); ++i)
        if (head[i] == '\0')
            ++zeros[i % 2];
    const std::size_t pairs = head.size() / 2;
    return pairs >= 2 && (zeros[0] * 4 >= pairs * 3 || zeros[1] * 4 >= pairs * 3) && std::min(zeros[0], zeros[1]) == 0;
}

// Text has few control characters besides line breaks and tabs: a damaged
// text may hold a NUL byte or two, binary data holds them everywhere.
bool LooksBinary(std::string_view head)
{
    std::size_t controls = 0;
    for (const char c : head) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 && byte != '\r' && byte != '\n' && byte != '\t' && byte != '\f' && byte != 0x1A)
            ++controls;
    }
    return controls * 20 > head.size();
}

}  // namespace

std::optional<std::string> ForeignFileMessage(std::string_view bytes)
{
    const std::string_view head = bytes.substr(0, kSniffBytes);
    for (const Signature& signature : kSignatures)
        if (head.starts_with(signature.start))
            return Is(signature.kind);
    std::string_view text = head.starts_with(kUtf8Bom) ? head.substr(kUtf8Bom.size()) : head;
    text.remove_prefix(std::min(text.find_first_not_of(" \t\r\n"), text.size()));
    if (StartsWithIgnoringCase(text, "BEGIN:VCALENDAR"))
        return Is("予定表（iCalendar）");
    if (head.starts_with("\xFF\xFE") || head.starts_with("\xFE\xFF"))
        return std::nullopt;
    if (LooksLikeUtf16(head))
        return std::string("このファイルは BOM のない UTF-16 のテキストです。"
                           "BOM 付きの UTF-16 か、UTF-8、Shift_JIS で保存し直してから読み込んでください。");
    if (LooksBinary(head))
        return Is("テキストではないファイル");
    return std::nullopt;
}

}  // namespace kavel::interchange
