#pragma once

// Runs an import as one change of the book: the new groups go into [tree],
// the memo pages into their files and the people into kavel.dat with one
// save. It lands whole or not at all: a cancel or a failure takes back every
// file written, and the document stays as it was.

#include "import/import_plan.h"

namespace kavel {

class CKavelDoc;

enum class ImportOutcome { Imported, Cancelled };

// Every person gets a new code. `step` is asked before each memo file;
// a stop there is a cancel. Raises FileError, naming the file that could not
// be written, after taking back what was written.
ImportOutcome RunImport(CKavelDoc& doc, const ImportPlan& plan, const ImportStep& step = {});

}  // namespace kavel
