#include "readings/kana_fold.h"

#include "platform/cp932.h"

#include <array>
#include <cstdint>
#include <vector>

namespace kavel {

namespace {

// Pairs of characters, written as UTF-8, the first folded into the second.
// Characters CP932 cannot hold are left out when the tables are built.
constexpr std::string_view kFullWidthAscii =
    "　！＂＃＄％＆＇（）＊＋，－．／０１２３４５６７８９：；＜＝＞？＠ＡＢＣＤＥＦＧＨＩＪＫＬＭＮＯＰＱＲＳＴＵＶＷＸＹＺ"
    "［＼］＾＿｀ａｂｃｄｅｆｇｈｉｊｋｌｍｎｏｐｑｒｓｔｕｖｗｘｙｚ｛｜｝～";
constexpr std::string_view kAscii =
    " !\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`abcdefghijklmnopqrstuvwxyz{|}~";
constexpr std::string_view kHiragana =
    "ぁあぃいぅうぇえぉおかがきぎくぐけげこごさざしじすずせぜそぞただちぢっつづてでとどなにぬねのはばぱひびぴふぶぷへべぺほぼぽ"
    "まみむめもゃやゅゆょよらりるれろゎわゐゑをんゝゞ";
constexpr std::string_view kKatakanaOfHiragana =
    "ァアィイゥウェエォオカガキギクグケゲコゴサザシジスズセゼソゾタダチヂッツヅテデトドナニヌネノハバパヒビピフブプヘベペホボポ"
    "マミムメモャヤュユョヨラリルレロヮワヰヱヲンヽヾ";
constexpr std::string_view kHalfWidthKana =
    "｡｢｣､･ｦｧｨｩｪｫｬｭｮｯｰｱｲｳｴｵｶｷｸｹｺｻｼｽｾｿﾀﾁﾂﾃﾄﾅﾆﾇﾈﾉﾊﾋﾌﾍﾎﾏﾐﾑﾒﾓﾔﾕﾖﾗﾘﾙﾚﾛﾜﾝﾞﾟ";
constexpr std::string_view kFullWidthKana =
    "。「」、・ヲァィゥェォャュョッーアイウエオカキクケコサシスセソタチツテトナニヌネノハヒフヘホマミムメモヤユヨラリルレロワン゛゜";
constexpr std::string_view kVoiceable = "ｳｶｷｸｹｺｻｼｽｾｿﾀﾁﾂﾃﾄﾊﾋﾌﾍﾎ";
constexpr std::string_view kVoiced = "ヴガギグゲゴザジズゼゾダヂヅデドバビブベボ";
constexpr std::string_view kSemiVoiceable = "ﾊﾋﾌﾍﾎ";
constexpr std::string_view kSemiVoiced = "パピプペポ";

constexpr unsigned char kVoicedMark = 0xDE;      // ﾞ
constexpr unsigned char kSemiVoicedMark = 0xDF;  // ﾟ

// A CP932 character as a number: the byte, or lead byte * 256 + trail byte.
using Code = std::uint16_t;

// The UTF-8 characters of `text`, one string each.
std::vector<std::string_view> Utf8Characters(std::string_view text)
{
    std::vector<std::string_view> characters;
    for (std::size_t pos = 0; pos < text.size();) {
        const auto lead = static_cast<unsigned char>(text[pos]);
        const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        characters.push_back(text.substr(pos, length));
        pos += length;
    }
    return characters;
}

// The code of a UTF-8 character in CP932; 0 when CP932 cannot hold it.
Code CodeOf(std::string_view utf8)
{
    const cp932::Encoded encoded = cp932::FromUtf8(utf8);
    if (!encoded.ok() || encoded.bytes.empty())
        return 0;
    const auto first = static_cast<unsigned char>(encoded.bytes[0]);
    return encoded.bytes.size() == 1
             ? first
             : static_cast<Code>(first << 8 | static_cast<unsigned char>(encoded.bytes[1]));
}

// What each character folds into; 0 for a character that stays.
class FoldTables {
public:
    static const FoldTables& Get()
    {
        static const FoldTables tables;
        return tables;
    }

    Code Folded(Code code) const { return m_folded[code] != 0 ? m_folded[code] : code; }
    // The full-width character of half-width katakana `kana` followed by
    // `mark`; 0 when the two make no single character.
    Code Marked(unsigned char kana, unsigned char mark) const
    {
        return mark == kVoicedMark ? m_voiced[kana] : mark == kSemiVoicedMark ? m_semiVoiced[kana] : 0;
    }

private:
    FoldTables()
    {
        Fill(m_folded, kFullWidthAscii, kAscii);
        Fill(m_folded, kHiragana, kKatakanaOfHiragana);
        Fill(m_folded, kHalfWidthKana, kFullWidthKana);
        for (Code letter = 'A'; letter <= 'Z'; ++letter)
            m_folded[letter] = letter - 'A' + 'a';
        // Full-width capitals reach their lower-case letter in one step.
        for (Code& target : m_folded)
            if (target >= 'A' && target <= 'Z')
                target = target - 'A' + 'a';
        Fill(m_voiced, kVoiceable, kVoiced);
        Fill(m_semiVoiced, kSemiVoiceable, kSemiVoiced);
    }

    template <std::size_t N>
    static void Fill(std::array<Code, N>& table, std::string_view from, std::string_view to)
    {
        const std::vector<std::string_view> sources = Utf8Characters(from);
        const std::vector<std::string_view> targets = Utf8Characters(to);
        for (std::size_t i = 0; i < sources.size() && i < targets.size(); ++i) {
            const Code source = CodeOf(sources[i]);
            const Code target = CodeOf(targets[i]);
            if (source != 0 && target != 0 && source < N)
                table[source] = target;
        }
    }

    std::array<Code, 0x10000> m_folded{};
    std::array<Code, 0x100> m_voiced{};
    std::array<Code, 0x100> m_semiVoiced{};
};

char* PutCode(char* out, Code code)
{
    if (code > 0xFF)
        *out++ = static_cast<char>(code >> 8);
    *out++ = static_cast<char>(code & 0xFF);
    return out;
}

}  // namespace

void AppendFoldedText(std::string& out, std::string_view cp932)
{
    const FoldTables& tables = FoldTables::Get();
    // Folded, no character takes more than twice its bytes (a half-width
    // kana becomes a full-width one).
    const std::size_t start = out.size();
    out.resize(start + 2 * cp932.size());
    char* next = out.data() + start;
    for (std::size_t pos = 0; pos < cp932.size();) {
        const auto byte = static_cast<unsigned char>(cp932[pos]);
        const auto following = pos + 1 < cp932.size() ? static_cast<unsigned char>(cp932[pos + 1]) : 0;
        if (cp932::CharLengthAt(cp932, pos) == 2) {
            next = PutCode(next, tables.Folded(static_cast<Code>(byte << 8 | following)));
            pos += 2;
        } else if (const Code marked = tables.Marked(byte, following); marked != 0) {
            next = PutCode(next, marked);
            pos += 2;
        } else {
            next = PutCode(next, tables.Folded(byte));
            ++pos;
        }
    }
    out.resize(static_cast<std::size_t>(next - out.data()));
}

std::string FoldText(std::string_view cp932)
{
    std::string folded;
    folded.reserve(cp932.size());
    AppendFoldedText(folded, cp932);
    return folded;
}

}  // namespace kavel
