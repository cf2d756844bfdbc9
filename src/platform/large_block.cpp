#include "platform/large_block.h"

#include <cstdint>
#include <new>
#include <sys/mman.h>
#include <unistd.h>

namespace kavel {

namespace {

constexpr std::size_t kHugePage = std::size_t{2} << 20;

std::size_t RoundUp(std::size_t size, std::size_t unit)
{
    return (size + unit - 1) / unit * unit;
}

void* Map(std::size_t size)
{
    void* memory = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED)
        throw std::bad_alloc();
    return memory;
}

// `size` bytes, a whole number of huge pages, aligned to one and asked to
// be backed by them.
char* MapHugePages(std::size_t size)
{
    // Map one huge page more than needed and give back the ends around the
    // aligned part.
    auto* raw = static_cast<char*>(Map(size + kHugePage));
    const auto address = reinterpret_cast<std::uintptr_t>(raw);
    char* aligned = raw + (RoundUp(address, kHugePage) - address);
    if (aligned != raw)
        ::munmap(raw, static_cast<std::size_t>(aligned - raw));
    char* const tail = aligned + size;
    const std::size_t tailSize = static_cast<std::size_t>(raw + size + kHugePage - tail);
    if (tailSize != 0)
        ::munmap(tail, tailSize);
    // Only a hint: without huge pages the memory still works, page by page.
    ::madvise(aligned, size, MADV_HUGEPAGE);
    return aligned;
}

}  // namespace

void* AllocateLarge(std::size_t size)
{
    if (size < kHugePage)
        return ::operator new(size);
    return MapHugePages(RoundUp(size, kHugePage));
}

void FreeLarge(void* memory, std::size_t size) noexcept
{
    if (size < kHugePage)
        ::operator delete(memory, size);
    else
        ::munmap(memory, RoundUp(size, kHugePage));
}

LargeBlock::LargeBlock(std::size_t size) : m_size(size)
{
    const auto page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    m_mapped = RoundUp(size == 0 ? 1 : size, page);
    if (m_mapped < kHugePage) {
        m_data = static_cast<char*>(Map(m_mapped));
        return;
    }
    m_mapped = RoundUp(size, kHugePage);
    m_data = MapHugePages(m_mapped);
}

LargeBlock::~LargeBlock()
{
    Release();
}

LargeBlock::LargeBlock(LargeBlock&& other) noexcept
    : m_data(other.m_data), m_size(other.m_size), m_mapped(other.m_mapped)
{
    other.m_data = nullptr;
    other.m_size = 0;
    other.m_mapped = 0;
}

LargeBlock& LargeBlock::operator=(LargeBlock&& other) noexcept
{
    if (this != &other) {
        Release();
        m_data = other.m_data;
        m_size = other.m_size;
        m_mapped = other.m_mapped;
        other.m_data = nullptr;
        other.m_size = 0;
        other.m_mapped = 0;
    }
    return *this;
}

void LargeBlock::GiveBackAfter(std::size_t used) noexcept
{
    const std::size_t kept = RoundUp(used, static_cast<std::size_t>(::sysconf(_SC_PAGESIZE)));
    // Should the system refuse, the pages simply stay.
    if (m_data != nullptr && kept < m_mapped)
        ::madvise(m_data + kept, m_mapped - kept, MADV_DONTNEED);
}

void LargeBlock::Release() noexcept
{
    if (m_data != nullptr)
        ::munmap(m_data, m_mapped);
    m_data = nullptr;
    m_size = 0;
    m_mapped = 0;
}

}  // namespace kavel
