#pragma once

// A growing array whose elements never move: each chunk of memory holds
// twice as many elements as the one before, and chunks of a few megabytes
// come in 2 MiB pages (see large_block.h). Appending a million records
// takes a score of allocations instead of one for every few records.

#include "platform/large_block.h"

#include <bit>
#include <cstddef>
#include <new>
#include <utility>
#include <vector>

namespace kavel {

template <class T>
class StableArray {
public:
    StableArray() = default;
    ~StableArray() { clear(); }
    StableArray(const StableArray&) = delete;
    StableArray& operator=(const StableArray&) = delete;

    std::size_t size() const { return m_size; }

    T& operator[](std::size_t index)
    {
        const Place place = PlaceOf(index);
        return m_chunks[place.chunk][place.offset];
    }
    const T& operator[](std::size_t index) const
    {
        const Place place = PlaceOf(index);
        return m_chunks[place.chunk][place.offset];
    }

    void push_back(T value)
    {
        const Place place = PlaceOf(m_size);
        if (place.chunk == m_chunks.size()) {
            m_chunks.reserve(m_chunks.size() + 1);
            m_chunks.push_back(static_cast<T*>(AllocateLarge(CapacityOf(place.chunk) * sizeof(T))));
        }
        new (m_chunks[place.chunk] + place.offset) T(std::move(value));
        ++m_size;
    }

    // Destroys every element and gives all memory back.
    void clear() noexcept
    {
        for (std::size_t index = 0; index < m_size; ++index)
            (*this)[index].~T();
        for (std::size_t chunk = 0; chunk < m_chunks.size(); ++chunk)
            FreeLarge(m_chunks[chunk], CapacityOf(chunk) * sizeof(T));
        m_chunks.clear();
        m_size = 0;
    }

private:
    static constexpr std::size_t kFirstChunk = 1024;

    struct Place {
        std::size_t chunk;
        std::size_t offset;
    };

    static std::size_t CapacityOf(std::size_t chunk) { return kFirstChunk << chunk; }

    // Chunk c starts at element kFirstChunk * (2^c - 1).
    static Place PlaceOf(std::size_t index)
    {
        const std::size_t chunk = static_cast<std::size_t>(std::bit_width(index / kFirstChunk + 1)) - 1;
        return {chunk, index - kFirstChunk * ((std::size_t{1} << chunk) - 1)};
    }

    std::vector<T*> m_chunks;
    std::size_t m_size = 0;
};

}  // namespace kavel
