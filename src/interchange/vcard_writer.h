#pragma once

// Writes contacts as vCard 4.0 (RFC 6350): UTF-8, CR LF, lines folded at 75
// octets, values escaped, one card per contact.
//
// A card holds, in this order and each only when its field is not empty:
//   FN (always: RFC 6350 requires it), N (family;given;;; — the name split at
//   its first blank, half- or full-width, family name first), EMAIL, URL, TEL,
//   ADR;LABEL="<address>":;;<address>;;;; (the whole address as the street),
//   NOTE (memo 1, memo 2 and the memo page in the form vcard_text.h
//   describes), CATEGORIES (the group), GENDER (M, F, or U when not stated:
//   always written), X-KAVEL-BLOODTYPE, X-KAVEL-AGE, UID (the code as given),
//   and one X-KAVEL-EXTRA;X-LABEL="<label>":<value> per extra with a value,
//   so that whatever an import kept as an extra comes back as one.

#include "interchange/contact.h"

#include <span>
#include <string>

namespace kavel::interchange {

std::string WriteVCards(std::span<const Contact> contacts);

// The property names Kavel gives the fields vCard has no name for.
inline constexpr std::string_view kBloodTypeProperty = "X-KAVEL-BLOODTYPE";
inline constexpr std::string_view kAgeProperty = "X-KAVEL-AGE";
inline constexpr std::string_view kExtraProperty = "X-KAVEL-EXTRA";
inline constexpr std::string_view kExtraLabelParameter = "X-LABEL";

}  // namespace kavel::interchange
