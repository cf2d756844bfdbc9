#pragma once

// What an import will do, worked out before anything changes: the people it
// adds, the groups it makes, the likely duplicates and the texts CP932 cannot
// hold, following the user's two choices. The preview shows it and the
// import runs it.

#include "import/person_contact.h"
#include "interchange/contact_reader.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace kavel {

class CKavelDoc;

// Told how far a long piece of work has come; false asks it to stop.
using ImportStep = std::function<bool(std::size_t done, std::size_t total)>;

enum class UnheldChoice { Replace, SkipPerson };

class ImportPlan {
public:
    // A person of the file whose name and mail address a person of the book,
    // or an earlier one of the file, already has. UTF-8.
    struct Duplicate {
        std::size_t contact;
        std::string name;
        std::string mail;
    };
    // A text CP932 cannot hold whole. UTF-8.
    struct Unheld {
        std::size_t contact;
        std::string person;  // the contact's name
        std::string field;   // the field's name in the book
        std::string text;
    };

    // A text longer than its field holds, whose rest went to the memo page.
    struct Cut {
        std::size_t contact;
        std::string person;  // the name as the book gets it, UTF-8
        std::string field;   // the field's name in the book
        std::size_t movedBytes;
    };

    // Converts every contact; nothing when `step` asked to stop.
    static std::optional<ImportPlan> Make(interchange::ContactSource source, const CKavelDoc& doc,
                                          const ImportStep& step = {});

    // PeopleToAdd points into the plan's own people: a move keeps them, a
    // copy would not.
    ImportPlan(ImportPlan&&) noexcept = default;
    ImportPlan& operator=(ImportPlan&&) noexcept = default;
    ImportPlan(const ImportPlan&) = delete;
    ImportPlan& operator=(const ImportPlan&) = delete;

    const std::string& FormatName() const { return m_formatName; }
    const std::string& EncodingName() const { return m_encodingName; }
    interchange::SourceEncoding Encoding() const { return m_source.encoding; }
    // False when the file names no encoding: the user may choose another.
    bool EncodingDeclared() const { return m_source.encodingDeclared; }
    // The columns of a CSV file read by the user's mapping, or nothing.
    const std::optional<interchange::CsvColumns>& Columns() const { return m_source.columns; }
    const std::vector<interchange::FieldMapping>& Mappings() const { return m_source.mappings; }
    const std::vector<std::string>& Unmapped() const { return m_source.unmapped; }
    const std::vector<std::string>& LeftOut() const { return m_source.leftOut; }
    std::size_t ContactCount() const { return m_people.size(); }
    // For a vCard file, the cards found and those damaged, as the preview
    // tells them; empty for a CSV file.
    std::string CardSummary() const;
    const std::vector<Duplicate>& Duplicates() const { return m_duplicates; }
    const std::vector<Unheld>& UnheldTexts() const { return m_unheld; }
    const std::vector<Cut>& CutTexts() const { return m_cut; }

    bool SkipsDuplicates() const { return m_skipDuplicates; }
    void SetSkipDuplicates(bool skip);
    UnheldChoice Choice() const { return m_choice; }
    void SetUnheldChoice(UnheldChoice choice);

    // By the choices: the people the import adds, in file order, and the
    // names (CP932) of the groups it makes for them, those no group of the
    // book has, in the order they first come.
    const std::vector<const ImportedPerson*>& PeopleToAdd() const { return m_toAdd; }
    const std::vector<std::string>& NewGroups() const { return m_newGroups; }

private:
    ImportPlan() = default;
    void FindDuplicates(const CKavelDoc& doc);
    void Choose();

    interchange::ContactSource m_source;
    std::string m_formatName;
    std::string m_encodingName;
    std::vector<ImportedPerson> m_people;
    std::vector<bool> m_duplicate;
    std::vector<Duplicate> m_duplicates;
    std::vector<Unheld> m_unheld;
    std::vector<Cut> m_cut;
    std::vector<std::string> m_groupsOfBook;
    bool m_skipDuplicates = true;
    UnheldChoice m_choice = UnheldChoice::Replace;
    std::vector<const ImportedPerson*> m_toAdd;
    std::vector<std::string> m_newGroups;
};

}  // namespace kavel
