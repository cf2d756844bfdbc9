#pragma once

// The import command: asks for a vCard or CSV file, reads it, shows what the
// import will do and runs it, with a progress dialog that can cancel when
// there are many people.

class QWidget;

namespace kavel {

class CKavelDoc;

// True when people were added. A file that cannot be read or is neither
// vCard nor CSV, a cancel and a failed save leave the book as it was; each
// is told in a message box. Raises nothing but what runs out of memory.
bool ImportContacts(CKavelDoc& doc, QWidget* parent);

}  // namespace kavel
