// Speed of the main window over 10,000, 100,000 and 1,000,000 people in 200
// groups (the argument of each benchmark), drawn offscreen: start-up to the
// first shown list with its peak memory, a fill of everybody after a group,
// a sort by a header click, the selection of a group, adding and editing one
// person through the user editor to the saved kavel.dat; the export of
// everybody; keystrokes in the filter box over everybody, and the filter's
// matching alone.

#include "large_address_book.h"
#include "peak_memory.h"

#include "app/kavel_app.h"
#include "app/main_frame.h"
#include "app/shown_list.h"
#include "export/csv_writer.h"
#include "export/page_writer.h"
#include "export/vcard_file_writer.h"
#include "document/kavel_doc.h"
#include "editor/user_sheet.h"
#include "editor/user_sheet_controls.h"
#include "window_rules/user_form.h"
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
#include <malloc.h>
#include <memory>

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

void Book(const benchmark::State& state)
{
    LargeAddressBook::Get(static_cast<int>(state.range(0))).RestoreUserFile();
}

void PeopleArgs(benchmark::internal::Benchmark* b)
{
    b->ArgName("people")->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
}

// Every round starts as a fresh process would, with no memory held back by
// the allocator. The counters tell the peak resident memory of the round and
// how far it rose above the memory before it.
void BM_StartUpToFirstShownList(benchmark::State& state)
{
    Book(state);
    for (auto _ : state) {
        state.PauseTiming();
        malloc_trim(0);
        const kavel::bench::PeakMemory peak;
        state.ResumeTiming();
        auto window = std::make_unique<Window>();
        benchmark::DoNotOptimize(window->frame->GetListView()->RowCount());
        state.PauseTiming();
        state.counters["peak_MB"] = peak.PeakMegabytes();
        state.counters["peak_growth_MB"] = peak.GrowthMegabytes();
        window.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartUpToFirstShownList)->Apply(PeopleArgs)->Iterations(3);

// The list of everybody filled anew after a group was shown, as a click on
// the root of the tree does. The counters compare the resident memory after
// fifty refills with that after the first: it must not grow.
void BM_RefillEverybodyAfterAGroup(benchmark::State& state)
{
    Book(state);
    Window window;
    kavel::CLeftView& tree = *window.frame->GetTreeView();
    const auto refill = [&] {
        tree.setCurrentItem(tree.RootItem()->child(0));
        QApplication::processEvents();
        tree.setCurrentItem(tree.RootItem());
        QApplication::processEvents();
    };
    refill();
    malloc_trim(0);
    const double afterOne = kavel::bench::PeakMemory::ResidentMegabytes();
    for (int i = 0; i < 49; ++i)
        refill();
    malloc_trim(0);
    const double afterFifty = kavel::bench::PeakMemory::ResidentMegabytes();
    for (auto _ : state) {
        state.PauseTiming();
        tree.setCurrentItem(tree.RootItem()->child(0));
        QApplication::processEvents();
        state.ResumeTiming();
        tree.setCurrentItem(tree.RootItem());
        QApplication::processEvents();
    }
    state.counters["rows"] = window.frame->GetListView()->RowCount();
    state.counters["resident_after_1_MB"] = afterOne;
    state.counters["resident_after_50_MB"] = afterFifty;
}
BENCHMARK(BM_RefillEverybodyAfterAGroup)->Apply(PeopleArgs);

void BM_HeaderClickSort(benchmark::State& state)
{
    Book(state);
    Window window;
    int column = 0;
    for (auto _ : state) {
        window.frame->GetListView()->OnColumnClick(column);
        QApplication::processEvents();
        column = (column + 2) % 6;
    }
}
BENCHMARK(BM_HeaderClickSort)->Apply(PeopleArgs);

// A click on each header over a million people, after a click on another
// one: the column sorts ascending, its ties by the column clicked before.
void BM_HeaderClickSortEachColumn(benchmark::State& state)
{
    LargeAddressBook::Get(1000000).RestoreUserFile();
    Window window;
    kavel::CRightView& list = *window.frame->GetListView();
    const int column = static_cast<int>(state.range(0));
    const int other = column == 0 ? 1 : 0;
    list.OnColumnClick(other);
    for (auto _ : state) {
        list.OnColumnClick(column);
        QApplication::processEvents();
        state.PauseTiming();
        list.OnColumnClick(other);
        QApplication::processEvents();
        state.ResumeTiming();
    }
    state.SetLabel(window.frame->GetListView()->model().headerData(column, Qt::Horizontal, Qt::DisplayRole)
                       .toString()
                       .toStdString());
}
BENCHMARK(BM_HeaderClickSortEachColumn)->ArgName("column")->DenseRange(0, 8)->Unit(benchmark::kMillisecond);

void BM_SelectAGroup(benchmark::State& state)
{
    Book(state);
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
BENCHMARK(BM_SelectAGroup)->Apply(PeopleArgs);

// Runs `command` of the frame; the user editor it opens gets `typed`
// appended to its age field and is confirmed with OK.
void RunEditorCommand(kavel::CMainFrame& frame, int command, const QString& typed)
{
    QTimer::singleShot(0, [typed] {
        auto* sheet = qobject_cast<kavel::CUserSheet*>(QApplication::activeModalWidget());
        if (sheet == nullptr)
            std::abort();
        QLineEdit* age = sheet->findChild<QLineEdit*>(QString::number(kavel::id::basic_page::kAgeEdit));
        age->setText(age->text() + typed);
        sheet->findChild<QAbstractButton*>(QString::number(kavel::id::user_sheet::kOkButton))->click();
    });
    frame.OnCommand(command);
}

void BM_AddPersonToTheSavedFile(benchmark::State& state)
{
    Book(state);
    Window window;
    for (auto _ : state)
        RunEditorCommand(*window.frame, kavel::id::kAddUser, "1");
    state.counters["people"] = static_cast<double>(window.doc.People().size());
}
BENCHMARK(BM_AddPersonToTheSavedFile)->Apply(PeopleArgs);

void BM_EditPersonToTheSavedFile(benchmark::State& state)
{
    Book(state);
    Window window;
    kavel::CRightView& list = *window.frame->GetListView();
    list.selectionModel()->select(list.model().index(0, 0),
                                  QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    for (auto _ : state)
        RunEditorCommand(*window.frame, kavel::id::kEditUser, "1");
}
BENCHMARK(BM_EditPersonToTheSavedFile)->Apply(PeopleArgs);

// The three writers over the list of everybody, as the export command runs them,
// without the file dialog, the question and the pause that keeps the full
// bar in view.
void BM_ExportEverybody(benchmark::State& state)
{
    struct NoProgress : kavel::ProgressReport {
        void SetPos(int) override {}
    } progress;
    Book(state);
    Window window;
    const kavel::ShownList shown(window.frame->GetListView()->model(), window.doc);
    const char* const kinds[] = {"htm", "csv", "vcf"};
    const std::string kind = kinds[state.range(1)];
    const std::string path = LargeAddressBook::Get(static_cast<int>(state.range(0))).folder() + "/export." + kind;
    for (auto _ : state) {
        if (kind == "csv")
            kavel::WriteCsv(shown, path, progress);
        else if (kind == "vcf")
            kavel::WriteVCard(shown, path, kavel::interchange::VCardVersion::V30, progress);
        else
            kavel::WriteHtml(shown, path, progress);
    }
    state.SetLabel(kind);
}
BENCHMARK(BM_ExportEverybody)->Args({100000, 0})->Args({100000, 1})->Args({100000, 2})->Unit(benchmark::kMillisecond);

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
    LargeAddressBook::Get().RestoreUserFile();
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

// The first keystroke after the start, a moment after the list shows, as a
// user looks at it before pressing Ctrl+K: the texts of everybody are folded
// for the filter in the background meanwhile. The milliseconds of Ctrl+K
// are a counter.
void BM_FilterBoxFirstKeystroke(benchmark::State& state)
{
    LargeAddressBook::Get().RestoreUserFile();
    double focusing = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto window = std::make_unique<Window>();
        const auto looking = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        while (std::chrono::steady_clock::now() < looking)
            QApplication::processEvents(QEventLoop::AllEvents, 50);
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
        LargeAddressBook::Get().RestoreUserFile();
        kavel::LoadAddressBook(doc);
        Fill();
    }
    void Fill()
    {
        const kavel::GroupDirectory& groups = doc.GroupTree();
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
