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

// Only a web address is opened, and it goes over as written: the browser
// sees the scheme it starts with, never one hidden behind another.
TEST(ShellOps, OpenUrlOnlyForWebAddressesLongerThanTenBytes)
{
    struct Case {
        std::string url;
        Targets opened;
    };
    const Case cases[] = {
        {"http://a.jp", {"http://a.jp"}},
        {"http://a.j", {}},
        {"https://example.jp/", {"https://example.jp/"}},
        {"HTTPS://Example.jp/a?b=c#d", {"HTTPS://Example.jp/a?b=c#d"}},
        {"Http://a.jp/", {"Http://a.jp/"}},
        {"https://a", {}},
        {"http://\x83\x4A\x83\x94\x83\x46\x83\x8B.jp/", {"http://カヴェル.jp/"}},
        {"see http://example.jp/x", {}},
        {"javascript:alert(1)//http://a.jp/", {}},
        {"file:///etc/passwd#http://a.jp/", {}},
        {"mailto:a@b.jp?body=http://a.jp/", {}},
        {"ftp://example.jp/file", {}},
        {"httpx://example.jp/", {}},
        {"http:/example.jp/x", {}},
        {"", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        test::RecordingShell shell;
        OpenUrl(c.url);
        EXPECT_EQ(shell.opened, c.opened);
    }
}

// The mailer gets one recipient: whatever a name or an address holds, the
// URL has no second address, no "?" that starts headers and no "#".
TEST(ShellOps, SendMailOpensOneRecipientPercentEncoded)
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
        {"\x83\x40\x83\x40\x83\x40", "", {}},  // ァァァ: "@" only as second bytes
        {"taro.yamada-1_x~y@example.jp", "", {"mailto:taro.yamada-1_x~y@example.jp"}},
        {"x@y.jp", "Taro Yamada", {"mailto:%22Taro%20Yamada%22%3Cx@y.jp%3E"}},
        {"taro@example.jp", "\x91\xBE\x98\x59", {"mailto:%22%E5%A4%AA%E9%83%8E%22%3Ctaro@example.jp%3E"}},
        {"\x83\x5C@example.jp", "\x95\x5C", {"mailto:%22%E8%A1%A8%22%3C%E3%82%BD@example.jp%3E"}},  // ソ, 表
        // Names that would add recipients or headers to a mailbox list.
        {"taro@example.jp", "x<evil@a.jp>;y<b@c.jp?cc=d@e.jp>",
         {"mailto:%22x%3Cevil@a.jp%3E%3By%3Cb@c.jp%3Fcc%3Dd@e.jp%3E%22%3Ctaro@example.jp%3E"}},
        {"taro@example.jp", "evil@a.jp, Taro", {"mailto:%22evil@a.jp%2C%20Taro%22%3Ctaro@example.jp%3E"}},
        {"a@b.jp", "Ta\"ro\\\" <evil@a.jp>", {"mailto:%22Ta%5C%22ro%5C%5C%5C%22%20%3Cevil@a.jp%3E%22%3Ca@b.jp%3E"}},
        {"a@b.jp", "Taro\r\nBcc: evil@a.jp", {"mailto:%22Taro%20%20Bcc%3A%20evil@a.jp%22%3Ca@b.jp%3E"}},
        // Addresses that would add headers, recipients or a fragment.
        {"a@b.jp?attach=/etc/passwd", "", {"mailto:a@b.jp%3Fattach%3D%2Fetc%2Fpasswd"}},
        {"x<evil@a.jp>;y<b@c.jp?cc=d@e.jp>", "",
         {"mailto:x%3Cevil@a.jp%3E%3By%3Cb@c.jp%3Fcc%3Dd@e.jp%3E"}},
        {"a@b.jp,c@d.jp&cc=e@f.jp", "", {"mailto:a@b.jp%2Cc@d.jp%26cc%3De@f.jp"}},
        {"a@b.jp#x", "", {"mailto:a@b.jp%23x"}},
        {"a%3Fcc@b.jp", "", {"mailto:a%253Fcc@b.jp"}},
        {"a+tag@b.jp", "N", {"mailto:%22N%22%3Ca%2Btag@b.jp%3E"}},
        {"a@b.jp\x81", "", {"mailto:a@b.jp%EF%BF%BD"}},  // a lone lead byte
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address + " / " + c.name);
        test::RecordingShell shell;
        SendMail(c.address, c.name);
        EXPECT_EQ(shell.opened, c.opened);
    }
}

}  // namespace
}  // namespace kavel
