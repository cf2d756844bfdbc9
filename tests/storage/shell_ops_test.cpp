#include "storage/shell_ops.h"

#include "support/recording_shell.h"

#include <gtest/gtest.h>

namespace kavel {
namespace {

using Targets = std::vector<std::string>;

TEST(ShellOps, ShellOpenHandsTheNativePathOver)
{
    test::RecordingShell shell;
    ShellOpen("/home/u/アプリ✓/kavel.html");
    EXPECT_EQ(shell.opened, Targets{"/home/u/アプリ✓/kavel.html"});
}

TEST(ShellOps, OpenUrlOnlyForHttpAddressesLongerThanTenBytes)
{
    struct Case {
        std::string url;
        bool opened;
        std::string utf8 = {};  // when the address is not plain ASCII
    };
    const Case cases[] = {
        {"http://a.jp", true},
        {"http://a.j", false},
        {"https://example.jp/", false},
        {"see http://example.jp/x", true},
        {"http://\x83\x4A\x83\x94\x83\x46\x83\x8B.jp/", true, "http://カヴェル.jp/"},
        {"", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        test::RecordingShell shell;
        OpenUrl(c.url);
        EXPECT_EQ(shell.opened, c.opened ? Targets{c.utf8.empty() ? c.url : c.utf8} : Targets{});
    }
}

TEST(ShellOps, SendMailComposesTheMailtoText)
{
    struct Case {
        std::string address;
        std::string name;
        Targets opened;
    };
    const Case cases[] = {
        {"a@b.jp", "", {"mailto:a@b.jp"}},
        {"a@b.j", "", {}},
        {"someone.example.jp", "x", {}},
        {"taro@example.jp", "\x91\xBE\x98\x59", {"mailto:太郎<taro@example.jp>"}},
        {"\x83\x5C@example.jp", "\x95\x5C", {"mailto:表<ソ@example.jp>"}},
        {"x@y.jp", "Taro Yamada", {"mailto:Taro Yamada<x@y.jp>"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address);
        test::RecordingShell shell;
        SendMail(c.address, c.name);
        EXPECT_EQ(shell.opened, c.opened);
    }
}

}  // namespace
}  // namespace kavel
