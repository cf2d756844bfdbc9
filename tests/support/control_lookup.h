#pragma once

// Reaches a window's controls by their resource numbers (object names), as
// the tests click and read them.

#include <QAbstractButton>
#include <QString>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace kavel::test {

class ControlLookup {
protected:
    // The control `number` of `window`; fails the test when there is none.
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
};

}  // namespace kavel::test
