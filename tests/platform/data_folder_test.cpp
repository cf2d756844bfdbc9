// Which folder keeps the address book: beside the program where it always
// was, in the user's data folder where the program is installed for the
// whole system or by a package.

#include "platform/data_folder.h"

#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

namespace kavel {
namespace {

namespace fs = std::filesystem;

TEST(DataFolder, FollowsTheStateOfTheInstallFolder)
{
    const fs::path dataHome = "/home/u/.local/share";
    const fs::path users = "/home/u/.local/share/kavel";
    const struct {
        const char* install;
        InstallFolder state;
        fs::path chosen;
    } cases[] = {
        {"writable with a book", {"/home/u/kavel", true, true, false}, "/home/u/kavel"},
        {"writable and empty", {"/home/u/kavel", false, true, false}, "/home/u/kavel"},
        {"read-only", {"/usr/bin", false, false, false}, users},
        {"read-only with a book", {"/media/cd/kavel", true, false, false}, "/media/cd/kavel"},
        {"setup.run's install", {"/home/u/.local/opt/Kavel", false, true, false}, "/home/u/.local/opt/Kavel"},
        {"a package, read-only", {"/usr/bin", false, false, true}, users},
        {"a package the user can write", {"/home/u/.local/bin", false, true, true}, users},
        {"a package with a book beside it", {"/opt/k/bin", true, true, true}, "/opt/k/bin"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ChooseDataFolder(c.state, dataHome), c.chosen) << c.install;
}

// What the start reads from the disk. A folder that cannot be written is
// checked only where permissions hold (not for root).
TEST(DataFolder, InspectionReadsBookPackageAndPermissions)
{
    test::TempFolder temp;
    const fs::path bin = temp.File("bin");
    fs::create_directories(bin);
    InstallFolder state = InspectInstallFolder(bin);
    EXPECT_EQ(state.path, bin);
    EXPECT_FALSE(state.holdsBook);
    EXPECT_TRUE(state.userCanWrite);
    EXPECT_FALSE(state.packageInstall);

    fs::create_directories(temp.File("share/doc/kavel"));
    test::WriteBytes(temp.File("share/doc/kavel/kavel.html"), "<html></html>");
    EXPECT_TRUE(InspectInstallFolder(bin).packageInstall);
    test::WriteBytes(temp.File("bin/kavel.dat"), "");
    EXPECT_TRUE(InspectInstallFolder(bin).holdsBook);
    fs::remove(temp.File("bin/kavel.dat"));
    test::WriteBytes(temp.File("bin/kavel.ini"), "");
    EXPECT_TRUE(InspectInstallFolder(bin).holdsBook);

    fs::permissions(bin, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    if (::geteuid() != 0)
        EXPECT_FALSE(InspectInstallFolder(bin).userCanWrite);
    fs::permissions(bin, fs::perms::owner_write, fs::perm_options::add);
}

}  // namespace
}  // namespace kavel
