#pragma once

// Environment variables changed for one test and put back when it ends.

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace kavel::test {

// Sets and unsets environment variables, restoring each when it ends.
class ScopedEnvironment {
public:
    ScopedEnvironment() = default;
    ~ScopedEnvironment();
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

    // Nothing unsets the variable.
    void Set(const std::string& name, const std::optional<std::string>& value);

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> m_saved;
};

}  // namespace kavel::test
