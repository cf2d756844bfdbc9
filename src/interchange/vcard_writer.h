#pragma once

// Writes contacts as vCard 4.0 (RFC 6350): UTF-8, CR LF, lines folded at 75
// octets, values escaped, one card per contact.

#include "interchange/contact.h"

#include <span>
#include <string>

namespace kavel::interchange {

std::string WriteVCards(std::span<const Contact> contacts);

}  // namespace kavel::interchange
