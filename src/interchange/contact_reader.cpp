#include "interchange/contact_reader.h"

#include "interchange/csv_reader.h"
#include "interchange/text_encoding.h"
#include "interchange/vcard_reader.h"

namespace kavel::interchange {

ContactSource ReadContacts(std::string_view bytes, const std::vector<KavelColumnTitle>& kavelTitles)
{
    const bool bom = bytes.starts_with(kUtf8Bom);
    const std::string_view text = bom ? bytes.substr(kUtf8Bom.size()) : bytes;
    if (text.find_first_not_of(" \t\r\n") == std::string_view::npos)
        throw ContactFormatError("ファイルが空です。");
    if (LooksLikeVCard(text))
        return ReadVCards(text, bom);
    return ReadCsv(bytes, kavelTitles);
}

}  // namespace kavel::interchange
