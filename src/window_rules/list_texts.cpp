#include "window_rules/list_texts.h"

#include "document/field_titles.h"
#include "document/user_record.h"
#include "platform/cp932.h"
#include "storage/records.h"

#include <algorithm>
#include <cstdint>

namespace kavel {

namespace {

// Byte-wise comparison with bytes as unsigned values; a prefix sorts first.
int CompareBytes(std::string_view a, std::string_view b)
{
    return a.compare(b) < 0 ? -1 : a.compare(b) > 0 ? 1 : 0;
}

bool ContainsOnCharacter(std::string_view text, std::string_view part)
{
    for (std::size_t pos = text.find(part); pos != std::string_view::npos; pos = text.find(part, pos + 1))
        if (!cp932::IsTrailByteAt(text, pos))
            return true;
    return false;
}

}  // namespace

std::string CountText(std::size_t rows)
{
    static const std::string kPeople = cp932::Literal("人");
    std::string text = std::to_string(rows);
    if (text.size() < 6)
        text.insert(0, 6 - text.size(), ' ');
    return text + kPeople;
}

ColumnTexts::ColumnTexts(std::initializer_list<std::string_view> texts)
{
    Reserve(texts.size());
    for (const std::string_view text : texts)
        Add(text);
}

void ColumnTexts::Reserve(std::size_t rows)
{
    m_ends.reserve(rows);
}

void ColumnTexts::Add(std::string_view text)
{
    m_bytes += text;
    m_ends.push_back(m_bytes.size());
}

std::vector<std::size_t> SortedRowOrder(const ColumnTexts& sortTexts, const ColumnTexts& tieTexts, bool ascending)
{
    // Rows are sorted by the first eight bytes of their sort text, read as
    // one big-endian number (missing bytes as zero), and only rows alike in
    // those compare their texts. The row number settles what the texts leave
    // equal, which keeps equal rows in order.
    struct Row {
        std::uint64_t prefix;
        std::uint32_t row;
    };
    const std::size_t count = sortTexts.size();
    std::vector<Row> rows(count);
    for (std::size_t row = 0; row < count; ++row) {
        const std::string_view text = sortTexts[row];
        std::uint64_t prefix = 0;
        for (std::size_t i = 0; i < 8; ++i)
            prefix = prefix << 8 | (i < text.size() ? static_cast<unsigned char>(text[i]) : 0u);
        rows[row] = {prefix, static_cast<std::uint32_t>(row)};
    }
    const bool sameColumn = &sortTexts == &tieTexts;
    const auto before = [&](const Row& a, const Row& b) {
        int result = a.prefix < b.prefix ? -1 : a.prefix > b.prefix ? 1 : 0;
        if (result == 0)
            result = CompareBytes(sortTexts[a.row], sortTexts[b.row]);
        if (result == 0 && !sameColumn)
            result = CompareBytes(tieTexts[a.row], tieTexts[b.row]);
        if (result == 0)
            return a.row < b.row;
        return ascending ? result < 0 : result > 0;
    };
    // The rows are often in order already, as after a fill that keeps the
    // sort: one pass finds that out.
    if (!std::is_sorted(rows.begin(), rows.end(), before))
        std::sort(rows.begin(), rows.end(), before);
    std::vector<std::size_t> order(count);
    for (std::size_t i = 0; i < count; ++i)
        order[i] = rows[i].row;
    return order;
}

bool KeepsEveryRow(const std::vector<std::size_t>& order)
{
    for (std::size_t i = 0; i < order.size(); ++i)
        if (order[i] != i)
            return false;
    return true;
}

bool MatchesSearch(const UserRecord& person, int field, std::string_view text)
{
    if (field == 5) {
        const int code = LeadingNumber(text);
        if (code == kUnknownSexSearchCode)
            return person.sex() != 1 && person.sex() != 2;
        return code == person.sex();
    }
    if (field == 2 || field < 1 || field > 12)
        return false;
    return ContainsOnCharacter(StoredFieldText(person, field), text);
}

bool GroupLabelLess(std::string_view a, std::string_view b)
{
    return cp932::FoldAsciiCase(a) < cp932::FoldAsciiCase(b);
}

std::string WindowCaption(std::string_view text)
{
    static const std::string kTitle = cp932::Literal("カヴェル");
    if (text.empty())
        return kTitle;
    return kTitle + " - " + std::string(text);
}

StatusTexts SplitStatusText(std::string_view text)
{
    const std::size_t end = text.find_last_not_of(" \t\r\n\v\f");
    text = end == std::string_view::npos ? std::string_view{} : text.substr(0, end + 1);
    const std::size_t comma = text.find(',');
    if (comma == std::string_view::npos)
        return {std::string(text), {}};
    return {std::string(text.substr(0, comma)), std::string(text.substr(comma + 1))};
}

}  // namespace kavel
