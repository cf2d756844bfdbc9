/*
 * Builds identifiers from the local minute and two tick readings, each reduced mod 100.
 * IdentifierMaker fixes the minute it is filling and walks the 10,000 tick pairs of that minute,
 * starting from readings taken when the minute began. It skips texts already issued this minute
 * and texts the caller reports as in use. When a minute is used up, it moves to the next calendar
 * minute. The clock is injected so that tests can fix both readings.
 */
#include "storage/identifier.h"

#include <algorithm>
#include <cstdio>
#include <time.h>

namespace kavel {

namespace {

class SystemClock : public IdentifierClock {
public:
    std::tm LocalNow() override
    {
        const std::time_t now = std::time(nullptr);
        std::tm local{};
        ::localtime_r(&now, &local);
        return local;
    }

    std::uint32_t TickCount() override
    {
        timespec now{};
        ::clock_gettime(CLOCK_MONOTONIC, &now);
        // Milliseconds of the monotonic clock, cut to 32 bits, so the value wraps; only its last
        // two decimal digits are used.
        return static_cast<std::uint32_t>(now.tv_sec * 1000 + now.tv_nsec / 1000000);
    }
};

// Minutes compare as calendar values; the time zone plays no part.
std::time_t MinuteKey(std::tm minute)
{
    minute.tm_sec = 0;
    // timegm reads the fields as UTC, so adding 60 seconds in StepMinuteForward never meets a
    // daylight-saving gap.
    return ::timegm(&minute);
}

}  // namespace

IdentifierClock& SystemIdentifierClock()
{
    static SystemClock clock;
    return clock;
}

std::string FormatIdentifier(const std::tm& localTime, std::uint32_t firstTicks,
                             std::uint32_t secondTicks)
{
    char text[32];
    // For example, 3 May 2024 14:05 with readings 7 and 42 prints "07c", "4", "03", "0e", "05",
    // "7" and "2a", giving "07c4030e0572a" (13 digits).
    std::snprintf(text, sizeof text, "%03x%01x%02x%02x%02x%x%x", localTime.tm_year,
                  localTime.tm_mon, localTime.tm_mday, localTime.tm_hour, localTime.tm_min,
                  firstTicks % 100, secondTicks % 100);
    return text;
}

bool LooksLikeIdentifier(std::string_view text)
{
    constexpr std::size_t kShortest = 12;
    constexpr std::size_t kLongest = 14;
    return text.size() >= kShortest && text.size() <= kLongest
        && std::all_of(text.begin(), text.end(),
                       [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

IdentifierMaker::IdentifierMaker(IdentifierClock& clock) : m_clock(clock) {}

void IdentifierMaker::StartMinute(const std::tm& minute)
{
    m_minute = minute;
    m_minute.tm_sec = 0;
    m_firstTicks = m_clock.TickCount() % 100;
    m_secondTicks = m_clock.TickCount() % 100;
    m_step = 0;
    m_issuedThisMinute.clear();
    m_started = true;
}

void IdentifierMaker::StepMinuteForward()
{
    // Normalisation carries over fields, so 23:59 on 31 December steps to 00:00 on 1 January of
    // the next year.
    std::time_t next = MinuteKey(m_minute) + 60;
    std::tm minute{};
    ::gmtime_r(&next, &minute);
    m_minute = minute;
    m_step = 0;
    m_issuedThisMinute.clear();
}

std::string IdentifierMaker::Make(const IsCodeInUse& isInUse)
{
    const std::tm now = m_clock.LocalNow();
    // Only a later minute restarts the walk; while stepped minutes run ahead of the clock, or the
    // clock goes back, the current minute and position are kept.
    if (!m_started || MinuteKey(now) > MinuteKey(m_minute))
        StartMinute(now);

    for (;;) {
        while (m_step < kFormsPerMinute) {
            const int step = m_step++;
            // Readings 37 and 95 at step 205 give first 39 and second 0; steps 0 to 9999 reach
            // each pair exactly once.
            const std::uint32_t first = (m_firstTicks + static_cast<std::uint32_t>(step / 100)) % 100;
            const std::uint32_t second = (m_secondTicks + static_cast<std::uint32_t>(step)) % 100;
            std::string code = FormatIdentifier(m_minute, first, second);
            // Different pairs can print alike, since (1, 35) and (18, 3) both end in "123", so the
            // set check also skips those.
            if (m_issuedThisMinute.contains(code) || (isInUse && isInUse(code)))
                continue;
            m_issuedThisMinute.insert(code);
            return code;
        }
        StepMinuteForward();
    }
}

}  // namespace kavel
