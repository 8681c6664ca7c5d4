/*
 * Measures and cuts text by code points although QString indexes by UTF-16 units: a surrogate pair
 * is stepped over as one character, and a lone surrogate counts as one too.
 */
#include "data/RiddleRecord.h"

namespace {

// Index of the UTF-16 unit where character `characters` begins, or the text's
// length when it has fewer characters.
qsizetype UnitIndexOfCharacter(const QString &text, qsizetype characters, qsizetype from = 0)
{
    qsizetype i = from;
    const qsizetype size = text.size();
    while (characters > 0 && i < size) {
        if (text.at(i).isHighSurrogate() && i + 1 < size && text.at(i + 1).isLowSurrogate())
            i += 2;
        else
            i += 1;
        --characters;
    }
    return i;
}

} // namespace

qsizetype CharacterCount(const QString &text)
{
    qsizetype count = 0;
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        if (text.at(i).isHighSurrogate() && i + 1 < size && text.at(i + 1).isLowSurrogate())
            ++i;
        ++count;
    }
    return count;
}

QString CharacterSlice(const QString &text, qsizetype offset, qsizetype count)
{
    if (offset < 0 || count <= 0)
        return QString();
    const qsizetype begin = UnitIndexOfCharacter(text, offset);
    // Searching on from begin makes count relative to the slice; an offset past the end leaves
    // both at the text's length, so the slice is empty.
    const qsizetype end = UnitIndexOfCharacter(text, count, begin);
    return text.mid(begin, end - begin);
}

RiddleParts SplitRiddleBody(const QString &body)
{
    RiddleParts parts;
    qsizetype begin = 0;
    for (QString &part : parts) {
        // Each part starts where the last ended: 300 characters give parts of 255 and 45, and the
        // other four stay empty.
        const qsizetype end = UnitIndexOfCharacter(body, RiddlePartLength, begin);
        part = body.mid(begin, end - begin);
        begin = end;
    }
    return parts;
}

QString JoinRiddleBody(const RiddleParts &parts)
{
    // No separator is added, so joining undoes a split of up to 1530 characters.
    QString body;
    for (const QString &part : parts)
        body += part;
    return body;
}
