/*
 * Turns each typed comma into "，" before the CP932 check runs.
 */
#include "dialogs/title_validator.h"

namespace kavel {

QValidator::State TitleValidator::validate(QString& input, int& pos) const
{
    input.replace(QChar(u','), QChar(u'，'));
    return Cp932Validator::validate(input, pos);
}

}  // namespace kavel
