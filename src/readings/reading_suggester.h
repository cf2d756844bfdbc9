#pragma once

// Suggested readings of names that have none stored: a Japanese
// morphological analyser (MeCab) with a dictionary that knows personal names
// (IPAdic) reads each name the way it is most often read. A suggestion is a
// guess the user confirms, never a stored reading by itself.

#include <memory>
#include <string>
#include <string_view>

namespace kavel {

class ReadingSuggester {
public:
    // Opens the analyser with the dictionary the program was built for.
    ReadingSuggester();
    // Opens it with the dictionary in `dictionaryFolder`.
    explicit ReadingSuggester(const std::string& dictionaryFolder);
    ~ReadingSuggester();
    ReadingSuggester(const ReadingSuggester&) = delete;
    ReadingSuggester& operator=(const ReadingSuggester&) = delete;

    // False when the analyser or its dictionary could not be opened: then
    // nothing is suggested, and everything else goes on as before.
    bool IsAvailable() const { return m_analyser != nullptr; }

    // The reading of the CP932 name `cp932` in hiragana (katakana only for
    // the kana hiragana has no CP932 form for: ヴ, ヵ, ヶ), spaces kept where
    // the name has them. Empty when the name holds no Japanese character,
    // or a part the dictionary cannot read.
    std::string Suggest(std::string_view cp932);

private:
    struct Analyser;
    std::unique_ptr<Analyser> m_analyser;
};

}  // namespace kavel
