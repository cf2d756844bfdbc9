#pragma once

// The export command: asks for the file, has the writer its extension names
// save what the user list shows (a page, a CSV file or vCards) with the
// status bar's progress, then offers to open the file.

#include "export/shown_table.h"
#include "platform/progress_report.h"

#include <functional>
#include <memory>

namespace kavel {

// Shows the status bar's progress bar for one export.
using ProgressStarter = std::function<std::unique_ptr<ProgressReport>()>;

class CDisplayDataExporter {
public:
    // True when a file was written, false when the user cancelled. Failures
    // raise FileError naming the file, which then stays as it was.
    bool Export(const ShownTable& table, const ProgressStarter& startProgress);
};

}  // namespace kavel
