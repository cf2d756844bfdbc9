#include "storage/shell_ops.h"

#include "support/recording_shell.h"

#include <gtest/gtest.h>

namespace kavel {
namespace {

using Targets = std::vector<std::string>;

TEST(ShellOps, ShellOpenHandsTheTargetOver)
{
    test::RecordingShell shell;
    ShellOpen("/home/u/kavel.html");
    EXPECT_EQ(shell.opened, Targets{"/home/u/kavel.html"});
}

TEST(ShellOps, OpenUrlOnlyForHttpAddressesLongerThanTenBytes)
{
    struct Case {
        std::string url;
        bool opened;
    };
    const Case cases[] = {
        {"http://a.jp", true},
        {"http://a.j", false},
        {"https://example.jp/", false},
        {"see http://example.jp/x", true},
        {"", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        test::RecordingShell shell;
        OpenUrl(c.url);
        EXPECT_EQ(shell.opened, c.opened ? Targets{c.url} : Targets{});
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
        {"taro@example.jp", "\x91\xBE\x98\x59", {"mailto:\x91\xBE\x98\x59<taro@example.jp>"}},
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
