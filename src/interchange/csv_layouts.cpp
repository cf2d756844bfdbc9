/*
 * Recognises the CSV layouts of Kavel's own export, Google Contacts, Outlook and Thunderbird by
 * their header, and builds a CsvLayout for each: the columns it reports as filling fields, and a
 * fill function that turns one row's cells into a contact. KnownCsvLayout tries Kavel's titles
 * first, then tests the header, compared through ComparableTitle, for titles peculiar to each
 * layout. Outlook and Thunderbird share RoleLayout, which finds each known title's column and
 * reads the row by role. Google's fill reads by exact title through CsvCells::Get. Values a field
 * cannot hold, such as further phones, labels or categories, go to the contact's extras under
 * their column's title.
 */
#include "interchange/csv_layouts.h"

#include "interchange/contact_fields.h"
#include "interchange/text_encoding.h"

#include <algorithm>
#include <set>

namespace kavel::interchange {
namespace {

// SplitOn trims the blanks around each piece, so "a ::: b" gives "a" and "b".
constexpr std::string_view kGoogleSeparator = ":::";

// What a column of Thunderbird's or Outlook's layout holds.
enum class Role : std::uint8_t {
    Display, Given, Middle, Family, Company, Mail, Phone, Url,
    Street, City, Region, PostalCode, Country, Notes, Group, Sex,
    GivenReading, FamilyReading,
};

struct RoleTitle {
    const char* title;
    Role role;
};

// The titles of a layout, each in the spelling of one version (they are
// compared by ComparableTitle). Where several columns play one role, the
// first that has a value wins: the phones are in that order.
const std::vector<RoleTitle> kThunderbirdEnglish = {
    {"Display Name", Role::Display},    {"First Name", Role::Given},       {"Last Name", Role::Family},
    {"Organization", Role::Company},    {"Primary Email", Role::Mail},     {"Home Phone", Role::Phone},
    {"Mobile Number", Role::Phone},     {"Work Phone", Role::Phone},       {"Home Address", Role::Street},
    {"Home Address 2", Role::Street},   {"Home City", Role::City},         {"Home State", Role::Region},
    {"Home ZipCode", Role::PostalCode}, {"Home Country", Role::Country},   {"Web Page 1", Role::Url},
    {"Notes", Role::Notes},
};

// Both mail titles play the Mail role, and first() tries them in this table's order.
const std::vector<RoleTitle> kThunderbirdJapanese = {
    {"表示名", Role::Display},          {"名", Role::Given},                {"姓", Role::Family},
    {"勤務先", Role::Company},          {"電子メールアドレス", Role::Mail}, {"メールアドレス", Role::Mail},
    {"自宅電話番号", Role::Phone},      {"携帯電話番号", Role::Phone},      {"勤務先電話番号", Role::Phone},
    {"自宅住所", Role::Street},         {"自宅住所 2", Role::Street},       {"自宅市区町村", Role::City},
    {"自宅都道府県", Role::Region},     {"自宅郵便番号", Role::PostalCode}, {"自宅国", Role::Country},
    {"ウェブページ 1", Role::Url},      {"メモ", Role::Notes},
};

// "Company" is read only as the company title, and "Business Phone" is the last phone tried.
const std::vector<RoleTitle> kOutlookEnglish = {
    {"First Name", Role::Given},        {"Middle Name", Role::Middle},          {"Last Name", Role::Family},
    {"Company", Role::Company},         {"E-mail Address", Role::Mail},         {"Primary Phone", Role::Phone},
    {"Home Phone", Role::Phone},        {"Mobile Phone", Role::Phone},          {"Business Phone", Role::Phone},
    {"Home Street", Role::Street},      {"Home Street 2", Role::Street},        {"Home Street 3", Role::Street},
    {"Home City", Role::City},          {"Home State", Role::Region},           {"Home Postal Code", Role::PostalCode},
    {"Home Country/Region", Role::Country}, {"Web Page", Role::Url},            {"Notes", Role::Notes},
    {"Categories", Role::Group},        {"Gender", Role::Sex},
    // The readings, as Outlook.com and the versions of Outlook spell them.
    {"Given Yomi", Role::GivenReading},      {"Surname Yomi", Role::FamilyReading},
    {"First Name Yomi", Role::GivenReading}, {"Last Name Yomi", Role::FamilyReading},
    {"Yomi First Name", Role::GivenReading}, {"Yomi Last Name", Role::FamilyReading},
};

const std::vector<RoleTitle> kOutlookJapanese = {
    {"名", Role::Given},                {"ミドル ネーム", Role::Middle},        {"姓", Role::Family},
    {"会社名", Role::Company},          {"電子メール アドレス", Role::Mail},    {"通常の電話", Role::Phone},
    {"自宅電話", Role::Phone},          {"携帯電話", Role::Phone},              {"会社電話", Role::Phone},
    {"番地 (自宅)", Role::Street},      {"番地 2 (自宅)", Role::Street},        {"番地 3 (自宅)", Role::Street},
    {"市町村 (自宅)", Role::City},      {"都道府県 (自宅)", Role::Region},      {"郵便番号 (自宅)", Role::PostalCode},
    {"国/地域 (自宅)", Role::Country},  {"Web ページ", Role::Url},              {"メモ", Role::Notes},
    {"分類", Role::Group},              {"性別", Role::Sex},
    {"フリガナ (名)", Role::GivenReading},  {"フリガナ (姓)", Role::FamilyReading},
    {"ふりがな (名)", Role::GivenReading},  {"ふりがな (姓)", Role::FamilyReading},
    {"名 (フリガナ)", Role::GivenReading},  {"姓 (フリガナ)", Role::FamilyReading},
    {"名 (ふりがな)", Role::GivenReading},  {"姓 (ふりがな)", Role::FamilyReading},
};

// All name parts and Company count as Name, and all address parts as Address. The last return is
// reached only for a value outside the enumeration.
ContactField FieldOfRole(Role role)
{
    switch (role) {
    case Role::Display:
    case Role::Given:
    case Role::Middle:
    case Role::Family:
    case Role::Company: return ContactField::Name;
    case Role::Mail: return ContactField::Mail;
    case Role::Phone: return ContactField::Phone;
    case Role::Url: return ContactField::Url;
    case Role::Street:
    case Role::City:
    case Role::Region:
    case Role::PostalCode:
    case Role::Country: return ContactField::Address;
    case Role::Notes: return ContactField::MemoPage;
    case Role::Group: return ContactField::Group;
    case Role::Sex: return ContactField::Sex;
    case Role::GivenReading:
    case Role::FamilyReading: return ContactField::Reading;
    }
    return ContactField::MemoPage;
}

// Thunderbird's and Outlook's layouts: the columns of `titles` that `header`
// holds, each read by its role.
CsvLayout RoleLayout(SourceFormat format, const std::vector<RoleTitle>& titles, const CsvRow& header)
{
    // A column of the header and the role it is read in.
    struct RoleColumn {
        std::size_t column;
        Role role;
    };
    std::vector<RoleColumn> read;  // in the order of `titles`
    CsvLayout layout{format, {}, {}};
    // Paired with their column number, so that they can be put in file order below.
    std::vector<std::pair<std::size_t, FieldMapping>> mappings;
    // Only the first header column that matches a known title is taken, because of the break
    // below.
    for (const RoleTitle& known : titles) {
        const std::string wanted = ComparableTitle(known.title);
        for (std::size_t column = 0; column < header.size(); ++column) {
            if (ComparableTitle(header[column]) != wanted)
                continue;
            const std::string title(TrimBlanks(header[column]));
            // A Company column goes neither into `read` nor into the reported columns; only its
            // title is kept.
            if (known.role == Role::Company) {
                layout.companyTitle = title;  // kept as an extra, the name of a person without one
            } else {
                read.push_back({column, known.role});
                mappings.emplace_back(column, FieldMapping{title, FieldOfRole(known.role)});
            }
            break;
        }
    }
    // Titles are searched in table order; sorting by column number lists the mappings in the order
    // the file has them.
    std::sort(mappings.begin(), mappings.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& [column, mapping] : mappings)
        layout.columns.push_back(std::move(mapping));

    // Copies of `read` and `header` are captured because the layout is returned. `header` supplies
    // the titles that extras are filed under.
    layout.fill = [read, header](const CsvCells& cells, Contact& contact) {
        // Returns the first cell of a role that has a value, in table order, or empty when none
        // has one. CsvCells::At already trims the cells.
        const auto first = [&](Role role) {
            for (const RoleColumn& column : read)
                if (column.role == role)
                    if (std::string cell = cells.At(column.column); !cell.empty())
                        return cell;
            return std::string();
        };
        // Returns every cell of a role, empty ones included; JoinNonEmpty drops the empty ones
        // later.
        const auto all = [&](Role role) {
            std::vector<std::string> cellsOfRole;
            for (const RoleColumn& column : read)
                if (column.role == role)
                    cellsOfRole.push_back(cells.At(column.column));
            return cellsOfRole;
        };
        // A display name wins. Without one, the parts are ordered by their script: family "Doe",
        // given "John" and middle "Q" give "John Q Doe".
        contact.name = first(Role::Display);
        if (contact.name.empty())
            contact.name = NameInItsOrder(first(Role::Family), first(Role::Given), first(Role::Middle));
        // A reading is always family name first: "やまだ" and "たろう" give "やまだ たろう".
        contact.reading = ComposeName(first(Role::FamilyReading), first(Role::GivenReading));
        contact.mail = first(Role::Mail);
        // The first phone with a value fills the field. Each later one becomes an extra under its
        // own title: with Home empty, Mobile "A" and Work "B", the phone is "A" and "Work Phone"
        // holds "B".
        for (const RoleColumn& column : read) {
            if (column.role != Role::Phone)
                continue;
            std::string number = cells.At(column.column);
            if (number.empty())
                continue;
            if (contact.phone.empty())
                contact.phone = std::move(number);
            else
                contact.extras.emplace_back(TrimBlanks(header[column.column]), std::move(number));
        }
        AddressParts address;
        // Every street column is joined with one blank, so "Home Address" and "Home Address 2"
        // make a single street.
        address.street = JoinNonEmpty(all(Role::Street), " ");
        address.locality = first(Role::City);
        address.region = first(Role::Region);
        address.postalCode = first(Role::PostalCode);
        address.country = first(Role::Country);
        contact.address = ComposeAddress(address);
        contact.url = first(Role::Url);
        contact.memoPage = first(Role::Notes);
        // An empty or unrecognised cell gives Unknown.
        contact.sex = ParseSex(first(Role::Sex));
        // Outlook writes a person's categories as "a;b".
        for (const RoleColumn& column : read) {
            if (column.role != Role::Group)
                continue;
            // Empty pieces, as in "a;;b" or after a trailing ";", are removed before the first is
            // taken.
            std::vector<std::string> categories = SplitOn(cells.At(column.column), ";");
            std::erase(categories, std::string());
            if (categories.empty())
                continue;
            // "a;b;c" gives the group "a" and an extra "b;c" under the column's title.
            contact.group = categories.front();
            const std::string rest = JoinNonEmpty({categories.begin() + 1, categories.end()}, ";");
            if (!rest.empty())
                contact.extras.emplace_back(TrimBlanks(header[column.column]), rest);
        }
    };
    return layout;
}

// The first of Google's values in a cell; the others are kept as an extra.
std::string FirstOfMany(const CsvCells& cells, const std::string& title, Contact& contact)
{
    // Get returns the trimmed cell, or empty when the file lacks the title.
    const std::string cell = cells.Get(title);
    if (cell.find(kGoogleSeparator) == std::string::npos)
        return cell;
    // "a ::: b ::: c" gives "a", and "b ::: c" is kept as an extra under the same title.
    std::vector<std::string> values = SplitOn(cell, kGoogleSeparator);
    const std::string rest = JoinNonEmpty({values.begin() + 1, values.end()}, " ::: ");
    if (!rest.empty())
        contact.extras.emplace_back(title, rest);
    return values.front();
}

// The first of the user's own labels in a cell of Google's ("* myContacts
// ::: * Coworkers ::: 取引先"), the others kept as an extra. Google marks
// the labels it made itself with "* ": of them, only "My Contacts" and
// "Starred" say nothing of the person; "Coworkers", "Friends" and "Family"
// were chosen by the user as any other label.
std::string GroupOfLabels(const std::string& title, const std::string& cell, Contact& contact)
{
    // "* myContacts ::: * Coworkers ::: 取引先" gives the group "Coworkers" and the extra "取引先".
    std::vector<std::string> labels;
    for (std::string& label : SplitOn(cell, kGoogleSeparator)) {
        if (label.starts_with('*')) {
            // The "*" and the blanks after it are also dropped from the labels that are kept.
            label = std::string(TrimBlanks(std::string_view(label).substr(1)));
            const std::string comparable = ComparableTitle(label);
            // ComparableTitle lowers the case and drops blanks, so both "My Contacts" and
            // "myContacts" are skipped.
            if (comparable == "mycontacts" || comparable == "starred")
                continue;
        }
        if (!label.empty())
            labels.push_back(std::move(label));
    }
    if (labels.empty())
        return {};
    const std::string rest = JoinNonEmpty({labels.begin() + 1, labels.end()}, " ::: ");
    if (!rest.empty())
        contact.extras.emplace_back(title, rest);
    return labels.front();
}

// Keeps only the mappings whose title is among the header's trimmed titles, so only columns the
// file has are reported.
std::vector<FieldMapping> Present(const std::set<std::string>& header, std::vector<FieldMapping> mappings)
{
    std::erase_if(mappings, [&](const FieldMapping& mapping) { return !header.contains(mapping.source); });
    return mappings;
}

CsvLayout GoogleLayout(const std::set<std::string>& header)
{
    // Only the older export has these titles. It names the labels column and the organization
    // column differently.
    const bool older = header.contains("Group Membership") || header.contains("Given Name");
    const std::string groupTitle = older ? "Group Membership" : "Labels";
    // Lists every title the fill may read, in both versions' spellings; Present keeps those the
    // header has.
    std::vector<FieldMapping> columns = {
        {"Name", ContactField::Name},
        {"Family Name", ContactField::Name},
        {"Given Name", ContactField::Name},
        {"Additional Name", ContactField::Name},
        {"Last Name", ContactField::Name},
        {"First Name", ContactField::Name},
        {"Middle Name", ContactField::Name},
        {"Yomi Name", ContactField::Reading},
        {"Family Name Yomi", ContactField::Reading},
        {"Given Name Yomi", ContactField::Reading},
        {"Additional Name Yomi", ContactField::Reading},
        {"Phonetic Last Name", ContactField::Reading},
        {"Phonetic First Name", ContactField::Reading},
        {"Phonetic Middle Name", ContactField::Reading},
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
    const auto fill = [groupTitle](const CsvCells& cells, Contact& contact) {
        // Each step runs only when the previous one gave nothing: the whole name, then the older
        // layout's parts, then the current layout's parts.
        contact.name = cells.Get("Name");
        if (contact.name.empty())
            contact.name = NameInItsOrder(cells.Get("Family Name"), cells.Get("Given Name"), cells.Get("Additional Name"));
        if (contact.name.empty())
            contact.name = NameInItsOrder(cells.Get("Last Name"), cells.Get("First Name"), cells.Get("Middle Name"));
        // The older layout's readings, then the current one's, family name
        // first as Japanese readings are written.
        contact.reading = cells.Get("Yomi Name");
        if (contact.reading.empty())
            contact.reading = ComposeName(cells.Get("Family Name Yomi"), cells.Get("Given Name Yomi"),
                                          cells.Get("Additional Name Yomi"));
        if (contact.reading.empty())
            contact.reading = ComposeName(cells.Get("Phonetic Last Name"), cells.Get("Phonetic First Name"),
                                          cells.Get("Phonetic Middle Name"));
        // Only the columns numbered 1 are read; further values within that cell go to extras.
        contact.mail = FirstOfMany(cells, "E-mail 1 - Value", contact);
        contact.phone = FirstOfMany(cells, "Phone 1 - Value", contact);
        contact.url = FirstOfMany(cells, "Website 1 - Value", contact);
        // A formatted address is taken whole. Only without one is it composed from its parts, in
        // ADR order.
        contact.address = cells.Get("Address 1 - Formatted");
        if (contact.address.empty())
            contact.address = ComposeAddress({cells.Get("Address 1 - PO Box"), cells.Get("Address 1 - Extended Address"),
                                              cells.Get("Address 1 - Street"), cells.Get("Address 1 - City"),
                                              cells.Get("Address 1 - Region"), cells.Get("Address 1 - Postal Code"),
                                              cells.Get("Address 1 - Country")});
        contact.memoPage = cells.Get("Notes");
        contact.group = GroupOfLabels(groupTitle, cells.Get(groupTitle), contact);
        contact.sex = ParseSex(cells.Get("Gender"));
    };
    return {SourceFormat::GoogleCsv, Present(header, std::move(columns)), fill,
            older ? "Organization 1 - Name" : "Organization Name"};
}

// Kavel's own export: a header made only of the list's column titles.
std::optional<CsvLayout> KavelLayout(const CsvRow& header, const std::vector<KavelColumnTitle>& titles)
{
    // Every non-empty title must be one of Kavel's titles, compared exactly after trimming. One
    // unknown title rejects the layout, and a header of blank titles gives none.
    std::vector<FieldMapping> columns;
    for (const std::string& cell : header) {
        const std::string title(TrimBlanks(cell));
        if (title.empty())
            continue;
        // When `titles` holds a title twice, its first entry decides the field.
        const auto known = std::find_if(titles.begin(), titles.end(),
                                        [&](const KavelColumnTitle& kavel) { return kavel.title == title; });
        if (known == titles.end())
            return std::nullopt;
        columns.push_back({title, known->field});
    }
    if (columns.empty())
        return std::nullopt;
    // A later column fills only a field that is still empty, so of several columns naming one
    // field, the first with a value wins. For the sex, the last Sex column decides.
    const auto fill = [columns](const CsvCells& cells, Contact& contact) {
        for (const FieldMapping& column : columns) {
            if (column.target == ContactField::Sex)
                contact.sex = ParseSex(cells.Get(column.source));
            else if (std::string* field = FieldText(contact, column.target); field->empty())
                *field = cells.Get(column.source);
        }
    };
    return CsvLayout{SourceFormat::KavelCsv, columns, fill};
}

}  // namespace

std::string CsvCells::Get(const std::string& title) const
{
    const auto column = m_columns.find(title);
    // A title the file lacks reads the same as an empty cell.
    return column == m_columns.end() ? std::string() : At(column->second);
}

std::string CsvCells::At(std::size_t column) const
{
    // Past the end of a short row the cells read as empty, so a row with fewer cells than the
    // header is no error.
    return column < m_row.size() ? std::string(TrimBlanks(m_row[column])) : std::string();
}

// Works on UTF-8 bytes. It lowers ASCII letters, drops spaces, tabs and U+3000, and turns
// full-width parentheses, three bytes each, into ASCII ones. "番地（自宅）" and "番地 (自宅)" both give
// "番地(自宅)".
std::string ComparableTitle(std::string_view title)
{
    std::string comparable;
    for (std::size_t pos = 0; pos < title.size();) {
        const std::string_view rest = title.substr(pos);
        if (rest.starts_with("\u3000")) {
            pos += 3;
        } else if (rest.starts_with("\uFF08") || rest.starts_with("\uFF09")) {
            comparable += rest.starts_with("\uFF08") ? '(' : ')';
            pos += 3;
        } else {
            // Every other byte, including those of multibyte characters, is copied unchanged; only
            // 'A' to 'Z' are lowered.
            if (rest.front() != ' ' && rest.front() != '\t')
                comparable += rest.front() >= 'A' && rest.front() <= 'Z' ? static_cast<char>(rest.front() - 'A' + 'a')
                                                                         : rest.front();
            ++pos;
        }
    }
    return comparable;
}

std::optional<CsvLayout> KnownCsvLayout(const CsvRow& header, const std::vector<KavelColumnTitle>& kavelTitles)
{
    // A header made wholly of Kavel's titles is read as Kavel's, even if it also shows another
    // layout's titles.
    if (std::optional<CsvLayout> kavel = KavelLayout(header, kavelTitles))
        return kavel;
    // `exact` holds trimmed titles for Google's lookups by exact title, and `comparable` serves
    // the tests below.
    std::set<std::string> exact;
    std::set<std::string> comparable;
    for (const std::string& cell : header) {
        exact.emplace(TrimBlanks(cell));
        comparable.insert(ComparableTitle(cell));
    }
    const auto has = [&](std::string_view title) { return comparable.contains(ComparableTitle(title)); };
    // The tests run in this order and the first match decides. For example, a header with both
    // "E-mail 1 - Value" and "E-mail Address" is read as Google's.
    if (has("E-mail 1 - Value") || has("Group Membership") || (has("Given Name") && has("Family Name"))
        || (has("First Name") && has("Labels")))
        return GoogleLayout(exact);
    // A "Business Street" title also picks Outlook's layout, although its table reads only the
    // home address.
    if (has("E-mail Address") || has("Home Street") || has("Business Street"))
        return RoleLayout(SourceFormat::OutlookCsv, kOutlookEnglish, header);
    if (has("Primary Email") || has("Display Name"))
        return RoleLayout(SourceFormat::ThunderbirdCsv, kThunderbirdEnglish, header);
    // Japanese Outlook is tested before Japanese Thunderbird because both have 名 and 姓; "分類" is
    // what tells them apart here.
    if (has("番地 (自宅)") || has("番地 (会社)") || has("電子メール 表示名") || (has("分類") && has("姓")))
        return RoleLayout(SourceFormat::OutlookCsv, kOutlookJapanese, header);
    if (has("表示名") || (has("名") && has("姓") && (has("電子メールアドレス") || has("メールアドレス"))))
        return RoleLayout(SourceFormat::ThunderbirdCsv, kThunderbirdJapanese, header);
    // None of the known layouts matches this header.
    return std::nullopt;
}

}  // namespace kavel::interchange
