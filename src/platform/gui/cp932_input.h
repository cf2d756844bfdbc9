#pragma once

// Text inputs that take only what CP932 can store: characters outside it are
// left out of what is typed or pasted, with a note beside the box naming
// them, and a line edit's limit counts CP932 bytes, keeping of a long paste
// the leading bytes that fit. U+FFFD, which stands for bytes that did not
// decode, is let through so that such a field can still be edited.

#include <QValidator>

class QLineEdit;
class QPlainTextEdit;

namespace kavel {

class Cp932Validator : public QValidator {
public:
    // `maxBytes` 0: no limit.
    explicit Cp932Validator(int maxBytes, QObject* parent = nullptr);

    State validate(QString& input, int& pos) const override;

private:
    int m_maxBytes;
};

// Gives `edit` a Cp932Validator.
void LimitToCp932(QLineEdit* edit, int maxBytes = 0);

// Leaves out of every change of `edit` the characters CP932 cannot hold.
void KeepToCp932(QPlainTextEdit* edit);

}  // namespace kavel
