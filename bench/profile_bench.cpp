// Reading one key of a realistic settings file, as the group tree does for
// every group when the program starts, and writing one key.

#include "platform/cp932.h"
#include "platform/file_io.h"
#include "platform/profile_file.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <sys/stat.h>

namespace {

using kavel::cp932::Literal;

std::string SettingsFile()
{
    std::string text =
        "[app]\r\nversion=2.1.0.1\r\ndatafile=kavel.dat\r\nbackup=1\r\n"
        "[window]\r\nleft=120\r\ntop=80\r\nwidth=1024\r\nheight=720\r\nsplitter=240\r\nstate=0\r\n"
        "[user]\r\nname="
        + Literal("山田太郎") + "\r\nmail=taro@example.jp\r\n[list]\r\n";
    const char* titles[] = {"名前", "ふりがな", "会社", "部署", "電話", "携帯", "ＦＡＸ", "メール", "郵便番号", "住所",
                            "メモ"};
    for (int column = 0; column < 11; ++column)
        text += "title" + std::to_string(column + 1) + "=" + Literal(titles[column]) + ",0,1,"
            + std::to_string(100 + 10 * column) + "\r\n";
    text += "[tree]\r\ncount=200\r\n";
    for (int group = 1; group <= 200; ++group) {
        const std::string n = std::to_string(group);
        char code[16];
        std::snprintf(code, sizeof code, "0655%04x2d3939", group * 37);
        text += "code" + n + "=" + code + "\r\n";
        text += "name" + n + "=" + Literal("取引先グループ") + n + "\r\n";
        text += "url" + n + "=https://example.jp/group/" + n + "\r\n";
        text += "memo" + n + "=" + Literal("ゾーン表示の覚え書き") + "\r\n";
    }
    return text;
}

void SetModified(const std::string& path, time_t secondsFromNow)
{
    timespec now {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    const timespec when {now.tv_sec + secondsFromNow, 0};
    const timespec times[2] = {when, when};
    if (::utimensat(AT_FDCWD, path.c_str(), times, 0) != 0)
        throw std::runtime_error("cannot set the time of " + path);
}

// Copies of the settings file in a temporary folder, removed when the program
// ends: one settled, one just changed, one to write to.
class BenchFolder {
public:
    BenchFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "kavel-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("cannot create a temporary folder");
        m_folder = pattern;
        m_settled = m_folder + "/kavel.ini";
        m_fresh = m_folder + "/fresh.ini";
        m_written = m_folder + "/written.ini";
        const std::string text = SettingsFile();
        for (const std::string* path : {&m_settled, &m_fresh, &m_written})
            kavel::ReplaceFileAtomically(*path, text);

        // A file changed a minute ago is trusted by the cache; one whose
        // modification time is not yet behind the clock is read again on
        // every call, for as long as the benchmark runs.
        SetModified(m_settled, -60);
        SetModified(m_fresh, 3600);
    }
    ~BenchFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }
    BenchFolder(const BenchFolder&) = delete;
    BenchFolder& operator=(const BenchFolder&) = delete;

    const std::string& settled() const { return m_settled; }
    const std::string& fresh() const { return m_fresh; }
    const std::string& written() const { return m_written; }

private:
    std::string m_folder;
    std::string m_settled;
    std::string m_fresh;
    std::string m_written;
};

const BenchFolder& Folder()
{
    static const BenchFolder folder;
    return folder;
}

// What one stat() of the settings file costs here: the floor under every
// read, since each read checks the file on disk.
void BM_StatSettingsFile(benchmark::State& state)
{
    const std::string& path = Folder().settled();
    struct stat info {};
    for (auto _ : state)
        benchmark::DoNotOptimize(::stat(path.c_str(), &info));
}
BENCHMARK(BM_StatSettingsFile);

void BM_ReadStringSettledFile(benchmark::State& state)
{
    const std::string& path = Folder().settled();
    if (kavel::profile::ReadString(path, "tree", "name150", "") != Literal("取引先グループ150"))
        state.SkipWithError("the settings file does not read back");
    for (auto _ : state)
        benchmark::DoNotOptimize(kavel::profile::ReadString(path, "tree", "name150", ""));
}
BENCHMARK(BM_ReadStringSettledFile);

void BM_ReadStringJustChangedFile(benchmark::State& state)
{
    const std::string& path = Folder().fresh();
    for (auto _ : state)
        benchmark::DoNotOptimize(kavel::profile::ReadString(path, "tree", "name150", ""));
}
BENCHMARK(BM_ReadStringJustChangedFile);

void BM_SnapshotReadString(benchmark::State& state)
{
    const auto snapshot = kavel::profile::Snapshot::Load(Folder().settled());
    for (auto _ : state)
        benchmark::DoNotOptimize(snapshot.ReadString("tree", "name150", ""));
}
BENCHMARK(BM_SnapshotReadString);

void BM_WriteString(benchmark::State& state)
{
    const std::string& path = Folder().written();
    long round = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(
            kavel::profile::WriteString(path, "tree", "name150", (++round % 2) != 0 ? "odd" : "even"));
}
BENCHMARK(BM_WriteString)->Unit(benchmark::kMicrosecond);

}  // namespace
