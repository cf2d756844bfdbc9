/*
 * Edits a person's free memo and hands it to the sheet through AddTo as CP932 with CR LF line
 * breaks. ShowMemo keeps the loaded bytes beside the text as shown, and BoxText returns those
 * bytes while the box still holds that text, so an unchanged memo is stored as loaded.
 */
#include "editor/user_page3.h"

#include "editor/user_sheet_controls.h"
#include "platform/gui/cp932_input.h"
#include "platform/gui/qt_text.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace kavel {

namespace {

using namespace id::memo_page;

}  // namespace

CUserPage3::CUserPage3(CUserSheet& sheet) : UserSheetPage(sheet), m_memo(new QPlainTextEdit)
{
    m_memo->setObjectName(QString::number(kMemoBox));
    m_memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    KeepToCp932(m_memo);
    connect(m_memo, &QPlainTextEdit::textChanged, this, [this] {
        if (!m_showing)
            SetModified(true);
    });
    setFocusProxy(m_memo);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_memo);
    layout->addWidget(new QLabel("説明：メモを記述することが出来ます。"));
    OnInitDialog();
}

void CUserPage3::OnInitDialog()
{
    ShowMemo(m_sheet.Doc().Memo(m_sheet.m_strCode));
}

void CUserPage3::OnNextPerson()
{
    // The next person added starts with an empty memo.
    ShowMemo({});
}

void CUserPage3::ShowMemo(std::string boxText)
{
    m_loaded = std::move(boxText);
    m_loadedShown = ToQString(m_loaded).replace("\r\n", "\n");
    // Set around setPlainText so that loading a memo does not mark the page modified.
    m_showing = true;
    m_memo->setPlainText(m_loadedShown);
    m_showing = false;
}

std::string CUserPage3::BoxText() const
{
    QString text = m_memo->toPlainText();
    if (text == m_loadedShown)
        return m_loaded;
    return FromQString(text.replace("\n", "\r\n"));
}

void CUserPage3::AddTo(PersonPages& pages) const
{
    pages.memo = BoxText();
}

}  // namespace kavel
