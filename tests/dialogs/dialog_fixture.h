#pragma once

// The tool dialogs over a temporary program folder, driven through their
// controls' numbers with message boxes answered by the test.

#include "document_fixture.h"
#include "support/scripted_dialogs.h"

#include <QAbstractButton>
#include <QTest>
#include <QWidget>

namespace kavel::test {

class DialogTest : public ProgramFolderTest {
protected:
    template <class Control>
    static Control* Find(const QWidget& window, int number)
    {
        auto* control = window.findChild<Control*>(QString::number(number));
        EXPECT_NE(control, nullptr) << "control " << number;
        return control;
    }

    static void Click(const QWidget& window, int number)
    {
        QTest::mouseClick(Find<QAbstractButton>(window, number), Qt::LeftButton);
    }

    static bool Checked(const QWidget& window, int number) { return Find<QAbstractButton>(window, number)->isChecked(); }

    ScriptedDialogs dialogs;
};

}  // namespace kavel::test
