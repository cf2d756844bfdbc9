// The memo file: any bytes as a memo file written elsewhere, and any text
// through the writer. Properties: reading gives the file's text as a text-mode
// read in pieces of at most 1,023 bytes gives it, each piece ending at its
// first NUL byte, also across the reader's buffer boundary; a text without a
// NUL byte reads back as the memo bytes stored it; a memo path stays in data/.

#include "fuzz_support.h"

#include "platform/program_folder.h"
#include "storage/line_file.h"
#include "document/memo_file.h"

#include <algorithm>
#include <string>

namespace kavel::fuzz {
namespace {

constexpr std::string_view kCode = "fuzz";

// What a text-mode reader that appends C strings of at most 1,023 bytes
// makes of the file.
std::string ExpectedMemo(std::string_view bytes)
{
    std::string text;
    for (std::size_t i = 0; i < bytes.size(); ++i)
        if (!(bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n'))
            text += bytes[i];
    std::string memo;
    for (std::size_t pos = 0; pos < text.size();) {
        const std::size_t lineEnd = std::min(text.find('\n', pos), text.size() - 1) + 1;
        const std::size_t end = std::min(lineEnd, pos + LineFile::kMaxPiece);
        const std::string_view piece = std::string_view(text).substr(pos, end - pos);
        memo.append(piece.substr(0, piece.find('\0')));
        pos = end;
    }
    return memo;
}

}  // namespace
}  // namespace kavel::fuzz

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    kavel::SetProgramFolder(kavel::fuzz::ScratchFolder());
    std::filesystem::create_directory(kavel::fuzz::ScratchFolder() / "data");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace kavel;
    using namespace kavel::fuzz;

    std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::filesystem::path dataFolder = ScratchFolder() / "data";
    const std::optional<std::filesystem::path> path = MemoFilePath(input.substr(0, 16));
    if (path)
        KAVEL_FUZZ_CHECK(path->parent_path() == dataFolder);

    // A first byte with its high bit set puts a long line before the rest,
    // so that the rest meets the end of the reader's first 64 KiB buffer.
    std::string bytes;
    if (!input.empty() && (static_cast<unsigned char>(input.front()) & 0x80) != 0) {
        bytes.assign(65536 - (input.front() & 0x0F), 'm');
        input.remove_prefix(1);
    }
    bytes.append(input);
    WriteFile(dataFolder / "fuzz.dat", bytes);
    KAVEL_FUZZ_CHECK(ReadMemoFile(*MemoFilePath(kCode)) == ExpectedMemo(bytes));

    if (input.find('\0') == std::string_view::npos) {
        WriteFile(dataFolder / "fuzz.dat", MemoFileBytes(input));
        KAVEL_FUZZ_CHECK(ReadMemoFile(*MemoFilePath(kCode)) == input);
    }
    return 0;
}
