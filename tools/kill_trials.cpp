// Kills a saving program at random moments and checks that every result loads
// exactly the old people with the old format version or exactly the new
// people with the new one, and that no temporary file outlives the next start.
//
//   kavel_kill_trials <empty folder> [trials] [people] [--link]
//
// With --link, kavel.dat and kavel.ini are symbolic links into a "sync"
// folder, as for a book kept in a synchronised folder.

#include "document/kavel_doc.h"
#include "document/user_file.h"
#include "platform/cp932.h"
#include "platform/program_folder.h"
#include "storage/records.h"
#include "trial_child.h"

#include <chrono>
#include <csignal>
#include <cstdio>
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
#include <vector>

namespace {

using namespace kavel;
using namespace kavel::trials;
using Clock = std::chrono::steady_clock;

// The ten compared texts run from Name to Memo2; SameTexts compares texts[i] with UserText i + 1,
// so index 0 is enum value 1.
constexpr std::size_t kComparedTexts = 10;  // Name to Memo2: every text but the code

struct Person {
    // The fields are, in order: name, group, blood type, mail, URL, age, address, phone, memo 1
    // and memo 2.
    std::array<std::string, kComparedTexts> texts;  // in UserText order from Name
    int sex = 0;
};

// A varied, reproducible book: Japanese text, a trail byte 0x5C, empty names
// and long memos.
std::vector<Person> MakePeople(std::size_t count)
{
    // These literals go through cp932::Literal, so the book holds the same multi-byte text a real
    // old book would.
    const std::string family = cp932::Literal("山田");
    const std::string city = cp932::Literal("東京都新宿区");
    const std::string so = cp932::Literal("ソフト");
    std::vector<Person> people(count);
    for (std::size_t i = 0; i < count; ++i) {
        const std::string n = std::to_string(i);
        Person& p = people[i];
        // Each field follows a fixed rule of the index. For i = 97 this gives an empty name (97 %
        // 97), group "g17", blood type "A" (97 % 4 = 1), age "57" (20 + 37), an empty memo 1 (97 %
        // 5 = 2) and memo 2 "m97" (97 % 13 = 6).
        p.texts = {i % 97 == 0 ? std::string() : family + n,
                   "g" + std::to_string(i % 20),
                   std::string(i % 4 == 0 ? "AB" : i % 4 == 1 ? "A" : i % 4 == 2 ? "B" : "O"),
                   "p" + n + "@example.jp",
                   "http://example.jp/" + n,
                   std::to_string(20 + i % 60),
                   city + n,
                   "03-" + n,
                   i % 5 == 0 ? so + n : std::string(),
                   i % 13 == 0 ? std::string(300, 'm') : "m" + n};
        // Sex cycles through 0, 1 and 2.
        p.sex = static_cast<int>(i % 3);
    }
    return people;
}

// Builds the old-format file from the people: one quoted record per person, with CRLF only between
// records, so there is no trailing line end.
std::string OldBookBytes(const std::vector<Person>& people)
{
    std::string bytes;
    for (const Person& p : people) {
        if (!bytes.empty())
            bytes += "\r\n";
        const std::string sex = std::to_string(p.sex);
        // The old record places sex as the third field, between texts[1] and texts[2], which is
        // why the order here differs from Person::texts.
        const std::string_view fields[] = {p.texts[0], p.texts[1], sex,         p.texts[2],
                                           p.texts[3], p.texts[4], p.texts[5],  p.texts[6],
                                           p.texts[7], p.texts[8], p.texts[9]};
        AppendQuotedRecord(bytes, fields);
    }
    return bytes;
}

// Binary mode keeps the CRLF separators byte for byte, and trunc replaces any earlier content.
void WriteFile(const std::filesystem::path& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

class Book {
public:
    // With `linked`, the real files live in the "sync" subfolder and the folder itself holds only
    // symbolic links to them.
    Book(std::filesystem::path folder, bool linked) : m_folder(std::move(folder)), m_linked(linked) {}

    // Lays the old-format book and settings, replacing whatever a trial left.
    void ResetToOld(const std::string& oldBook) const
    {
        // Every entry is removed, including a previous "sync" folder and the links themselves;
        // remove_all on a symlink removes the link, not its target.
        for (const auto& entry : std::filesystem::directory_iterator(m_folder))
            std::filesystem::remove_all(entry.path());
        const std::filesystem::path data = m_linked ? m_folder / "sync" : m_folder;
        std::filesystem::create_directories(data);
        WriteFile(data / DataName(), oldBook);
        WriteFile(data / SettingsName(), "[app]\r\nrun=1\r\nverion=1\r\n");
        if (m_linked) {
            // The link targets are relative, so they resolve against m_folder, and kavel.dat and
            // kavel.ini point at the files just written in sync.
            std::filesystem::create_symlink("sync/book.dat", m_folder / "kavel.dat");
            std::filesystem::create_symlink("sync/book.ini", m_folder / "kavel.ini");
        }
    }

    // Names in the folders that no finished save leaves.
    std::vector<std::string> Leftovers() const
    {
        std::vector<std::string> extra;
        // Any other name at the top level, such as a temporary or backup file a killed save left,
        // is reported.
        const std::set<std::string> expected = m_linked ? std::set<std::string>{"kavel.dat", "kavel.ini", "sync"}
                                                        : std::set<std::string>{"kavel.dat", "kavel.ini"};
        for (const auto& entry : std::filesystem::directory_iterator(m_folder))
            if (!expected.contains(entry.path().filename().string()))
                extra.push_back(entry.path().string());
        // In linked mode the link targets' folder is scanned too, because a save through a link
        // may write its temporary files beside the target.
        if (m_linked)
            for (const auto& entry : std::filesystem::directory_iterator(m_folder / "sync"))
                if (entry.path().filename() != "book.dat" && entry.path().filename() != "book.ini")
                    extra.push_back(entry.path().string());
        return extra;
    }

private:
    std::string DataName() const { return m_linked ? "book.dat" : "kavel.dat"; }
    std::string SettingsName() const { return m_linked ? "book.ini" : "kavel.ini"; }

    std::filesystem::path m_folder;
    bool m_linked;
};

enum class Outcome { GoodOld, GoodNew, Bad };

bool SameTexts(const UserRecord& user, const Person& person)
{
    for (std::size_t i = 0; i < kComparedTexts; ++i)
        if (user.text(static_cast<UserText>(i + 1)) != person.texts[i])
            return false;
    return user.sex() == person.sex;
}

// Settles the folder as the next start does, loads it and judges the result.
// `codes` gets the codes of a new-format result.
Outcome Judge(const std::vector<Person>& people, std::vector<std::string>& codes, std::string& why)
{
    // Runs in the parent, whose program folder was set in main, so it acts on the trial folder
    // before anything is loaded.
    try {
        RecoverInterruptedSave();
    } catch (const std::exception& error) {
        why = std::string("recovery failed: ") + error.what();
        return Outcome::Bad;
    }
    CKavelDoc doc;
    const UserFileLoad load = doc.LoadUsers();
    if (load.status != LoadStatus::Loaded) {
        why = "load status " + std::to_string(static_cast<int>(load.status)) + " " + load.reason;
        return Outcome::Bad;
    }
    // A version of 0 or 1 counts as the old format. Any higher version must equal
    // kCurrentFormatVersion exactly.
    const int version = doc.FormatVersion();
    if (version > 1 && version != kCurrentFormatVersion) {
        why = "version " + std::to_string(version);
        return Outcome::Bad;
    }
    if (doc.People().size() != people.size()) {
        why = "people " + std::to_string(doc.People().size());
        return Outcome::Bad;
    }
    for (std::size_t i = 0; i < people.size(); ++i)
        if (!SameTexts(*doc.Person(doc.People()[i]), people[i])) {
            why = "person " + std::to_string(i) + " differs";
            return Outcome::Bad;
        }
    // On an old-format result, `codes` keeps whatever it held before, so main still has the codes
    // of the last new-format book.
    if (version <= 1)
        return Outcome::GoodOld;
    codes.clear();
    std::set<std::string_view> distinct;
    for (const PersonId id : doc.People()) {
        const UserRecord* user = doc.Person(id);
        codes.emplace_back(user->code());
        // Each person of a new-format book needs a non-empty code that no other person has.
        if (user->code().empty() || !distinct.insert(user->code()).second) {
            why = "code missing or repeated";
            return Outcome::Bad;
        }
    }
    return Outcome::GoodNew;
}

// The program's exit save: settle, load, tell the parent, save.
int RunSaver(const std::string& folder)
{
    // Everything the child does, from recovery to the save, acts on the folder passed by the
    // parent.
    ScopedProgramFolder programFolder(folder);
    RecoverInterruptedSave();
    CKavelDoc doc;
    // Only a Failed load stops the child. Any other status still goes on to the save.
    if (doc.LoadUsers().status == LoadStatus::Failed)
        return 2;
    // The byte is written before the save starts, so the parent's random delay is measured from
    // the start of the change. A return of 2 also covers a parent that has closed the pipe.
    if (!SignalLoaded())
        return 2;
    doc.SaveUsers();
    return 0;
}

// How long an uninterrupted save of the old book takes.
std::chrono::microseconds MeasureSave(const Book& book, const std::string& oldBook, const std::string& folder)
{
    // The longest of three full runs is kept. Timing starts at the loaded signal, so it covers the
    // save and the child's exit.
    std::chrono::microseconds longest {0};
    for (int run = 0; run < 3; ++run) {
        book.ResetToOld(oldBook);
        Child saver = StartChild({"--save", folder.c_str()});
        WaitUntilLoaded(saver);
        const auto start = Clock::now();
        Reap(saver);
        longest = std::max(longest, std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start));
    }
    return longest;
}

}  // namespace

int main(int argc, char** argv)
{
    // This is the child mode. StartChild re-executes this program with "--save <folder>", which
    // gives exactly three arguments.
    if (argc == 3 && std::strcmp(argv[1], "--save") == 0)
        return RunSaver(argv[2]);
    if (argc < 2) {
        std::cerr << "usage: kavel_kill_trials <empty folder> [trials] [people] [--link]\n";
        return 2;
    }
    const std::string folder = std::filesystem::absolute(argv[1]).string();
    // Trials and people default to 300 and 100000. A non-numeric argument reads as 0.
    const int trials = argc > 2 ? std::atoi(argv[2]) : 300;
    const std::size_t count = argc > 3 ? static_cast<std::size_t>(std::atol(argv[3])) : 100000;
    // "--link" is only recognised as the fourth argument, so the trial and people counts must come
    // before it.
    const bool linked = argc > 4 && std::strcmp(argv[4], "--link") == 0;

    std::filesystem::create_directories(folder);
    const std::vector<Person> people = MakePeople(count);
    const std::string oldBook = OldBookBytes(people);
    const Book book(folder, linked);
    // The parent needs the program folder set for Judge's recovery and load.
    ScopedProgramFolder programFolder(folder);

    const std::chrono::microseconds saveTime = MeasureSave(book, oldBook, folder);
    std::cout << "people " << count << (linked ? ", linked" : "") << ", uninterrupted save "
              << saveTime.count() / 1000 << " ms" << std::endl;

    const unsigned seed = std::random_device{}();
    std::mt19937 random(seed);
    // The upper bound is 1.2 times the measured save. For a 500 ms save, delays fall between 0 and
    // 600000 µs, so about one kill in six lands after an uninterrupted save would have ended.
    std::uniform_int_distribution<long> delay(0, saveTime.count() * 6 / 5);
    // Only a draw of 0 of three values continues the book, which gives the one-in-three rate.
    std::uniform_int_distribution<int> coin(0, 2);

    int goodOld = 0, goodNew = 0, bad = 0, leftovers = 0;
    std::vector<std::string> newCodes;
    bool startsNew = false;
    for (int trial = 0; trial < trials; ++trial) {
        // After a new-format result, a third of the trials save that book
        // again, so a save that keeps the version is killed as well.
        const bool continueNew = startsNew && coin(random) == 0;
        if (!continueNew)
            book.ResetToOld(oldBook);
        // Judge overwrites newCodes, so the codes of the book being saved again are kept for the
        // comparison below.
        const std::vector<std::string> codesBefore = newCodes;

        Child saver = StartChild({"--save", folder.c_str()});
        // When no loaded signal arrives, the child is killed at once without a delay.
        if (WaitUntilLoaded(saver))
            std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
        ::kill(saver.pid, SIGKILL);
        Reap(saver);

        std::string why;
        Outcome outcome = Judge(people, newCodes, why);
        // Saving a new-format book again must keep every person's code unchanged.
        if (continueNew && outcome == Outcome::GoodNew && newCodes != codesBefore) {
            outcome = Outcome::Bad;
            why = "the codes of a saved book changed";
        }
        // Leftovers are checked after Judge's recovery, so a temporary file that the next start
        // fails to remove counts as bad.
        const std::vector<std::string> extra = book.Leftovers();
        if (!extra.empty()) {
            ++leftovers;
            outcome = Outcome::Bad;
            why = "left over: " + extra.front();
        }
        switch (outcome) {
        case Outcome::GoodOld: ++goodOld; break;
        case Outcome::GoodNew: ++goodNew; break;
        case Outcome::Bad:
            ++bad;
            std::cout << "trial " << trial << ": bad, " << why << std::endl;
            break;
        }
        // Only a good new-format result lets the next trial continue from the saved book.
        startsNew = outcome == Outcome::GoodNew;
    }
    std::cout << "trials " << trials << " (seed " << seed << "): good old " << goodOld << ", good new " << goodNew
              << ", bad " << bad << " (of which with leftover files " << leftovers << ")" << std::endl;
    // The exit status is 1 when any trial was bad.
    return bad == 0 ? 0 : 1;
}
