#pragma once

// The input rule of a column title: CP932 within a byte limit, and a comma,
// which would split the stored value, typed as the full-width "，".

#include "platform/gui/cp932_input.h"

namespace kavel {

class TitleValidator : public Cp932Validator {
public:
    using Cp932Validator::Cp932Validator;

    State validate(QString& input, int& pos) const override;
};

}  // namespace kavel
