#pragma once

// The tool dialogs over a temporary program folder, driven through their
// controls' numbers with message boxes answered by the test.

#include "document_fixture.h"
#include "support/control_lookup.h"
#include "support/scripted_dialogs.h"

#include <QAbstractButton>
#include <QTest>
#include <QWidget>

namespace kavel::test {

class DialogTest : public ProgramFolderTest, protected ControlLookup {
protected:
    static bool Checked(const QWidget& window, int number) { return Find<QAbstractButton>(window, number)->isChecked(); }

    ScriptedDialogs dialogs;
};

}  // namespace kavel::test
