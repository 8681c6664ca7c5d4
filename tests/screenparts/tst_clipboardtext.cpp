/*
 * Checks the two texts built from a riddle's body parts, answer and author: a labelled multi-line
 * one for copying and a one-record one for exchange, whose fields are closed by single marker
 * characters. Table-driven tests run both builders on the same input and compare whole strings,
 * while others pin the record's offsets and what results when several texts are joined. A last
 * group checks which fields are reported for holding a marker character themselves. The tests
 * share only constants, so they do not depend on the order in which they run.
 */
#include "screenparts/RiddleClipboardText.h"

#include <QtTest>

namespace {
// These are QString objects rather than plain literals so that expressions such as LF + "Riddle:"
// or "body" + Sep concatenate; two bare char literals cannot be added.
const QString LF = QStringLiteral("\n");
// Sep is code 196 (Ä) and End is code 198 (Æ). Both are ordinary letters that can occur in real
// text, which is why the clash tests exist.
const QString Sep = QString(QChar(0x00C4));
const QString End = QString(QChar(0x00C6));

// Fills the parts from the front in list order and leaves the rest as default-constructed. An
// empty QString in the list keeps its place, so later texts do not move up. The list must not be
// longer than RiddleParts has places, since the count is not checked here.
RiddleParts Parts(std::initializer_list<QString> texts)
{
    RiddleParts parts;
    int i = 0;
    for (const QString &t : texts)
        parts[i++] = t;
    return parts;
}
} // namespace

class TestClipboardText : public QObject
{
    Q_OBJECT

private slots:
    // QtTest pairs a slot with the one of the same name plus _data, and runs it once per row.
    // Renaming one means renaming the other.
    void bothTextsAreExact_data();
    void bothTextsAreExact();
    void exchangeRecordHasItsFieldsAtFixedPlaces();
    void copiesInARowArePartedByOneEmptyLine();
    void exchangeRecordsFollowOneAnotherDirectly();
    void clashesNameEachFieldAndCharacter_data();
    void clashesNameEachFieldAndCharacter();
};

void TestClipboardText::bothTextsAreExact_data()
{
    QTest::addColumn<RiddleParts>("parts");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("author");
    QTest::addColumn<QString>("copy");
    QTest::addColumn<QString>("exchange");

    QTest::newRow("plain") << Parts({QStringLiteral("What flies without wings?")}) << QStringLiteral("Time")
                           << QStringLiteral("Anon")
                           << LF + "Riddle:" + LF + "What flies without wings?" + LF + LF + "Answer:   Time" + LF + LF
                                  + "Author:   Anon" + LF
                           << "What flies without wings?" + Sep + "Answer:   Time" + Sep + "Author:   Anon" + End;
    // Only the parts that hold text appear; nothing fills the empty ones.
    QTest::newRow("parts joined without filler")
        << Parts({QStringLiteral("ab"), QStringLiteral("cd"), QString(), QString(), QString(), QStringLiteral("ef")})
        << QStringLiteral("x") << QStringLiteral("y")
        << LF + "Riddle:" + LF + "abcdef" + LF + LF + "Answer:   x" + LF + LF + "Author:   y" + LF
        << "abcdef" + Sep + "Answer:   x" + Sep + "Author:   y" + End;
    // The labels and their three trailing spaces stay even when nothing follows them. With a
    // one-character body the copy text is 35 long and the exchange text 24.
    QTest::newRow("empty answer and author")
        << Parts({QStringLiteral("B")}) << QString() << QString()
        << LF + "Riddle:" + LF + "B" + LF + LF + "Answer:   " + LF + LF + "Author:   " + LF
        << "B" + Sep + "Answer:   " + Sep + "Author:   " + End;
    // Line breaks inside the body stand as they are stored, carriage
    // returns included; the texts add none of their own.
    QTest::newRow("line breaks kept")
        << Parts({QStringLiteral("one\r\ntwo\nthree")}) << QStringLiteral("A") << QStringLiteral("U")
        << LF + "Riddle:" + LF + "one\r\ntwo\nthree" + LF + LF + "Answer:   A" + LF + LF + "Author:   U" + LF
        << "one\r\ntwo\nthree" + Sep + "Answer:   A" + Sep + "Author:   U" + End;
    // The answer here begins with the separator character, and it is still written out unchanged,
    // without escaping. Finding such a clash is left to ExchangeClashes.
    QTest::newRow("non-Latin text") << Parts({QStringLiteral("Wer bin ich? \U0001F914")}) << QStringLiteral("Ärger")
                                    << QStringLiteral("Zoë")
                                    << LF + "Riddle:" + LF + QStringLiteral("Wer bin ich? \U0001F914") + LF + LF
                                           + QStringLiteral("Answer:   Ärger") + LF + LF
                                           + QStringLiteral("Author:   Zoë") + LF
                                    << QStringLiteral("Wer bin ich? \U0001F914") + Sep
                                           + QStringLiteral("Answer:   Ärger") + Sep
                                           + QStringLiteral("Author:   Zoë") + End;
}

void TestClipboardText::bothTextsAreExact()
{
    // Each name and type fetched must match a column added in the _data slot.
    QFETCH(RiddleParts, parts);
    QFETCH(QString, answer);
    QFETCH(QString, author);
    QFETCH(QString, copy);
    QFETCH(QString, exchange);

    const QString copied = RiddleCopyText(parts, answer, author);
    const QString exchanged = RiddleExchangeText(parts, answer, author);
    QCOMPARE(copied, copy);
    QCOMPARE(exchanged, exchange);
    // The fixed text is 34 characters in the copy (five line breaks around the body and fields,
    // "Riddle:" with its own two, two labels of 10) and 23 in the exchange record (two labels and
    // three markers). For the "plain" row, 25 + 4 + 4 gives 33, so 67 and 56. Sizes count UTF-16
    // units, so the emoji counts as two on both sides.
    const qsizetype fields = JoinRiddleBody(parts).size() + answer.size() + author.size();
    QCOMPARE(copied.size(), fields + 34);
    QCOMPARE(exchanged.size(), fields + 23);
}

void TestClipboardText::exchangeRecordHasItsFieldsAtFixedPlaces()
{
    const QString body = QStringLiteral("Twenty-seven characters ok.");
    QCOMPARE(body.size(), 27);
    // Splitting the body and having it joined again must give the same 27 characters back. The
    // total is 27 + 3 + 4 plus 23 fixed characters, which makes 57.
    const QString record = RiddleExchangeText(SplitRiddleBody(body), QStringLiteral("Sky"), QStringLiteral("Anon"));
    QCOMPARE(record.size(), 57);
    QCOMPARE(record.left(27), body);
    // Markers are compared by number, not through Sep and End, so a changed constant cannot hide a
    // changed format.
    QCOMPARE(record.at(27).unicode(), 196);
    QCOMPARE(record.mid(28, 10), QStringLiteral("Answer:   "));
    QCOMPARE(record.mid(38, 3), QStringLiteral("Sky"));
    QCOMPARE(record.at(41).unicode(), 196);
    QCOMPARE(record.mid(42, 10), QStringLiteral("Author:   "));
    QCOMPARE(record.mid(52, 4), QStringLiteral("Anon"));
    QCOMPARE(record.at(56).unicode(), 198);
}

void TestClipboardText::copiesInARowArePartedByOneEmptyLine()
{
    const QString both = RiddleCopyText(Parts({QStringLiteral("B1")}), QStringLiteral("A1"), QStringLiteral("U1"))
                         + RiddleCopyText(Parts({QStringLiteral("B2")}), QStringLiteral("A2"), QStringLiteral("U2"));
    // Neither body holds a carriage return, so one found here would have been added by the
    // builder.
    QVERIFY(!both.contains(QChar(13)));
    const QStringList lines = both.split(LF);
    // The first copy ends with a line break and the second starts with one, which together make
    // the single empty entry between them. The empty first and last entries come from the
    // outermost breaks.
    QCOMPARE(lines, (QStringList{QString(), QStringLiteral("Riddle:"), QStringLiteral("B1"), QString(),
                                 QStringLiteral("Answer:   A1"), QString(), QStringLiteral("Author:   U1"), QString(),
                                 QStringLiteral("Riddle:"), QStringLiteral("B2"), QString(),
                                 QStringLiteral("Answer:   A2"), QString(), QStringLiteral("Author:   U2"), QString()}));
}

void TestClipboardText::exchangeRecordsFollowOneAnotherDirectly()
{
    QString text;
    for (const char *answer : {"one", "two", "three"})
        text += RiddleExchangeText(Parts({QStringLiteral("body")}), QString::fromLatin1(answer), QStringLiteral("U"));
    QCOMPARE(text, "body" + Sep + "Answer:   one" + Sep + "Author:   U" + End + "body" + Sep + "Answer:   two" + Sep
                       + "Author:   U" + End + "body" + Sep + "Answer:   three" + Sep + "Author:   U" + End);
    QCOMPARE(text.back().unicode(), 198);
}

void TestClipboardText::clashesNameEachFieldAndCharacter_data()
{
    QTest::addColumn<RiddleParts>("parts");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("author");
    // Each clash as field and character, in the order they are reported.
    QTest::addColumn<QStringList>("clashes");

    // The ë is outside ASCII but is no marker, so it is not reported.
    QTest::newRow("plain") << Parts({QStringLiteral("Wer bin ich?")}) << QStringLiteral("Apfel") << QStringLiteral("Zoë")
                           << QStringList();
    QTest::newRow("separator in the answer")
        << Parts({QStringLiteral("Rund und rot")}) << QStringLiteral("Äpfel") << QStringLiteral("Anon")
        << QStringList{"answer " + Sep};
    QTest::newRow("terminator in the author")
        << Parts({QStringLiteral("B")}) << QStringLiteral("A") << QStringLiteral("Ælfric") << QStringList{"author " + End};
    // The author runs to the record's end, so a separator there is read back.
    QTest::newRow("separator in the author") << Parts({QStringLiteral("B")}) << QStringLiteral("A")
                                             << QStringLiteral("Ärzte") << QStringList();
    // Found in whichever part holds it, also a later one.
    QTest::newRow("both in a later body part")
        << Parts({QStringLiteral("one"), QString(), QStringLiteral("Æsop und Ärger")}) << QStringLiteral("A")
        << QStringLiteral("U") << QStringList{"body " + Sep, "body " + End};
    // The body lacks Ä and so gives one entry. Answer and author hold the same text, yet the
    // author gives only the terminator. Order is body, answer, author, with separator before
    // terminator inside a field.
    QTest::newRow("every field") << Parts({QStringLiteral("Æ")}) << QStringLiteral("ÄÆ") << QStringLiteral("ÄÆ")
                                 << QStringList{"body " + End, "answer " + Sep, "answer " + End, "author " + End};
    // Lower-case letters are other characters.
    QTest::newRow("lower case") << Parts({QStringLiteral("äæ")}) << QStringLiteral("äpfel") << QStringLiteral("æ")
                                << QStringList();
}

void TestClipboardText::clashesNameEachFieldAndCharacter()
{
    QFETCH(RiddleParts, parts);
    QFETCH(QString, answer);
    QFETCH(QString, author);
    QFETCH(QStringList, clashes);

    QStringList found;
    // Entries are flattened to strings such as "answer Ä" in the order returned, so the comparison
    // checks order and number as well as content.
    for (const ExchangeClash &clash : ExchangeClashes(parts, answer, author)) {
        const char *field = clash.field == ExchangeClash::Field::Body     ? "body"
                            : clash.field == ExchangeClash::Field::Answer ? "answer"
                                                                          : "author";
        found << QString::fromLatin1(field) + ' ' + clash.character;
    }
    QCOMPARE(found, clashes);
}

// Runs without a GUI application, so no display is needed. The moc include has to follow the
// class, because Q_OBJECT is used in a source file.
QTEST_GUILESS_MAIN(TestClipboardText)
#include "tst_clipboardtext.moc"
