#pragma once

// A temporary program folder for the document's files, with helpers that put
// CP932 text into them.

#include "platform/cp932.h"
#include "platform/program_folder.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

namespace kavel::test {

class ProgramFolderTest : public ::testing::Test {
protected:
    std::string Path(std::string_view name) const { return folder.File(name); }
    void Write(std::string_view name, std::string_view bytes) const { WriteBytes(Path(name), bytes); }
    std::string Read(std::string_view name) const { return ReadBytes(Path(name)); }

    TempFolder folder;
    ScopedProgramFolder programFolder{folder.path()};
};

// CP932 bytes of source text.
inline std::string Sjis(std::string_view utf8)
{
    return cp932::Literal(utf8);
}

}  // namespace kavel::test
