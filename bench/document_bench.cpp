// Speed and memory of the document over a large address book: 100,000 people
// of about 150 bytes a line and 200 groups.

#include "large_address_book.h"

#include "document/group_directory.h"
#include "document/kavel_doc.h"
#include "document/user_file.h"
#include "platform/cp932.h"
#include "platform/file_io.h"
#include "platform/program_folder.h"
#include "storage/program_files.h"
#include "storage/records.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <malloc.h>
#include <memory>
#include <string>
#include <vector>

namespace {

using kavel::bench::LargeAddressBook;

// With argument 1 every round starts as a fresh process would, with no memory
// held back by the allocator, so each page is first touched anew; argument 0
// lets the rounds reuse memory and shows the work alone.
bool StartsCold(const benchmark::State& state)
{
    return state.range(0) == 1;
}

void ReleaseFreeMemory(benchmark::State& state)
{
    if (StartsCold(state)) {
        state.PauseTiming();
        malloc_trim(0);
        state.ResumeTiming();
    }
}

void BM_FloorReadAndSplitLines(benchmark::State& state)
{
    auto& book = LargeAddressBook::Get();
    book.WriteUserFile(book.currentFormat);
    for (auto _ : state) {
        ReleaseFreeMemory(state);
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
BENCHMARK(BM_FloorReadAndSplitLines)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Times loading kavel.dat into a new document; freeing the people is not
// timed.
void TimeLoads(benchmark::State& state)
{
    for (auto _ : state) {
        ReleaseFreeMemory(state);
        auto doc = std::make_unique<kavel::CKavelDoc>();
        benchmark::DoNotOptimize(doc->LoadUsers());
        benchmark::DoNotOptimize(doc->People().size());
        state.PauseTiming();
        doc.reset();
        state.ResumeTiming();
    }
}

std::unique_ptr<kavel::CKavelDoc> LoadedDocument()
{
    auto& book = LargeAddressBook::Get();
    book.WriteUserFile(book.currentFormat);
    auto doc = std::make_unique<kavel::CKavelDoc>();
    if (doc->LoadUsers().status != kavel::LoadStatus::Loaded)
        std::abort();
    return doc;
}

void BM_LoadUsers(benchmark::State& state)
{
    auto& book = LargeAddressBook::Get();
    book.WriteUserFile(book.currentFormat);
    TimeLoads(state);
}
BENCHMARK(BM_LoadUsers)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_SaveUsers(benchmark::State& state)
{
    const auto doc = LoadedDocument();
    for (auto _ : state) {
        ReleaseFreeMemory(state);
        doc->SaveUsers();
    }
}
BENCHMARK(BM_SaveUsers)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_GroupNamesThroughSnapshot(benchmark::State& state)
{
    const auto doc = LoadedDocument();
    for (auto _ : state) {
        const kavel::GroupDirectory groups = doc->SnapshotGroups();
        std::size_t total = 0;
        for (const kavel::PersonId id : doc->People())
            total += groups.NameOf(doc->Person(id)->groupCode()).size();
        benchmark::DoNotOptimize(total);
    }
}
BENCHMARK(BM_GroupNamesThroughSnapshot)->Unit(benchmark::kMillisecond);

void BM_ConvertTenThousandOldFormatPeople(benchmark::State& state)
{
    auto& book = LargeAddressBook::Get();
    book.WriteUserFile(book.oldFormat);
    kavel::ProfileWriteInt("kavel.ini", "app", "verion", 1);
    TimeLoads(state);
    kavel::ProfileWriteInt("kavel.ini", "app", "verion", 21);
    book.WriteUserFile(book.currentFormat);
}
BENCHMARK(BM_ConvertTenThousandOldFormatPeople)->Arg(0)->Unit(benchmark::kMillisecond);

// Heap in use by 100,000 loaded people, reported as a counter in megabytes.
void BM_MemoryOfLoadedPeople(benchmark::State& state)
{
    auto& book = LargeAddressBook::Get();
    book.WriteUserFile(book.currentFormat);
    for (auto _ : state) {
        malloc_trim(0);
        const std::size_t before = mallinfo2().uordblks;
        kavel::CKavelDoc doc;
        benchmark::DoNotOptimize(doc.LoadUsers());
        malloc_trim(0);
        const std::size_t after = mallinfo2().uordblks;
        state.counters["heap_MB"] = static_cast<double>(after - before) / (1024.0 * 1024.0);
    }
}
BENCHMARK(BM_MemoryOfLoadedPeople)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
