#pragma once

// Stands in for the user at every message box and file dialog: answers with
// what the test scripted and records what was asked. A box or dialog that the
// test did not script fails the test (and gets its default answer, so
// nothing waits), and so does a scripted answer left unused.

#include "platform/gui/dialogs.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <deque>
#include <vector>

namespace kavel::test {

class ScriptedDialogs : public Dialogs {
public:
    ScriptedDialogs() : m_scope(*this) {}
    ~ScriptedDialogs() override
    {
        EXPECT_TRUE(nextAnswers.empty()) << nextAnswers.size() << " scripted message box answers left unused";
        EXPECT_TRUE(nextPaths.empty()) << nextPaths.size() << " scripted dialog paths left unused";
        EXPECT_TRUE(nextFilters.empty()) << nextFilters.size() << " scripted save filters left unused";
    }

    // Answers for the coming message boxes, in order.
    std::deque<MessageAnswer> nextAnswers;
    // Paths for the coming file and folder dialogs; an empty one means Cancel.
    std::deque<QString> nextPaths;
    // The name filters picked in the coming save dialogs; without one, the
    // request's first filter, which the dialog starts with.
    std::deque<QString> nextFilters;

    std::vector<MessageBoxRequest> messages;
    std::vector<FileDialogRequest> fileRequests;
    std::vector<QString> folderCaptions;

    MessageAnswer Message(QWidget*, const MessageBoxRequest& request) override
    {
        messages.push_back(request);
        if (!nextAnswers.empty()) {
            const MessageAnswer answer = nextAnswers.front();
            nextAnswers.pop_front();
            return answer;
        }
        ADD_FAILURE() << "a message box the test did not expect: " << request.caption.toStdString() << ": "
                      << request.text.toStdString();
        return request.defaultButton.value_or(FirstButton(request.buttons));
    }

    std::optional<QString> OpenFileName(QWidget*, const FileDialogRequest& request) override
    {
        fileRequests.push_back(request);
        return NextPath();
    }

    std::optional<SaveChoice> SaveFileName(QWidget*, const FileDialogRequest& request) override
    {
        fileRequests.push_back(request);
        QString filter = request.filter.section(";;", 0, 0);
        if (!nextFilters.empty()) {
            filter = nextFilters.front();
            nextFilters.pop_front();
            EXPECT_TRUE(request.filter.split(";;").contains(filter))
                << "a filter the dialog does not offer: " << filter.toStdString();
        }
        const std::optional<QString> path = NextPath();
        if (!path)
            return std::nullopt;
        return SaveChoice{*path, filter};
    }

    std::optional<QString> ExistingFolder(QWidget*, const QString& caption, const QString& startFolder) override
    {
        folderCaptions.push_back(caption);
        lastFolderStart = startFolder;
        return NextPath();
    }

    QString lastFolderStart;

private:
    static MessageAnswer FirstButton(MessageButtons buttons)
    {
        switch (buttons) {
        case MessageButtons::YesNo:
        case MessageButtons::YesNoCancel: return MessageAnswer::Yes;
        case MessageButtons::RetryCancel: return MessageAnswer::Retry;
        default: return MessageAnswer::Ok;
        }
    }

    std::optional<QString> NextPath()
    {
        if (nextPaths.empty()) {
            ADD_FAILURE() << "a file or folder dialog the test did not expect";
            return std::nullopt;
        }
        const QString path = nextPaths.front();
        nextPaths.pop_front();
        if (path.isEmpty())
            return std::nullopt;
        return path;
    }

    ScopedDialogs m_scope;
};

}  // namespace kavel::test
