#pragma once

// A large address book for the benchmarks: 100,000 people of about 150 bytes
// a line (Japanese names and addresses) in 200 groups, written once per
// process into a program folder of its own.

#include <string>

namespace kavel::bench {

inline constexpr int kPeople = 100000;
inline constexpr int kGroups = 200;

class LargeAddressBook {
public:
    static LargeAddressBook& Get();

    const std::string& folder() const { return m_folder; }
    void WriteUserFile(const std::string& bytes) const;

    std::string currentFormat;
    std::string oldFormat;  // the first 10,000 people, without the code column

private:
    LargeAddressBook();

    std::string m_folder;
};

}  // namespace kavel::bench
