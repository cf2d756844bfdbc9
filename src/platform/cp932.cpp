#include "cp932.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <memory>
#include <iconv.h>
#include <stdexcept>
#include <unordered_map>

namespace kavel::cp932 {

namespace {

constexpr std::string_view kReplacementUtf8 = "\xEF\xBF\xBD";

bool IsAscii(std::string_view text)
{
    for (unsigned char byte : text)
        if (byte >= 0x80)
            return false;
    return true;
}

// One iconv descriptor per direction and thread; iconv_t keeps shift state and
// must not be shared between threads.
class Converter {
public:
    Converter(const char* to, const char* from) : m_cd(iconv_open(to, from))
    {
        if (m_cd == reinterpret_cast<iconv_t>(-1))
            throw std::runtime_error(std::string("iconv cannot convert ") + from + " to " + to);
    }
    ~Converter() { iconv_close(m_cd); }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    iconv_t get()
    {
        iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
        return m_cd;
    }

private:
    iconv_t m_cd;
};

Converter& DecoderForThread()
{
    thread_local Converter decoder("UTF-8", "CP932");
    return decoder;
}

Converter& EncoderForThread()
{
    thread_local Converter encoder("CP932", "UTF-8");
    return encoder;
}

// Decodes one UTF-8 sequence at `pos`; returns U+FFFD and length 1 for a
// malformed one.
char32_t NextCodePoint(std::string_view text, std::size_t& pos)
{
    const auto lead = static_cast<unsigned char>(text[pos]);
    int length = 0;
    char32_t value = 0;
    if (lead < 0x80) {
        ++pos;
        return lead;
    }
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        value = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        value = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        value = lead & 0x07;
    } else {
        ++pos;
        return U'\uFFFD';
    }
    if (pos + length > text.size()) {
        ++pos;
        return U'\uFFFD';
    }
    for (int i = 1; i < length; ++i) {
        const auto byte = static_cast<unsigned char>(text[pos + i]);
        if ((byte & 0xC0) != 0x80) {
            ++pos;
            return U'\uFFFD';
        }
        value = (value << 6) | (byte & 0x3F);
    }
    const bool overlong = (length == 3 && value < 0x800) || (length == 4 && value < 0x10000);
    if (overlong || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
        ++pos;
        return U'\uFFFD';
    }
    pos += length;
    return value;
}

std::string CodePointToUtf8(char32_t cp)
{
    std::string out;
    AppendUtf8(out, cp);
    return out;
}

// Runs iconv over the whole input; `onInvalid` is told the position of a
// sequence that does not convert and returns how many bytes to skip.
template <typename OnInvalid>
std::string Convert(Converter& converter, std::string_view input, OnInvalid onInvalid)
{
    iconv_t cd = converter.get();
    std::string output;
    output.reserve(input.size() * 3 / 2 + 8);
    std::size_t pos = 0;
    char buffer[4096];
    while (pos < input.size()) {
        char* in = const_cast<char*>(input.data() + pos);
        std::size_t inLeft = input.size() - pos;
        char* out = buffer;
        std::size_t outLeft = sizeof buffer;
        const std::size_t result = iconv(cd, &in, &inLeft, &out, &outLeft);
        const int error = errno;
        output.append(buffer, static_cast<std::size_t>(out - buffer));
        pos = input.size() - inLeft;
        if (result != static_cast<std::size_t>(-1) || error == E2BIG)
            continue;
        pos += onInvalid(pos, output);
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    return output;
}

// The UTF-8 of every CP932 character, asked of iconv once per lead byte as
// texts meet it: a long decode becomes a lookup per character. CP932 keeps no
// state between characters, so a character alone decodes as it does in any
// text. One table per thread, as the converters.
class DecodeTable {
public:
    // The UTF-8 of the character at `pos` and the bytes it takes; an empty
    // text for bytes that do not decode.
    std::pair<std::string_view, std::size_t> At(std::string_view text, std::size_t pos)
    {
        const auto lead = static_cast<unsigned char>(text[pos]);
        if (lead < 0x80)
            return {text.substr(pos, 1), 1};
        if (!IsLeadByte(lead))
            return {Single(lead), 1};
        if (pos + 1 == text.size())
            return {{}, 1};
        const auto trail = static_cast<unsigned char>(text[pos + 1]);
        const Entry& entry = RowOf(lead)[trail];
        if (entry.length == 0)
            return {{}, CharLengthAt(text, pos)};
        return {{entry.bytes, entry.length}, 2};
    }

private:
    struct Entry {
        char bytes[4];
        unsigned char length = 0;
    };
    using Row = std::array<Entry, 256>;

    static Entry Decode(std::string_view character)
    {
        Entry entry;
        iconv_t cd = DecoderForThread().get();
        char* in = const_cast<char*>(character.data());
        std::size_t inLeft = character.size();
        char* out = entry.bytes;
        std::size_t outLeft = sizeof entry.bytes;
        if (iconv(cd, &in, &inLeft, &out, &outLeft) != static_cast<std::size_t>(-1) && inLeft == 0)
            entry.length = static_cast<unsigned char>(out - entry.bytes);
        return entry;
    }

    std::string_view Single(unsigned char byte)
    {
        Entry& entry = m_single[byte];
        if (!m_singleKnown[byte]) {
            const char character = static_cast<char>(byte);
            entry = Decode({&character, 1});
            m_singleKnown[byte] = true;
        }
        return {entry.bytes, entry.length};
    }

    const Row& RowOf(unsigned char lead)
    {
        std::unique_ptr<Row>& row = m_rows[lead];
        if (!row) {
            row = std::make_unique<Row>();
            for (int trail = 0; trail < 256; ++trail) {
                const char character[] = {static_cast<char>(lead), static_cast<char>(trail)};
                (*row)[static_cast<std::size_t>(trail)] = Decode({character, 2});
            }
        }
        return *row;
    }

    std::array<Entry, 256> m_single{};
    std::array<bool, 256> m_singleKnown{};
    std::array<std::unique_ptr<Row>, 256> m_rows;
};

// Characters that Japanese input methods produce in their JIS form, which CP932
// keeps under its own look-alike: 〜 ‖ — − ¢ £ ¬ are stored as ～ ∥ ― － ￠ ￡ ￢.
// Other characters must come back unchanged (so "¥" is refused rather than
// stored as a backslash).
bool IsJisVariant(char32_t cp)
{
    switch (cp) {
    case U'\u301C': case U'\u2016': case U'\u2014': case U'\u2212':
    case U'\u00A2': case U'\u00A3': case U'\u00AC':
        return true;
    default:
        return false;
    }
}

// The CP932 bytes of one character, or an empty text when CP932 cannot hold
// it. Results are remembered: a program meets few distinct characters.
const std::string& EncodeCodePoint(char32_t cp)
{
    thread_local std::unordered_map<char32_t, std::string> cache;
    auto found = cache.find(cp);
    if (found != cache.end())
        return found->second;

    const std::string utf8 = CodePointToUtf8(cp);
    bool refused = false;
    std::string bytes = Convert(EncoderForThread(), utf8, [&](std::size_t, std::string&) {
        refused = true;
        return utf8.size();
    });
    if (refused || bytes.empty() || (ToUtf8(bytes) != utf8 && !IsJisVariant(cp)))
        bytes.clear();
    return cache.emplace(cp, std::move(bytes)).first->second;
}

}  // namespace

std::string_view CharacterPrefix(std::string_view text, std::size_t maxBytes)
{
    std::size_t end = 0;
    while (end < text.size()) {
        const std::size_t next = end + CharLengthAt(text, end);
        if (next > maxBytes)
            break;
        end = next;
    }
    return text.substr(0, end);
}

std::size_t FindSingleByteChar(std::string_view text, char ch, std::size_t from)
{
    for (std::size_t pos = from; pos < text.size(); pos += CharLengthAt(text, pos))
        if (text[pos] == ch && CharLengthAt(text, pos) == 1)
            return pos;
    return std::string_view::npos;
}

bool IsTrailByteAt(std::string_view text, std::size_t pos)
{
    std::size_t at = 0;
    while (at < pos)
        at += CharLengthAt(text, at);
    return at != pos;
}

bool ContainsOnCharacter(std::string_view text, std::string_view part)
{
    for (std::size_t pos = text.find(part); pos != std::string_view::npos; pos = text.find(part, pos + 1))
        if (!IsTrailByteAt(text, pos))
            return true;
    return false;
}

std::string ReplaceSingleByteChar(std::string_view text, char from, char to)
{
    std::string result(text);
    for (std::size_t pos = 0; pos < result.size(); pos += CharLengthAt(result, pos))
        if (result[pos] == from && CharLengthAt(result, pos) == 1)
            result[pos] = to;
    return result;
}

std::string FoldAsciiCase(std::string_view text)
{
    std::string result(text);
    for (std::size_t pos = 0; pos < result.size();) {
        const std::size_t length = CharLengthAt(result, pos);
        if (length == 1 && result[pos] >= 'A' && result[pos] <= 'Z')
            result[pos] = static_cast<char>(result[pos] - 'A' + 'a');
        pos += length;
    }
    return result;
}

void AppendUtf8(std::string& out, char32_t cp)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

std::string ToUtf8(std::string_view cp932)
{
    if (IsAscii(cp932))
        return std::string(cp932);
    thread_local DecodeTable table;
    // A byte becomes at most three bytes of UTF-8 (a half-width kana, or the
    // replacement character); the text is made in a buffer kept for the next.
    thread_local std::string buffer;
    if (buffer.size() < cp932.size() * 3)
        buffer.resize(cp932.size() * 3);
    char* const start = buffer.data();
    char* out = start;
    for (std::size_t pos = 0; pos < cp932.size();) {
        if (static_cast<unsigned char>(cp932[pos]) < 0x80) {
            *out++ = cp932[pos++];
            continue;
        }
        const auto [character, length] = table.At(cp932, pos);
        // One to three bytes: a call to copy them would cost more.
        for (const char byte : character.empty() ? kReplacementUtf8 : character)
            *out++ = byte;
        pos += length;
    }
    return std::string(start, out);
}

Encoded FromUtf8(std::string_view utf8)
{
    Encoded result;
    if (IsAscii(utf8)) {
        result.bytes.assign(utf8);
        return result;
    }
    result.bytes.reserve(utf8.size());
    for (std::size_t pos = 0; pos < utf8.size();) {
        const char32_t cp = NextCodePoint(utf8, pos);
        if (cp < 0x80) {
            result.bytes += static_cast<char>(cp);
            continue;
        }
        const std::string& bytes = EncodeCodePoint(cp);
        if (bytes.empty() || cp == U'\uFFFD')
            result.unrepresentable.push_back(cp);
        else
            result.bytes += bytes;
    }
    return result;
}

std::string Literal(std::string_view utf8)
{
    return FromUtf8(utf8).bytes;
}

}  // namespace kavel::cp932
