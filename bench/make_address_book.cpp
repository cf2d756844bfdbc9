// Writes the benchmarks' address book of N people into a folder, for timing
// the whole program from outside (tools/measure-start).
//   kavel_make_address_book FOLDER PEOPLE

#include "large_address_book.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s FOLDER PEOPLE\n", argv[0]);
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::filesystem::create_directories(folder);
    kavel::bench::WriteAddressBook(folder, std::atoi(argv[2]));
    return 0;
}
