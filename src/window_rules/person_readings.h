#pragma once

// What the list knows of how people's names sound: the readings suggested
// for people without a stored one, and the keys that sort and file people in
// the 50-sound order. Suggestions live here only, never in the book, until
// the user confirms them.

#include "document/document_observer.h"

#include <cstdint>
#include <span>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

namespace kavel {

class CKavelDoc;
class ReadingSuggester;
class UserRecord;

// Texts by person id, kept in one buffer: a person of a million costs a few
// bytes beside its text.
class TextsByPerson {
public:
    bool Contains(PersonId id) const;
    // Empty for a person without a text.
    std::string_view Of(PersonId id) const;
    // Replaces the person's text; the old one stays unused in the buffer
    // until the next Clear, as people change one at a time.
    void Set(PersonId id, std::string_view text);
    void Forget(PersonId id);
    void Clear();

private:
    static constexpr std::uint32_t kNone = UINT32_MAX;

    std::string m_text;
    std::vector<std::uint32_t> m_begin;  // kNone for a person without a text
    std::vector<std::uint32_t> m_length;
};

// Readings and texts beyond this many bytes are cut before they are read or
// keyed: no name sounds that long, and the buffers stay small.
inline constexpr std::size_t kMaxSoundBytes = 256;

class PersonReadings {
public:
    // How the person sounds: the stored reading, else the suggestion, else
    // nothing.
    std::string_view SoundOf(PersonId id, const UserRecord& person) const;
    std::string_view SuggestionOf(PersonId id) const { return m_suggestions.Of(id); }

    // Those of `people` without a stored reading whose names no suggester
    // has read yet.
    std::vector<PersonId> Unsuggested(const CKavelDoc& doc, std::span<const PersonId> people) const;
    // Reads the names of `people`, stopping between two when asked. A name
    // the suggester cannot read gets an empty suggestion, and is not read
    // again.
    void Suggest(const CKavelDoc& doc, std::span<const PersonId> people, ReadingSuggester& suggester,
                 const std::stop_token& stop = {});

    // Makes the sort keys that `people` lack: the key of how the person
    // sounds, or of the name for a person who sounds no way known.
    void MakeKeys(const CKavelDoc& doc, std::span<const PersonId> people);
    // Empty for a person without a key.
    std::string_view KeyOf(PersonId id) const { return m_keys.Of(id); }

    // A person changed: the key goes, and the suggestion when the name
    // changed too.
    void Forget(PersonId id, bool nameChanged);
    void Clear();

private:
    TextsByPerson m_suggestions;
    TextsByPerson m_keys;
};

}  // namespace kavel
