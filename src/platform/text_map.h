#pragma once

// Maps keyed by text that are searched with a string_view as well as with a
// string, so a lookup never makes a string of its key.

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace kavel {

struct TextHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const noexcept { return std::hash<std::string_view>{}(text); }
};

template <typename Value>
using TextMap = std::unordered_map<std::string, Value, TextHash, std::equal_to<>>;

}  // namespace kavel
