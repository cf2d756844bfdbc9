// Speed of the main window over 100,000 people in 200 groups, drawn
// offscreen: start-up to the first shown list, a fill of everybody, a sort by
// a header click, the selection of a group of 500 people, adding and editing
// one person through the user editor to the saved kavel.dat, and the memory
// of the whole process; the export of everybody; keystrokes in the filter
// box over everybody, and the filter's matching alone.

#include "large_address_book.h"

#include "app/kavel_app.h"
#include "app/main_frame.h"
#include "app/shown_list.h"
#include "export/display_data_exporter.h"
#include "document/kavel_doc.h"
#include "editor/user_sheet.h"
#include "views/user_list_model.h"
#include "window_rules/resource_ids.h"
#include "views/left_view.h"
#include "views/right_view.h"
#include "window_rules/quick_filter.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <memory>
#include <unistd.h>

namespace {

using kavel::bench::LargeAddressBook;

struct Window {
    Window()
    {
        kavel::LoadAddressBook(doc);
        frame = std::make_unique<kavel::CMainFrame>(doc);
        frame->InitialUpdate();
        frame->show();
        QApplication::processEvents();
    }
    ~Window() { frame.reset(); }

    kavel::CKavelDoc doc;
    std::unique_ptr<kavel::CMainFrame> frame;
};

double ResidentMegabytes()
{
    long pages = 0;
    long resident = 0;
    std::ifstream("/proc/self/statm") >> pages >> resident;
    return static_cast<double>(resident * ::sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

void BM_StartUpToFirstShownList(benchmark::State& state)
{
    LargeAddressBook::Get();
    for (auto _ : state) {
        auto window = std::make_unique<Window>();
        benchmark::DoNotOptimize(window->frame->GetListView()->RowCount());
        state.PauseTiming();
        state.counters["resident_MB"] = ResidentMegabytes();
        window.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartUpToFirstShownList)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_FillListOfEverybody(benchmark::State& state)
{
    LargeAddressBook::Get();
    Window window;
    for (auto _ : state) {
        window.frame->GetListView()->FillList(false);
        QApplication::processEvents();
    }
}
BENCHMARK(BM_FillListOfEverybody)->Unit(benchmark::kMillisecond);

void BM_HeaderClickSort(benchmark::State& state)
{
    LargeAddressBook::Get();
    Window window;
    int column = 0;
    for (auto _ : state) {
        window.frame->GetListView()->OnColumnClick(column);
        QApplication::processEvents();
        column = (column + 2) % 6;
    }
}
BENCHMARK(BM_HeaderClickSort)->Unit(benchmark::kMillisecond);

void BM_SelectAGroupOf500(benchmark::State& state)
{
    LargeAddressBook::Get();
    Window window;
    kavel::CLeftView& tree = *window.frame->GetTreeView();
    int group = 0;
    for (auto _ : state) {
        tree.setCurrentItem(tree.RootItem()->child(group));
        QApplication::processEvents();
        group = (group + 1) % tree.RootItem()->childCount();
    }
    state.counters["rows"] = window.frame->GetListView()->RowCount();
}
BENCHMARK(BM_SelectAGroupOf500)->Unit(benchmark::kMillisecond);

// Runs `command` of the frame; the user editor it opens gets `typed`
// appended to its age field and is confirmed with OK.
void RunEditorCommand(kavel::CMainFrame& frame, int command, const QString& typed)
{
    QTimer::singleShot(0, [typed] {
        auto* sheet = qobject_cast<kavel::CUserSheet*>(QApplication::activeModalWidget());
        if (sheet == nullptr)
            std::abort();
        QLineEdit* age = sheet->findChild<QLineEdit*>("1021");
        age->setText(age->text() + typed);
        sheet->findChild<QAbstractButton*>("1")->click();
    });
    frame.OnCommand(command);
}

void BM_AddPersonToTheSavedFile(benchmark::State& state)
{
    LargeAddressBook::Get();
    Window window;
    for (auto _ : state)
        RunEditorCommand(*window.frame, kavel::id::kAddUser, "1");
    state.counters["people"] = static_cast<double>(window.doc.People().size());
}
BENCHMARK(BM_AddPersonToTheSavedFile)->Unit(benchmark::kMillisecond);

void BM_EditPersonToTheSavedFile(benchmark::State& state)
{
    LargeAddressBook::Get();
    Window window;
    kavel::CRightView& list = *window.frame->GetListView();
    list.selectionModel()->select(list.model().index(0, 0),
                                  QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    for (auto _ : state)
        RunEditorCommand(*window.frame, kavel::id::kEditUser, "1");
}
BENCHMARK(BM_EditPersonToTheSavedFile)->Unit(benchmark::kMillisecond);

// Both writers over the list of everybody, as the export command runs them,
// without the file dialog, the question and the pause that keeps the full
// bar in view.
void BM_ExportEverybody(benchmark::State& state)
{
    struct NoProgress : kavel::ProgressReport {
        void SetPos(int) override {}
    } progress;
    LargeAddressBook::Get();
    Window window;
    const kavel::ShownList shown(window.frame->GetListView()->model());
    const bool csv = state.range(0) == 1;
    const std::string path = LargeAddressBook::Get().folder() + (csv ? "/export.csv" : "/export.htm");
    for (auto _ : state) {
        kavel::CDisplayDataExporter exporter;
        if (csv)
            exporter.WriteCsv(shown, path, progress);
        else
            exporter.WriteHtml(shown, path, progress);
    }
    state.SetLabel(csv ? "csv" : "html");
}
BENCHMARK(BM_ExportEverybody)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// One key pressed and released in `widget`, and the window drawn again; the
// milliseconds it took.
double PressKey(QWidget& widget, Qt::Key key, const QString& text = {},
                Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    const auto start = std::chrono::steady_clock::now();
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(&widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QApplication::sendEvent(&widget, &release);
    QApplication::processEvents();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// Ctrl+K in the list, which puts the focus into the filter box; the
// milliseconds it took.
double FocusFilterBox(kavel::CMainFrame& frame)
{
    frame.GetListView()->setFocus();
    QApplication::processEvents();
    const double ms = PressKey(*frame.GetListView(), Qt::Key_K, {}, Qt::ControlModifier);
    if (QApplication::focusWidget() != frame.GetFilterBox())
        std::abort();
    return ms;
}

// A group name typed in hiragana letter by letter over everybody (the list
// shows it in katakana), down to a handful of rows, then taken back with
// Backspace and cleared with Escape: every keystroke, narrowing or widening.
void BM_FilterBoxKeystrokes(benchmark::State& state)
{
    LargeAddressBook::Get();
    Window window;
    QWidget& box = *window.frame->GetFilterBox();
    // The box takes the focus first, as it does for the user.
    FocusFilterBox(*window.frame);
    const QString typed = "ぐるーぷ123";
    double total = 0;
    double slowest = 0;
    int keys = 0;
    const auto press = [&](Qt::Key key, const QString& text = {}) {
        const double ms = PressKey(box, key, text);
        total += ms;
        slowest = std::max(slowest, ms);
        ++keys;
    };
    for (auto _ : state) {
        for (const QChar letter : typed)
            press(Qt::Key_unknown, letter);
        for (int i = 0; i < 3; ++i)
            press(Qt::Key_Backspace);
        press(Qt::Key_Escape);
    }
    state.counters["mean_key_ms"] = total / keys;
    state.counters["slowest_key_ms"] = slowest;
}
BENCHMARK(BM_FilterBoxKeystrokes)->Unit(benchmark::kMillisecond);

// The first keystroke after the start. Ctrl+K before it folds the texts of
// everybody for the filter; its milliseconds are a counter.
void BM_FilterBoxFirstKeystroke(benchmark::State& state)
{
    LargeAddressBook::Get();
    double focusing = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto window = std::make_unique<Window>();
        focusing = std::max(focusing, FocusFilterBox(*window->frame));
        state.ResumeTiming();
        PressKey(*window->frame->GetFilterBox(), Qt::Key_unknown, "1");
        state.PauseTiming();
        state.counters["rows"] = window->frame->GetListView()->RowCount();
        window.reset();
        state.ResumeTiming();
    }
    state.counters["ctrl_k_ms"] = focusing;
}
BENCHMARK(BM_FilterBoxFirstKeystroke)->Unit(benchmark::kMillisecond)->Iterations(3);

// The matching alone: every person's shown texts of the large address book
// folded into the index, then scanned for a text that few rows hold.
struct FilterIndexOfEverybody {
    FilterIndexOfEverybody()
    {
        LargeAddressBook::Get();
        kavel::LoadAddressBook(doc);
        Fill();
    }
    void Fill()
    {
        const kavel::GroupDirectory groups = doc.SnapshotGroups();
        index.Clear();
        for (const kavel::PersonId id : doc.People()) {
            index.StartRow(static_cast<std::uint32_t>(id));
            for (const int field : {1, 2, 6, 7, 8, 9, 10, 11})
                index.AddCell(doc.GetUserFieldText(doc.Person(id), field, groups));
        }
    }

    kavel::CKavelDoc doc;
    kavel::QuickFilterIndex index;
};

void BM_QuickFilterIndexOfEverybody(benchmark::State& state)
{
    FilterIndexOfEverybody everybody;
    for (auto _ : state)
        everybody.Fill();
}
BENCHMARK(BM_QuickFilterIndexOfEverybody)->Unit(benchmark::kMillisecond);

// Both ways of finding the rows: one pass over all texts, or row by row.
void BM_QuickFilterScan(benchmark::State& state)
{
    const FilterIndexOfEverybody everybody;
    const kavel::QuickFilter filter = kavel::QuickFilter::FromTyped("ぐるーぷ123");
    const bool onePass = state.range(0) == 0;
    std::size_t shown = 0;
    for (auto _ : state) {
        shown = 0;
        if (onePass) {
            const std::vector<bool> matched = everybody.index.MatchingRows(filter);
            shown = static_cast<std::size_t>(std::count(matched.begin(), matched.end(), true));
        } else {
            for (const kavel::PersonId id : everybody.doc.People())
                shown += everybody.index.Matches(static_cast<std::uint32_t>(id), filter) ? 1 : 0;
        }
        benchmark::DoNotOptimize(shown);
    }
    state.counters["rows"] = static_cast<double>(shown);
    state.SetLabel(onePass ? "one pass" : "row by row");
}
BENCHMARK(BM_QuickFilterScan)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
