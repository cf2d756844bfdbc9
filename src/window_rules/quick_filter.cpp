#include "window_rules/quick_filter.h"

#include "platform/cp932.h"

#include <array>
#include <cstring>
#include <iterator>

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

void AppendFoldedForFilter(std::string& out, std::string_view cp932)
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

std::string FoldForFilter(std::string_view cp932)
{
    std::string folded;
    folded.reserve(cp932.size());
    AppendFoldedForFilter(folded, cp932);
    return folded;
}

QuickFilter QuickFilter::FromTyped(std::string_view utf8)
{
    QuickFilter filter;
    const cp932::Encoded encoded = cp932::FromUtf8(utf8);
    filter.m_folded = FoldForFilter(encoded.bytes);
    filter.m_unmatchable = !encoded.ok();
    filter.m_active = filter.m_unmatchable || filter.m_folded.find_first_not_of(' ') != std::string::npos;
    return filter;
}

bool QuickFilter::Matches(std::string_view folded) const
{
    if (!m_active)
        return true;
    return !m_unmatchable && cp932::ContainsOnCharacter(folded, m_folded);
}

bool QuickFilter::Narrows(const QuickFilter& earlier) const
{
    if (!earlier.m_active || m_unmatchable)
        return true;
    return m_active && !earlier.m_unmatchable && cp932::ContainsOnCharacter(m_folded, earlier.m_folded);
}

void QuickFilterIndex::Clear()
{
    m_text.clear();
    m_segments.clear();
    m_begin.clear();
    m_end.clear();
}

void QuickFilterIndex::Reserve(std::size_t rows)
{
    // Rows of an address book rarely hold more text than this; room that is
    // never written costs address space only.
    constexpr std::size_t kBytesPerRow = 128;
    m_text.reserve(m_text.size() + rows * kBytesPerRow);
    m_segments.reserve(m_segments.size() + rows);
}

bool QuickFilterIndex::Contains(std::uint32_t row) const
{
    return row < m_begin.size() && m_begin[row] != kNone;
}

void QuickFilterIndex::StartRow(std::uint32_t row)
{
    if (row >= m_begin.size()) {
        m_begin.resize(row + 1, kNone);
        m_end.resize(row + 1, kNone);
    }
    // A replaced text stays in the buffer unused until the next Clear: rows
    // change one at a time, far too rarely to make that worth reclaiming.
    m_begin[row] = m_text.size();
    m_end[row] = m_text.size();
    m_segments.push_back({m_text.size(), row});
    m_row = row;
}

void QuickFilterIndex::AddCell(std::string_view cell)
{
    AppendFoldedForFilter(m_text, cell);
    m_text += '\0';
    m_end[m_row] = m_text.size();
}

bool QuickFilterIndex::Matches(std::uint32_t row, const QuickFilter& filter) const
{
    if (!filter.IsActive())
        return true;
    if (!Contains(row))
        return false;
    return filter.Matches(std::string_view(m_text).substr(m_begin[row], m_end[row] - m_begin[row]));
}

std::vector<bool> QuickFilterIndex::MatchingRows(const QuickFilter& filter) const
{
    std::vector<bool> matched(m_begin.size(), !filter.IsActive());
    if (!filter.IsActive() || filter.m_unmatchable || filter.m_folded.empty())
        return matched;
    const std::string& pattern = filter.m_folded;
    const char* const text = m_text.data();
    auto segment = m_segments.begin();
    std::size_t from = 0;
    while (from < m_text.size()) {
        const void* found = memmem(text + from, m_text.size() - from, pattern.data(), pattern.size());
        if (found == nullptr)
            break;
        const auto at = static_cast<std::size_t>(static_cast<const char*>(found) - text);
        while (std::next(segment) != m_segments.end() && std::next(segment)->begin <= at)
            ++segment;
        const std::size_t end = std::next(segment) == m_segments.end() ? m_text.size() : std::next(segment)->begin;
        const std::uint32_t row = segment->row;
        const bool current = m_begin[row] == segment->begin;
        if (current && !cp932::IsTrailByteAt(std::string_view(text + segment->begin, end - segment->begin),
                                             at - segment->begin)) {
            matched[row] = true;
            from = end;  // one match is enough for a row
        } else {
            from = current ? at + 1 : end;
        }
    }
    return matched;
}

}  // namespace kavel
