#pragma once

// Every message box, file dialog and folder picker of both programs goes
// through one service, so tests can answer them and see what was asked.
// Message boxes keep the meaning of their Windows flags: buttons, icon,
// default button and caption.

#include "platform/replaceable.h"

#include <QString>

#include <optional>

class QWidget;

namespace kavel {

class FileError;

enum class MessageButtons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel };
enum class MessageIcon { None, Information, Warning, Error, Question };
enum class MessageAnswer { Ok, Cancel, Yes, No, Retry };

struct MessageBoxRequest {
    QString text;
    QString caption;
    MessageButtons buttons = MessageButtons::Ok;
    MessageIcon icon = MessageIcon::None;
    // The button that Enter presses; without one, the first button.
    std::optional<MessageAnswer> defaultButton;
};

struct FileDialogRequest {
    QString caption;
    QString folder;    // where the dialog starts
    QString fileName;  // proposed name (save dialogs)
    QString filter;    // Qt name filters, ";;"-separated
    // Save dialogs: added to a name typed without an extension; it follows
    // the filter the user picks.
    QString defaultSuffix;
};

// What the user chose in a save dialog: the path, and the name filter
// selected at that moment, as the request spelled it.
struct SaveChoice {
    QString path;
    QString filter;
};

class Dialogs {
public:
    virtual ~Dialogs() = default;

    virtual MessageAnswer Message(QWidget* parent, const MessageBoxRequest& request) = 0;
    // The chosen path, or nothing when the user cancelled.
    virtual std::optional<QString> OpenFileName(QWidget* parent, const FileDialogRequest& request) = 0;
    virtual std::optional<SaveChoice> SaveFileName(QWidget* parent, const FileDialogRequest& request) = 0;
    virtual std::optional<QString> ExistingFolder(QWidget* parent, const QString& caption,
                                                  const QString& startFolder) = 0;
};

// The real dialogs, shown modally with Qt.
class QtDialogs : public Dialogs {
public:
    MessageAnswer Message(QWidget* parent, const MessageBoxRequest& request) override;
    std::optional<QString> OpenFileName(QWidget* parent, const FileDialogRequest& request) override;
    std::optional<SaveChoice> SaveFileName(QWidget* parent, const FileDialogRequest& request) override;
    std::optional<QString> ExistingFolder(QWidget* parent, const QString& caption,
                                          const QString& startFolder) override;
};

// The service every dialog goes through: QtDialogs unless a ScopedDialogs
// routes the dialogs elsewhere (tests answer them).
using DialogsService = Replaceable<Dialogs, QtDialogs>;
using ScopedDialogs = DialogsService::Scope;

inline Dialogs& CurrentDialogs()
{
    return DialogsService::Current();
}

// Shorthand for CurrentDialogs().Message.
MessageAnswer ShowMessage(QWidget* parent, const QString& text, const QString& caption,
                          MessageButtons buttons = MessageButtons::Ok,
                          MessageIcon icon = MessageIcon::None,
                          std::optional<MessageAnswer> defaultButton = std::nullopt);

// The message box that reports a file that could not be written: its name
// and the reason.
void ShowFileError(QWidget* parent, const FileError& error);

}  // namespace kavel
