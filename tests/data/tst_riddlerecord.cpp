#include "data/RiddleRecord.h"
#include "data/TextCompare.h"

#include <QtTest>

class TestRiddleRecord : public QObject
{
    Q_OBJECT

private slots:
    void splitsIntoSixParts_data();
    void splitsIntoSixParts();
    void neverCutsASurrogatePair();
    void joinTreatsMissingPartsAsEmpty();
    void slicesByCharacter_data();
    void slicesByCharacter();
    void comparesWithoutCase_data();
    void comparesWithoutCase();
};

static QString Counted(int n)
{
    QString s;
    for (int i = 0; i < n; ++i)
        s += QChar(u'a' + i % 26);
    return s;
}

void TestRiddleRecord::splitsIntoSixParts_data()
{
    QTest::addColumn<int>("length");
    QTest::addColumn<QList<int>>("partLengths");
    QTest::addColumn<int>("joinedLength");
    QTest::newRow("empty") << 0 << QList<int>{0, 0, 0, 0, 0, 0} << 0;
    QTest::newRow("255") << 255 << QList<int>{255, 0, 0, 0, 0, 0} << 255;
    QTest::newRow("256") << 256 << QList<int>{255, 1, 0, 0, 0, 0} << 256;
    QTest::newRow("300") << 300 << QList<int>{255, 45, 0, 0, 0, 0} << 300;
    QTest::newRow("1530") << 1530 << QList<int>{255, 255, 255, 255, 255, 255} << 1530;
    QTest::newRow("1531 loses its last") << 1531 << QList<int>{255, 255, 255, 255, 255, 255} << 1530;
}

void TestRiddleRecord::splitsIntoSixParts()
{
    QFETCH(int, length);
    QFETCH(QList<int>, partLengths);
    QFETCH(int, joinedLength);
    const QString body = Counted(length);
    const RiddleParts parts = SplitRiddleBody(body);
    for (int i = 0; i < 6; ++i)
        QCOMPARE(parts[i].size(), partLengths[i]);
    QCOMPARE(JoinRiddleBody(parts), body.left(joinedLength));
    if (length > 255)
        QCOMPARE(parts[1].at(0), body.at(255)); // part 2 starts at character 256
}

void TestRiddleRecord::neverCutsASurrogatePair()
{
    // 254 letters then a character outside the BMP: it is character 255 and
    // must stay whole in part 1, although it takes UTF-16 units 255 and 256.
    const QString emoji = QString::fromUcs4(U"\U0001F600");
    const QString body = Counted(254) + emoji + QStringLiteral("xyz");
    QCOMPARE(CharacterCount(body), 258);
    const RiddleParts parts = SplitRiddleBody(body);
    QCOMPARE(CharacterCount(parts[0]), 255);
    QVERIFY(parts[0].endsWith(emoji));
    QCOMPARE(parts[1], QStringLiteral("xyz"));
    QCOMPARE(JoinRiddleBody(parts), body);

    // 1530 characters of which every one is a pair: nothing lost.
    QString wide;
    for (int i = 0; i < 1530; ++i)
        wide += emoji;
    const RiddleParts wideParts = SplitRiddleBody(wide);
    for (const QString &p : wideParts)
        QCOMPARE(CharacterCount(p), 255);
    QCOMPARE(JoinRiddleBody(wideParts), wide);
}

void TestRiddleRecord::joinTreatsMissingPartsAsEmpty()
{
    RiddleParts parts;
    parts[0] = QStringLiteral("Half ");
    parts[3] = QStringLiteral("whole");
    QCOMPARE(JoinRiddleBody(parts), QStringLiteral("Half whole"));
}

void TestRiddleRecord::slicesByCharacter_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("slice");
    const QString emoji = QString::fromUcs4(U"\U0001F600");
    QTest::newRow("inside") << QStringLiteral("abcdef") << 1 << 3 << QStringLiteral("bcd");
    QTest::newRow("runs short") << QStringLiteral("abcdef") << 4 << 10 << QStringLiteral("ef");
    QTest::newRow("at the end") << QStringLiteral("abcdef") << 6 << 3 << QString();
    QTest::newRow("past the end") << QStringLiteral("abcdef") << 9 << 3 << QString();
    QTest::newRow("pairs count once") << (QStringLiteral("a") + emoji + QStringLiteral("b")) << 1 << 1 << emoji;
}

void TestRiddleRecord::slicesByCharacter()
{
    QFETCH(QString, text);
    QFETCH(int, offset);
    QFETCH(int, count);
    QFETCH(QString, slice);
    QCOMPARE(CharacterSlice(text, offset, count), slice);
}

void TestRiddleRecord::comparesWithoutCase_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<int>("collate");
    QTest::addColumn<int>("sort");
    QTest::newRow("ascii case") << QStringLiteral("Apple") << QStringLiteral("apple") << 0 << -1;
    QTest::newRow("umlaut case") << QStringLiteral("Äpfel") << QStringLiteral("äpfel") << 0 << -1;
    QTest::newRow("person's order") << QStringLiteral("apple") << QStringLiteral("Banana") << -1 << -1;
    QTest::newRow("prefix") << QStringLiteral("Sky") << QStringLiteral("skylark") << -1 << -1;
    QTest::newRow("equal") << QStringLiteral("x") << QStringLiteral("x") << 0 << 0;
}

void TestRiddleRecord::comparesWithoutCase()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(int, collate);
    QFETCH(int, sort);
    QCOMPARE(CollateWithoutCase(a, b), collate);
    QCOMPARE(CollateWithoutCase(b, a), -collate);
    QCOMPARE(SortOrder(a, b), sort);
    QCOMPARE(SortOrder(b, a), -sort);
}

QTEST_GUILESS_MAIN(TestRiddleRecord)
#include "tst_riddlerecord.moc"
