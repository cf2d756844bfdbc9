/*
 * Guesses how to read a CSV file that no layout knows, gives its header a key and reads its rows
 * by the chosen uses. GuessColumnUses first matches each comparable title against a fixed list. If
 * that fails, it looks at the first person's cell (a mail address, web address or phone number),
 * and last of all it uses position to find the name. LooksLikeData uses the same cell tests to
 * decide whether the first line is a header. HeaderKey hashes the raw titles, and FillByUses turns
 * each row into a contact: it joins the parts of the name, reading and address, and sends repeated
 * or memo-page values to extras.
 */
#include "interchange/csv_mapping.h"

#include "interchange/contact_fields.h"
#include "interchange/csv_layouts.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace kavel::interchange {
namespace {

struct TitleGuess {
    const char* title;  // as ComparableTitle makes it
    ContactField field;
};

// Found by exact equality after ComparableTitle, so each entry must already be in lower case with
// no blanks; for example "E-mail Address" becomes "e-mailaddress" and matches Mail.
constexpr std::array kTitleGuesses = {
    TitleGuess{"name", ContactField::Name},          TitleGuess{"fullname", ContactField::Name},
    TitleGuess{"名前", ContactField::Name},          TitleGuess{"氏名", ContactField::Name},
    TitleGuess{"お名前", ContactField::Name},        TitleGuess{"email", ContactField::Mail},
    TitleGuess{"e-mail", ContactField::Mail},        TitleGuess{"mail", ContactField::Mail},
    TitleGuess{"emailaddress", ContactField::Mail},  TitleGuess{"e-mailaddress", ContactField::Mail},
    TitleGuess{"メール", ContactField::Mail},        TitleGuess{"メールアドレス", ContactField::Mail},
    TitleGuess{"電子メール", ContactField::Mail},    TitleGuess{"phone", ContactField::Phone},
    TitleGuess{"tel", ContactField::Phone},          TitleGuess{"telephone", ContactField::Phone},
    TitleGuess{"mobile", ContactField::Phone},       TitleGuess{"電話", ContactField::Phone},
    TitleGuess{"電話番号", ContactField::Phone},     TitleGuess{"携帯", ContactField::Phone},
    TitleGuess{"携帯電話", ContactField::Phone},     TitleGuess{"address", ContactField::Address},
    TitleGuess{"住所", ContactField::Address},       TitleGuess{"url", ContactField::Url},
    TitleGuess{"website", ContactField::Url},        TitleGuess{"homepage", ContactField::Url},
    TitleGuess{"ホームページ", ContactField::Url},   TitleGuess{"group", ContactField::Group},
    TitleGuess{"category", ContactField::Group},     TitleGuess{"グループ", ContactField::Group},
    TitleGuess{"グループ名", ContactField::Group},   TitleGuess{"分類", ContactField::Group},
    TitleGuess{"sex", ContactField::Sex},            TitleGuess{"gender", ContactField::Sex},
    TitleGuess{"性別", ContactField::Sex},           TitleGuess{"age", ContactField::Age},
    TitleGuess{"年齢", ContactField::Age},           TitleGuess{"bloodtype", ContactField::BloodType},
    TitleGuess{"血液型", ContactField::BloodType},   TitleGuess{"ふりがな", ContactField::Reading},
    TitleGuess{"フリガナ", ContactField::Reading},   TitleGuess{"よみがな", ContactField::Reading},
    TitleGuess{"読み", ContactField::Reading},       TitleGuess{"よみ", ContactField::Reading},
    TitleGuess{"furigana", ContactField::Reading},   TitleGuess{"yomi", ContactField::Reading},
};

bool IsMail(std::string_view cell)
{
    const std::size_t at = cell.find('@');
    return at != std::string_view::npos && at > 0 && cell.find('.', at) != std::string_view::npos
           && cell.find(' ') == std::string_view::npos;
}

bool IsWebAddress(std::string_view cell)
{
    return cell.starts_with("http://") || cell.starts_with("https://") || cell.starts_with("www.");
}

// Digits with the marks phone numbers are written with, six digits at least.
bool IsPhoneNumber(std::string_view cell)
{
    std::size_t digits = 0;
    // Any other character rejects the cell at once, and that includes full-width digits, whose
    // bytes are not ASCII digits. For example "03-1234-5678" has ten digits and passes, "12345"
    // has five and fails, and an empty cell has none.
    for (const char c : cell) {
        if (c >= '0' && c <= '9')
            ++digits;
        else if (c != '-' && c != '+' && c != '(' && c != ')' && c != ' ' && c != '.')
            return false;
    }
    return digits >= 6;
}

std::optional<ContactField> FieldOfData(std::string_view cell)
{
    if (IsMail(cell))
        return ContactField::Mail;
    if (IsWebAddress(cell))
        return ContactField::Url;
    if (IsPhoneNumber(cell))
        return ContactField::Phone;
    return std::nullopt;
}

// Sixteen lower-case hex digits with leading zeros, filled from the last place backwards one
// nibble at a time: 42 gives fifteen '0's followed by "2a".
std::string Hex(std::uint64_t value)
{
    static constexpr char digits[] = "0123456789abcdef";
    std::string hex(16, '0');
    for (int i = 15; i >= 0; --i, value >>= 4)
        hex[static_cast<std::size_t>(i)] = digits[value & 0xF];
    return hex;
}

}  // namespace

// Blanks are trimmed first, so " 090-1234-5678 " still counts, and one matching cell is enough.
bool LooksLikeData(const CsvRow& row)
{
    return std::any_of(row.begin(), row.end(),
                       [](const std::string& cell) { return FieldOfData(TrimBlanks(cell)).has_value(); });
}

std::vector<ColumnUse> GuessColumnUses(const std::vector<std::string>& titles, const CsvRow* firstPerson)
{
    std::vector<ColumnUse> uses;
    bool named = false;
    // Each column gets exactly one use, so the result has one entry per title, in the same order.
    for (std::size_t column = 0; column < titles.size(); ++column) {
        const std::string title = ComparableTitle(titles[column]);
        const auto known = std::find_if(kTitleGuesses.begin(), kTitleGuesses.end(),
                                        [&](const TitleGuess& guess) { return title == guess.title; });
        ColumnUse use = ContactField::MemoPage;
        // The view is empty when there is no first person or that row is shorter than the header,
        // so such a column is guessed from its title alone.
        const std::string_view cell =
            firstPerson != nullptr && column < firstPerson->size() ? TrimBlanks((*firstPerson)[column]) : "";
        // A known title wins over what the cell holds: a column titled "phone" stays Phone even if
        // its first cell is a mail address.
        if (known != kTitleGuesses.end())
            use = known->field;
        else if (const std::optional<ContactField> field = FieldOfData(cell))
            use = *field;
        // Without a title that says so, the first column of plain text is
        // most likely the name.
        else if (!named && !cell.empty() && titles[column].starts_with("列"))
            use = ContactField::Name;
        // This becomes true as soon as any column is the name, whether by title, data or position,
        // so a later "列" column of plain text goes to the memo page instead.
        named = named || use == ContactField::Name;
        // One column a field, but for the name, its reading and the address,
        // which may come in parts.
        if (use != ContactField::Name && use != ContactField::Reading && use != ContactField::Address
            && use != ContactField::MemoPage
            && std::find(uses.begin(), uses.end(), use) != uses.end())
            use = ContactField::MemoPage;
        // A repeated field becomes MemoPage: titles "email" then "mail" give Mail and MemoPage, so
        // the second column's cells are kept as extras rather than lost.
        uses.push_back(use);
    }
    return uses;
}

// With a header the key is "h" plus the hash of the raw, untrimmed titles, so titles that differ
// only in blanks or case give different keys. Without a header nothing is hashed and the hash
// keeps its starting value. The key is then "n", the column count, "_" and that fixed hex, so
// every three-column file without a header shares one key.
std::string HeaderKey(const std::vector<std::string>& titles, bool header)
{
    // FNV-1a over the titles, each ended by a byte no text holds.
    std::uint64_t hash = 0xcbf29ce484222325u;
    const auto add = [&](std::string_view bytes) {
        for (const char c : bytes) {
            hash ^= static_cast<unsigned char>(c);
            hash *= 0x100000001b3u;
        }
    };
    if (header)
        for (const std::string& title : titles) {
            add(title);
            // The end byte keeps ["ab","c"] and ["a","bc"] from hashing alike.
            add(std::string_view("\xFF", 1));
        }
    return (header ? "h" : "n" + std::to_string(titles.size()) + "_") + Hex(hash);
}

// Cells are trimmed, and empty ones are skipped before anything else, so an empty cell never fills
// a field or adds an extra.
void FillByUses(const CsvColumns& columns, const CsvRow& row, Contact& contact)
{
    for (std::size_t column = 0; column < row.size(); ++column) {
        std::string cell(TrimBlanks(row[column]));
        if (cell.empty())
            continue;
        // Columns past the uses, as in a row longer than the header, are labelled by their
        // one-based number (index 4 gives "列5") and kept as extras.
        const bool known = column < columns.uses.size();
        const std::string title = known ? columns.titles[column] : "列" + std::to_string(column + 1);
        const ColumnUse use = known ? columns.uses[column] : ColumnUse(ContactField::MemoPage);
        // An empty use means nothing is read from this column, so its cells are neither fields nor
        // extras.
        if (!use)
            continue;
        // Moves the cell into extras, so the cell must not be read after keep runs.
        const auto keep = [&] { contact.extras.emplace_back(title, std::move(cell)); };
        switch (*use) {
        case ContactField::Name:
            // Parts are joined in column order with one blank, so a later name column adds to the
            // name rather than replacing it.
            contact.name = JoinNonEmpty({contact.name, cell}, " ");
            break;
        case ContactField::Reading:
            contact.reading = JoinNonEmpty({contact.reading, cell}, " ");
            break;
        case ContactField::Address:
            contact.address = JoinNonEmpty({contact.address, cell}, " ");
            break;
        case ContactField::Sex:
            // Only the first cell that ParseSex understands sets the sex; an unreadable cell, or
            // any cell after that first one, is kept as an extra.
            if (contact.sex == ContactSex::Unknown && ParseSex(cell) != ContactSex::Unknown)
                contact.sex = ParseSex(cell);
            else
                keep();
            break;
        case ContactField::MemoPage:
            keep();
            break;
        default: {
            // Any other field keeps the first non-empty cell in column order; later ones become
            // extras under their own titles.
            std::string& field = *FieldText(contact, *use);
            if (field.empty())
                field = std::move(cell);
            else
                keep();
        }
        }
    }
}

}  // namespace kavel::interchange
