#pragma once

// Stands in for the desktop: records every target instead of opening it.

#include "platform/shell.h"

#include <string>
#include <vector>

namespace kavel::test {

class RecordingShell : public Shell {
public:
    RecordingShell() : m_scope(*this) {}

    void Open(const std::string& target) override { opened.push_back(target); }

    std::vector<std::string> opened;

private:
    ScopedShell m_scope;
};

}  // namespace kavel::test
