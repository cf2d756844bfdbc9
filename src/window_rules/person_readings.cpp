/*
 * Keeps two TextsByPerson tables indexed by PersonId: suggested readings and sort keys.
 * Unsuggested picks the people with neither a stored reading nor a suggestion, Suggest fills their
 * suggestions, and MakeKeys builds keys from SoundOf. A key made before a person's suggestion
 * exists is built from the name and stays until Forget drops it; the next MakeKeys then rebuilds
 * it.
 */
#include "window_rules/person_readings.h"

#include "document/kavel_doc.h"
#include "platform/cp932.h"
#include "readings/reading_key.h"
#include "readings/reading_suggester.h"

namespace kavel {

namespace {

std::size_t Index(PersonId id)
{
    // The id is used directly as a vector index, so the tables grow to the highest id that is
    // given a text.
    return static_cast<std::size_t>(id);
}

}  // namespace

bool TextsByPerson::Contains(PersonId id) const
{
    return Index(id) < m_begin.size() && m_begin[Index(id)] != kNone;
}

std::string_view TextsByPerson::Of(PersonId id) const
{
    if (!Contains(id))
        return {};
    // The text is a slice of the shared buffer.
    return std::string_view(m_text).substr(m_begin[Index(id)], m_length[Index(id)]);
}

void TextsByPerson::Set(PersonId id, std::string_view text)
{
    // Offsets are 32-bit and kNone is reserved, so the buffer must stay below kNone bytes.
    if (m_text.size() + text.size() >= kNone)
        throw std::bad_alloc();
    if (Index(id) >= m_begin.size()) {
        // New slots between the old end and this id start with no text.
        m_begin.resize(Index(id) + 1, kNone);
        m_length.resize(Index(id) + 1, 0);
    }
    // The new text is appended; any old text for this id stays unused in the buffer.
    m_begin[Index(id)] = static_cast<std::uint32_t>(m_text.size());
    m_length[Index(id)] = static_cast<std::uint32_t>(text.size());
    m_text += text;
}

void TextsByPerson::Forget(PersonId id)
{
    if (Index(id) < m_begin.size())
        m_begin[Index(id)] = kNone;
}

void TextsByPerson::Clear()
{
    m_text.clear();
    m_begin.clear();
    m_length.clear();
}

std::string_view PersonReadings::SoundOf(PersonId id, const UserRecord& person) const
{
    const std::string_view reading = person.reading();
    // A stored reading always wins; a suggestion may itself be empty.
    return reading.empty() ? m_suggestions.Of(id) : reading;
}

std::vector<PersonId> PersonReadings::Unsuggested(const CKavelDoc& doc, std::span<const PersonId> people) const
{
    std::vector<PersonId> unsuggested;
    // Ids with no person in the document are skipped.
    for (const PersonId id : people)
        if (const UserRecord* person = doc.Person(id);
            person != nullptr && person->reading().empty() && !m_suggestions.Contains(id))
            unsuggested.push_back(id);
    return unsuggested;
}

void PersonReadings::Suggest(const CKavelDoc& doc, std::span<const PersonId> people, ReadingSuggester& suggester,
                             const std::stop_token& stop)
{
    for (const PersonId id : people) {
        // Checked before each person, so a stop takes effect between two names.
        if (stop.stop_requested())
            return;
        // The name is cut to kMaxSoundBytes at a character boundary before it is suggested. The
        // result is stored even when empty, so Contains becomes true and Unsuggested leaves the
        // person out afterwards.
        if (const UserRecord* person = doc.Person(id))
            m_suggestions.Set(id, suggester.Suggest(cp932::CharacterPrefix(person->name(), kMaxSoundBytes)));
    }
}

void PersonReadings::MakeKeys(const CKavelDoc& doc, std::span<const PersonId> people)
{
    std::string key;
    for (const PersonId id : people) {
        // Existing keys are kept; only Forget or Clear makes a person's key be made again.
        if (m_keys.Contains(id))
            continue;
        const UserRecord* person = doc.Person(id);
        if (person == nullptr)
            continue;
        const std::string_view sound = SoundOf(id, *person);
        // One buffer is reused for every person's key.
        key.clear();
        // When the person has no sound, the name is keyed instead.
        AppendReadingKey(key, cp932::CharacterPrefix(sound.empty() ? person->name() : sound, kMaxSoundBytes));
        m_keys.Set(id, key);
    }
}

void PersonReadings::Forget(PersonId id, bool nameChanged)
{
    m_keys.Forget(id);
    if (nameChanged)
        m_suggestions.Forget(id);
}

void PersonReadings::Clear()
{
    m_suggestions.Clear();
    m_keys.Clear();
}

}  // namespace kavel
