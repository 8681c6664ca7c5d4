#pragma once

#include <QValidator>

class QLineEdit;

// The most characters that the user can type or paste into a line, as a
// Windows text box's MaxLength: a paste that does not fit is cut to what
// fits, a line that is already longer can still be shortened, and text that
// code sets is never cut. Characters are code points.
class TypedLengthLimit : public QValidator
{
    Q_OBJECT
public:
    TypedLengthLimit(QLineEdit *box, qsizetype limit);
    State validate(QString &input, int &position) const override;

private:
    QLineEdit *m_box;
    qsizetype m_limit;
    // The length of the text before the edit being validated.
    qsizetype m_lengthBefore = 0;
};
