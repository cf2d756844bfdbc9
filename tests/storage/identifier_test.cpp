/*
 * Checks identifier codes built from the local time and a tick count: the first ten hex digits
 * hold the minute, and the rest hold two tick parts of varying width. FixedClock pins both inputs
 * and IdentifierMaker turns them into codes. An optional callback reports codes already in use,
 * and the maker then moves on to another form. Once every form of a minute is taken, the minute
 * steps forward.
 */
#include "storage/identifier.h"

#include <gtest/gtest.h>
#include <regex>
#include <unordered_set>

namespace kavel {
namespace {

// Returns one fixed time and tick count, so every call of the maker sees the same instant; fields
// not set here stay zero from the value initializer.
class FixedClock : public IdentifierClock {
public:
    FixedClock(int year, int month, int day, int hour, int minute, std::uint32_t ticks)
        : ticks(ticks)
    {
        local.tm_year = year - 1900;
        local.tm_mon = month - 1;
        local.tm_mday = day;
        local.tm_hour = hour;
        local.tm_min = minute;
    }
    std::tm LocalNow() override { return local; }
    std::uint32_t TickCount() override { return ticks; }

    std::tm local{};
    std::uint32_t ticks;
};

TEST(Identifier, WorkedExample)
{
    FixedClock clock(2001, 6, 15, 13, 45, 1057);
    // Traced: tm_year 101 gives 065, tm_mon 5 gives 5, day 15 gives 0f, hour 13 gives 0d and
    // minute 45 gives 2d; both tick parts are 57 (39), which the maker derives from the tick count
    // 1057.
    EXPECT_EQ(FormatIdentifier(clock.local, 57, 57), "06550f0d2d3939");
    EXPECT_EQ(IdentifierMaker(clock).Make(), "06550f0d2d3939");
}

TEST(Identifier, TickPartsHaveNoFixedWidth)
{
    FixedClock clock(2026, 12, 15, 7, 5, 0);
    // The expected codes show the first tick part 100 written as 0 and 5 as 5, but 99 as 63 and 10
    // as a, so codes run from 12 to 14 hex digits.
    EXPECT_EQ(FormatIdentifier(clock.local, 100, 5), "07eb0f070505");
    EXPECT_EQ(FormatIdentifier(clock.local, 99, 10), "07eb0f070563a");
}

TEST(Identifier, LaterIdentifiersOfAMinuteDifferOnlyInTheTickParts)
{
    FixedClock clock(2001, 6, 15, 13, 45, 57);
    IdentifierMaker maker(clock);
    const std::string first = maker.Make();
    const std::string second = maker.Make();
    EXPECT_NE(first, second);
    EXPECT_EQ(second.substr(0, 10), "06550f0d2d");
}

TEST(Identifier, SkipsCodesInUse)
{
    FixedClock clock(2001, 6, 15, 13, 45, 57);
    IdentifierMaker maker(clock);
    const std::string code = maker.Make([](std::string_view c) { return c == "06550f0d2d3939"; });
    EXPECT_NE(code, "06550f0d2d3939");
    EXPECT_EQ(code.substr(0, 10), "06550f0d2d");
}

TEST(Identifier, StepsTheMinuteForwardWhenEveryFormIsTaken)
{
    struct Case {
        FixedClock clock;
        std::string takenPrefix;
        std::string nextPrefix;
    };
    // The last two cases cross into the next year and into 29 February of a leap year; the split
    // literals mark the three-digit year and the one-digit month.
    Case cases[] = {
        {FixedClock(2001, 6, 15, 13, 45, 57), "06550f0d2d", "06550f0d2e"},
        {FixedClock(2001, 12, 31, 23, 59, 3), "065b1f173b", "0660010000"},
        {FixedClock(2004, 2, 28, 23, 59, 3), "0681" "1c173b", "068" "11d0000"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.takenPrefix);
        IdentifierMaker maker(c.clock);
        const std::string code = maker.Make(
            [&](std::string_view candidate) { return candidate.starts_with(c.takenPrefix); });
        EXPECT_EQ(code.substr(0, 10), c.nextPrefix);
    }
}

TEST(Identifier, ManyIdentifiersInOneMinuteAreAllDistinct)
{
    FixedClock clock(2026, 12, 15, 9, 30, 12345);
    IdentifierMaker maker(clock);
    std::unordered_set<std::string> inUse;
    const std::regex form("[0-9a-f]{12,14}");
    for (int i = 0; i < 12000; ++i) {
        const std::string code =
            maker.Make([&](std::string_view c) { return inUse.contains(std::string(c)); });
        ASSERT_TRUE(std::regex_match(code, form)) << code;
        ASSERT_TRUE(inUse.insert(code).second) << "repeated " << code;
    }
}

TEST(Identifier, DistinctEvenWhenTheCallerKeepsNoList)
{
    FixedClock clock(2026, 12, 15, 9, 30, 7);
    IdentifierMaker maker(clock);
    std::unordered_set<std::string> seen;
    for (int i = 0; i < 3000; ++i)
        ASSERT_TRUE(seen.insert(maker.Make()).second);
}

TEST(Identifier, SystemClockMakerUsesTheLocalTime)
{
    IdentifierMaker maker;
    const std::string code = maker.Make();
    EXPECT_TRUE(std::regex_match(code, std::regex("[0-9a-f]{12,14}"))) << code;
    EXPECT_NE(maker.Make(), code);
}

}  // namespace
}  // namespace kavel
