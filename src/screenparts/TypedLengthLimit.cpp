#include "screenparts/TypedLengthLimit.h"

#include "data/RiddleRecord.h"

#include <QLineEdit>

TypedLengthLimit::TypedLengthLimit(QLineEdit *box, qsizetype limit)
    : QValidator(box)
    , m_box(box)
    , m_limit(limit)
    , m_lengthBefore(CharacterCount(box->text()))
{
    // Every change the box accepts, set by code or typed, becomes the length
    // that the next edit is measured against.
    connect(box, &QLineEdit::textChanged, this,
            [this](const QString &text) { m_lengthBefore = CharacterCount(text); });
    box->setValidator(this);
}

QValidator::State TypedLengthLimit::validate(QString &input, int &position) const
{
    const qsizetype allowed = qMax(m_limit, m_lengthBefore);
    qsizetype excess = CharacterCount(input) - allowed;
    // Text that code sets arrives with the box's undo history just cleared;
    // every edit of the user's is undoable.
    if (excess <= 0 || !m_box->isUndoAvailable())
        return Acceptable;
    // The inserted characters end at the cursor; drop the ones that do not
    // fit from their end, never half of a surrogate pair.
    int end = position;
    int start = end;
    while (excess > 0 && start > 0) {
        --start;
        if (start > 0 && input.at(start).isLowSurrogate() && input.at(start - 1).isHighSurrogate())
            --start;
        --excess;
    }
    input.remove(start, end - start);
    position = start;
    return Acceptable;
}
