// Speed and memory of the document over a large address book: 100,000 people
// of about 150 bytes a line and 200 groups.

#include "document/group_directory.h"
#include "document/kavel_doc.h"
#include "document/user_file.h"
#include "platform/cp932.h"
#include "platform/file_io.h"
#include "platform/program_folder.h"
#include "storage/program_files.h"
#include "storage/records.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <fstream>
#include <malloc.h>
#include <memory>
#include <string>
#include <vector>

namespace {

using kavel::cp932::Literal;

constexpr int kPeople = 100000;
constexpr int kGroups = 200;

std::string GroupCode(int n)
{
    char code[16];
    std::snprintf(code, sizeof code, "07eb0e0a%02x%02x", n / 100, n % 100);
    return code;
}

// A program folder with kavel.ini and kavel.dat, made once per process.
class LargeAddressBook {
public:
    static LargeAddressBook& Get()
    {
        static LargeAddressBook book;
        return book;
    }

    const std::string& folder() const { return m_folder; }
    void WriteUserFile(const std::string& bytes) const
    {
        std::ofstream(m_folder + "/kavel.dat", std::ios::binary) << bytes;
    }

    std::string currentFormat;
    std::string oldFormat;  // 10,000 people without the code column

private:
    LargeAddressBook()
    {
        m_folder = (std::filesystem::temp_directory_path() / "kavel-bench-document").string();
        std::filesystem::create_directories(m_folder);
        kavel::SetProgramFolder(m_folder);

        const std::string families[] = {Literal("山田"), Literal("鈴木"), Literal("佐藤"),
                                        Literal("高橋"), Literal("田中"), Literal("渡辺")};
        const std::string givens[] = {Literal("太郎"), Literal("花子"), Literal("一郎"),
                                      Literal("美咲"), Literal("健太"), Literal("さくら")};
        const std::string towns[] = {Literal("東京都新宿区西新宿二丁目８番１号"),
                                     Literal("大阪府大阪市北区中之島一丁目３番２０号"),
                                     Literal("北海道札幌市中央区北一条西二丁目")};
        std::string ini = "[app]\r\nrun=1\r\nverion=21\r\n[tree]\r\n";
        for (int n = 1; n <= kGroups; ++n) {
            const std::string number = std::to_string(n);
            ini += "code" + number + "=" + GroupCode(n) + "\r\nname" + number + "=" +
                   Literal("グループ") + number + "\r\nurl" + number + "=http://example.jp/g" + number +
                   "\r\nmemo" + number + "=" + Literal("メモ") + "\r\n";
        }
        std::ofstream(m_folder + "/kavel.ini", std::ios::binary) << ini;

        for (int i = 0; i < kPeople; ++i) {
            char code[16];
            std::snprintf(code, sizeof code, "07eb0f%08x", i);
            const std::string name = families[i % 6] + " " + givens[(i / 6) % 6];
            const std::string sex = std::to_string(i % 3);
            const std::string_view fields[] = {code, name, GroupCode(1 + i % kGroups), sex, "A",
                                               "user" + std::to_string(i) + "@example.jp", "",
                                               "42", towns[i % 3], "03-1234-5678", Literal("友人"), ""};
            if (i)
                currentFormat += "\r\n";
            kavel::AppendQuotedRecord(currentFormat, fields);
            if (i < 10000) {
                if (i)
                    oldFormat += "\r\n";
                kavel::AppendQuotedRecord(oldFormat, std::span(fields).subspan(1));
            }
        }
        WriteUserFile(currentFormat);
    }

    std::string m_folder;
};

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
        kavel::CKavelDoc doc;
        doc.LoadUsers();
        benchmark::DoNotOptimize(doc.m_users.size());
        state.PauseTiming();
        doc.m_users.clear();
        state.ResumeTiming();
    }
}

std::unique_ptr<kavel::CKavelDoc> LoadedDocument()
{
    auto& book = LargeAddressBook::Get();
    book.WriteUserFile(book.currentFormat);
    auto doc = std::make_unique<kavel::CKavelDoc>();
    doc->LoadUsers();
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
        for (const auto& user : doc->m_users)
            total += groups.NameOf(user->groupCode()).size();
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
        doc.LoadUsers();
        malloc_trim(0);
        const std::size_t after = mallinfo2().uordblks;
        state.counters["heap_MB"] = static_cast<double>(after - before) / (1024.0 * 1024.0);
    }
}
BENCHMARK(BM_MemoryOfLoadedPeople)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
