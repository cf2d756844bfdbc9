// Speed of the storage primitives the record file leans on.

#include "storage/identifier.h"
#include "storage/records.h"

#include <array>
#include <benchmark/benchmark.h>
#include <string>
#include <unordered_set>
#include <vector>

namespace {

// A hundred thousand person lines of twelve quoted fields, about 150 bytes
// each, with CP932 names and addresses.
std::vector<std::string> MakeQuotedLines(int count)
{
    // Three names cycle by i % 3. The address and the other fields are the same on every line, so
    // lines differ only in code and name.
    const std::string names[] = {"\x8E\x52\x93\x63\x20\x91\xBE\x98\x59",
                                 "\x97\xE9\x96\xD8\x20\x89\xD4\x8E\x71",
                                 "\x8D\xB2\x93\xA1\x20\x88\xEA\x98\x59"};
    const std::string address = "\x93\x8C\x8B\x9E\x93\x73\x90\x56\x8F\x68\x8B\xE6\x90\xBC\x90\x56"
                                "\x8F\x68\x82\x50\x81\x7C\x82\x50\x81\x7C\x82\x50";
    std::vector<std::string> lines;
    lines.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        // Adding 1000 + i % 9000 always gives four digits, so every code has the same length.
        // Codes repeat every 9000 lines; for example, i = 9000 gets the code of i = 0.
        const std::string code = "07eb0f0705" + std::to_string(1000 + i % 9000);
        const std::string& name = names[static_cast<std::size_t>(i) % 3];
        const std::string_view fields[] = {code,    name, "07eb0f07053939", "1", "A",
                                           "taro@example.jp", "http://example.jp/", "35",
                                           address, "03-1234-5678", "\x83\x81\x83\x82", ""};
        lines.push_back(kavel::ComposeQuotedRecord(fields));
    }
    return lines;
}

void BM_SplitHundredThousandQuotedLines(benchmark::State& state)
{
    const std::vector<std::string> lines = MakeQuotedLines(100000);
    std::size_t bytes = 0;
    for (const auto& line : lines)
        bytes += line.size();
    for (auto _ : state) {
        std::size_t total = 0;
        for (const auto& line : lines) {
            std::string_view rest = line;
            // A fresh array of twelve strings is made for each line, and SplitQuotedField is
            // called once per field.
            std::array<std::string, 12> fields;
            for (auto& field : fields)
                field = kavel::SplitQuotedField(rest);
            // Summing the sizes of the first and last fields feeds DoNotOptimize, so the splitting
            // work cannot be dropped.
            total += fields[11].size() + fields[0].size();
        }
        benchmark::DoNotOptimize(total);
    }
    // The divisor matches the 100,000 lines made above.
    state.counters["bytes_per_line"] = static_cast<double>(bytes) / 100000.0;
}
BENCHMARK(BM_SplitHundredThousandQuotedLines)->Unit(benchmark::kMillisecond);

void BM_TenThousandDistinctIdentifiers(benchmark::State& state)
{
    for (auto _ : state) {
        // The maker and the set are built with timing paused. Reserving 20,000 buckets for 10,000
        // inserts keeps rehashing out of the timed part.
        state.PauseTiming();
        kavel::IdentifierMaker maker;
        std::unordered_set<std::string> inUse;
        inUse.reserve(20000);
        state.ResumeTiming();
        for (int i = 0; i < 10000; ++i) {
            std::string code =
                maker.Make([&](std::string_view c) { return inUse.contains(std::string(c)); });
            inUse.insert(std::move(code));
        }
        benchmark::DoNotOptimize(inUse.size());
    }
}
BENCHMARK(BM_TenThousandDistinctIdentifiers)->Unit(benchmark::kMillisecond);

}  // namespace
