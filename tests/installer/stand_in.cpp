// Stands in for an installed program. Without arguments it runs until it is
// killed, like a program in use. With arguments it writes its working folder
// and its arguments after the first, one a line, into the file the first
// names, and ends.

#include <climits>
#include <fstream>
#include <unistd.h>

int main(int argc, char** argv)
{
    if (argc < 2) {
        for (;;)
            ::pause();
    }
    char folder[PATH_MAX] = {};
    std::ofstream out(argv[1], std::ios::binary);
    out << (::getcwd(folder, sizeof folder) != nullptr ? folder : "?") << '\n';
    for (int i = 2; i < argc; ++i)
        out << argv[i] << '\n';
    return 0;
}
