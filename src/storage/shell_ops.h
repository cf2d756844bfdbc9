#pragma once

// Opening files, web pages and the mailer for the user. Targets that fail the
// checks below are ignored without a message; failures of the desktop are not
// reported. Addresses and names are CP932 texts as the records hold them;
// the desktop receives them in UTF-8.

#include <string>

namespace kavel {

// Hands a native path or a URL, in UTF-8, to the desktop.
void ShellOpen(const std::string& target);

// Opens a registered target: a file path as the files write it (CP932,
// backslashes as separators) or a URL. Nothing for an empty one.
void OpenTarget(const std::string& target);

// Opens `url` when it contains "http://" and is longer than 10 bytes.
void OpenUrl(const std::string& url);

// Opens the mailer for `address` when it contains "@" and is longer than 5
// bytes: "mailto:" + name + "<" + address + ">", or "mailto:" + address when
// the name is empty.
void SendMail(const std::string& address, const std::string& displayName);

}  // namespace kavel
