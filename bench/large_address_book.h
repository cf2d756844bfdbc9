#pragma once

// Large address books for the benchmarks: people of about 150 bytes a line
// (Japanese names and addresses) in 200 groups, each size written once per
// process into a program folder of its own.

#include <filesystem>
#include <string>

namespace kavel::bench {

inline constexpr int kDefaultPeople = 100000;
inline constexpr int kGroups = 200;
inline constexpr int kOldFormatPeople = 10000;

// Writes kavel.ini (run, list titles, format version 21 and the groups) and
// kavel.dat of `people` people into `folder`, which must exist.
void WriteAddressBook(const std::filesystem::path& folder, int people);

class LargeAddressBook {
public:
    // The book of `people` people, made the program folder.
    static LargeAddressBook& Get(int people = kDefaultPeople);

    const std::string& folder() const { return m_folder; }
    int people() const { return m_people; }
    // Puts the generated kavel.dat back in place.
    void RestoreUserFile() const;
    // Replaces kavel.dat by the first people without the code column.
    void WriteOldFormatUserFile() const;

private:
    explicit LargeAddressBook(int people);

    std::string m_folder;
    int m_people;
};

}  // namespace kavel::bench
