#pragma once

// How the parts other address books keep become Kavel's fields, the same for
// every format: a name from its parts, an address from its parts, a sex from
// the words for it, and texts made to fit a one-line field.

#include "interchange/contact.h"

#include <string>
#include <string_view>
#include <vector>

namespace kavel::interchange {

// The parts that are not empty, with `glue` between them.
std::string JoinNonEmpty(const std::vector<std::string>& parts, std::string_view glue);

// Family name first, as Japanese names are written: the non-empty parts
// joined by one blank.
std::string ComposeName(std::string_view family, std::string_view given, std::string_view middle = {});

// A name from its parts in the order its script writes them: family name
// first for a name in Chinese characters, kana or Hangul; given name first
// for any other ("John Q Doe").
std::string NameInItsOrder(std::string_view family, std::string_view given, std::string_view middle = {});

// The family and given name that a name shows, for vCard's N. Blanks (half-
// or full-width) at its ends do not count. A name in Chinese characters, kana
// or Hangul is written family name first: split at its first blank. Any
// other name is written given name first, as Western names are: the family
// name is its last word. A name without a blank is all family name. Written
// back in the order of its script, the parts give the name as it was.
struct NameParts {
    std::string family;
    std::string given;
};
NameParts SplitName(std::string_view name);

// The family and given name of a reading, which is written family name
// first whatever its script ("yamada taro" too): split at its first blank.
NameParts SplitReading(std::string_view reading);

// The text of `field` in `contact`; null for the sex, which is no text.
std::string* FieldText(Contact& contact, ContactField field);

// The parts of a postal address as vCard's ADR orders them.
struct AddressParts {
    std::string poBox;
    std::string extended;
    std::string street;
    std::string locality;
    std::string region;
    std::string postalCode;
    std::string country;
};

// One line: a Japanese address (one that holds any character outside ASCII)
// as it is written on an envelope, "〒100-0001 東京都千代田区千代田1-1 ビル"
// (a country before it), a Western one as "street, city, region code,
// country".
std::string ComposeAddress(const AddressParts& parts);

// M / F, male / female, 男 / 女, ♂ / ♀ and the like, in any ASCII case;
// anything else is Unknown.
ContactSex ParseSex(std::string_view text);

// True for the labels Google Contacts gives contacts of its own accord, which
// file a contact rather than group it: myContacts, starred and the like, as
// Google spells them (without the "* " its CSV export writes before them).
// The labels of the user's own groups, "coworkers" among them, are not.
bool IsGoogleSystemLabel(std::string_view label);

// Google's label for every contact the user keeps, which it writes beside
// the others.
inline constexpr std::string_view kGoogleContactsLabel = "myContacts";

// CR LF and a lone CR become LF.
std::string NormalizeLineBreaks(std::string_view text);

// Line breaks (CR LF, CR or LF) each become one blank, for the fields that
// hold one line: every field but the memo page.
std::string ToOneLine(std::string_view text);

// Applies ToOneLine to every one-line field and NormalizeLineBreaks to the
// memo page, as the reader hands contacts out.
void FitFields(Contact& contact);

// `text` cut at every `separator`, as Google writes several values in one
// cell ("a ::: b"); each piece without blanks at its ends.
std::vector<std::string> SplitOn(std::string_view text, std::string_view separator);

// `text` without blanks (space, tab) at either end.
std::string_view TrimBlanks(std::string_view text);

}  // namespace kavel::interchange
