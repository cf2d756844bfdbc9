#pragma once

// Writes contacts as vCard 3.0 (RFC 2426), which phones and most address
// books import, or vCard 4.0 (RFC 6350): UTF-8 without CHARSET parameters,
// CR LF, lines folded at 75 octets, values escaped, one card per contact.
//
// A card holds, in this order and each only when its field is not empty:
//   FN (always: the name, or for a contact without one its mail address or
//   its company), N (always in 3.0, which requires it: family;given;;; as
//   SplitName finds them; in 4.0 with the reading's parts as SORT-AS when
//   they hold no comma), X-PHONETIC-LAST-NAME and X-PHONETIC-FIRST-NAME (the
//   reading as SplitReading splits it, which Android and iOS read in either
//   version; 3.0's SORT-STRING is left out, iOS does not read it), EMAIL,
//   URL, TEL, the address (3.0:
//   ADR:;;<address>;;;;, 4.0: ADR;LABEL="<address>":;;<address>;;;; — the
//   whole address as the street), NOTE (memo 1, memo 2 and the memo page in
//   the form vcard_text.h describes), CATEGORIES (the group), the sex when it
//   is stated (4.0: GENDER:M or F; 3.0, which has no such property:
//   X-GENDER:Male or Female), X-KAVEL-BLOODTYPE, X-KAVEL-AGE, UID (the code as
//   given), and one X-KAVEL-EXTRA;X-LABEL="<label>":<value> per extra with a
//   value, so that whatever an import kept as an extra comes back as one.

#include "interchange/contact.h"

#include <cstdint>
#include <span>
#include <string>

namespace kavel::interchange {

enum class VCardVersion : std::uint8_t { V30, V40 };

// vCard 3.0, what phones read, unless told otherwise.
std::string WriteVCards(std::span<const Contact> contacts, VCardVersion version = VCardVersion::V30);

// What a card gives as the contact's name: its name, else its mail address,
// else its company (an ORG it brought from another file among its extras),
// on one line.
std::string FormattedName(const Contact& contact);

// The property names Kavel gives the fields vCard has no name for.
inline constexpr std::string_view kBloodTypeProperty = "X-KAVEL-BLOODTYPE";
inline constexpr std::string_view kAgeProperty = "X-KAVEL-AGE";
inline constexpr std::string_view kExtraProperty = "X-KAVEL-EXTRA";
inline constexpr std::string_view kExtraLabelParameter = "X-LABEL";

}  // namespace kavel::interchange
