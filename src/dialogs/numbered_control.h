#pragma once

// Dialog controls are reached by their resource number, kept as the object
// name.

#include <QString>

namespace kavel {

template <class Control>
Control* Numbered(Control* control, int number)
{
    control->setObjectName(QString::number(number));
    return control;
}

}  // namespace kavel
