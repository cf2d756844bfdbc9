#include "interchange/csv_reader.h"

#include "interchange/contact_fields.h"
#include "interchange/csv_layouts.h"
#include "interchange/csv_mapping.h"
#include "interchange/csv_table.h"
#include "interchange/text_encoding.h"

#include "platform/cp932.h"

#include <algorithm>
#include <map>
#include <set>

namespace kavel::interchange {
namespace {

// What becomes of a cell of a column the layout does not read.
enum class Leftover { Extra, Skipped, Dropped };

// Outlook writes a value into some columns of every person: one that says
// nothing ("Normal", "0/0/00") is no extra.
bool IsOutlookDefault(std::string_view title, std::string_view value)
{
    static const std::set<std::string, std::less<>> titles = {
        "Priority", "Sensitivity", "Private", "Birthday", "Anniversary", "優先度", "秘密度", "非公開", "誕生日", "記念日"};
    static const std::set<std::string, std::less<>> values = {"Normal", "False", "0/0/00", "標準", "普通"};
    return titles.contains(title) && values.contains(value);
}

Leftover LeftoverOf(SourceFormat format, std::string_view title)
{
    if (format == SourceFormat::OutlookCsv) {
        // The kind of a mail address and the name Outlook shows with it.
        const std::string comparable = ComparableTitle(title);
        if (comparable.ends_with("type") || comparable.ends_with("displayname") || comparable.ends_with("タイプ")
            || comparable.ends_with("表示名"))
            return Leftover::Dropped;
    }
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
    const std::string title = column < header.size() ? std::string(TrimBlanks(header[column])) : std::string();
    return title.empty() ? "列" + std::to_string(column + 1) : title;
}

bool IsBlank(const CsvRow& row)
{
    return std::all_of(row.begin(), row.end(), [](const std::string& cell) { return TrimBlanks(cell).empty(); });
}

// The file's text as UTF-8, and which encoding it was in: the BOM's, the
// user's choice, or UTF-8 when the bytes are valid UTF-8 and CP932 otherwise.
std::string DecodeFile(std::string_view bytes, const ReadChoices& choices, ContactSource& source)
{
    if (bytes.starts_with(kUtf8Bom)) {
        source.encoding = SourceEncoding::Utf8WithBom;
        return SanitizeUtf8(bytes.substr(kUtf8Bom.size()));
    }
    source.encodingDeclared = false;
    const bool utf8 = choices.encoding ? *choices.encoding != SourceEncoding::Cp932 : IsValidUtf8(bytes);
    source.encoding = utf8 ? SourceEncoding::Utf8 : SourceEncoding::Cp932;
    return utf8 ? SanitizeUtf8(bytes) : cp932::ToUtf8(bytes);
}

// A person without a name is given the company's, which then is no extra.
void NameAfterCompany(const std::string& companyTitle, Contact& contact)
{
    if (!contact.name.empty() || companyTitle.empty())
        return;
    const auto company = std::find_if(contact.extras.begin(), contact.extras.end(),
                                      [&](const auto& extra) { return extra.first == companyTitle; });
    if (company == contact.extras.end())
        return;
    contact.name = std::move(company->second);
    contact.extras.erase(company);
}

void ReadByLayout(const CsvLayout& layout, const std::vector<CsvRow>& rows, ContactSource& source)
{
    source.format = layout.format;
    const CsvRow& header = rows.front();
    std::map<std::string, std::size_t> columnOf;
    for (std::size_t column = 0; column < header.size(); ++column)
        columnOf.emplace(TrimBlanks(header[column]), column);
    std::map<std::size_t, FieldMapping> read;  // the columns the layout takes, in file order
    for (const FieldMapping& mapping : layout.columns)
        read.emplace(columnOf.at(mapping.source), mapping);
    for (const auto& [column, mapping] : read)
        source.mappings.push_back(mapping);

    std::vector<bool> leftOver;  // per column: some row has a cell there the layout does not read
    for (std::size_t index = 1; index < rows.size(); ++index) {
        const CsvRow& row = rows[index];
        if (IsBlank(row))
            continue;
        Contact contact;
        layout.fill(CsvCells(columnOf, row), contact);
        for (std::size_t column = 0; column < row.size(); ++column) {
            if (read.contains(column) || TrimBlanks(row[column]).empty())
                continue;
            if (layout.format == SourceFormat::OutlookCsv && IsOutlookDefault(TitleOf(header, column), TrimBlanks(row[column])))
                continue;
            if (leftOver.size() <= column)
                leftOver.resize(column + 1, false);
            leftOver[column] = true;
            const std::string title = TitleOf(header, column);
            if (LeftoverOf(layout.format, title) == Leftover::Extra)
                contact.extras.emplace_back(title, std::string(TrimBlanks(row[column])));
        }
        NameAfterCompany(layout.companyTitle, contact);
        FitFields(contact);
        source.contacts.push_back(std::move(contact));
    }
    for (std::size_t column = 0; column < leftOver.size(); ++column) {
        const std::string title = TitleOf(header, column);
        if (leftOver[column] && LeftoverOf(layout.format, title) != Leftover::Dropped)
            source.unmapped.push_back(title);
    }
}

// The columns of a file no layout knows, with the uses the user chose, or
// remembered for its header, or guessed.
CsvColumns ColumnsOf(const std::vector<CsvRow>& rows, const ReadChoices& choices)
{
    CsvColumns columns;
    const CsvRow& first = rows.front();
    columns.header = choices.header.value_or(!LooksLikeData(first));
    for (std::size_t column = 0; column < first.size(); ++column)
        columns.titles.push_back(columns.header ? TitleOf(first, column) : "列" + std::to_string(column + 1));
    const auto person = std::find_if(rows.begin() + (columns.header ? 1 : 0), rows.end(),
                                     [](const CsvRow& row) { return !IsBlank(row); });
    const CsvRow* firstPerson = person == rows.end() ? nullptr : &*person;
    for (std::size_t column = 0; column < first.size(); ++column)
        columns.samples.emplace_back(firstPerson != nullptr && column < firstPerson->size()
                                         ? TrimBlanks((*firstPerson)[column])
                                         : std::string_view());
    columns.key = HeaderKey(columns.titles, columns.header);
    columns.uses = choices.uses;
    if (columns.uses.size() != columns.titles.size() && choices.recall)
        columns.uses = choices.recall(columns.key);
    if (columns.uses.size() != columns.titles.size())
        columns.uses = GuessColumnUses(columns.titles, firstPerson);
    return columns;
}

void ReadByUses(const std::vector<CsvRow>& rows, const ReadChoices& choices, ContactSource& source)
{
    source.format = SourceFormat::MappedCsv;
    CsvColumns columns = ColumnsOf(rows, choices);
    for (std::size_t index = columns.header ? 1 : 0; index < rows.size(); ++index) {
        if (IsBlank(rows[index]))
            continue;
        Contact contact;
        FillByUses(columns, rows[index], contact);
        FitFields(contact);
        source.contacts.push_back(std::move(contact));
    }
    for (std::size_t column = 0; column < columns.uses.size(); ++column) {
        const ColumnUse use = columns.uses[column];
        if (use == ContactField::MemoPage)
            source.unmapped.push_back(columns.titles[column]);
        else if (use)
            source.mappings.push_back({columns.titles[column], *use});
    }
    source.columns = std::move(columns);
}

}  // namespace

ContactSource ReadCsv(std::string_view bytes, const std::vector<KavelColumnTitle>& kavelTitles,
                      const ReadChoices& choices)
{
    ContactSource source;
    const std::string text = DecodeFile(bytes, choices, source);
    const std::vector<CsvRow> rows = ParseCsv(text, FindSeparator(text));
    if (rows.empty())
        throw ContactFormatError("ファイルが空です。");
    if (const std::optional<CsvLayout> layout = KnownCsvLayout(rows.front(), kavelTitles))
        ReadByLayout(*layout, rows, source);
    else
        ReadByUses(rows, choices, source);
    return source;
}

}  // namespace kavel::interchange
