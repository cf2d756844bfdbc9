#pragma once

// Steps an export's progress indicator by tens as the rows go by.

#include "platform/progress_report.h"

namespace kavel {

// Before row r of R the indicator stands at 10 × ⌊10 × r / R⌋, so it runs 0,
// 10, ... 90; it is told only when the value changes, as it repaints each time.
class RowProgress {
public:
    RowProgress(ProgressReport& progress, int rows) : m_progress(progress), m_rows(rows) {}

    void BeforeRow(int row)
    {
        const int position = 10 * static_cast<int>(10LL * row / m_rows);
        if (position != m_position) {
            m_position = position;
            m_progress.SetPos(position);
        }
    }

private:
    ProgressReport& m_progress;
    int m_rows;
    int m_position = -1;
};

}  // namespace kavel
