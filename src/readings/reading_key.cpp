#include "readings/reading_key.h"

#include "platform/cp932.h"
#include "readings/kana_fold.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace kavel {

namespace {

// The kana of the 50 sounds in their order, five to a row; "・" leaves a
// place empty. Folded text holds every kana as full-width katakana.
constexpr std::string_view kPlainKana[] = {"アイウエオ", "カキクケコ", "サシスセソ", "タチツテト", "ナニヌネノ", "ハヒフヘホ",
                                           "マミムメモ", "ヤ・ユ・ヨ", "ラリルレロ", "ワヰ・ヱヲ", "ン"};
// Marked kana, written as UTF-8, each beside the plain kana it sorts after.
constexpr std::string_view kSmallKana = "ァアィイゥウェエォオヵカヶケッツャヤュユョヨヮワ";
constexpr std::string_view kVoicedKana = "ヴウガカギキグクゲケゴコザサジシズスゼセゾソダタヂチヅツデテドトバハビヒブフベヘボホ";
constexpr std::string_view kSemiVoicedKana = "パハピヒプフペヘポホ";

// The first weight of a kana; the rows follow one another from here.
constexpr std::uint8_t kFirstKanaWeight = 0x40;
constexpr std::uint8_t kFirstDigitWeight = 0x10;
constexpr std::uint8_t kFirstLetterWeight = 0x20;
// Leads an ASCII symbol (one byte follows) and any other character (two
// bytes follow), so no key is the start of another one's token.
constexpr std::uint8_t kSymbolLead = 0x04;
constexpr std::uint8_t kOtherLead = 0xF0;
// Parts the first weights, which alone decide unless they are equal, from
// the second ones. It is below every weight.
constexpr std::uint8_t kLevelSeparator = 0x01;

// The second weights: how a character differs from its plain form.
enum Variant : std::uint8_t { kPlain = 0x02, kSmall, kVoiced, kSemiVoiced, kLong, kRepeat, kVoicedRepeat };

constexpr std::uint16_t kLongVowelMark = 0x815B;  // ー
constexpr std::uint16_t kRepeatMark = 0x8152;     // ヽ
constexpr std::uint16_t kVoicedRepeatMark = 0x8153;  // ヾ
constexpr std::uint16_t kMiddleDot = 0x8145;      // ・

struct KanaWeight {
    std::uint8_t primary = 0;  // 0: no kana
    Variant variant = kPlain;
    std::uint8_t vowel = 0;  // the first weight a following "ー" takes
};

// A CP932 character of one or two bytes as a number.
std::uint16_t CodeOf(std::string_view utf8)
{
    const std::string bytes = cp932::Literal(utf8);
    return bytes.size() == 2 ? static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[0]) << 8
                                                          | static_cast<unsigned char>(bytes[1]))
                             : 0;
}

// The UTF-8 characters of `text` one after another.
template <class Take>
void ForEachCharacter(std::string_view text, Take take)
{
    for (std::size_t pos = 0; pos < text.size();) {
        const auto lead = static_cast<unsigned char>(text[pos]);
        const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        take(text.substr(pos, length));
        pos += length;
    }
}

// The weights of the full-width katakana, by their second byte (every one
// has the lead byte 0x83).
class KanaTable {
public:
    static const KanaTable& Get()
    {
        static const KanaTable table;
        return table;
    }

    // The row of a kana's first weight; Other for any other first byte.
    KanaRow RowOf(std::uint8_t primary) const { return m_rowOf[primary]; }

    const KanaWeight& Of(std::uint16_t code) const
    {
        static const KanaWeight kNone;
        return (code >> 8) == kKatakanaLead ? m_weights[code & 0xFF] : kNone;
    }

private:
    static constexpr unsigned kKatakanaLead = 0x83;

    KanaTable()
    {
        std::uint8_t primary = kFirstKanaWeight;
        for (std::size_t row = 0; row < std::size(kPlainKana); ++row) {
            std::size_t column = 0;
            ForEachCharacter(kPlainKana[row], [&](std::string_view kana) {
                if (kana != "・") {
                    KanaWeight& weight = At(CodeOf(kana));
                    weight.primary = primary++;
                    // ん closes the last row, as in an index of a paper book.
                    m_rowOf[weight.primary] = static_cast<KanaRow>(std::min(row, static_cast<std::size_t>(KanaRow::Wa)));
                    m_vowelColumn[weight.primary] = static_cast<std::uint8_t>(column);
                }
                ++column;
            });
        }
        const std::uint16_t n = CodeOf("ン");
        for (KanaWeight& weight : m_weights)
            if (weight.primary != 0)
                weight.vowel = weight.primary == At(n).primary
                                   ? weight.primary
                                   : At(CodeOf(VowelOf(m_vowelColumn[weight.primary]))).primary;
        AddVariants(kSmallKana, kSmall);
        AddVariants(kVoicedKana, kVoiced);
        AddVariants(kSemiVoicedKana, kSemiVoiced);
    }

    static std::string_view VowelOf(std::uint8_t column)
    {
        constexpr std::string_view kVowels[] = {"ア", "イ", "ウ", "エ", "オ"};
        return kVowels[column];
    }

    static std::array<KanaRow, 256> MakeRowsOther()
    {
        std::array<KanaRow, 256> rows;
        rows.fill(KanaRow::Other);
        return rows;
    }

    KanaWeight& At(std::uint16_t code) { return m_weights[code & 0xFF]; }

    // Each pair of `pairs` is a marked kana and its plain kana.
    void AddVariants(std::string_view pairs, Variant variant)
    {
        std::string_view marked;
        ForEachCharacter(pairs, [&](std::string_view kana) {
            if (marked.empty()) {
                marked = kana;
                return;
            }
            KanaWeight& weight = At(CodeOf(marked));
            weight = At(CodeOf(kana));
            weight.variant = variant;
            marked = {};
        });
    }

    std::array<KanaWeight, 256> m_weights{};
    std::array<KanaRow, 256> m_rowOf = MakeRowsOther();
    std::array<std::uint8_t, 256> m_vowelColumn{};
};

bool IsPassedOver(std::uint16_t code)
{
    return code == ' ' || code == kMiddleDot;
}

// Walks the folded text character by character, giving each one's first
// weights (one or more bytes) and its second weight to `take`.
template <class Take>
void ForEachWeight(std::string_view folded, Take take)
{
    const KanaTable& kana = KanaTable::Get();
    std::uint8_t previous = 0;  // the first weight of the kana before, if any
    std::uint8_t previousVowel = 0;
    for (std::size_t pos = 0; pos < folded.size();) {
        const std::size_t length = cp932::CharLengthAt(folded, pos);
        const auto first = static_cast<unsigned char>(folded[pos]);
        const std::uint16_t code =
            length == 2 ? static_cast<std::uint16_t>(first << 8 | static_cast<unsigned char>(folded[pos + 1])) : first;
        pos += length;
        if (IsPassedOver(code))
            continue;
        const KanaWeight& weight = kana.Of(code);
        if (weight.primary != 0) {
            take(std::initializer_list<std::uint8_t>{weight.primary}, weight.variant);
            previous = weight.primary;
            previousVowel = weight.vowel;
            continue;
        }
        if (previous != 0 && (code == kLongVowelMark || code == kRepeatMark || code == kVoicedRepeatMark)) {
            const bool isLong = code == kLongVowelMark;
            const std::uint8_t primary = isLong ? previousVowel : previous;
            take(std::initializer_list<std::uint8_t>{primary}, isLong ? kLong : code == kRepeatMark ? kRepeat : kVoicedRepeat);
            continue;
        }
        previous = 0;
        if (code >= '0' && code <= '9')
            take(std::initializer_list<std::uint8_t>{static_cast<std::uint8_t>(kFirstDigitWeight + code - '0')}, kPlain);
        else if (code >= 'a' && code <= 'z')
            take(std::initializer_list<std::uint8_t>{static_cast<std::uint8_t>(kFirstLetterWeight + code - 'a')}, kPlain);
        else if (code < 0x80)
            take(std::initializer_list<std::uint8_t>{kSymbolLead, static_cast<std::uint8_t>(code)}, kPlain);
        else
            take(std::initializer_list<std::uint8_t>{kOtherLead, static_cast<std::uint8_t>(length == 2 ? code >> 8 : code),
                                                     static_cast<std::uint8_t>(length == 2 ? code & 0xFF : 0)},
                 kPlain);
    }
}

}  // namespace

void AppendReadingKey(std::string& out, std::string_view cp932)
{
    std::string folded;
    folded.reserve(cp932.size());
    AppendFoldedText(folded, cp932);
    // The second weights wait while the first ones are written; trailing
    // plain ones are left out, which keeps the order (plain is the lowest)
    // and the keys short.
    std::string marks;
    std::size_t marksKept = 0;
    ForEachWeight(folded, [&](std::initializer_list<std::uint8_t> primary, Variant variant) {
        for (const std::uint8_t byte : primary)
            out += static_cast<char>(byte);
        marks += static_cast<char>(variant);
        if (variant != kPlain)
            marksKept = marks.size();
    });
    if (marksKept > 0) {
        out += static_cast<char>(kLevelSeparator);
        out.append(marks, 0, marksKept);
    }
}

std::string ReadingKey(std::string_view cp932)
{
    std::string key;
    AppendReadingKey(key, cp932);
    return key;
}

KanaRow KanaRowOfKey(std::string_view key)
{
    return key.empty() ? KanaRow::Other : KanaTable::Get().RowOf(static_cast<unsigned char>(key[0]));
}

}  // namespace kavel
