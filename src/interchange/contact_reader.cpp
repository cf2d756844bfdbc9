/*
 * Turns a whole file's bytes into contacts. ReadContacts first rewrites UTF-16, found by its
 * byte-order mark, as UTF-8 behind a UTF-8 BOM. ReadText then sets that BOM aside and rejects a
 * blank file. It hands a vCard to the vCard reader, rejects a file of another kind, and reads the
 * rest as CSV.
 */
#include "interchange/contact_reader.h"

#include "interchange/csv_reader.h"
#include "interchange/file_kind.h"
#include "interchange/text_encoding.h"
#include "interchange/vcard_reader.h"

namespace kavel::interchange {
namespace {

ContactSource ReadText(std::string_view bytes, const std::vector<KavelColumnTitle>& kavelTitles,
                       const ReadChoices& choices)
{
    const bool bom = bytes.starts_with(kUtf8Bom);
    const std::string_view text = bom ? bytes.substr(kUtf8Bom.size()) : bytes;
    // A file of nothing but blanks and line breaks counts as empty, and so does one that holds
    // only a BOM.
    if (text.find_first_not_of(" \t\r\n") == std::string_view::npos)
        throw ContactFormatError("ファイルが空です。");
    if (LooksLikeVCard(text))
        return ReadVCards(text, bom);
    // This test sees the bytes with their BOM, and it runs only once the text has not been taken
    // for a vCard.
    if (const std::optional<std::string> foreign = ForeignFileMessage(bytes))
        throw ContactFormatError(*foreign);
    // The CSV reader gets the bytes with their BOM, not `text`, so it can still see the BOM.
    return ReadCsv(bytes, kavelTitles, choices);
}

}  // namespace

ContactSource ReadContacts(std::string_view bytes, const std::vector<KavelColumnTitle>& kavelTitles,
                           const ReadChoices& choices)
{
    const bool littleEndian = bytes.starts_with("\xFF\xFE");
    if (!littleEndian && !bytes.starts_with("\xFE\xFF"))
        return ReadText(bytes, kavelTitles, choices);
    // UTF-16 is read as the same text in UTF-8 with a BOM, which declares it.
    const std::string text = std::string(kUtf8Bom) + Utf16ToUtf8(bytes.substr(2), !littleEndian);
    ContactSource source = ReadText(text, kavelTitles, choices);
    // ReadText reports the UTF-8 it was handed, so the file's own encoding replaces that here.
    source.encoding = littleEndian ? SourceEncoding::Utf16Le : SourceEncoding::Utf16Be;
    return source;
}

}  // namespace kavel::interchange
