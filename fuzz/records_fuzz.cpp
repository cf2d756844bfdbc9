// Record lines: the plain and quoted splitters over any line, and people
// through the composer and AddUserFromLine. Properties: the plain fields put
// back together are the line; the quoted splitter always ends; a number field
// reads as strtol reads it; a person composed into a line reads back as the
// same person, and so does every person read from any line whose fields the
// format can hold.

#include "fuzz_support.h"

#include "document/kavel_doc.h"
#include "document/user_file.h"
#include "storage/records.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <string>

namespace kavel::fuzz {
namespace {

constexpr std::size_t kWrittenTexts = kUserTextCount;

// A quoted record has no escapes: a field holding `",`, or starting with a
// comma (which follows the separator's quote), cannot be told from the
// separator.
bool FormatHolds(std::string_view field)
{
    return field.find("\",") == std::string_view::npos && !field.starts_with(',');
}

bool FormatHolds(const UserRecord& person)
{
    for (std::size_t i = 0; i < kWrittenTexts; ++i)
        if (!FormatHolds(person.text(static_cast<UserText>(i))))
            return false;
    return true;
}

// Equal in everything the record file keeps.
bool SamePerson(const UserRecord& a, const UserRecord& b)
{
    for (std::size_t i = 0; i < kWrittenTexts; ++i)
        if (a.text(static_cast<UserText>(i)) != b.text(static_cast<UserText>(i)))
            return false;
    return a.sex() == b.sex();
}

const UserRecord& ReadBack(CKavelDoc& doc, const UserRecord& person)
{
    std::string line;
    AppendUserLine(line, person);
    const std::optional<PersonId> id = doc.AddUserFromLine(line, true);
    KAVEL_FUZZ_CHECK(id.has_value());
    return *doc.Person(*id);
}

void CheckPlainSplit(std::string_view line)
{
    std::string joined;
    std::string_view rest = line;
    bool first = true;
    do {
        const std::string_view field = SplitField(rest);
        KAVEL_FUZZ_CHECK(field.find(',') == std::string_view::npos);
        if (!first)
            joined += ',';
        joined += field;
        first = false;
    } while (!rest.empty());
    KAVEL_FUZZ_CHECK(joined == line || joined + ',' == line);
    KAVEL_FUZZ_CHECK(SplitField(rest).empty());
}

void CheckQuotedSplit(std::string_view line)
{
    std::string_view rest = line;
    // Every call shortens the rest until only a lone quote or nothing is left.
    while (!rest.empty() && rest != "\"") {
        const std::size_t size = rest.size();
        const std::string_view field = SplitQuotedField(rest);
        KAVEL_FUZZ_CHECK(rest.size() < size);
        KAVEL_FUZZ_CHECK(field.size() <= size);
        KAVEL_FUZZ_CHECK(field.empty() || (field.data() >= line.data() && field.data() + field.size() <= line.data() + line.size()));
    }
    KAVEL_FUZZ_CHECK(SplitQuotedField(rest).empty());
}

void CheckLeadingNumber(std::string_view text)
{
    const std::string copy(text);
    errno = 0;
    const long parsed = std::strtol(copy.c_str(), nullptr, 10);
    KAVEL_FUZZ_CHECK(LeadingNumber(text) == static_cast<int>(std::clamp<long>(parsed, INT_MIN, INT_MAX)));
}

}  // namespace
}  // namespace kavel::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace kavel;
    using namespace kavel::fuzz;

    const std::string line(reinterpret_cast<const char*>(data), size);
    CheckPlainSplit(line);
    CheckQuotedSplit(line);
    CheckLeadingNumber(line);

    CKavelDoc doc;
    for (const bool hasCode : {true, false}) {
        const std::optional<PersonId> id = doc.AddUserFromLine(line, hasCode);
        KAVEL_FUZZ_CHECK(id.has_value() == !line.empty());
        if (id && FormatHolds(*doc.Person(*id)))
            KAVEL_FUZZ_CHECK(SamePerson(ReadBack(doc, *doc.Person(*id)), *doc.Person(*id)));
    }

    // The same bytes as the texts of one person.
    FuzzedDataProvider input(data, size);
    std::array<std::string, kUserTextCount> texts;
    for (std::size_t i = 0; i < kWrittenTexts; ++i)
        texts[i] = input.ConsumeRandomLengthString(64);
    std::array<std::string_view, kUserTextCount> views;
    std::copy(texts.begin(), texts.end(), views.begin());
    const UserRecord person(views, input.ConsumeIntegral<int>());
    if (FormatHolds(person))
        KAVEL_FUZZ_CHECK(SamePerson(ReadBack(doc, person), person));
    return 0;
}
