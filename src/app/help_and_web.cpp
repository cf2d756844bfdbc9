/*
 * Finds the HTML help page, preferring a copy beside the program over one installed under
 * share/doc.
 */
#include "app/help_and_web.h"

#include "storage/program_files.h"

#include <system_error>

namespace kavel {

std::filesystem::path HelpPagePath()
{
    const std::filesystem::path besideProgram = ProgramFilePath("kavel.html");
    std::error_code error;
    if (std::filesystem::exists(besideProgram, error))
        return besideProgram;
    const std::filesystem::path packaged = GetProgramFolder().parent_path() / "share" / "doc" / "kavel" / "kavel.html";
    // If neither file exists, the path beside the program is returned. A check that fails counts
    // as absent instead of throwing.
    return std::filesystem::exists(packaged, error) ? packaged : besideProgram;
}

}  // namespace kavel
