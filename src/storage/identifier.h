#pragma once

// Identifiers name people and groups: 12 to 14 lowercase hexadecimal digits of
// the local time to the minute followed by two tick-count readings modulo 100
// (years since 1900 in 3 digits, month from 0 in 1, day, hour and minute in 2
// each, then each tick part in 1 or 2 digits without filling).

#include <cstdint>
#include <ctime>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_set>

namespace kavel {

using IsCodeInUse = std::function<bool(std::string_view code)>;

// Local time and the millisecond tick count, replaceable in tests.
class IdentifierClock {
public:
    virtual ~IdentifierClock() = default;
    virtual std::tm LocalNow() = 0;
    virtual std::uint32_t TickCount() = 0;
};

IdentifierClock& SystemIdentifierClock();

// The identifier of the given minute and tick readings.
std::string FormatIdentifier(const std::tm& localTime, std::uint32_t firstTicks,
                             std::uint32_t secondTicks);

// True for a text of the identifiers' shape: 12 to 14 lowercase hexadecimal
// digits.
bool LooksLikeIdentifier(std::string_view text);

// Makes identifiers that differ from every code in use and from each other.
// The tick parts are varied from the current readings on; when every form of
// a minute is taken the minute steps forward.
class IdentifierMaker {
public:
    explicit IdentifierMaker(IdentifierClock& clock = SystemIdentifierClock());

    std::string Make(const IsCodeInUse& isInUse = nullptr);

private:
    void StartMinute(const std::tm& minute);
    void StepMinuteForward();

    static constexpr int kFormsPerMinute = 100 * 100;

    IdentifierClock& m_clock;
    bool m_started = false;
    std::tm m_minute{};
    std::uint32_t m_firstTicks = 0;
    std::uint32_t m_secondTicks = 0;
    int m_step = 0;
    std::unordered_set<std::string> m_issuedThisMinute;
};

}  // namespace kavel
