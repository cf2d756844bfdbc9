/*
 * Maps the program's message-box and file-dialog requests onto QMessageBox and QFileDialog and the
 * results back onto its own enums. The save dialog hides each filter's patterns. When the user
 * switches filters, the shown label is matched back to the full filter, and the default suffix
 * follows the new filter's first pattern. The free functions at the end go through CurrentDialogs,
 * so a replaced service receives them too.
 */
#include "platform/gui/dialogs.h"

#include "platform/file_error.h"
#include "platform/gui/qt_text.h"

#include <QFileDialog>
#include <QMessageBox>

namespace kavel {

namespace {

// "htm" of a name filter "Webページ (*.htm *.html)"; empty when its first
// pattern is no "*.extension".
QString FirstPatternSuffix(const QString& filter)
{
    // The last parentheses are used, so a label may hold its own. "*.htm" gives "htm", while "*.*"
    // and "*" give nothing, since no single extension follows.
    const qsizetype open = filter.lastIndexOf('(');
    const qsizetype close = filter.lastIndexOf(')');
    if (open < 0 || close < open)
        return {};
    const QString first = filter.mid(open + 1, close - open - 1).split(' ', Qt::SkipEmptyParts).value(0);
    return first.startsWith("*.") && !first.mid(2).contains('*') ? first.mid(2) : QString();
}

// The filter of `filters` (";;"-separated) that a dialog hiding the patterns
// shows as `shown`: there it names a filter by its label alone.
QString FullFilter(const QString& filters, const QString& shown)
{
    // A filter matches either by its whole text or by its label, the text before the last '(' with
    // spaces simplified. A filter without '(' has left(-1) return the whole text. Without any
    // match the shown text itself comes back.
    for (const QString& filter : filters.split(";;"))
        if (filter == shown || filter.left(filter.lastIndexOf('(')).simplified() == shown)
            return filter;
    return shown;
}

QMessageBox::StandardButtons StandardButtonsOf(MessageButtons buttons)
{
    switch (buttons) {
    case MessageButtons::Ok: return QMessageBox::Ok;
    case MessageButtons::OkCancel: return QMessageBox::Ok | QMessageBox::Cancel;
    case MessageButtons::YesNo: return QMessageBox::Yes | QMessageBox::No;
    case MessageButtons::YesNoCancel: return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case MessageButtons::RetryCancel: return QMessageBox::Retry | QMessageBox::Cancel;
    }
    // Reached only by a value outside the enumerators; the box then has only OK.
    return QMessageBox::Ok;
}

QMessageBox::StandardButton StandardButtonOf(MessageAnswer answer)
{
    switch (answer) {
    case MessageAnswer::Ok: return QMessageBox::Ok;
    case MessageAnswer::Cancel: return QMessageBox::Cancel;
    case MessageAnswer::Yes: return QMessageBox::Yes;
    case MessageAnswer::No: return QMessageBox::No;
    case MessageAnswer::Retry: return QMessageBox::Retry;
    }
    // As above, only for a value outside the enumerators.
    return QMessageBox::Ok;
}

QMessageBox::Icon QtIconOf(MessageIcon icon)
{
    switch (icon) {
    case MessageIcon::None: return QMessageBox::NoIcon;
    case MessageIcon::Information: return QMessageBox::Information;
    case MessageIcon::Warning: return QMessageBox::Warning;
    case MessageIcon::Error: return QMessageBox::Critical;
    case MessageIcon::Question: return QMessageBox::Question;
    }
    // As above; such a value gets no icon.
    return QMessageBox::NoIcon;
}

// The answer a closed box gives: Cancel where there is one, else No, else OK,
// as the Escape key does on Windows.
MessageAnswer EscapeAnswer(MessageButtons buttons)
{
    switch (buttons) {
    case MessageButtons::Ok: return MessageAnswer::Ok;
    case MessageButtons::YesNo: return MessageAnswer::No;
    // OkCancel, YesNoCancel and RetryCancel all answer Cancel.
    default: return MessageAnswer::Cancel;
    }
}

std::optional<QString> Chosen(const QString& path)
{
    // Qt's static dialogs return an empty string when cancelled.
    if (path.isEmpty())
        return std::nullopt;
    return path;
}

}  // namespace

MessageAnswer QtDialogs::Message(QWidget* parent, const MessageBoxRequest& request)
{
    QMessageBox box(QtIconOf(request.icon), request.caption, request.text,
                    StandardButtonsOf(request.buttons), parent);
    if (request.defaultButton)
        box.setDefaultButton(StandardButtonOf(*request.defaultButton));
    switch (box.exec()) {
    case QMessageBox::Ok: return MessageAnswer::Ok;
    case QMessageBox::Cancel: return MessageAnswer::Cancel;
    case QMessageBox::Yes: return MessageAnswer::Yes;
    case QMessageBox::No: return MessageAnswer::No;
    case QMessageBox::Retry: return MessageAnswer::Retry;
    // Any result that is none of these buttons counts as a closed box.
    default: return EscapeAnswer(request.buttons);
    }
}

std::optional<QString> QtDialogs::OpenFileName(QWidget* parent, const FileDialogRequest& request)
{
    return Chosen(QFileDialog::getOpenFileName(parent, request.caption, request.folder, request.filter));
}

std::optional<SaveChoice> QtDialogs::SaveFileName(QWidget* parent, const FileDialogRequest& request)
{
    QFileDialog dialog(parent, request.caption, request.folder, request.filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // A filter shows its own label only: the patterns that follow it in
    // parentheses are for the dialog.
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    if (!request.fileName.isEmpty())
        dialog.selectFile(request.fileName);
    // Set even when empty, which clears any suffix.
    dialog.setDefaultSuffix(request.defaultSuffix);
    if (!request.defaultSuffix.isEmpty()) {
        // The dialog is the connection's context, so the connection ends with it inside this call.
        // The captured dialog and request are alive throughout.
        QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog, &request](const QString& shown) {
            const QString suffix = FirstPatternSuffix(FullFilter(request.filter, shown));
            if (!suffix.isEmpty())
                dialog.setDefaultSuffix(suffix);
        });
    }
    // A rejected dialog, or one accepted with no file, counts as cancelled.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    // With details hidden, selectedNameFilter may give only the label; FullFilter turns it back
    // into the request's spelling.
    return SaveChoice{dialog.selectedFiles().constFirst(), FullFilter(request.filter, dialog.selectedNameFilter())};
}

std::optional<QString> QtDialogs::ExistingFolder(QWidget* parent, const QString& caption,
                                                 const QString& startFolder)
{
    return Chosen(QFileDialog::getExistingDirectory(parent, caption, startFolder));
}

MessageAnswer ShowMessage(QWidget* parent, const QString& text, const QString& caption,
                          MessageButtons buttons, MessageIcon icon,
                          std::optional<MessageAnswer> defaultButton)
{
    // The braces fill MessageBoxRequest in field order: text, caption, buttons, icon, default
    // button.
    return CurrentDialogs().Message(parent, {text, caption, buttons, icon, defaultButton});
}

void ShowFileError(QWidget* parent, const FileError& error)
{
    // Always an error box with one OK button and the program's own caption; the reason text comes
    // from the FileError unchanged.
    ShowMessage(parent,
                QString("ファイル %1 に書き込めませんでした。\n%2")
                    .arg(PathToQString(error.path()), QString::fromStdString(error.reason())),
                "カヴェル", MessageButtons::Ok, MessageIcon::Error);
}

}  // namespace kavel
