#pragma once

// Reads vCard 2.1, 3.0 and 4.0 files as phones and desktop address books
// write them: folded lines, quoted-printable values with soft line breaks,
// CHARSET parameters, bare 2.1 parameters, property groups, several cards.
//
// Where the properties go: FN (or N, "family given") the name; the first
// EMAIL, URL and TEL the mail, URL and phone; the first ADR the address (its
// LABEL parameter when it has one, else its parts composed, else a LABEL
// property); the first NOTE the memos (vcard_text.h); the first of
// CATEGORIES (or a phone's X-GN) the group; GENDER, X-GENDER or X-SEX the sex;
// UID the code; Kavel's X- properties their fields. Every other property with
// a value is kept as an extra labelled with its name and types (or an Apple
// X-ABLabel), while PHOTO, LOGO, KEY and every binary value are skipped. What
// describes the file rather than the person (VERSION, PRODID, REV, ...) is
// not kept. A card that never ends keeps what it holds.

#include "interchange/contact_reader.h"

#include <string_view>

namespace kavel::interchange {

// True when `text` (after any BOM) starts, past blank lines, with BEGIN:VCARD
// in any case.
bool LooksLikeVCard(std::string_view text);

// The cards of `text`, a file without its BOM; `hadBom` tells whether it had one.
ContactSource ReadVCards(std::string_view text, bool hadBom);

}  // namespace kavel::interchange
