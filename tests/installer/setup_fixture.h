#pragma once

// What every setup-program test stands on: the home folder and every XDG
// folder in a fresh temporary folder, message boxes answered by a script,
// program starts and desktop opens recorded, and a source folder to install
// from.

#include "installer/launcher.h"
#include "installer/setup_state.h"
#include "support/recording_shell.h"
#include "support/scoped_environment.h"
#include "support/scripted_dialogs.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>
#include <QString>

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <ostream>

// Lets failing comparisons of texts show the texts.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace kavel::setup::test {

using namespace kavel::test;

struct StartRecord {
    std::string program;
    std::vector<std::string> arguments;
    std::string folder;

    bool operator==(const StartRecord&) const = default;
};

class RecordingLauncher : public Launcher {
public:
    RecordingLauncher() : m_scope(*this) {}

    bool Start(const std::filesystem::path& program, const std::vector<std::string>& arguments,
               const std::filesystem::path& folder) override
    {
        starts.push_back({program.native(), arguments, folder.native()});
        if (onStart)
            onStart();
        return startSucceeds;
    }

    std::vector<StartRecord> starts;
    bool startSucceeds = true;
    std::function<void()> onStart;  // called at each start, to look around then

private:
    ScopedLauncher m_scope;
};

// A program started from `path` that runs until the object ends.
class RunningProgram {
public:
    explicit RunningProgram(const std::string& path);
    ~RunningProgram();
    RunningProgram(const RunningProgram&) = delete;
    RunningProgram& operator=(const RunningProgram&) = delete;

private:
    int m_pid = -1;
};

class SetupTest : public ::testing::Test {
protected:
    SetupTest();

    // Writes setup.INF into the source folder; `text` is UTF-8 and is stored
    // as CP932 with its line ends as given.
    void WriteSettings(std::string_view text);
    // A state for setup.run in the source folder with its settings loaded.
    SetupState LoadedState();
    // A file of the source folder, made with `bytes` and `mode`.
    void WriteSource(const std::string& name, std::string_view bytes, unsigned mode = 0644);

    std::vector<QString> MessageTexts() const;

    TempFolder temp;
    ScopedEnvironment environment;
    ScriptedDialogs dialogs;
    RecordingLauncher launcher;
    RecordingShell shell;

    std::string home;
    std::string dataHome;
    std::string configHome;
    std::string desktop;
    std::string source;  // ends in "/"
};

// The categories lines of the address book's entries and of the removal's.
inline const std::string kProgramCategories = "Categories=Office;ContactManagement;\n";
inline const std::string kRemovalCategories = "Categories=Settings;PackageManager;\n";

// A .desktop file as the setup program writes it: `rest` holds the lines
// after Path (Icon, Categories).
std::string EntryText(const std::string& name, const std::string& exec, const std::string& folder,
                      const std::string& rest);

// The stand-in for the address book's executable: a program that waits.
std::string StandInProgram();

// The file's permission bits.
unsigned ModeOf(const std::string& path);

// The names in a folder, sorted; empty for a missing folder.
std::vector<std::string> Listing(const std::string& folder);

}  // namespace kavel::setup::test
