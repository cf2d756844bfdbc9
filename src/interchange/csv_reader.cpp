/*
 * Turns the bytes of a CSV file from one of the known address books into contacts. DecodeFile
 * brings the bytes to UTF-8 and records the encoding, ParseCsv splits the text into rows, and
 * LayoutOf picks a layout from the first row, trying Kavel's own titles before Google's and
 * Thunderbird's. Each later row that is not blank goes through the layout's fill by way of a Cells
 * view keyed by trimmed title. Cells in columns the layout does not take become extras or are left
 * out as LeftoverOf decides, and those columns' titles are listed as unmapped. A header that no
 * layout matches, an empty file, or UTF-16 text raises ContactFormatError.
 */
#include "interchange/csv_reader.h"

#include "interchange/contact_fields.h"
#include "interchange/csv_table.h"
#include "interchange/text_encoding.h"

#include "platform/cp932.h"

#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <set>

namespace kavel::interchange {
namespace {

// Split on without the blanks around it; the values after the first are rejoined with " ::: ".
constexpr std::string_view kGoogleSeparator = ":::";

// Raised when LayoutOf matches nothing, and names the headers a file must have to be read.
const char* const kUnknownHeader =
    "CSV ファイルの 1 行目（見出し）が、読める形式のどれとも合いません。"
    "次のどれかの見出しを持つファイルを選んでください。\n"
    "・Thunderbird：First Name, Last Name, Display Name, Primary Email, …\n"
    "・Google コンタクト：First Name, Last Name, E-mail 1 - Value, …"
    "（または Name, Given Name, Family Name, E-mail 1 - Value, …）\n"
    "・Kavel の CSV 出力：名前, グループ名, メールアドレス, …（一覧の列の見出し）";

// One row's cells found by the titles of their columns.
class Cells {
public:
    Cells(const std::map<std::string, std::size_t>& columns, const CsvRow& row) : m_columns(columns), m_row(row) {}

    // Empty both when the title is not in the header and when this row ends before that column, so
    // a short row reads as blank fields instead of failing.
    std::string Get(const std::string& title) const
    {
        const auto column = m_columns.find(title);
        if (column == m_columns.end() || column->second >= m_row.size())
            return {};
        return std::string(TrimBlanks(m_row[column->second]));
    }

private:
    // Borrowed references: the map and the row must outlive this object, which ReadCsv ensures by
    // making a fresh Cells per row only for the call to fill.
    const std::map<std::string, std::size_t>& m_columns;
    const CsvRow& m_row;
};

// What a layout reads: the columns it takes (with the field each fills) and
// how it makes a row into a contact. A cell may add extras of its own (the
// second of Google's "a ::: b").
struct Layout {
    SourceFormat format;
    std::vector<FieldMapping> columns;
    std::function<void(const Cells&, Contact&)> fill;
};

// The first of Google's values in a cell; the others are kept as an extra.
std::string FirstOfMany(const Cells& cells, const std::string& title, Contact& contact)
{
    const std::string cell = cells.Get(title);
    // A cell without the mark is returned as it is and adds no extra.
    if (cell.find(kGoogleSeparator) == std::string::npos)
        return cell;
    std::vector<std::string> values = SplitOn(cell, kGoogleSeparator);
    // Every value after the first is rejoined and kept under the column's own title, so a cell
    // with three mail addresses gives the first as the mail and one extra holding the other two.
    const std::string rest = JoinNonEmpty({values.begin() + 1, values.end()}, " ::: ");
    if (!rest.empty())
        contact.extras.emplace_back(title, rest);
    return values.front();
}

// The first of Google's labels that is not one of its own ("* myContacts",
// "* starred"); the others are kept as an extra.
std::string GroupOfLabels(const std::string& title, const std::string& cell, Contact& contact)
{
    std::vector<std::string> labels = SplitOn(cell, kGoogleSeparator);
    // Empty labels and Google's own labels, which start with '*', are removed outright and are not
    // kept as extras either.
    std::erase_if(labels, [](const std::string& label) { return label.empty() || label.starts_with('*'); });
    // A cell holding only Google's own labels gives no group.
    if (labels.empty())
        return {};
    const std::string rest = JoinNonEmpty({labels.begin() + 1, labels.end()}, " ::: ");
    if (!rest.empty())
        contact.extras.emplace_back(title, rest);
    return labels.front();
}

// Keeps only the mappings whose title is in the trimmed header, so every mapping a layout returns
// names a real column; ReadCsv's columnOf.at depends on this and would throw otherwise.
std::vector<FieldMapping> Present(const std::set<std::string>& header, std::vector<FieldMapping> mappings)
{
    std::erase_if(mappings, [&](const FieldMapping& mapping) { return !header.contains(mapping.source); });
    return mappings;
}

Layout ThunderbirdLayout(const std::set<std::string>& header)
{
    std::vector<FieldMapping> columns = {
        {"Display Name", ContactField::Name},  {"First Name", ContactField::Name},
        {"Last Name", ContactField::Name},     {"Primary Email", ContactField::Mail},
        {"Home Phone", ContactField::Phone},   {"Mobile Number", ContactField::Phone},
        {"Work Phone", ContactField::Phone},   {"Home Address", ContactField::Address},
        {"Home Address 2", ContactField::Address}, {"Home City", ContactField::Address},
        {"Home State", ContactField::Address}, {"Home ZipCode", ContactField::Address},
        {"Home Country", ContactField::Address}, {"Web Page 1", ContactField::Url},
        {"Notes", ContactField::MemoPage},
    };
    const auto fill = [](const Cells& cells, Contact& contact) {
        // The display name wins; only when it is empty is a name composed from the last and first
        // names.
        contact.name = cells.Get("Display Name");
        if (contact.name.empty())
            contact.name = ComposeName(cells.Get("Last Name"), cells.Get("First Name"));
        contact.mail = cells.Get("Primary Email");
        // The first non-empty number in this order fills the phone, and each later one is kept as
        // an extra under its own title. A home and a mobile number therefore give the home number
        // plus one "Mobile Number" extra.
        for (const char* title : {"Home Phone", "Mobile Number", "Work Phone"}) {
            std::string number = cells.Get(title);
            if (number.empty())
                continue;
            if (contact.phone.empty())
                contact.phone = std::move(number);
            else
                contact.extras.emplace_back(title, std::move(number));
        }
        AddressParts address;
        // Both street lines are joined with a blank into the street before ComposeAddress builds
        // the whole address.
        address.street = JoinNonEmpty({cells.Get("Home Address"), cells.Get("Home Address 2")}, " ");
        address.locality = cells.Get("Home City");
        address.region = cells.Get("Home State");
        address.postalCode = cells.Get("Home ZipCode");
        address.country = cells.Get("Home Country");
        contact.address = ComposeAddress(address);
        contact.url = cells.Get("Web Page 1");
        contact.memoPage = cells.Get("Notes");
    };
    // Given the header so that Present drops the mappings for columns this file lacks.
    return {SourceFormat::ThunderbirdCsv, Present(header, std::move(columns)), fill};
}

Layout GoogleLayout(const std::set<std::string>& header)
{
    // Either of these titles marks the older layout, whose groups are under "Group Membership"
    // rather than "Labels".
    const bool older = header.contains("Group Membership") || header.contains("Given Name");
    const std::string groupTitle = older ? "Group Membership" : "Labels";
    std::vector<FieldMapping> columns = {
        {"Name", ContactField::Name},
        {"Family Name", ContactField::Name},
        {"Given Name", ContactField::Name},
        {"Additional Name", ContactField::Name},
        {"Last Name", ContactField::Name},
        {"First Name", ContactField::Name},
        {"Middle Name", ContactField::Name},
        {"E-mail 1 - Value", ContactField::Mail},
        {"Phone 1 - Value", ContactField::Phone},
        {"Address 1 - Formatted", ContactField::Address},
        {"Address 1 - Street", ContactField::Address},
        {"Address 1 - City", ContactField::Address},
        {"Address 1 - PO Box", ContactField::Address},
        {"Address 1 - Region", ContactField::Address},
        {"Address 1 - Postal Code", ContactField::Address},
        {"Address 1 - Country", ContactField::Address},
        {"Address 1 - Extended Address", ContactField::Address},
        {"Website 1 - Value", ContactField::Url},
        {"Notes", ContactField::MemoPage},
        {groupTitle, ContactField::Group},
        {"Gender", ContactField::Sex},
    };
    // groupTitle is captured by value because the lambda is kept after this function returns.
    const auto fill = [groupTitle](const Cells& cells, Contact& contact) {
        // Three sources are tried in turn: the full name, then the family, given and additional
        // parts, then the last, first and middle parts. The first to give a non-empty name wins.
        contact.name = cells.Get("Name");
        if (contact.name.empty())
            contact.name = ComposeName(cells.Get("Family Name"), cells.Get("Given Name"), cells.Get("Additional Name"));
        if (contact.name.empty())
            contact.name = ComposeName(cells.Get("Last Name"), cells.Get("First Name"), cells.Get("Middle Name"));
        // Each of these adds an extra when its cell holds several values, so the extras appear in
        // the order of these calls.
        contact.mail = FirstOfMany(cells, "E-mail 1 - Value", contact);
        contact.phone = FirstOfMany(cells, "Phone 1 - Value", contact);
        contact.url = FirstOfMany(cells, "Website 1 - Value", contact);
        // The formatted address wins; otherwise the parts are composed, with the PO box and
        // extended address first.
        contact.address = cells.Get("Address 1 - Formatted");
        if (contact.address.empty())
            contact.address = ComposeAddress({cells.Get("Address 1 - PO Box"), cells.Get("Address 1 - Extended Address"),
                                              cells.Get("Address 1 - Street"), cells.Get("Address 1 - City"),
                                              cells.Get("Address 1 - Region"), cells.Get("Address 1 - Postal Code"),
                                              cells.Get("Address 1 - Country")});
        contact.memoPage = cells.Get("Notes");
        // Labels after the first, other than Google's own, become a single extra under groupTitle.
        contact.group = GroupOfLabels(groupTitle, cells.Get(groupTitle), contact);
        contact.sex = ParseSex(cells.Get("Gender"));
    };
    return {SourceFormat::GoogleCsv, Present(header, std::move(columns)), fill};
}

// Sex has no text field and gets null, so callers must handle Sex before asking, as KavelLayout's
// fill does.
std::string* FieldOf(Contact& contact, ContactField field)
{
    switch (field) {
    case ContactField::Name: return &contact.name;
    case ContactField::Mail: return &contact.mail;
    case ContactField::Url: return &contact.url;
    case ContactField::Phone: return &contact.phone;
    case ContactField::Address: return &contact.address;
    case ContactField::BloodType: return &contact.bloodType;
    case ContactField::Age: return &contact.age;
    case ContactField::Memo1: return &contact.memo1;
    case ContactField::Memo2: return &contact.memo2;
    case ContactField::MemoPage: return &contact.memoPage;
    case ContactField::Group: return &contact.group;
    case ContactField::Code: return &contact.code;
    case ContactField::Reading: return &contact.reading;
    case ContactField::Sex: return nullptr;
    }
    return nullptr;
}

// Kavel's own export: a header made only of the list's column titles.
std::optional<Layout> KavelLayout(const CsvRow& header, const std::vector<KavelColumnTitle>& titles)
{
    std::vector<FieldMapping> columns;
    for (const std::string& cell : header) {
        const std::string title(TrimBlanks(cell));
        // Blank titles are skipped, but any other title that is not one of the list's means the
        // header is not Kavel's.
        if (title.empty())
            continue;
        const auto known = std::find_if(titles.begin(), titles.end(),
                                        [&](const KavelColumnTitle& kavel) { return kavel.title == title; });
        if (known == titles.end())
            return std::nullopt;
        columns.push_back({title, known->field});
    }
    // A header with no non-blank titles at all is not Kavel's either.
    if (columns.empty())
        return std::nullopt;
    // A text field takes its value from the first column for it that has one, because an empty
    // cell leaves the field open for a later column. Each Sex column overwrites the sex, so the
    // last one wins.
    const auto fill = [columns](const Cells& cells, Contact& contact) {
        for (const FieldMapping& column : columns) {
            if (column.target == ContactField::Sex)
                contact.sex = ParseSex(cells.Get(column.source));
            else if (std::string* field = FieldOf(contact, column.target); field->empty())
                *field = cells.Get(column.source);
        }
    };
    return Layout{SourceFormat::KavelCsv, columns, fill};
}

std::optional<Layout> LayoutOf(const CsvRow& header, const std::vector<KavelColumnTitle>& kavelTitles)
{
    // Kavel's layout is tried first; Google's titles are checked next, before Thunderbird's, so a
    // header with both "E-mail 1 - Value" and "Display Name" is read as Google's.
    if (std::optional<Layout> kavel = KavelLayout(header, kavelTitles))
        return kavel;
    std::set<std::string> titles;
    for (const std::string& cell : header)
        titles.emplace(TrimBlanks(cell));
    const auto has = [&](const char* title) { return titles.contains(title); };
    // Google is recognised by its mail column, its older group column, the older given and family
    // pair, or the newer first name together with labels.
    if (has("E-mail 1 - Value") || has("Group Membership") || (has("Given Name") && has("Family Name"))
        || (has("First Name") && has("Labels")))
        return GoogleLayout(titles);
    if (has("Primary Email") || has("Display Name"))
        return ThunderbirdLayout(titles);
    return std::nullopt;
}

// What becomes of a cell of a column the layout does not read.
enum class Leftover { Extra, Skipped, Dropped };

Leftover LeftoverOf(SourceFormat format, std::string_view title)
{
    // Only Google's files leave anything out; every unread column of the other layouts is kept as
    // an extra.
    if (format != SourceFormat::GoogleCsv)
        return Leftover::Extra;
    if (title == "Photo")
        return Leftover::Skipped;  // a link to a picture
    if (title.ends_with(" - Type") || title.ends_with(" - Label"))
        return Leftover::Dropped;  // only says what kind the value beside it is
    return Leftover::Extra;
}

std::string TitleOf(const CsvRow& header, std::size_t column)
{
    // A column beyond the header, or one with a blank title, is named by its one-based number:
    // index 2 gives "列3".
    const std::string title = column < header.size() ? std::string(TrimBlanks(header[column])) : std::string();
    return title.empty() ? "列" + std::to_string(column + 1) : title;
}

// The file's text as UTF-8, and which encoding it was in.
std::string DecodeFile(std::string_view bytes, SourceEncoding& encoding)
{
    // The BOM is checked before anything else and stripped, and the rest still passes through
    // SanitizeUtf8.
    if (bytes.starts_with(kUtf8Bom)) {
        encoding = SourceEncoding::Utf8WithBom;
        return SanitizeUtf8(bytes.substr(kUtf8Bom.size()));
    }
    // Either UTF-16 byte-order mark is refused with an error instead of being decoded.
    if (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF"))
        throw ContactFormatError("このファイルは UTF-16 で書かれています。"
                                 "UTF-8 か Shift_JIS の CSV ファイルとして保存し直してから読み込んでください。");
    // Text that is valid UTF-8, which includes pure ASCII, is taken as UTF-8; only otherwise is it
    // read as CP932.
    if (IsValidUtf8(bytes)) {
        encoding = SourceEncoding::Utf8;
        return std::string(bytes);
    }
    encoding = SourceEncoding::Cp932;
    return cp932::ToUtf8(bytes);
}

}  // namespace

ContactSource ReadCsv(std::string_view bytes, const std::vector<KavelColumnTitle>& kavelTitles)
{
    ContactSource source;
    const std::vector<CsvRow> rows = ParseCsv(DecodeFile(bytes, source.encoding));
    // Empty means ParseCsv found no line with text, as with a zero-byte file or one made only of
    // line breaks.
    if (rows.empty())
        throw ContactFormatError("ファイルが空です。");
    const CsvRow& header = rows.front();
    const std::optional<Layout> layout = LayoutOf(header, kavelTitles);
    if (!layout)
        throw ContactFormatError(kUnknownHeader);
    source.format = layout->format;

    // Maps each trimmed title to its column; for a repeated title, emplace keeps the first column.
    std::map<std::string, std::size_t> columnOf;
    for (std::size_t column = 0; column < header.size(); ++column)
        columnOf.emplace(TrimBlanks(header[column]), column);
    std::map<std::size_t, FieldMapping> read;  // the columns the layout takes, in file order
    // Keyed by column index, so source.mappings come out in file order whatever order the layout
    // lists them in; of two mappings for one column, only the first is kept.
    for (const FieldMapping& mapping : layout->columns)
        read.emplace(columnOf.at(mapping.source), mapping);
    for (const auto& [column, mapping] : read)
        source.mappings.push_back(mapping);

    std::vector<bool> leftOver;  // per column: some row has a cell there the layout does not read
    // Row 0 is the header, so contacts start at row 1.
    for (std::size_t index = 1; index < rows.size(); ++index) {
        const CsvRow& row = rows[index];
        // A row whose cells are all blank, such as one of only separators and spaces, gives no
        // contact.
        if (std::all_of(row.begin(), row.end(), [](const std::string& cell) { return TrimBlanks(cell).empty(); }))
            continue;
        Contact contact;
        layout->fill(Cells(columnOf, row), contact);
        for (std::size_t column = 0; column < row.size(); ++column) {
            // Columns the layout reads are skipped because fill has already used them, along with
            // any extras fill added for them.
            if (read.contains(column) || TrimBlanks(row[column]).empty())
                continue;
            // The vector grows only as far as the widest column that holds a leftover cell.
            if (leftOver.size() <= column)
                leftOver.resize(column + 1, false);
            leftOver[column] = true;
            const std::string title = TitleOf(header, column);
            // Only Extra cells are kept on the contact; Skipped and Dropped cells are not.
            if (LeftoverOf(layout->format, title) == Leftover::Extra)
                contact.extras.emplace_back(title, std::string(TrimBlanks(row[column])));
        }
        FitFields(contact);
        source.contacts.push_back(std::move(contact));
    }
    // Each leftover column is listed once, in column order. Skipped ones such as Google's Photo
    // are still listed, but Dropped ones are not.
    for (std::size_t column = 0; column < leftOver.size(); ++column) {
        const std::string title = TitleOf(header, column);
        if (leftOver[column] && LeftoverOf(layout->format, title) != Leftover::Dropped)
            source.unmapped.push_back(title);
    }
    return source;
}

}  // namespace kavel::interchange
