#pragma once

// What the list hands the tree when people are dragged onto a group: the
// drag carries no data of its own, the list's selection is what moves.

namespace kavel {

inline constexpr char kPeopleDragFormat[] = "application/x-kavel-people";

}  // namespace kavel
