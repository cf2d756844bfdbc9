// Speed and memory of the document over large address books of 10,000,
// 100,000 and 1,000,000 people of about 150 bytes a line in 200 groups (the
// argument of each benchmark is the number of people).

#include "large_address_book.h"
#include "peak_memory.h"

#include "document/group_directory.h"
#include "document/kavel_doc.h"
#include "document/user_file.h"
#include "import/import_plan.h"
#include "import/import_run.h"
#include "interchange/contact_reader.h"
#include "platform/program_folder.h"
#include "platform/file_io.h"
#include "platform/profile_file.h"
#include "storage/program_files.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <malloc.h>
#include <memory>
#include <string>
#include <vector>

namespace {

using kavel::bench::LargeAddressBook;

LargeAddressBook& Book(const benchmark::State& state)
{
    auto& book = LargeAddressBook::Get(static_cast<int>(state.range(0)));
    book.RestoreUserFile();
    return book;
}

void PeopleArgs(benchmark::internal::Benchmark* b)
{
    b->ArgName("people")->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
}

std::unique_ptr<kavel::CKavelDoc> LoadedDocument()
{
    auto doc = std::make_unique<kavel::CKavelDoc>();
    doc->LoadGroups();
    if (doc->LoadUsers().status != kavel::LoadStatus::Loaded)
        std::abort();
    return doc;
}

// The floor under a load: reading the file and finding its lines.
void BM_FloorReadAndSplitLines(benchmark::State& state)
{
    auto& book = Book(state);
    for (auto _ : state) {
        const auto bytes = kavel::ReadWholeFile(book.folder() + "/kavel.dat");
        std::vector<std::string_view> lines;
        std::string_view rest = *bytes;
        while (!rest.empty()) {
            const std::size_t end = rest.find('\n');
            lines.push_back(rest.substr(0, end));
            rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
        }
        benchmark::DoNotOptimize(lines.size());
    }
}
BENCHMARK(BM_FloorReadAndSplitLines)->Apply(PeopleArgs);

// Loading kavel.dat into a new document as a fresh process does, with no
// memory held back by the allocator; freeing the people is not timed. The
// counters tell the heap the people keep and the peak resident memory of the
// load.
void BM_LoadUsers(benchmark::State& state)
{
    Book(state);
    for (auto _ : state) {
        state.PauseTiming();
        malloc_trim(0);
        const std::size_t heapBefore = mallinfo2().uordblks;
        const kavel::bench::PeakMemory peak;
        state.ResumeTiming();
        auto doc = LoadedDocument();
        state.PauseTiming();
        state.counters["heap_MB"] = static_cast<double>(mallinfo2().uordblks - heapBefore) / (1024.0 * 1024.0);
        state.counters["peak_growth_MB"] = peak.GrowthMegabytes();
        doc.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LoadUsers)->Apply(PeopleArgs);

void BM_SaveUsers(benchmark::State& state)
{
    Book(state);
    const auto doc = LoadedDocument();
    for (auto _ : state)
        doc->SaveUsers();
}
BENCHMARK(BM_SaveUsers)->Apply(PeopleArgs);

// One person added, or one edited, through to the saved file.
void BM_AddOrEditOneAndSave(benchmark::State& state)
{
    Book(state);
    const auto doc = LoadedDocument();
    const bool edit = state.range(1) == 1;
    int round = 0;
    for (auto _ : state) {
        const kavel::PersonId first = doc->People().front();
        kavel::UserRecord person = *doc->Person(first);
        person.setText(kavel::UserText::Age, std::to_string(++round));
        if (edit)
            doc->UpdateUser(first, std::move(person));
        else
            doc->AddUser(std::move(person));
    }
    state.SetLabel(edit ? "edit" : "add");
}
BENCHMARK(BM_AddOrEditOneAndSave)
    ->ArgNames({"people", "edit"})
    ->ArgsProduct({{10000, 100000, 1000000}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

void BM_GroupNamesFromMemory(benchmark::State& state)
{
    Book(state);
    const auto doc = LoadedDocument();
    for (auto _ : state) {
        const kavel::GroupDirectory& groups = doc->GroupTree();
        std::size_t total = 0;
        for (const kavel::PersonId id : doc->People())
            total += groups.NameOf(doc->Person(id)->groupCode()).size();
        benchmark::DoNotOptimize(total);
    }
}
BENCHMARK(BM_GroupNamesFromMemory)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_ConvertTenThousandOldFormatPeople(benchmark::State& state)
{
    auto& book = Book(state);
    book.WriteOldFormatUserFile();
    kavel::ProfileWriteInt("kavel.ini", "app", "verion", 1);
    for (auto _ : state)
        benchmark::DoNotOptimize(LoadedDocument());
    kavel::ProfileWriteInt("kavel.ini", "app", "verion", 21);
    book.RestoreUserFile();
}
BENCHMARK(BM_ConvertTenThousandOldFormatPeople)->Arg(100000)->Unit(benchmark::kMillisecond);

// An import of 10,000 cards into the book, each card with a memo page of
// a few lines and half of them in two new groups, through to the saved
// book, memo files and groups.
void BM_ImportTenThousandCardsWithMemoPages(benchmark::State& state)
{
    auto& book = Book(state);
    kavel::interchange::ContactSource cards;
    for (int i = 0; i < 10000; ++i)
        cards.contacts.push_back({.name = "card " + std::to_string(i),
                                  .mail = "c" + std::to_string(i) + "@example.jp",
                                  .phone = "03-" + std::to_string(i),
                                  .memoPage = "memo of card " + std::to_string(i) + "\nmet at the fair\nfollow up",
                                  .group = i % 4 == 0 ? "club" : i % 4 == 1 ? "work" : ""});
    const std::filesystem::path settingsPath = kavel::ResolveProfilePath("kavel.ini");
    const std::optional<std::string> settings = kavel::ReadWholeFile(settingsPath);
    for (auto _ : state) {
        state.PauseTiming();
        book.RestoreUserFile();
        kavel::ReplaceFileAtomically(settingsPath, settings.value_or(""));
        std::filesystem::remove_all(kavel::ProgramFilePath("data\\"));
        std::filesystem::create_directories(kavel::ProgramFilePath("data\\user\\"));
        const auto doc = LoadedDocument();
        state.ResumeTiming();
        std::optional<kavel::ImportPlan> plan = kavel::ImportPlan::Make(cards, *doc);
        if (!plan || kavel::RunImport(*doc, *plan) != kavel::ImportOutcome::Imported)
            std::abort();
    }
    book.RestoreUserFile();
    kavel::ReplaceFileAtomically(settingsPath, settings.value_or(""));
}
BENCHMARK(BM_ImportTenThousandCardsWithMemoPages)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// Cards as Google Contacts writes them (vCard 3.0): a Japanese name with its
// reading, a mail address, a phone, an address and a label; one in ten with
// a note.
std::string GoogleCards(int count)
{
    std::string cards;
    for (int i = 0; i < count; ++i) {
        const std::string n = std::to_string(i);
        cards += "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:山田 太郎" + n + "\r\nN:山田;太郎" + n +
                 ";;;\r\nX-PHONETIC-FIRST-NAME:たろう\r\nX-PHONETIC-LAST-NAME:やまだ\r\n"
                 "EMAIL;TYPE=INTERNET;TYPE=HOME:taro" + n + "@example.jp\r\nTEL;TYPE=CELL:090-1234-" + n +
                 "\r\nADR;TYPE=HOME:;;千代田1-1;千代田区;東京都;100-0001;日本\r\n" +
                 std::string(i % 10 == 0 ? "NOTE:会議で会った\\n年賀状を送る\r\n" : "") + "CATEGORIES:myContacts," +
                 (i % 2 == 0 ? "仕事" : "友人") +
                 "\r\nEND:VCARD\r\n";
    }
    return cards;
}

// An empty book of its own, made the program folder.
void UseEmptyBook()
{
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "kavel-bench-empty-book";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder / "data" / "user");
    kavel::ReplaceFileAtomically(folder / "kavel.ini", "[app]\r\nrun=1\r\nverion=21\r\n");
    kavel::ReplaceFileAtomically(folder / "kavel.dat", "");
    kavel::SetProgramFolder(folder);
}

// Reading 100,000 cards and working out the import's plan, as the preview
// does before it shows.
void BM_ReadAndPlanCards(benchmark::State& state)
{
    UseEmptyBook();
    const std::string cards = GoogleCards(static_cast<int>(state.range(0)));
    const auto doc = LoadedDocument();
    for (auto _ : state) {
        std::optional<kavel::ImportPlan> plan = kavel::ImportPlan::Make(kavel::interchange::ReadContacts(cards, {}), *doc);
        benchmark::DoNotOptimize(plan->ContactCount());
        state.PauseTiming();
        plan.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ReadAndPlanCards)->Arg(100000)->Unit(benchmark::kMillisecond);

// The import of the planned cards into an empty book, through to the saved
// book and memo files. The counters tell the heap the imported people keep
// once the plan has gone, and the ratio to the heap of the same people
// loaded from the saved kavel.dat (memo pages included in both).
void BM_ImportPlannedCardsAndSave(benchmark::State& state)
{
    const std::string cards = GoogleCards(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        UseEmptyBook();
        auto doc = LoadedDocument();
        malloc_trim(0);
        const std::size_t heapBefore = mallinfo2().uordblks;
        std::optional<kavel::ImportPlan> plan = kavel::ImportPlan::Make(kavel::interchange::ReadContacts(cards, {}), *doc);
        state.ResumeTiming();
        if (kavel::RunImport(*doc, *plan) != kavel::ImportOutcome::Imported)
            std::abort();
        state.PauseTiming();
        plan.reset();
        const double imported = static_cast<double>(mallinfo2().uordblks - heapBefore);
        doc.reset();
        malloc_trim(0);
        const std::size_t loadBefore = mallinfo2().uordblks;
        doc = LoadedDocument();
        const double loaded = static_cast<double>(mallinfo2().uordblks - loadBefore);
        state.counters["imported_heap_MB"] = imported / (1024.0 * 1024.0);
        state.counters["loaded_heap_MB"] = loaded / (1024.0 * 1024.0);
        state.counters["imported_per_loaded"] = imported / loaded;
        doc.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ImportPlannedCardsAndSave)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
