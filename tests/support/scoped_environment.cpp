/*
 * Sets environment variables for a test and puts back each one's earlier value, or its absence,
 * when the object is destroyed.
 */
#include "support/scoped_environment.h"

#include <cstdlib>

namespace kavel::test {

ScopedEnvironment::~ScopedEnvironment()
{
    // Restores newest first, so a variable set twice ends at the value it had before the first
    // Set.
    for (auto it = m_saved.rbegin(); it != m_saved.rend(); ++it) {
        if (it->second)
            ::setenv(it->first.c_str(), it->second->c_str(), 1);
        else
            ::unsetenv(it->first.c_str());
    }
}

void ScopedEnvironment::Set(const std::string& name, const std::optional<std::string>& value)
{
    const char* previous = std::getenv(name.c_str());
    // An unset variable is saved as nullopt, so the destructor unsets it rather than leaving it
    // set to empty.
    m_saved.emplace_back(name, previous ? std::optional<std::string>(previous) : std::nullopt);
    if (value)
        ::setenv(name.c_str(), value->c_str(), 1);
    else
        ::unsetenv(name.c_str());
}

}  // namespace kavel::test
