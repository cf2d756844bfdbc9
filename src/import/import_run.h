#pragma once

// Runs an import as one change of the book: the new groups, the memo pages and
// the people land together or not at all, and after a cancel or a failure
// the document and its files stay as they were.

#include "import/import_plan.h"

namespace kavel {

class CKavelDoc;

enum class ImportOutcome { Imported, Cancelled };

// Every person gets a new code. `step` is asked before each person's memo;
// a stop there is a cancel. Raises FileError, naming the file that could not
// be written.
ImportOutcome RunImport(CKavelDoc& doc, const ImportPlan& plan, const ImportStep& step = {});

}  // namespace kavel
