#include "export/vcard_file_writer.h"

#include "export/row_progress.h"
#include "platform/file_io.h"

#include <vector>

namespace kavel {

int WriteVCard(const ShownTable& table, const std::filesystem::path& path, interchange::VCardVersion version,
               ProgressReport& progress)
{
    // The cards go out a batch at a time, so a book of any size needs the
    // memory of one batch only.
    constexpr std::size_t kCardsPerBatch = 1000;
    const int rows = table.RowCount();
    std::vector<interchange::Contact> batch;
    batch.reserve(kCardsPerBatch);
    int undecodableFields = 0;
    AtomicFileWriter out(path);
    RowProgress rowProgress(progress, rows);
    for (int row = 0; row < rows; ++row) {
        rowProgress.BeforeRow(row);
        RowContact person = table.PersonOfRow(row);
        undecodableFields += person.undecodableFields;
        batch.push_back(std::move(person.contact));
        if (batch.size() == kCardsPerBatch || row + 1 == rows) {
            out.Write(interchange::WriteVCards(batch, version));
            batch.clear();
        }
    }
    out.Commit();
    progress.SetPos(100);
    return undecodableFields;
}

}  // namespace kavel
