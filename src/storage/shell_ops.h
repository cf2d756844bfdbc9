#pragma once

// Opening files, web pages and the mailer for the user. Targets that fail the
// checks below are ignored without a message; failures of the desktop are not
// reported.

#include <string>

namespace kavel {

// Hands a path, URL or mailto URL to the desktop.
void ShellOpen(const std::string& target);

// Opens `url` when it contains "http://" and is longer than 10 bytes.
void OpenUrl(const std::string& url);

// Opens the mailer for `address` when it contains "@" and is longer than 5
// bytes: "mailto:" + name + "<" + address + ">", or "mailto:" + address when
// the name is empty.
void SendMail(const std::string& address, const std::string& displayName);

}  // namespace kavel
