/*
 * Describes the named sources: Fields lists the columns used of each, and Groupings tells how the
 * two duplicate views are formed from the riddle table. Neither touches the database. The views'
 * column names stand in both functions and must stay the same in each.
 */
#include "data/RecordSources.h"

#include "data/DeliveredViews.h"
#include "data/RiddleRecord.h"

namespace RecordSources {

QStringList Fields(const QString &source)
{
    const auto is = [&source](const QString &name) { return source.compare(name, Qt::CaseInsensitive) == 0; };
    if (is(Riddles) || is(ByAnswer) || is(ByAuthor)) {
        QStringList fields(RiddlePartFields.cbegin(), RiddlePartFields.cend());
        fields << QStringLiteral("Answer") << QStringLiteral("Author");
        return fields;
    }
    if (is(AnswerDuplicates))
        return {QStringLiteral("AnswerField"), QStringLiteral("NumberOfDups")};
    if (is(AuthorDuplicates))
        return {QStringLiteral("AuthorField"), QStringLiteral("NumberOfDups")};
    if (is(Help))
        return {QStringLiteral("General"), QStringLiteral("By Answer"), QStringLiteral("By Author"),
                QStringLiteral("Random"),  QStringLiteral("Edit"),      QStringLiteral("Check"),
                QStringLiteral("Import")};
    if (is(ImportClipboard))
        return {QStringLiteral("clipboard")};
    if (is(ImportStaged))
        return {QStringLiteral("import")};
    if (is(ImportScratch))
        return {QStringLiteral("riddlebody")};
    // An unknown name gives an empty list, not an error, so a source added to All() also needs a
    // branch above.
    return {};
}

const std::array<Grouping, 2> &Groupings()
{
    // Built on the first call and shared afterwards. With 2 as the fewest, an answer held by one
    // row forms no group; with 1, an author of a single riddle still gets a row.
    static const std::array<Grouping, 2> groupings = {
        Grouping{AnswerDuplicates, Riddles, QStringLiteral("Answer"), QStringLiteral("AnswerField"),
                 QStringLiteral("NumberOfDups"), QStringLiteral("FirstID"), 2,
                 QString::fromUtf8(DeliveredAnswerDuplicates)},
        Grouping{AuthorDuplicates, Riddles, QStringLiteral("Author"), QStringLiteral("AuthorField"),
                 QStringLiteral("NumberOfDups"), QStringLiteral("FirstID"), 1,
                 QString::fromUtf8(DeliveredAuthorDuplicates)}};
    return groupings;
}

} // namespace RecordSources
