#include "storage/records.h"

#include <algorithm>
#include <climits>

namespace kavel {

// Double quotes and commas are never the second byte of a CP932 character, so
// a plain byte search finds them safely.

std::string_view SplitField(std::string_view& rest)
{
    const std::size_t comma = rest.find(',');
    if (comma == std::string_view::npos) {
        const std::string_view field = rest;
        rest = {};
        return field;
    }
    const std::string_view field = rest.substr(0, comma);
    rest.remove_prefix(comma + 1);
    return field;
}

std::string_view SplitQuotedField(std::string_view& rest)
{
    const std::size_t quoteComma = rest.find("\",");
    if (quoteComma != std::string_view::npos) {
        // Every token but the first begins with the comma and the opening
        // quote of its field; cutting through the first quote removes both.
        // A token of one quote is the opening quote of an empty first field.
        std::string_view token = rest.substr(0, quoteComma);
        rest.remove_prefix(quoteComma + 1);
        const std::size_t quote = token.find('"');
        if (quote != std::string_view::npos)
            token.remove_prefix(quote + 1);
        return token;
    }
    const std::size_t comma = rest.find(',');
    if (comma != std::string_view::npos) {
        const std::string_view field = rest.substr(0, comma);
        rest.remove_prefix(comma + 1);
        return field;
    }
    if (rest == "\"")
        return {};
    const std::string_view field = rest;
    rest = {};
    return field;
}

int LeadingNumber(std::string_view text)
{
    std::size_t pos = text.find_first_not_of(" \t\r\n\v\f");
    if (pos == std::string_view::npos)
        return 0;
    const bool negative = text[pos] == '-';
    if (text[pos] == '-' || text[pos] == '+')
        ++pos;
    long long value = 0;
    for (; pos < text.size() && text[pos] >= '0' && text[pos] <= '9'; ++pos)
        value = std::min<long long>(value * 10 + (text[pos] - '0'), INT_MAX + 1LL);
    value = negative ? -value : std::min<long long>(value, INT_MAX);
    return static_cast<int>(value);
}

void AppendQuotedRecord(std::string& line, std::span<const std::string_view> fields)
{
    line += '"';
    bool first = true;
    for (const std::string_view field : fields) {
        if (!first)
            line += "\",\"";
        line += field;
        first = false;
    }
    line += "\",";
}

std::string ComposeQuotedRecord(std::span<const std::string_view> fields)
{
    std::string line;
    AppendQuotedRecord(line, fields);
    return line;
}

std::string ComposeQuotedRecord(std::initializer_list<std::string_view> fields)
{
    return ComposeQuotedRecord(std::span<const std::string_view>(fields.begin(), fields.size()));
}

}  // namespace kavel
