// The CP932 codec and the double-byte aware searches, over any bytes taken
// once as CP932 and once as UTF-8. Properties: decoding never fails and gives
// valid UTF-8, and decodes each character on its own; whatever decodes
// without U+FFFD encodes again without a refusal, back to the same text; the
// encoder's output is canonical; a valid UTF-8 text that encodes without a
// refusal comes back unchanged, but for the JIS forms CP932 keeps under its
// own look-alikes; folding case and replacing a separator in the bytes is the
// same as doing it in the decoded text.

#include "fuzz_support.h"

#include "interchange/text_encoding.h"
#include "platform/cp932.h"

#include <algorithm>
#include <string>

namespace kavel::fuzz {
namespace {

using interchange::IsValidUtf8;

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

// The characters IME input gives in their JIS form, which CP932 stores as its
// own look-alikes (〜 ‖ — − ¢ £ ¬).
bool HasJisForm(std::string_view utf8)
{
    for (const std::string_view form : {"\u301C", "\u2016", "\u2014", "\u2212", "\u00A2", "\u00A3", "\u00AC"})
        if (utf8.find(form) != std::string_view::npos)
            return true;
    return false;
}

std::string AsciiLower(std::string text)
{
    for (char& ch : text)
        if (ch >= 'A' && ch <= 'Z')
            ch = static_cast<char>(ch - 'A' + 'a');
    return text;
}

void CheckDecoding(std::string_view bytes)
{
    const std::string text = cp932::ToUtf8(bytes);
    KAVEL_FUZZ_CHECK(IsValidUtf8(text));

    std::size_t half = bytes.size() / 2;
    if (half < bytes.size() && cp932::IsTrailByteAt(bytes, half))
        ++half;
    KAVEL_FUZZ_CHECK(cp932::ToUtf8(bytes.substr(0, half)) + cp932::ToUtf8(bytes.substr(half)) == text);

    if (text.find(kReplacement) == std::string::npos) {
        const cp932::Encoded encoded = cp932::FromUtf8(text);
        KAVEL_FUZZ_CHECK(encoded.ok());
        KAVEL_FUZZ_CHECK(cp932::ToUtf8(encoded.bytes) == text);
    }

    KAVEL_FUZZ_CHECK(cp932::ToUtf8(cp932::FoldAsciiCase(bytes)) == AsciiLower(text));
    for (const char separator : {'\\', ']', ','}) {
        std::string replaced = text;
        std::replace(replaced.begin(), replaced.end(), separator, '/');
        KAVEL_FUZZ_CHECK(cp932::ToUtf8(cp932::ReplaceSingleByteChar(bytes, separator, '/')) == replaced);

        const std::size_t found = cp932::FindSingleByteChar(bytes, separator);
        const std::size_t inText = text.find(separator);
        if (found == std::string_view::npos) {
            KAVEL_FUZZ_CHECK(inText == std::string::npos);
        } else {
            KAVEL_FUZZ_CHECK(bytes[found] == separator && !cp932::IsTrailByteAt(bytes, found));
            KAVEL_FUZZ_CHECK(cp932::ToUtf8(bytes.substr(0, found)).size() == inText);
        }
    }
}

void CheckEncoding(std::string_view utf8)
{
    const cp932::Encoded encoded = cp932::FromUtf8(utf8);
    const std::string decoded = cp932::ToUtf8(encoded.bytes);
    KAVEL_FUZZ_CHECK(decoded.find(kReplacement) == std::string::npos);
    const cp932::Encoded again = cp932::FromUtf8(decoded);
    KAVEL_FUZZ_CHECK(again.ok() && again.bytes == encoded.bytes);
    if (encoded.ok() && IsValidUtf8(utf8) && !HasJisForm(utf8))
        KAVEL_FUZZ_CHECK(decoded == utf8);
}

}  // namespace
}  // namespace kavel::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    kavel::fuzz::CheckDecoding(bytes);
    kavel::fuzz::CheckEncoding(bytes);
    return 0;
}
