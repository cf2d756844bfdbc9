#pragma once

// Where the program's home page and support contact are: the one place for
// these addresses. They point at a reserved example domain until the project
// has its own. The help page lies with the program (HelpPagePath).

namespace kavel {

inline constexpr const char* kHomePageUrl = "https://kavel.example.org/";
// The mailbox "カヴェル サポート"<support@kavel.example.org> in the form the
// mail command opens (MailtoUrl): UTF-8, percent-encoded as RFC 6068 asks.
inline constexpr const char* kContactMailto =
    "mailto:%22%E3%82%AB%E3%83%B4%E3%82%A7%E3%83%AB%20%E3%82%B5%E3%83%9D%E3%83%BC%E3%83%88%22"
    "%3Csupport@kavel.example.org%3E";

}  // namespace kavel
