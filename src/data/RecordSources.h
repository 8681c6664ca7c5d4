#pragma once

#include <QString>
#include <QStringList>

// The record sources of the database file that the screens open by name.
namespace RecordSources {
inline const QString Riddles = QStringLiteral("crypticdb");
inline const QString ByAnswer = QStringLiteral("riddleQuery");
inline const QString ByAuthor = QStringLiteral("riddleAuthorQuery");
inline const QString AnswerDuplicates = QStringLiteral("riddleDuplicate");
inline const QString AuthorDuplicates = QStringLiteral("riddleAuthorDuplicate");
inline const QString Help = QStringLiteral("Help");
inline const QString ImportClipboard = QStringLiteral("crypticdbclipboard");
inline const QString ImportStaged = QStringLiteral("crypticdbimported");
inline const QString ImportScratch = QStringLiteral("crypticdbimported2");

// The saved queries that list riddles in the order of one column, without
// regard to case, then by key: a cursor reads their rows a page at a time
// along that order. Empty text for every other source.
inline QString OrderColumn(const QString &source)
{
    if (source.compare(ByAnswer, Qt::CaseInsensitive) == 0)
        return QStringLiteral("Answer");
    if (source.compare(ByAuthor, Qt::CaseInsensitive) == 0)
        return QStringLiteral("Author");
    return QString();
}

// Every source the program relies on; the start-up checks them all at once.
inline QStringList All()
{
    return {Riddles, ByAnswer, ByAuthor, AnswerDuplicates, AuthorDuplicates,
            Help, ImportClipboard, ImportStaged, ImportScratch};
}
} // namespace RecordSources
