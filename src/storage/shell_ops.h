#pragma once

// Opening files, web pages and the mailer for the user. Targets that fail the
// checks below are ignored without a message; failures of the desktop are not
// reported. Addresses, names and URLs are CP932 texts as the records hold
// them, often brought in from other programs' files; the desktop receives
// them in UTF-8.

#include <string>
#include <string_view>

namespace kavel {

// Hands a native path or a URL, in UTF-8, to the desktop.
void ShellOpen(const std::string& target);

// Opens a registered target: a file path as the files write it (CP932,
// backslashes as separators) or a URL. Nothing for an empty one.
void OpenTarget(const std::string& target);

// A text the URL commands open: it begins with "http://" or "https://" (the
// scheme in any case) and is longer than 10 bytes, so a javascript: or file:
// text never reaches the browser, whatever it holds further on.
bool IsWebAddress(std::string_view url);
// Opens `url` when it IsWebAddress.
void OpenUrl(const std::string& url);

// A text the mail commands send to: it contains "@" (as a character, never
// the second byte of a double-byte one) and is longer than 5 bytes.
bool IsMailAddress(std::string_view address);
// Opens the mailer with MailtoUrl(address, displayName) when `address`
// IsMailAddress.
void SendMail(const std::string& address, const std::string& displayName);

// The mailto URL (RFC 6068) with `address` as its one recipient: "mailto:"
// and the address, or with a display name the mailbox '"name"<address>' in
// which the name is an RFC 5322 quoted string (a quote or backslash in it
// escaped, a control character a blank). The whole recipient is UTF-8 and
// percent-encoded but for letters, digits, "-._~" and "@", so no text of the
// record can end it, add a recipient, or start a header such as cc or attach.
std::string MailtoUrl(std::string_view address, std::string_view displayName);

}  // namespace kavel
