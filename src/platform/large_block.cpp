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

}  // namespace

LargeBlock::LargeBlock(std::size_t size) : m_size(size)
{
    const auto page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    m_mapped = RoundUp(size == 0 ? 1 : size, page);
    if (m_mapped < kHugePage) {
        m_data = static_cast<char*>(Map(m_mapped));
        return;
    }
    // Map one huge page more than needed and give back the ends around the
    // aligned part.
    m_mapped = RoundUp(size, kHugePage);
    auto* raw = static_cast<char*>(Map(m_mapped + kHugePage));
    const auto address = reinterpret_cast<std::uintptr_t>(raw);
    char* aligned = raw + (RoundUp(address, kHugePage) - address);
    if (aligned != raw)
        ::munmap(raw, static_cast<std::size_t>(aligned - raw));
    char* const tail = aligned + m_mapped;
    const std::size_t tailSize = static_cast<std::size_t>(raw + m_mapped + kHugePage - tail);
    if (tailSize != 0)
        ::munmap(tail, tailSize);
    // Only a hint: without huge pages the block still works, page by page.
    ::madvise(aligned, m_mapped, MADV_HUGEPAGE);
    m_data = aligned;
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

void LargeBlock::Release() noexcept
{
    if (m_data != nullptr)
        ::munmap(m_data, m_mapped);
    m_data = nullptr;
    m_size = 0;
    m_mapped = 0;
}

}  // namespace kavel
