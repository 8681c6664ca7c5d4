/*
 * Checks how an exchange text is cut into records, how each record is cut into body, answer and
 * author, what verdict a record gets before it is stored, and how the over-length warning reads.
 * Table rows cover the single rules with hand-written results. The last test then sends random
 * texts through the same chain, scan, split and judge, and compares the outcome with a second
 * implementation kept here, which works on a list of code points. A rule that changes therefore
 * has to change in the rows and in the reference functions alike.
 */
#include "data/RiddleRecord.h"
#include "import/ExchangeRecords.h"

#include <QRandomGenerator>
#include <QtTest>

namespace {
// The separator is Ä and the terminator Æ, ordinary letters too, so a word in a body can hold one
// by chance.
const QString Sep = QString(QChar(0x00C4));
const QString End = QString(QChar(0x00C6));
const QString Apple = QString::fromUcs4(U"\U0001F34E"); // outside the BMP: two UTF-16 units

QString Run(QChar c, qsizetype count)
{
    return QString(count, c);
}

// Gives count characters in twice as many UTF-16 units, to tell a limit on characters from one on
// units.
QString Astral(qsizetype count)
{
    return Apple.repeated(count);
}

// A record as an export writes it.
QString Record(const QString &body, const QString &answer, const QString &author)
{
    // Each label is seven characters and three blanks, so the text behind it starts 11 after its
    // separator. The terminator is left to the caller.
    return body + Sep + "Answer:   " + answer + Sep + "Author:   " + author;
}

// The rules once more, read as plainly as they are written, on a list of
// code points: the second reading the cutting is compared with.
using CodePoints = QList<uint>;

CodePoints Points(const QString &text)
{
    return text.toUcs4();
}

// The range is half open and an empty or reversed one gives empty text, so callers may pass a
// start beyond the end.
QString Text(const CodePoints &points, qsizetype from, qsizetype to)
{
    if (from >= to)
        return QString();
    return QString::fromUcs4(reinterpret_cast<const char32_t *>(points.constData()) + from, to - from);
}

// Text after the last terminator never becomes a record. With a, two terminators, b and a
// terminator, s is 0, 2 and 3 at the three cuts, and the records are a, an empty one and b.
QStringList ReferenceScan(const QString &text)
{
    const CodePoints r = Points(text);
    QStringList records;
    qsizetype s = 0;
    for (qsizetype k = 0; k < r.size(); ++k) {
        if (r[k] == 0xC6) {
            records << Text(r, s, k);
            s = k + 1;
        }
    }
    return records;
}

// Whether the word follows the separator at `at`.
bool WordFollows(const CodePoints &r, qsizetype at, const QString &word)
{
    // The end is clamped to the record, so a word that is cut off compares as shorter and does not
    // match.
    return Text(r, at + 1, qMin(r.size(), at + 1 + word.size())) == word;
}

// With a body of b, the answer Sky and the author Anon, the separators stand at 1 and 15, the
// answer starts at 12, the author at 26, and the record has 30 characters.
RecordSplit ReferenceSplit(const QString &record)
{
    const CodePoints r = Points(record);
    const qsizetype n = r.size();
    RecordSplit split;
    const qsizetype f1 = r.indexOf(0xC4);
    // Without a separator the whole record is body, and labelsInPlace keeps its default, which the
    // test rows expect to be true.
    if (f1 < 0) {
        split.body = record;
        return split;
    }
    split.body = Text(r, 0, f1);
    split.labelsInPlace = WordFollows(r, f1, QStringLiteral("Answer:"));
    // Skips the separator and ten characters whatever they are. The label is checked for the flag
    // but never moves the cut.
    const qsizetype a = f1 + 11;
    if (a >= n)
        return split;
    // The search starts behind the label, so a separator among the ten skipped characters does not
    // end the answer.
    const qsizetype f2 = r.indexOf(0xC4, a);
    split.answer = Text(r, a, f2 < 0 ? n : f2);
    if (f2 >= 0 && !WordFollows(r, f2, QStringLiteral("Author:")))
        split.labelsInPlace = false;
    // An empty answer ends the split before the author is read, even if an author follows.
    if (f2 < 0 || split.answer.isEmpty() || f2 + 11 >= n)
        return split;
    split.author = Text(r, f2 + 11, n);
    return split;
}

// A text of random pieces: everything the cutting must survive.
QString RandomText(QRandomGenerator &random)
{
    // Pieces listed twice come up twice as often. The word beginning with Ä brings a separator
    // with it, one that has no label behind it.
    const QStringList pieces = {Sep, Sep, End, End, QStringLiteral("\n"), QStringLiteral("\r\n"), Apple,
                                QStringLiteral("Answer:   "), QStringLiteral("Author:   "), QStringLiteral("x"),
                                QStringLiteral("Ärger "), QStringLiteral("日本"), QStringLiteral(" "),
                                // separators with their labels, as an export writes them
                                Sep + "Answer:   ", Sep + "Answer:   ", Sep + "Author:   ", Sep + "Author:   "};
    QString text;
    const int count = random.bounded(0, 60);
    for (int i = 0; i < count; ++i) {
        const int roll = random.bounded(100);
        // Eight rolls in a hundred give 1 to 1699 letters, enough to pass both 255 and 1530 with
        // one piece.
        if (roll < 8) // a long run, to cross the limits
            text += QString(random.bounded(1, 1700), QChar(u'a' + random.bounded(26)));
        else if (roll < 12)
            text += Astral(random.bounded(1, 300));
        else
            text += pieces.at(random.bounded(int(pieces.size())));
    }
    return text;
}
} // namespace

class TestExchangeRecords : public QObject
{
    Q_OBJECT

private slots:
    void scanCutsAtEveryTerminator_data();
    void scanCutsAtEveryTerminator();
    void scanCountsOverLongRecords_data();
    void scanCountsOverLongRecords();
    void splitCutsBodyAnswerAndAuthor_data();
    void splitCutsBodyAnswerAndAuthor();
    void verdictKeepsTheRiddleTableLimits_data();
    void verdictKeepsTheRiddleTableLimits();
    void warningIsWordForWord();
    void randomTextsAreCutAsTheRulesSay();
};

void TestExchangeRecords::scanCutsAtEveryTerminator_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("records");

    const QString sky = Record(Run(u'b', 27), QStringLiteral("Sky"), QStringLiteral("Anon"));
    QTest::newRow("one record, without its terminator") << sky + End << QStringList{sky};
    QTest::newRow("two records back to back") << sky + End + "second" + End << QStringList{sky, "second"};
    QTest::newRow("a line break between records opens the second")
        << "one" + End + "\r\ntwo" + End << QStringList{"one", "\r\ntwo"};
    QTest::newRow("a trailing line break is no record") << "one" + End + "\n" << QStringList{"one"};
    QTest::newRow("an unfinished record is no record") << "one" + End + "half" + Sep << QStringList{"one"};
    QTest::newRow("two terminators in a row") << "a" + End + End + "b" + End << QStringList{"a", "", "b"};
    QTest::newRow("a leading terminator") << End + "a" + End << QStringList{"", "a"};
    QTest::newRow("no terminator at all") << QStringLiteral("typed by hand") << QStringList{};
    QTest::newRow("empty text") << QString() << QStringList{};
    QTest::newRow("characters outside the BMP stay whole") << Apple + End + Apple << QStringList{Apple};
    // Only the terminator ends a record; its neighbours in Latin-1 do not.
    QTest::newRow("exact comparison") << QStringLiteral("a\u00C5b\u00C7c\u00E6") + End
                                      << QStringList{QStringLiteral("a\u00C5b\u00C7c\u00E6")};
}

void TestExchangeRecords::scanCutsAtEveryTerminator()
{
    QFETCH(QString, text);
    QFETCH(QStringList, records);
    QCOMPARE(ScanExchangeRecords(text).records, records);
}

void TestExchangeRecords::scanCountsOverLongRecords_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("overLong");

    // Only a body longer than a riddle keeps loses text; the labels, the
    // answer and the author do not count.
    const QString longest = Run(u'a', 255);
    // The whole record has 1530 + 11 + 255 + 11 + 255 = 2062 characters and still counts as
    // fitting, since only the body is measured.
    QTest::newRow("a body of 1530 with the longest answer and author")
        << Record(Run(u'x', 1530), longest, longest) + End << 0;
    QTest::newRow("a body of 1531") << Record(Run(u'x', 1531), "Sky", "Anon") + End << 1;
    // 766 wide characters take 1532 units; measured in units the body would be over the limit.
    QTest::newRow("a body of 1532 units, 766 characters") << Record(Astral(766), "Sky", "Anon") + End << 0;
    QTest::newRow("a body of 1530 wide characters") << Record(Astral(1530), "Sky", "Anon") + End << 0;
    QTest::newRow("a body of 1531 wide characters") << Record(Astral(1531), "Sky", "Anon") + End << 1;
    QTest::newRow("no separator: 1530 characters") << Run(u'x', 1530) + End << 0;
    QTest::newRow("no separator: 1531 characters") << Run(u'x', 1531) + End << 1;
    QTest::newRow("a long answer with a short body") << Record("b", Run(u'a', 2000), "Anon") + End << 0;
    QString ten;
    for (int i = 0; i < 10; ++i)
        ten += Record(Run(u'x', i == 3 || i == 7 ? 1600 : 100), "Sky", "Anon") + End;
    QTest::newRow("two over-long among ten") << ten << 2;
    QTest::newRow("unterminated over-long text is not counted") << Run(u'x', 2000) << 0;
    // 1 << 20 is 1048576 letters in a single record, which adds one to the count however far it is
    // over.
    QTest::newRow("a megabyte in one record") << Run(u'x', 1 << 20) + End << 1;
}

void TestExchangeRecords::scanCountsOverLongRecords()
{
    QFETCH(QString, text);
    QFETCH(int, overLong);
    QCOMPARE(ScanExchangeRecords(text).overLong, overLong);
}

void TestExchangeRecords::splitCutsBodyAnswerAndAuthor_data()
{
    QTest::addColumn<QString>("record");
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("author");
    QTest::addColumn<bool>("labelsInPlace");

    const QString body27 = Run(u'b', 27);
    QTest::newRow("the worked example") << Record(body27, "Sky", "Anon") << body27 << "Sky" << "Anon" << true;
    QTest::newRow("empty answer: no author either") << Record("body", "", "Anon") << "body" << "" << "" << true;
    QTest::newRow("empty body") << Record("", "Sky", "Anon") << "" << "Sky" << "Anon" << true;
    QTest::newRow("one-character body") << Record("b", "Sky", "Anon") << "b" << "Sky" << "Anon" << true;
    // Ten characters are skipped but this label has nine, so the skip takes the S of Sky and the A
    // of Anon as well. The flag looks only at the word with its colon and stays true.
    QTest::newRow("labels with two blanks lose a first character")
        << "b" + Sep + "Answer:  Sky" + Sep + "Author:  Anon" << "b" << "ky" << "non" << true;
    QTest::newRow("labels are skipped, not read") << "b" + Sep + "0123456789Sky" + Sep + "abcdefghijAnon"
                                                  << "b" << "Sky" << "Anon" << false;
    // Ans, the separator and the rest of the label make 3 + 1 + 6 = 10 characters, exactly the
    // skipped stretch, so the answer comes out whole while the flag turns false.
    QTest::newRow("a separator inside the answer label is skipped")
        << "b" + Sep + "Ans" + Sep + "er:   Sky" + Sep + "Author:   Anon" << "b" << "Sky" << "Anon" << false;
    // The apple replaces one letter, so the label is ten characters but 11 units; a skip by units
    // would leave a blank before the answer.
    QTest::newRow("a wide character in a label counts once")
        << "b" + Sep + Apple + "nswer:   Sky" + Sep + Apple + "uthor:   Anon" << "b" << "Sky" << "Anon" << false;
    QTest::newRow("one separator only: the answer runs to the end")
        << "b" + Sep + "Answer:   Sky and more" << "b" << "Sky and more" << "" << true;
    QTest::newRow("no separator at all") << QStringLiteral("just text") << "just text" << "" << "" << true;
    QTest::newRow("empty record") << QString() << "" << "" << "" << true;
    QTest::newRow("ends inside the answer label") << "b" + Sep + "Answ" << "b" << "" << "" << false;
    QTest::newRow("ends with the answer label") << "b" + Sep + "Answer:   " << "b" << "" << "" << true;
    QTest::newRow("ends inside the author label")
        << "b" + Sep + "Answer:   Sky" + Sep + "Auth" << "b" << "Sky" << "" << false;
    QTest::newRow("ends with the author label") << Record("b", "Sky", "") << "b" << "Sky" << "" << true;
    QTest::newRow("a separator inside the author stays there")
        << Record("b", "Sky", "An" + Sep + "on" + Sep) << "b" << "Sky" << "An" + Sep + "on" + Sep << true;
    // B ends at the inner separator. The ten characters skipped after it are R, a separator,
    // Author: and one blank, so two blanks stay in front of Anon.
    QTest::newRow("a separator inside the answer is no author label")
        << Record("b", "B" + Sep + "R", "Anon") << "b" << "B" << "  Anon" << false;
    QTest::newRow("a separator inside the body is no answer label")
        << Record("H" + Sep + "T", "Sky", "Anon") << "H" << "  Sky" << "Anon" << false;
    QTest::newRow("a lower-case label is not the label")
        << "b" + Sep + "answer:   Sky" + Sep + "Author:   Anon" << "b" << "Sky" << "Anon" << false;
    QTest::newRow("a body that begins with a line break keeps it")
        << Record("\r\nbody", "Sky", "Anon") << "\r\nbody" << "Sky" << "Anon" << true;
    QTest::newRow("wide characters everywhere") << Record(Astral(3), Astral(2), Astral(4)) << Astral(3) << Astral(2)
                                                << Astral(4) << true;
    QTest::newRow("a body of 1600 is cut later, not here")
        << Record(Run(u'b', 1600), "Sky", "Anon") << Run(u'b', 1600) << "Sky" << "Anon" << true;
}

void TestExchangeRecords::splitCutsBodyAnswerAndAuthor()
{
    QFETCH(QString, record);
    QFETCH(QString, body);
    QFETCH(QString, answer);
    QFETCH(QString, author);
    QFETCH(bool, labelsInPlace);
    const RecordSplit split = SplitExchangeRecord(record);
    QCOMPARE(split.body, body);
    QCOMPARE(split.answer, answer);
    QCOMPARE(split.author, author);
    QCOMPARE(split.labelsInPlace, labelsInPlace);
}

// The verdict travels as int, so the enum needs no metatype for the column. Limits are inclusive:
// 255 passes and 256 does not, in characters and not in units.
void TestExchangeRecords::verdictKeepsTheRiddleTableLimits_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("author");
    QTest::addColumn<bool>("labelsInPlace");
    QTest::addColumn<int>("verdict");

    const int store = int(RecordVerdict::Store);
    const int tooLong = int(RecordVerdict::TooLongForTable);
    QTest::newRow("no answer") << QString() << QStringLiteral("Anon") << true << int(RecordVerdict::NoAnswer);
    QTest::newRow("answer of 255") << Run(u'a', 255) << QStringLiteral("Anon") << true << store;
    QTest::newRow("answer of 256") << Run(u'a', 256) << QStringLiteral("Anon") << true << tooLong;
    QTest::newRow("author of 255") << QStringLiteral("Sky") << Run(u'a', 255) << true << store;
    QTest::newRow("author of 256") << QStringLiteral("Sky") << Run(u'a', 256) << true << tooLong;
    QTest::newRow("answer of 255 wide characters") << Astral(255) << QString() << true << store;
    QTest::newRow("answer of 256 wide characters") << Astral(256) << QString() << true << tooLong;
    QTest::newRow("author of 255 wide characters") << QStringLiteral("Sky") << Astral(255) << true << store;
    // A record whose separators are out of place is refused before anything
    // else is judged: what the cut gives is not the riddle.
    const int outOfPlace = int(RecordVerdict::LabelsOutOfPlace);
    QTest::newRow("labels out of place") << QStringLiteral("Sky") << QStringLiteral("Anon") << false << outOfPlace;
    QTest::newRow("labels out of place, no answer") << QString() << QString() << false << outOfPlace;
    // The answer is too long as well, but the flag is judged first and decides.
    QTest::newRow("labels out of place, answer of 256") << Run(u'a', 256) << QString() << false << outOfPlace;
    QTest::newRow("author of 256 wide characters") << QStringLiteral("Sky") << Astral(256) << true << tooLong;
}

void TestExchangeRecords::verdictKeepsTheRiddleTableLimits()
{
    QFETCH(QString, answer);
    QFETCH(QString, author);
    QFETCH(bool, labelsInPlace);
    QFETCH(int, verdict);
    // The members are filled by position: body, answer, author, flag. The body is the same in
    // every row, so the verdict rests on the other three.
    QCOMPARE(int(JudgeRecord(RecordSplit{QStringLiteral("body"), answer, author, labelsInPlace})), verdict);
}

void TestExchangeRecords::warningIsWordForWord()
{
    // The text is compared letter by letter, so a change to the wording has to be made here too.
    // Only the number comes from the argument.
    QCOMPARE(OverLengthWarning(3),
             QStringLiteral("You have 3 riddle(s) with a total length in excess of 1530 characters. Riddles that "
                            "exceed 1530 characters will be truncated if you Process the Riddles below. If you get "
                            "this error, please email the riddle that caused this to me at enigmora@example.org. I "
                            "will modify the program to accomodate it."));
}

void TestExchangeRecords::randomTextsAreCutAsTheRulesSay()
{
    // A fixed seed gives the same texts on every run, so a failure can be repeated and the minimum
    // counts at the end do not vary.
    QRandomGenerator random(0x1DE4);
    // How often each outcome came up: the texts must reach every one.
    QHash<int, int> verdicts;
    int overLongTexts = 0;
    for (int run = 0; run < 3000; ++run) {
        const QString text = RandomText(random);
        const RecordScan scan = ScanExchangeRecords(text);
        const QStringList expected = ReferenceScan(text);
        QCOMPARE(scan.records, expected);
        qsizetype overLong = 0;
        for (const QString &record : expected) {
            const RecordSplit split = SplitExchangeRecord(record);
            const RecordSplit reference = ReferenceSplit(record);
            QCOMPARE(split.body, reference.body);
            QCOMPARE(split.answer, reference.answer);
            QCOMPARE(split.author, reference.author);
            QCOMPARE(split.labelsInPlace, reference.labelsInPlace);
            if (Points(reference.body).size() > RiddleBodyLimit)
                ++overLong;

            // What would be stored keeps every limit, and loses nothing of
            // the body's first 1530 characters.
            const RiddleParts parts = SplitRiddleBody(split.body);
            for (const QString &part : parts)
                QVERIFY(Points(part).size() <= RiddlePartLength);
            // Six parts of 255 hold 1530, so joining them must give back the body up to that
            // length and nothing else.
            QCOMPARE(JoinRiddleBody(parts), Text(Points(split.body), 0, qMin<qsizetype>(Points(split.body).size(), 1530)));
            const bool fits = Points(split.answer).size() <= AnswerLimit && Points(split.author).size() <= AuthorLimit;
            const RecordVerdict verdict = JudgeRecord(split);
            const bool readable = reference.labelsInPlace;
            QCOMPARE(verdict == RecordVerdict::LabelsOutOfPlace, !readable);
            QCOMPARE(verdict == RecordVerdict::Store, readable && !split.answer.isEmpty() && fits);
            // Together with the two checks above, this rules out all three verdicts for a readable
            // record whose answer is empty.
            QCOMPARE(verdict == RecordVerdict::TooLongForTable, readable && !split.answer.isEmpty() && !fits);
            ++verdicts[int(verdict)];
        }
        QCOMPARE(scan.overLong, overLong);
        // The comparison adds 0 or 1, so this counts texts with an over-long body and not the
        // bodies.
        overLongTexts += overLong > 0;
    }
    // Guards the test itself: if the random pieces change and an outcome becomes rare, the
    // comparisons above would pass without testing it.
    QVERIFY(verdicts.value(int(RecordVerdict::Store)) > 100);
    QVERIFY(verdicts.value(int(RecordVerdict::NoAnswer)) > 100);
    QVERIFY(verdicts.value(int(RecordVerdict::TooLongForTable)) > 100);
    QVERIFY(verdicts.value(int(RecordVerdict::LabelsOutOfPlace)) > 100);
    QVERIFY(overLongTexts > 100);
}

QTEST_GUILESS_MAIN(TestExchangeRecords)
#include "tst_exchangerecords.moc"
