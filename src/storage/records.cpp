#include "storage/records.h"

#include <algorithm>
#include <climits>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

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

namespace {

// Where `",` first occurs in `text`, or npos. Records are split field after
// field, so this runs a dozen times for every line: sixteen bytes at a time
// where the processor can, byte by byte for the rest.
std::size_t FindQuoteComma(std::string_view text)
{
    const char* const begin = text.data();
    const char* const end = begin + text.size();
    const char* p = begin;
#ifdef __SSE2__
    const __m128i quotes = _mm_set1_epi8('"');
    const __m128i commas = _mm_set1_epi8(',');
    // Each step looks at 16 bytes and the one after them.
    for (; end - p > 16; p += 16) {
        const __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 1));
        const int hits = _mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi8(here, quotes), _mm_cmpeq_epi8(next, commas)));
        if (hits != 0)
            return static_cast<std::size_t>(p - begin) + static_cast<std::size_t>(__builtin_ctz(static_cast<unsigned>(hits)));
    }
#endif
    for (; end - p > 1; ++p)
        if (p[0] == '"' && p[1] == ',')
            return static_cast<std::size_t>(p - begin);
    return std::string_view::npos;
}

}  // namespace

std::string_view SplitQuotedField(std::string_view& rest)
{
    const std::size_t quoteComma = FindQuoteComma(rest);
    if (quoteComma != std::string_view::npos) {
        // Every token but the first begins with the comma and the opening
        // quote of its field; cutting through the first quote removes both.
        // A token of one quote is the opening quote of an empty first field.
        std::string_view token = rest.substr(0, quoteComma);
        rest.remove_prefix(quoteComma + 1);
        // The opening quote is nearly always the first or second byte.
        const std::size_t quote = !token.empty() && token[0] == '"'   ? 0
                                  : token.size() > 1 && token[1] == '"' ? 1
                                                                        : token.find('"');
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
