#pragma once

// Text inputs that take only what CP932 can store: characters outside it are
// refused as they are typed or pasted, and a line edit's limit counts CP932
// bytes. U+FFFD, which stands for bytes that did not decode, is let through
// so that such a field can still be edited.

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

// Undoes every change of `edit` that brings in a character CP932 cannot hold.
void KeepToCp932(QPlainTextEdit* edit);

}  // namespace kavel
