#include "readings/reading_suggester.h"

#include "platform/cp932.h"

#include <mecab.h>

#include <algorithm>

namespace kavel {

namespace {

// The field of an IPAdic entry's features that holds its reading in
// katakana: part of speech (6 fields), base form, reading, pronunciation.
constexpr int kReadingFeature = 7;

// The `index`th comma-separated field of `features`; empty when missing.
std::string_view Feature(std::string_view features, int index)
{
    for (int i = 0; i < index; ++i) {
        const std::size_t comma = features.find(',');
        if (comma == std::string_view::npos)
            return {};
        features.remove_prefix(comma + 1);
    }
    return features.substr(0, features.find(','));
}

// The code point of the UTF-8 character at `pos`, whose length is given.
char32_t CodePointAt(std::string_view utf8, std::size_t pos, std::size_t length)
{
    const auto byte = [&](std::size_t i) { return static_cast<char32_t>(static_cast<unsigned char>(utf8[pos + i])); };
    switch (length) {
    case 1: return byte(0);
    case 2: return (byte(0) & 0x1F) << 6 | (byte(1) & 0x3F);
    case 3: return (byte(0) & 0x0F) << 12 | (byte(1) & 0x3F) << 6 | (byte(2) & 0x3F);
    default: return (byte(0) & 0x07) << 18 | (byte(1) & 0x3F) << 12 | (byte(2) & 0x3F) << 6 | (byte(3) & 0x3F);
    }
}

void AppendUtf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | c >> 6);
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | c >> 12);
        out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

constexpr char32_t kFirstHiragana = U'ぁ';
constexpr char32_t kLastHiragana = U'ん';
constexpr char32_t kFirstKatakana = U'ァ';
constexpr char32_t kLastKatakanaOfHiragana = U'ン';

bool IsReadingCharacter(char32_t c)
{
    return (c >= kFirstHiragana && c <= kLastHiragana) || (c >= kFirstKatakana && c <= U'ヶ') || c == U'ー'
        || c == U'・' || c == U' ' || c == U'　';
}

// Appends `utf8` with its katakana as hiragana. False when it holds a
// character no reading has (a kanji the dictionary did not read).
bool AppendAsHiragana(std::string& out, std::string_view utf8)
{
    for (std::size_t pos = 0; pos < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[pos]);
        const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        if (pos + length > utf8.size())
            return false;
        char32_t c = CodePointAt(utf8, pos, length);
        if (!IsReadingCharacter(c))
            return false;
        if (c >= kFirstKatakana && c <= kLastKatakanaOfHiragana)
            c -= kFirstKatakana - kFirstHiragana;
        AppendUtf8(out, c);
        pos += length;
    }
    return true;
}

bool HasNonAscii(std::string_view text)
{
    return std::any_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

}  // namespace

struct ReadingSuggester::Analyser {
    std::unique_ptr<MeCab::Model> model;
    std::unique_ptr<MeCab::Tagger> tagger;
    std::unique_ptr<MeCab::Lattice> lattice;
};

ReadingSuggester::ReadingSuggester() : ReadingSuggester(KAVEL_READING_DICTIONARY) {}

ReadingSuggester::ReadingSuggester(const std::string& dictionaryFolder)
{
    // No settings file of the analyser is read: the dictionary is ours to
    // choose, whatever the system's default one is.
    const std::string arguments = "-r /dev/null -d " + dictionaryFolder;
    auto analyser = std::make_unique<Analyser>();
    analyser->model.reset(MeCab::createModel(arguments.c_str()));
    if (analyser->model == nullptr)
        return;
    analyser->tagger.reset(analyser->model->createTagger());
    analyser->lattice.reset(analyser->model->createLattice());
    if (analyser->tagger == nullptr || analyser->lattice == nullptr)
        return;
    m_analyser = std::move(analyser);
}

ReadingSuggester::~ReadingSuggester() = default;

std::string ReadingSuggester::Suggest(std::string_view cp932)
{
    if (m_analyser == nullptr || !HasNonAscii(cp932))
        return {};
    const std::string name = cp932::ToUtf8(cp932);
    MeCab::Lattice& lattice = *m_analyser->lattice;
    lattice.set_sentence(name.c_str());
    if (!m_analyser->tagger->parse(&lattice))
        return {};
    std::string reading;
    for (const MeCab::Node* node = lattice.bos_node(); node != nullptr; node = node->next) {
        if (node->stat != MECAB_NOR_NODE && node->stat != MECAB_UNK_NODE)
            continue;
        const std::string_view surface(node->surface, node->length);
        // The analyser passes over spaces before a word; the reading keeps them.
        const std::string_view space(node->surface - (node->rlength - node->length), node->rlength - node->length);
        const std::string_view known = Feature(node->feature, kReadingFeature);
        if (!AppendAsHiragana(reading, space) || !AppendAsHiragana(reading, known.empty() || known == "*" ? surface : known))
            return {};
    }
    const cp932::Encoded encoded = cp932::FromUtf8(reading);
    return encoded.ok() ? encoded.bytes : std::string();
}

}  // namespace kavel
