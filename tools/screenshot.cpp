// Renders the main window offscreen over a small sample address book (three
// groups of Japanese names) into a PNG, for the README.

#include "app/kavel_app.h"
#include "app/main_frame.h"
#include "document/kavel_doc.h"
#include "platform/cp932.h"
#include "platform/program_folder.h"
#include "views/left_view.h"
#include "views/right_view.h"
#include "views/user_list_model.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include <fstream>
#include <iostream>

namespace {

// The UTF-8 text is turned into bytes by cp932::Literal and written in binary mode, so the CRLF
// line ends stay as given.
void WriteCp932(const QString& path, const char* utf8)
{
    std::ofstream(path.toStdString(), std::ios::binary) << kavel::cp932::Literal(utf8);
}

// The [list] section defines eleven columns. The three [tree] groups have codes that reappear as
// the third field of the people records in kPeople.
const char* kSettings =
    "[app]\r\nrun=1\r\nverion=21\r\n"
    "[window]\r\nleft=0\r\ntop=1\r\nright=980\r\nbottom=621\r\ncenter=190\r\nlow=430\r\n"
    "[list]\r\ntitle1=名前,0,1,120\r\ntitle2=グループ名,1,1,90\r\ntitle3=URL,4,0,100\r\n"
    "title4=メールアドレス,3,1,170\r\ntitle5=性別,2,1,50\r\ntitle6=血液型,6,1,60\r\ntitle7=年齢,5,1,50\r\n"
    "title8=住所,7,1,220\r\ntitle9=電話,8,1,110\r\ntitle10=メモ１,9,0,100\r\ntitle11=メモ２,10,0,100\r\n"
    "click=0\r\n"
    "[tree]\r\n"
    "code1=07ea0b0e0a0101\r\nname1=家族\r\nurl1=\r\nmemo1=いつもありがとう\r\n"
    "code2=07ea0b0e0a0202\r\nname2=会社\r\nurl2=http://www.example.co.jp/\r\nmemo2=本社と大阪支店\r\n"
    "code3=07ea0b0e0a0303\r\nname3=テニス部\r\nurl3=\r\nmemo3=毎週土曜日\r\n";

// There are seven people. The last one has an empty group code and no trailing CRLF.
const char* kPeople =
    "\"07ea0b0e0b1111\",\"山田 太郎\",\"07ea0b0e0a0101\",\"1\",\"A\",\"taro@example.jp\",\"\",\"42\",\"東京都世田谷区桜丘１－２－３\",\"03-1234-5678\",\"\",\"\",\r\n"
    "\"07ea0b0e0b2222\",\"山田 花子\",\"07ea0b0e0a0101\",\"2\",\"O\",\"hanako@example.jp\",\"\",\"39\",\"東京都世田谷区桜丘１－２－３\",\"03-1234-5678\",\"\",\"\",\r\n"
    "\"07ea0b0e0b3333\",\"鈴木 一郎\",\"07ea0b0e0a0202\",\"1\",\"B\",\"suzuki@example.co.jp\",\"\",\"51\",\"大阪府大阪市北区梅田２－４－９\",\"06-6345-0000\",\"\",\"\",\r\n"
    "\"07ea0b0e0b4444\",\"佐藤 美咲\",\"07ea0b0e0a0202\",\"2\",\"AB\",\"misaki@example.co.jp\",\"\",\"28\",\"神奈川県横浜市西区みなとみらい３－１\",\"045-222-1111\",\"\",\"\",\r\n"
    "\"07ea0b0e0b5555\",\"高橋 健太\",\"07ea0b0e0a0303\",\"1\",\"A\",\"kenta@example.jp\",\"\",\"33\",\"埼玉県さいたま市浦和区高砂１－１\",\"048-888-2222\",\"\",\"\",\r\n"
    "\"07ea0b0e0b6666\",\"田中 さくら\",\"07ea0b0e0a0303\",\"2\",\"A\",\"sakura@example.jp\",\"\",\"24\",\"千葉県千葉市中央区富士見２－３\",\"043-111-3333\",\"\",\"\",\r\n"
    "\"07ea0b0e0b7777\",\"渡辺 翔\",\"\",\"0\",\"不明\",\"\",\"\",\"\",\"北海道札幌市中央区北一条西２\",\"011-222-4444\",\"\",\"\",";

}  // namespace

int main(int argc, char** argv)
{
    // This must be set before QApplication is built so the offscreen platform is chosen and no
    // display is needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const QString output = argc > 1 ? QString::fromLocal8Bit(argv[1]) : "screenshot.png";

    // The temporary folder is declared first, so it outlives the document and the frame and is
    // removed when main returns.
    QTemporaryDir folder;
    WriteCp932(folder.filePath("kavel.ini"), kSettings);
    WriteCp932(folder.filePath("kavel.dat"), kPeople);
    QDir(folder.path()).mkpath("data");
    // This file is named after the code of the person who is selected below.
    WriteCp932(folder.filePath("data/07ea0b0e0b3333.dat"), "来月の出張の件で連絡する。\r\r\n");
    // The folder must be set before LoadAddressBook reads kavel.ini and kavel.dat.
    kavel::SetProgramFolder(folder.path().toStdString());

    kavel::CKavelDoc doc;
    if (!kavel::LoadAddressBook(doc))
        return 1;
    kavel::CMainFrame frame(doc);
    frame.InitialUpdate();
    frame.show();
    kavel::CRightView& list = *frame.GetListView();
    // The row is found by code because the row order is the model's, not the file's.
    for (int row = 0; row < list.RowCount(); ++row)
        if (list.model().person(row)->code() == "07ea0b0e0b3333")
            list.selectionModel()->select(list.model().index(row, 0),
                                          QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    list.setFocus();
    // Pending events are processed so the layout and the selection are painted before the grab.
    QApplication::processEvents();

    // QPixmap::save picks the image format from the file suffix of `output`.
    if (!frame.grab().save(output)) {
        std::cerr << "cannot write " << output.toStdString() << "\n";
        return 1;
    }
    std::cout << "wrote " << output.toStdString() << "\n";
    return 0;
}
