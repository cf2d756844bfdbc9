// Speed of the main window over 100,000 people in 200 groups, drawn
// offscreen: start-up to the first shown list, a fill of everybody, a sort by
// a header click, the selection of a group of 500 people, adding and editing
// one person through the user editor to the saved kavel.dat, and the memory
// of the whole process; the export of everybody.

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

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QTimer>
#include <benchmark/benchmark.h>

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

// The three writers over the list of everybody, as the export command runs them,
// without the file dialog, the question and the pause that keeps the full
// bar in view.
void BM_ExportEverybody(benchmark::State& state)
{
    struct NoProgress : kavel::ProgressReport {
        void SetPos(int) override {}
    } progress;
    LargeAddressBook::Get();
    Window window;
    const kavel::ShownList shown(window.frame->GetListView()->model(), window.doc);
    const char* const kinds[] = {"htm", "csv", "vcf"};
    const std::string kind = kinds[state.range(0)];
    const std::string path = LargeAddressBook::Get().folder() + "/export." + kind;
    for (auto _ : state) {
        kavel::CDisplayDataExporter exporter;
        if (kind == "csv")
            exporter.WriteCsv(shown, path, progress);
        else if (kind == "vcf")
            exporter.WriteVCard(shown, path, progress);
        else
            exporter.WriteHtml(shown, path, progress);
    }
    state.SetLabel(kind);
}
BENCHMARK(BM_ExportEverybody)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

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
