// Kills a program at random moments of a change that spans several files and
// checks that the next start shows the whole change or none of it, with no
// file left of a change that did not finish.
//
//   kavel_change_trials <empty folder> add|import [trials] [people]
//
// add: a person with a memo and three shortcuts is added to a book of
// `people` people. import: 5,000 cards, each with a memo page, come in with
// two new groups.

#include "document/kavel_doc.h"
#include "document/user_file.h"
#include "import/import_plan.h"
#include "import/import_run.h"
#include "platform/program_folder.h"
#include "storage/program_files.h"
#include "storage/records.h"
#include "trial_child.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <unistd.h>

namespace {

using namespace kavel;
using namespace kavel::trials;
using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

// JudgeImport expects exactly this many more people, checking each one's memo.
constexpr std::size_t kImportedCards = 5000;
// The code of the added person; JudgeAdd also looks for a memo file named after it when the add
// did not land.
constexpr std::string_view kAddedCode = "0123456789abcd";
constexpr std::string_view kAddedMemo = "first line\r\nsecond line";
// The first person's shortcut section, with one entry and its end mark; every judgement requires
// that single shortcut to survive.
constexpr std::string_view kOtherShortcuts = "[p0]\r\nname0=Kept\r\npath0=/kept\r\nname1=\r\n";

enum class Scenario { Add, Import };

// The shortcuts handed to AddUser, compared whole by JudgeAdd.
std::vector<Shortcut> AddedShortcuts()
{
    return {{"Site", "http://example.jp/"}, {"Plan", "/home/plan.txt"}, {"Mail", "mailto:a@example.jp"}};
}

void WriteFile(const fs::path& path, const std::string& bytes)
{
    // A binary, truncating write, so CR LF pairs and zero bytes reach the file unchanged.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// A book of the current format, one group, one memo file and a shortcut
// section of its first person.
void LayBook(const fs::path& folder, std::size_t people)
{
    // The folder is emptied first, so files from an earlier trial cannot be counted as leftovers.
    for (const auto& entry : fs::directory_iterator(folder))
        fs::remove_all(entry.path());
    std::string book;
    for (std::size_t i = 0; i < people; ++i) {
        // Records are joined by CR LF with none after the last.
        if (i != 0)
            book += "\r\n";
        const std::string code = "p" + std::to_string(i);
        const std::string name = "person " + std::to_string(i);
        // Twelve fields per record; every person is in g1, the only group kavel.ini defines.
        const std::string_view fields[] = {code, name, "g1", "1", "A", "", "", "30", "Tokyo", "03", "", ""};
        AppendQuotedRecord(book, fields);
    }
    WriteFile(folder / "kavel.dat", book);
    WriteFile(folder / "kavel.ini", "[app]\r\nrun=1\r\nverion=21\r\n[tree]\r\ncode1=g1\r\nname1=family\r\n");
    fs::create_directories(folder / "data" / "user");
    // The explicit length keeps the trailing zero byte; Judge expects this memo to read back as
    // "kept memo".
    WriteFile(folder / "data" / "p0.dat", std::string("kept memo\0", 10));
    WriteFile(folder / "data" / "user" / "userfile.dat", std::string(kOtherShortcuts));
}

interchange::ContactSource Cards()
{
    interchange::ContactSource source;
    // Even cards go to club and odd ones to work, the two new groups JudgeImport counts; memo
    // pages use LF, which JudgeImport expects back as CR LF.
    for (std::size_t i = 0; i < kImportedCards; ++i)
        source.contacts.push_back({.name = "card " + std::to_string(i),
                                   .mail = "c" + std::to_string(i) + "@example.jp",
                                   .memoPage = "memo of card " + std::to_string(i) + "\nsecond line",
                                   .group = i % 2 == 0 ? "club" : "work"});
    return source;
}

// The change, in the child: settle, load, tell the parent, change.
int RunChange(Scenario scenario, const std::string& folder)
{
    ScopedProgramFolder programFolder(folder);
    // An interrupted save is settled before loading, as at a normal start.
    RecoverInterruptedSave();
    CKavelDoc doc;
    doc.LoadGroups();
    // Exit code 2 separates a failed setup from a change that ran.
    if (doc.LoadUsers().status != LoadStatus::Loaded)
        return 2;
    std::optional<ImportPlan> plan;
    if (scenario == Scenario::Import)
        plan = ImportPlan::Make(Cards(), doc);
    // From here on the parent may kill this process at any moment.
    if (!SignalLoaded())
        return 2;
    if (scenario == Scenario::Add) {
        doc.AddUser(UserRecord({kAddedCode, "added", "g1"}, 2), {std::string(kAddedMemo), AddedShortcuts()});
    } else {
        RunImport(doc, *plan);
    }
    return 0;
}

enum class Outcome { Old, New, Bad };

// Every name below the folder but the book's own files and the memo files
// of people in the book.
std::vector<std::string> Leftovers(const fs::path& folder, const CKavelDoc& doc)
{
    // Memo files are expected only for people the loaded book contains.
    std::set<std::string> memoNames;
    for (const PersonId id : doc.People())
        memoNames.insert(std::string(doc.Person(id)->code()) + ".dat");
    std::vector<std::string> extra;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        const fs::path relative = fs::relative(entry.path(), folder);
        const std::string name = relative.string();
        if (name == "kavel.dat" || name == "kavel.ini" || name == "data" || name == "data/user"
            || name == "data/user/userfile.dat")
            continue;
        // A memo file counts as expected only directly under data.
        if (relative.parent_path() == "data" && memoNames.contains(relative.filename().string()))
            continue;
        extra.push_back(name);
    }
    return extra;
}

Outcome JudgeAdd(const CKavelDoc& doc, std::size_t people, std::string& why)
{
    // Exactly one more person or the same count; any other count is bad.
    const bool added = doc.People().size() == people + 1;
    if (!added && doc.People().size() != people) {
        why = "people " + std::to_string(doc.People().size());
        return Outcome::Bad;
    }
    if (added) {
        const UserRecord& last = *doc.Person(doc.People().back());
        if (last.code() != kAddedCode || last.name() != "added" || doc.Memo(kAddedCode) != kAddedMemo
            || doc.Shortcuts(kAddedCode) != AddedShortcuts()) {
            why = "the added person is not whole";
            return Outcome::Bad;
        }
    } else if (!doc.Shortcuts(kAddedCode).empty() || fs::exists(GetProgramFolder() / "data" / "0123456789abcd.dat")) {
        why = "a memo or shortcuts of a person who is not there";
        return Outcome::Bad;
    }
    return added ? Outcome::New : Outcome::Old;
}

Outcome JudgeImport(const CKavelDoc& doc, std::size_t people, std::string& why)
{
    // All 5,000 cards or none; a partial count fails the check below.
    const bool imported = doc.People().size() == people + kImportedCards;
    if (!imported) {
        if (doc.People().size() != people || doc.Groups().size() != 1) {
            why = "people " + std::to_string(doc.People().size()) + ", groups " + std::to_string(doc.Groups().size());
            return Outcome::Bad;
        }
        return Outcome::Old;
    }
    // g1 plus club and work.
    if (doc.Groups().size() != 3) {
        why = "the import's people without its groups";
        return Outcome::Bad;
    }
    for (std::size_t i = 0; i < kImportedCards; ++i) {
        // Imported people are expected after the existing ones, in card order.
        const UserRecord& person = *doc.Person(doc.People()[people + i]);
        const std::string memo = "memo of card " + std::to_string(i) + "\r\nsecond line";
        if (doc.Memo(person.code()) != memo || doc.FindGroup(person.groupCode()) == nullptr) {
            why = "card " + std::to_string(i) + " is not whole";
            return Outcome::Bad;
        }
    }
    return Outcome::New;
}

// Settles the folder as the next start does, loads it and judges it.
Outcome Judge(Scenario scenario, const fs::path& folder, std::size_t people, std::string& why)
{
    // Recovery that throws is judged bad rather than stopping the trials.
    try {
        RecoverInterruptedSave();
    } catch (const std::exception& error) {
        why = std::string("recovery failed: ") + error.what();
        return Outcome::Bad;
    }
    CKavelDoc doc;
    doc.LoadGroups();
    if (doc.LoadUsers().status != LoadStatus::Loaded) {
        why = "the book does not load";
        return Outcome::Bad;
    }
    // The first person's memo and shortcut must survive whatever happened to the change.
    if (doc.Memo("p0") != "kept memo" || doc.Shortcuts("p0").size() != 1) {
        why = "the first person's memo or shortcuts were lost";
        return Outcome::Bad;
    }
    const Outcome outcome =
        scenario == Scenario::Add ? JudgeAdd(doc, people, why) : JudgeImport(doc, people, why);
    if (outcome == Outcome::Bad)
        return outcome;
    // Even a whole old or new book fails if any unexpected file remains.
    if (const std::vector<std::string> extra = Leftovers(folder, doc); !extra.empty()) {
        why = "left over: " + extra.front();
        return Outcome::Bad;
    }
    return outcome;
}

}  // namespace

int main(int argc, char** argv)
{
    // Child mode, started by StartChild: the folder is the third argument.
    if (argc == 4 && std::strcmp(argv[1], "--child") == 0)
        return RunChange(std::strcmp(argv[2], "add") == 0 ? Scenario::Add : Scenario::Import, argv[3]);
    if (argc < 3 || (std::strcmp(argv[2], "add") != 0 && std::strcmp(argv[2], "import") != 0)) {
        std::cerr << "usage: kavel_change_trials <empty folder> add|import [trials] [people]\n";
        return 2;
    }
    const fs::path folder = fs::absolute(argv[1]);
    const char* scenarioName = argv[2];
    const Scenario scenario = std::strcmp(scenarioName, "add") == 0 ? Scenario::Add : Scenario::Import;
    // Defaults are 100 trials and 1,000 people; text that is not a number gives 0 trials.
    const int trials = argc > 3 ? std::atoi(argv[3]) : 100;
    const std::size_t people = argc > 4 ? static_cast<std::size_t>(std::atol(argv[4])) : 1000;
    fs::create_directories(folder);
    // The parent points at the same folder, so Judge reads what the child wrote.
    ScopedProgramFolder programFolder(folder.string());

    // How long an uninterrupted change takes, after the load.
    std::chrono::microseconds changeTime{0};
    // Three uninterrupted runs measure the change, keeping the longest; any run that does not land
    // ends the tool.
    for (int run = 0; run < 3; ++run) {
        LayBook(folder, people);
        Child child = StartChild({"--child", scenarioName, folder.c_str()});
        WaitUntilLoaded(child);
        // Timing starts once the child has loaded and ends when it exits.
        const auto start = Clock::now();
        Reap(child);
        changeTime = std::max(changeTime, std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start));
        std::string why;
        if (Judge(scenario, folder, people, why) != Outcome::New) {
            std::cout << "an uninterrupted change did not land: " << why << std::endl;
            return 1;
        }
    }
    std::cout << scenarioName << ", people " << people << ", uninterrupted change " << changeTime.count() / 1000
              << " ms" << std::endl;

    const unsigned seed = std::random_device{}();
    std::mt19937 random(seed);
    // Kill delays run up to 6/5 of the measured time: for 50 ms, up to 60 ms, so some kills come
    // after the change has finished.
    std::uniform_int_distribution<long> delay(0, changeTime.count() * 6 / 5);
    int old = 0, added = 0, bad = 0;
    for (int trial = 0; trial < trials; ++trial) {
        LayBook(folder, people);
        Child child = StartChild({"--child", scenarioName, folder.c_str()});
        // If the child never reports loading, it is killed without waiting.
        if (WaitUntilLoaded(child))
            std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
        ::kill(child.pid, SIGKILL);
        Reap(child);
        std::string why;
        switch (Judge(scenario, folder, people, why)) {
        case Outcome::Old: ++old; break;
        case Outcome::New: ++added; break;
        case Outcome::Bad:
            ++bad;
            std::cout << "trial " << trial << ": bad, " << why << std::endl;
            break;
        }
    }
    // The seed is printed so that a run's delays can be repeated.
    std::cout << "trials " << trials << " (seed " << seed << "): none of the change " << old << ", all of it "
              << added << ", bad " << bad << std::endl;
    // Exit status is 1 if any trial was bad.
    return bad == 0 ? 0 : 1;
}
