#pragma once

#include <string>

namespace kavel {

// The default caption of field number 1 to 11 (the [list] titleN settings),
// as CP932 bytes; empty for any other number.
std::string DefaultFieldTitle(int field);

// The shown sex: "♂" for 1, "♀" for 2, "不明" for anything else.
std::string SexText(int sex);

}  // namespace kavel
