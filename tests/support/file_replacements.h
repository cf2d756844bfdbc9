#pragma once

// Counts the times a file of a folder is written: each atomic replacement
// renames a new version onto the name, each direct write closes it.

#include <gtest/gtest.h>

#include <string>
#include <sys/inotify.h>
#include <unistd.h>

namespace kavel::test {

class FileReplacements {
public:
    FileReplacements(const std::string& folder, std::string name)
        : m_fd(inotify_init1(IN_NONBLOCK)), m_name(std::move(name))
    {
        EXPECT_GE(m_fd, 0);
        EXPECT_GE(inotify_add_watch(m_fd, folder.c_str(), IN_MOVED_TO | IN_CLOSE_WRITE), 0);
    }
    ~FileReplacements() { close(m_fd); }
    FileReplacements(const FileReplacements&) = delete;
    FileReplacements& operator=(const FileReplacements&) = delete;

    // The writes since the last call.
    int Count()
    {
        int count = 0;
        alignas(inotify_event) char buffer[4096];
        for (;;) {
            const ssize_t got = read(m_fd, buffer, sizeof buffer);
            if (got <= 0)
                return count;
            for (ssize_t at = 0; at < got;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                if (event->len > 0 && m_name == event->name)
                    ++count;
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        }
    }

private:
    int m_fd;
    std::string m_name;
};

}  // namespace kavel::test
