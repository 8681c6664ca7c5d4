#pragma once

#include <QString>
#include <array>

inline constexpr int RiddlePartLength = 255;
inline constexpr int RiddleBodyLimit = 6 * RiddlePartLength; // 1530
inline constexpr int AnswerLimit = 255;
inline constexpr int AuthorLimit = 255;

inline const QString ContactAddress = QStringLiteral("enigmora@example.org");

// The six stored body fields, in order.
inline const std::array<QString, 6> RiddlePartFields = {
    QStringLiteral("Riddle"),  QStringLiteral("Riddle2"), QStringLiteral("Riddle3"),
    QStringLiteral("Riddle4"), QStringLiteral("Riddle5"), QStringLiteral("Riddle6")};

using RiddleParts = std::array<QString, 6>;

// One row of crypticdb.
struct RiddleRecord
{
    RiddleParts parts;
    QString answer;
    QString author;
};

// Lengths are counted in characters (Unicode code points), never in UTF-16
// units, so a character outside the Basic Multilingual Plane counts once and
// is never cut in two.
qsizetype CharacterCount(const QString &text);

// Cuts a body into the parts that start at characters 1, 256, 511, 766, 1021
// and 1276, each at most 255 characters; characters after the 1530th belong
// to no part.
RiddleParts SplitRiddleBody(const QString &body);
QString JoinRiddleBody(const RiddleParts &parts);

// The first `count` characters from character `offset` (both 0-based, in code
// points), fewer where the text ends sooner.
QString CharacterSlice(const QString &text, qsizetype offset, qsizetype count);
