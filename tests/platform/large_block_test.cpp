/*
 * Tests LargeBlock and LargeVector. Blocks of any size are writable to their last byte, and a 4
 * MiB block starts on a 2 MiB boundary. GiveBackAfter drops the pages past the used bytes from
 * memory while the block stays usable, and moves hand over the same pointer. A LargeVector keeps
 * its elements while growing past 2 MiB and shrinking back below it. Page residency is read with
 * mincore.
 */
#include "platform/large_block.h"

#include <cstdint>
#include <cstring>
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kavel {
namespace {

// Fills every byte with a pattern of its position and reads it back.
bool HoldsWrittenPattern(const LargeBlock& block)
{
    // data() hands out writable bytes even through a const block. The pattern i*7+3 repeats every
    // 256 bytes, so bytes 0, 1 and 37 hold 3, 10 and 6 (262 wrapped). A byte that lands at a
    // shifted place fails the readback unless the shift is a multiple of 256.
    for (std::size_t i = 0; i < block.size(); ++i)
        block.data()[i] = static_cast<char>(i * 7 + 3);
    for (std::size_t i = 0; i < block.size(); ++i)
        if (block.data()[i] != static_cast<char>(i * 7 + 3))
            return false;
    return true;
}

TEST(LargeBlockTest, EverySizeIsWritableToItsLastByte)
{
    // Sizes sit on either side of the 4 KiB page and at or just below 2 MiB, plus an uneven size
    // past 4 MiB, so partly used last pages get written too.
    for (const std::size_t size : {std::size_t{1}, std::size_t{4095}, std::size_t{4097}, (std::size_t{2} << 20) - 1,
                                   std::size_t{2} << 20, (std::size_t{4} << 20) + 17}) {
        const LargeBlock block(size);
        ASSERT_NE(block.data(), nullptr) << size;
        EXPECT_EQ(block.size(), size);
        EXPECT_TRUE(HoldsWrittenPattern(block)) << size;
    }
}

TEST(LargeBlockTest, BlocksOfHugePagesStartOnAHugePageBoundary)
{
    const LargeBlock block(std::size_t{4} << 20);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block.data()) % (std::size_t{2} << 20), 0u);
}

// Whether each page of the block is in memory.
std::vector<bool> ResidentPages(const LargeBlock& block)
{
    const auto page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    // One state byte per page, rounded up: 64 KiB with 4 KiB pages needs 16.
    std::vector<unsigned char> states((block.size() + page - 1) / page);
    // An empty result makes the caller's size assertion fail rather than compare states that were
    // never filled.
    if (::mincore(block.data(), block.size(), states.data()) != 0)
        return {};
    std::vector<bool> resident;
    for (const unsigned char state : states)
        resident.push_back((state & 1) != 0);
    return resident;
}

TEST(LargeBlockTest, GivingBackTheRoomAfterTheUsedBytesKeepsThemAndFreesTheRest)
{
    const auto page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    for (const std::size_t size : {std::size_t{64} << 10, std::size_t{4} << 20}) {
        LargeBlock block(size);
        std::memset(block.data(), 'k', size);
        // With 64 KiB and 4 KiB pages, used is 32778, so pages 0 to 8 (32778 / 4096 + 1 = 9 pages)
        // must stay resident and pages 9 to 15 must be gone.
        const std::size_t used = size / 2 + 10;  // into the page after the middle
        block.GiveBackAfter(used);

        const std::vector<bool> resident = ResidentPages(block);
        ASSERT_EQ(resident.size(), size / page) << size;
        const std::size_t keptPages = used / page + 1;
        for (std::size_t index = 0; index < resident.size(); ++index)
            EXPECT_EQ(resident[index], index < keptPages) << size << " page " << index;
        EXPECT_EQ(std::string_view(block.data(), used), std::string(used, 'k')) << size;
        // The rest is still the block's, to be written again.
        EXPECT_EQ(block.data()[size - 1], 0) << size;
        block.data()[size - 1] = 'v';
        EXPECT_EQ(block.data()[size - 1], 'v') << size;
    }
}

TEST(LargeBlockTest, MovingHandsOverTheSameBytes)
{
    LargeBlock first(std::size_t{3} << 20);
    std::memcpy(first.data() + 100, "kavel", 5);
    char* const bytes = first.data();

    LargeBlock moved(std::move(first));
    EXPECT_EQ(moved.data(), bytes);
    EXPECT_EQ(std::memcmp(moved.data() + 100, "kavel", 5), 0);
    EXPECT_EQ(first.data(), nullptr);  // NOLINT(bugprone-use-after-move)
    EXPECT_EQ(first.size(), 0u);       // NOLINT(bugprone-use-after-move)

    LargeBlock assigned(16);
    assigned = std::move(moved);
    EXPECT_EQ(assigned.data(), bytes);
    EXPECT_EQ(assigned.size(), std::size_t{3} << 20);
    EXPECT_EQ(std::memcmp(assigned.data() + 100, "kavel", 5), 0);
}

TEST(LargeBlockTest, LargeVectorsKeepTheirRowsAcrossTheHugePageLine)
{
    // Grown from a few rows on the heap past 2 MiB into huge pages, then
    // copied and shrunk back below it.
    LargeVector<std::uint32_t> rows;
    // 1 500 000 four-byte rows make 6 000 000 bytes, well past the 2 097 152 bytes of 2 MiB.
    for (std::uint32_t row = 0; row < 1'500'000; ++row)
        rows.push_back(row * 3);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(rows.data()) % (std::size_t{2} << 20), 0u);
    LargeVector<std::uint32_t> copy = rows;
    // The copy shrinks to 40 bytes, back below the line. rows is checked afterwards, so shrinking
    // the copy must leave the original's elements alone.
    copy.resize(10);
    copy.shrink_to_fit();
    for (std::uint32_t row = 0; row < rows.size(); ++row)
        ASSERT_EQ(rows[row], row * 3) << row;
    EXPECT_EQ(copy, (LargeVector<std::uint32_t>{0, 3, 6, 9, 12, 15, 18, 21, 24, 27}));
}

}  // namespace
}  // namespace kavel
