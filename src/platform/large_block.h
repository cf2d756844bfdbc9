#pragma once

// Memory for big, long-lived buffers that are filled front to back, taken
// straight from the system. A block of a few megabytes is aligned to and
// asked to be backed by 2 MiB pages where the system offers them, so that
// filling it costs one page fault for each 2 MiB instead of one for each
// 4 KiB: on some machines every fresh page costs more than the bytes
// written to it.

#include <cstddef>
#include <vector>

namespace kavel {

// Memory of `size` bytes: from the heap below 2 MiB, from the system in
// 2 MiB pages above. Throws std::bad_alloc when there is no room.
void* AllocateLarge(std::size_t size);
// Gives back what AllocateLarge(size) returned.
void FreeLarge(void* memory, std::size_t size) noexcept;

// Lets a container of many rows, filled once and read often, take its
// memory as a LargeBlock does.
template <class T>
struct LargeAllocator {
    using value_type = T;

    LargeAllocator() = default;
    template <class U>
    LargeAllocator(const LargeAllocator<U>& /*other*/) noexcept
    {
    }

    T* allocate(std::size_t count) { return static_cast<T*>(AllocateLarge(count * sizeof(T))); }
    void deallocate(T* memory, std::size_t count) noexcept { FreeLarge(memory, count * sizeof(T)); }

    template <class U>
    bool operator==(const LargeAllocator<U>& /*other*/) const noexcept
    {
        return true;
    }
};

template <class T>
using LargeVector = std::vector<T, LargeAllocator<T>>;

class LargeBlock {
public:
    // Throws std::bad_alloc when the system has no room.
    explicit LargeBlock(std::size_t size);
    ~LargeBlock();
    LargeBlock(LargeBlock&& other) noexcept;
    LargeBlock& operator=(LargeBlock&& other) noexcept;
    LargeBlock(const LargeBlock&) = delete;
    LargeBlock& operator=(const LargeBlock&) = delete;

    char* data() const { return m_data; }
    std::size_t size() const { return m_size; }

    // Hands the whole pages past the first `used` bytes back to the system.
    // They stay part of the block and read as zeros until written again.
    void GiveBackAfter(std::size_t used) noexcept;

private:
    void Release() noexcept;

    char* m_data = nullptr;
    std::size_t m_size = 0;     // as asked
    std::size_t m_mapped = 0;   // bytes mapped at m_data
};

}  // namespace kavel
