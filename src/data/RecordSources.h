#pragma once

#include <QString>
#include <QStringList>
#include <array>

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

// Every source the program relies on; the start-up checks them all at once.
inline QStringList All()
{
    return {Riddles, ByAnswer, ByAuthor, AnswerDuplicates, AuthorDuplicates,
            Help, ImportClipboard, ImportStaged, ImportScratch};
}

// The fields the program uses of a source, as the screens name them.
QStringList Fields(const QString &source);

// How a grouped view of the delivered file is formed from its table: one row
// per group of rows whose `column` is equal without regard to case, empty
// text left out, spelled as the group's first row spells it, with the
// group's number of rows and its first key; groups of fewer than `fewest`
// rows have no row. The engine can compute such a view only from its start,
// so a cursor forms its rows itself, one group or the groups after a given
// one, through the table's index on the column. It does so only while the
// file's view reads exactly as `definition`, the text the delivered file was
// made with; any other definition is read through the view as it stands.
struct Grouping
{
    QString source;
    QString table;
    QString column;
    QString keyField;
    QString countField;
    QString firstField;
    int fewest;
    QString definition;
};

const std::array<Grouping, 2> &Groupings();
} // namespace RecordSources
