#pragma once

// Reads vCard 2.1, 3.0 and 4.0 files as phones and desktop address books
// write them: folded lines, quoted-printable values with soft line breaks,
// 2.1 values continued after a backslash, CHARSET parameters, bare 2.1
// parameters, property groups, several cards. A 4.0 card is UTF-8 whatever
// its bytes (those that do not decode become U+FFFD); an older one without
// CHARSET is UTF-8 where its bytes are, else Shift_JIS.
//
// Where the properties go: FN (or N, "family given") the name; of the EMAIL,
// URL, TEL and ADR properties the one the card prefers (PREF=1 before PREF=2,
// a 2.1 or 3.0 PREF before none, else the first) the mail, URL, phone and
// address (an ADR's LABEL parameter when it has one, else its parts
// composed; a LABEL property when there is no ADR); the first NOTE the memos
// (vcard_text.h); the first of CATEGORIES that is not one of Google's own
// labels (or a phone's X-GN) the group; GENDER, X-GENDER or X-SEX the sex;
// UID the code; the first ORG the company; N's SORT-AS, X-PHONETIC-*,
// SORT-STRING or SOUND;X-IRMC-N, the first there is in that order, the
// reading; Kavel's X- properties their fields. Every other property with a
// value is kept as an extra labelled with its name and types (or an Apple
// X-ABLabel), while PHOTO, LOGO, KEY and every binary value are left out.
// What describes the file rather than the person (VERSION, PRODID, REV, ...)
// is not kept.
//
// BEGIN:VCARD always starts a card. A card that never ends, holds a line
// that is no property or a quoted-printable value cut off is counted as
// damaged, and keeps what it holds.

#include "interchange/contact_reader.h"

#include <string_view>

namespace kavel::interchange {

// True when `text` (after any BOM) starts, past blank lines, with BEGIN:VCARD
// in any case.
bool LooksLikeVCard(std::string_view text);

// The cards of `text`, a file without its BOM; `hadBom` tells whether it had one.
ContactSource ReadVCards(std::string_view text, bool hadBom);

}  // namespace kavel::interchange
