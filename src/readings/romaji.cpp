#include "readings/romaji.h"

#include "platform/cp932.h"

#include <algorithm>

namespace kavel {

namespace {

struct Syllable {
    std::string_view romaji;
    std::string_view kana;  // UTF-8
};

// Every spelling of a syllable; the longest one that fits is read first.
constexpr Syllable kSyllables[] = {
    {"a", "ア"}, {"i", "イ"}, {"u", "ウ"}, {"e", "エ"}, {"o", "オ"},
    {"ka", "カ"}, {"ki", "キ"}, {"ku", "ク"}, {"ke", "ケ"}, {"ko", "コ"},
    {"kya", "キャ"}, {"kyu", "キュ"}, {"kyo", "キョ"},
    {"ca", "カ"}, {"cu", "ク"}, {"co", "コ"}, {"qu", "ク"},
    {"sa", "サ"}, {"si", "シ"}, {"shi", "シ"}, {"su", "ス"}, {"se", "セ"}, {"so", "ソ"},
    {"sya", "シャ"}, {"syu", "シュ"}, {"syo", "ショ"}, {"sye", "シェ"},
    {"sha", "シャ"}, {"shu", "シュ"}, {"sho", "ショ"}, {"she", "シェ"},
    {"ta", "タ"}, {"ti", "チ"}, {"chi", "チ"}, {"tu", "ツ"}, {"tsu", "ツ"}, {"te", "テ"}, {"to", "ト"},
    {"tya", "チャ"}, {"tyu", "チュ"}, {"tyo", "チョ"}, {"tye", "チェ"},
    {"cha", "チャ"}, {"chu", "チュ"}, {"cho", "チョ"}, {"che", "チェ"},
    {"cya", "チャ"}, {"cyu", "チュ"}, {"cyo", "チョ"},
    {"na", "ナ"}, {"ni", "ニ"}, {"nu", "ヌ"}, {"ne", "ネ"}, {"no", "ノ"},
    {"nya", "ニャ"}, {"nyu", "ニュ"}, {"nyo", "ニョ"},
    {"ha", "ハ"}, {"hi", "ヒ"}, {"hu", "フ"}, {"fu", "フ"}, {"he", "ヘ"}, {"ho", "ホ"},
    {"hya", "ヒャ"}, {"hyu", "ヒュ"}, {"hyo", "ヒョ"},
    {"fa", "ファ"}, {"fi", "フィ"}, {"fe", "フェ"}, {"fo", "フォ"},
    {"ma", "マ"}, {"mi", "ミ"}, {"mu", "ム"}, {"me", "メ"}, {"mo", "モ"},
    {"mya", "ミャ"}, {"myu", "ミュ"}, {"myo", "ミョ"},
    {"ya", "ヤ"}, {"yu", "ユ"}, {"yo", "ヨ"}, {"ye", "イェ"},
    {"ra", "ラ"}, {"ri", "リ"}, {"ru", "ル"}, {"re", "レ"}, {"ro", "ロ"},
    {"rya", "リャ"}, {"ryu", "リュ"}, {"ryo", "リョ"},
    {"wa", "ワ"}, {"wi", "ウィ"}, {"we", "ウェ"}, {"wo", "ヲ"},
    {"ga", "ガ"}, {"gi", "ギ"}, {"gu", "グ"}, {"ge", "ゲ"}, {"go", "ゴ"},
    {"gya", "ギャ"}, {"gyu", "ギュ"}, {"gyo", "ギョ"},
    {"za", "ザ"}, {"zi", "ジ"}, {"ji", "ジ"}, {"zu", "ズ"}, {"ze", "ゼ"}, {"zo", "ゾ"},
    {"zya", "ジャ"}, {"zyu", "ジュ"}, {"zyo", "ジョ"}, {"zye", "ジェ"},
    {"ja", "ジャ"}, {"ju", "ジュ"}, {"jo", "ジョ"}, {"je", "ジェ"},
    {"jya", "ジャ"}, {"jyu", "ジュ"}, {"jyo", "ジョ"},
    {"da", "ダ"}, {"di", "ヂ"}, {"du", "ヅ"}, {"de", "デ"}, {"do", "ド"},
    {"dya", "ヂャ"}, {"dyu", "ヂュ"}, {"dyo", "ヂョ"},
    {"ba", "バ"}, {"bi", "ビ"}, {"bu", "ブ"}, {"be", "ベ"}, {"bo", "ボ"},
    {"bya", "ビャ"}, {"byu", "ビュ"}, {"byo", "ビョ"},
    {"pa", "パ"}, {"pi", "ピ"}, {"pu", "プ"}, {"pe", "ペ"}, {"po", "ポ"},
    {"pya", "ピャ"}, {"pyu", "ピュ"}, {"pyo", "ピョ"},
    {"va", "ヴァ"}, {"vi", "ヴィ"}, {"vu", "ヴ"}, {"ve", "ヴェ"}, {"vo", "ヴォ"},
    {"xa", "ァ"}, {"xi", "ィ"}, {"xu", "ゥ"}, {"xe", "ェ"}, {"xo", "ォ"},
    {"la", "ァ"}, {"li", "ィ"}, {"lu", "ゥ"}, {"le", "ェ"}, {"lo", "ォ"},
    {"xya", "ャ"}, {"xyu", "ュ"}, {"xyo", "ョ"}, {"lya", "ャ"}, {"lyu", "ュ"}, {"lyo", "ョ"},
    {"xtu", "ッ"}, {"ltu", "ッ"}, {"xtsu", "ッ"}, {"ltsu", "ッ"}, {"xwa", "ヮ"}, {"lwa", "ヮ"},
    {"n'", "ン"}, {"-", "ー"}, {" ", " "},
};

bool IsVowel(char c)
{
    return c == 'a' || c == 'i' || c == 'u' || c == 'e' || c == 'o';
}

bool IsConsonant(char c)
{
    return c >= 'a' && c <= 'z' && !IsVowel(c);
}

// The syllable of the longest spelling that `rest` starts with.
const Syllable* LongestSyllableAt(std::string_view rest)
{
    const Syllable* longest = nullptr;
    for (const Syllable& syllable : kSyllables)
        if (rest.starts_with(syllable.romaji) && (longest == nullptr || syllable.romaji.size() > longest->romaji.size()))
            longest = &syllable;
    return longest;
}

// Whether `rest` could still become a syllable as more letters come.
bool StartsASyllable(std::string_view rest)
{
    return std::any_of(std::begin(kSyllables), std::end(kSyllables),
                       [&](const Syllable& syllable) { return syllable.romaji.starts_with(rest); });
}

}  // namespace

std::optional<std::string> RomajiToKana(std::string_view ascii)
{
    std::string kana;
    bool spellsKana = false;
    for (std::size_t pos = 0; pos < ascii.size();) {
        const std::string_view rest = ascii.substr(pos);
        // A doubled consonant (tch too) is a small tsu before the syllable.
        if (rest.size() >= 2 && IsConsonant(rest[0]) && rest[0] != 'n'
            && (rest[1] == rest[0] || (rest[0] == 't' && rest[1] == 'c'))) {
            kana += "ッ";
            ++pos;
            continue;
        }
        // An n before a consonant other than y (and an m before b, m or p,
        // as Hepburn writes it) is ん; so is a lone n at the end. Doubled,
        // it is ん with the second n read on before a vowel or y (kanna,
        // konnichiha), and ん alone otherwise (konn, konnnichiha).
        if (rest[0] == 'n' && rest.size() >= 2 && rest[1] == 'n') {
            const bool syllableFollows = rest.size() >= 3 && (IsVowel(rest[2]) || rest[2] == 'y');
            kana += "ン";
            spellsKana = true;
            pos += syllableFollows ? 1 : 2;
            continue;
        }
        if ((rest[0] == 'n' && (rest.size() == 1 || (IsConsonant(rest[1]) && rest[1] != 'y')))
            || (rest[0] == 'm' && rest.size() >= 2 && (rest[1] == 'b' || rest[1] == 'm' || rest[1] == 'p'))) {
            kana += "ン";
            spellsKana = true;
            ++pos;
            continue;
        }
        const Syllable* syllable = LongestSyllableAt(rest);
        if (syllable == nullptr) {
            if (StartsASyllable(rest))
                break;  // still being typed
            return std::nullopt;
        }
        kana += syllable->kana;
        spellsKana = spellsKana || (syllable->romaji != " " && syllable->romaji != "-");
        pos += syllable->romaji.size();
    }
    if (!spellsKana)
        return std::nullopt;
    return cp932::Literal(kana);
}

}  // namespace kavel
