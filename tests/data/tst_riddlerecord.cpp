/*
 * Checks how a riddle body is cut into six parts and joined again, how text is sliced by character
 * rather than by UTF-16 unit, and how two texts compare when letter case is ignored. Qt Test fills
 * a table from each slot ending in _data and runs the slot of the same name once per row. The
 * comparison is tested twice: directly through the program's functions, and through SQLite, where
 * a small wrapper registers the collation on an in-memory database and asks it about two bound
 * texts.
 */
#include "data/RiddleRecord.h"
#include "data/TextCompare.h"

#include <QtTest>
#include <sqlite3.h>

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
    void collationIsOneTotalOrder();
    void collationReadsDamagedUtf8Safely();
};

// The letters run from a to z and start over, so a cut that is off by one changes the text and not
// only the lengths. Index 255 gives 255 % 26 = 21, which is v.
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
    // Six parts of 255 hold 1530 characters, so character 1531 has no place and the joined text is
    // one shorter than the input.
    QTest::newRow("1531 loses its last") << 1531 << QList<int>{255, 255, 255, 255, 255, 255} << 1530;
}

void TestRiddleRecord::splitsIntoSixParts()
{
    QFETCH(int, length);
    QFETCH(QList<int>, partLengths);
    QFETCH(int, joinedLength);
    const QString body = Counted(length);
    const RiddleParts parts = SplitRiddleBody(body);
    // size() counts UTF-16 units, which equals characters here because the input is plain ASCII
    // letters.
    for (int i = 0; i < 6; ++i)
        QCOMPARE(parts[i].size(), partLengths[i]);
    QCOMPARE(JoinRiddleBody(parts), body.left(joinedLength));
    // at(0) needs a part that is not empty, and part 2 gets its first character only when the body
    // is longer than 255.
    if (length > 255)
        QCOMPARE(parts[1].at(0), body.at(255)); // part 2 starts at character 256
}

void TestRiddleRecord::neverCutsASurrogatePair()
{
    // 254 letters then a character outside the BMP: it is character 255 and
    // must stay whole in part 1, although it takes UTF-16 units 255 and 256.
    const QString emoji = QString::fromUcs4(U"\U0001F600");
    const QString body = Counted(254) + emoji + QStringLiteral("xyz");
    // 254 letters, one emoji and xyz are 258 characters, while size() would give 259.
    QCOMPARE(CharacterCount(body), 258);
    const RiddleParts parts = SplitRiddleBody(body);
    QCOMPARE(CharacterCount(parts[0]), 255);
    QVERIFY(parts[0].endsWith(emoji));
    QCOMPARE(parts[1], QStringLiteral("xyz"));
    QCOMPARE(JoinRiddleBody(parts), body);

    // 1530 characters of which every one is a pair: nothing lost.
    QString wide;
    // These 1530 characters take 3060 UTF-16 units, so a cut that counted units would keep only
    // half of them.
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
    // An offset at or past the end yields empty text instead of failing. A null and an empty
    // QString compare equal, so either result passes.
    QTest::newRow("at the end") << QStringLiteral("abcdef") << 6 << 3 << QString();
    QTest::newRow("past the end") << QStringLiteral("abcdef") << 9 << 3 << QString();
    // The text is three characters in four UTF-16 units; offset 1 and count 1 must return both
    // halves of the pair.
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

// The collate column is the result with case ignored, the sort column the result of the order that
// also separates texts differing in case. Each row gives one direction, and the test derives the
// other by changing the sign.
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
    QTest::newRow("empty first") << QString() << QStringLiteral("a") << -1 << -1;
    QTest::newRow("digits before letters") << QStringLiteral("9") << QStringLiteral("a") << -1 << -1;
    // Accents: beside the base letter, after it, and weaker than any letter.
    QTest::newRow("accent after its base") << QStringLiteral("Apfel") << QStringLiteral("Äpfel") << -1 << -1;
    QTest::newRow("accented before the next letter") << QStringLiteral("Äpfel") << QStringLiteral("Banana") << -1 << -1;
    QTest::newRow("accented before z") << QStringLiteral("Äpfel") << QStringLiteral("zulu") << -1 << -1;
    QTest::newRow("accent is no letter case") << QStringLiteral("Äpfel") << QStringLiteral("apfel") << 1 << 1;
    // The second letters b and c settle the order before the accent on the first letter is looked
    // at.
    QTest::newRow("letters outrank accents") << QStringLiteral("Äb") << QStringLiteral("Ac") << -1 << -1;
    QTest::newRow("accent within the word") << QStringLiteral("cafe") << QStringLiteral("CAFÉ") << -1 << -1;
    QTest::newRow("accented prefix") << QStringLiteral("café") << QStringLiteral("cafes") << -1 << -1;
    QTest::newRow("combining mark") << QStringLiteral("a\u0301b") << QStringLiteral("ac") << -1 << -1;
    // No normalization makes these equal: A followed by U+0308 stays distinct from the single
    // character Ä and sorts before it.
    QTest::newRow("decomposed is not composed") << QStringLiteral("A\u0308pfel") << QStringLiteral("Äpfel") << -1 << -1;
    QTest::newRow("greek tonos") << QStringLiteral("άλφα") << QStringLiteral("αλφα") << 1 << 1;
    QTest::newRow("greek order") << QStringLiteral("Άλφα") << QStringLiteral("βήτα") << -1 << -1;
    QTest::newRow("cyrillic case") << QStringLiteral("МОСКВА") << QStringLiteral("москва") << 0 << -1;
    // Latin letters without a decomposition read as a reader takes them.
    QTest::newRow("sharp s as ss") << QStringLiteral("Strasse") << QStringLiteral("Straße") << -1 << -1;
    // Read as ss, the left side is strasse, a prefix of strassen, so it comes first.
    QTest::newRow("sharp s before more") << QStringLiteral("Straße") << QStringLiteral("Strassen") << -1 << -1;
    QTest::newRow("o with stroke") << QStringLiteral("Øre") << QStringLiteral("Orz") << -1 << -1;
    QTest::newRow("l with stroke") << QStringLiteral("łódź") << QStringLiteral("Lyon") << -1 << -1;
    QTest::newRow("ae ligature") << QStringLiteral("Ærø") << QStringLiteral("Af") << -1 << -1;
    QTest::newRow("compatibility ligature") << QStringLiteral("\uFB01sh") << QStringLiteral("fist") << -1 << -1;
    QTest::newRow("full width") << QStringLiteral("\uFF21pple") << QStringLiteral("apples") << -1 << -1;
    // Outside the Basic Multilingual Plane.
    QTest::newRow("deseret case") << QString::fromUcs4(U"\U00010400x") << QString::fromUcs4(U"\U00010428X") << 0 << -1;
    // U+10401 folds to U+10429, which is above U+10428. Comparing the raw code points would turn
    // the order round.
    QTest::newRow("deseret order") << QString::fromUcs4(U"\U00010428") << QString::fromUcs4(U"\U00010401") << -1 << -1;
    QTest::newRow("emoji after letters") << QStringLiteral("zebra") << QString::fromUcs4(U"\U0001F34E") << -1 << -1;
    QTest::newRow("math letter beside its letter") << QString::fromUcs4(U"\U0001D400pfel") << QStringLiteral("Apfelbaum") << -1 << -1;
    QTest::newRow("math letter after its letter") << QStringLiteral("Apfel") << QString::fromUcs4(U"\U0001D400pfel") << -1 << -1;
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
    QCOMPARE(EqualWithoutCase(a, b), collate == 0);
}

namespace {
// What the database's collation says of two texts.
struct SqlCollation
{
    SqlCollation()
    {
        sqlite3_open(":memory:", &db);
        // Must come before the statement is prepared, because SQLite looks up the collation name
        // while it compiles the SQL.
        RegisterCaseFreeCollation(db);
        sqlite3_prepare_v2(db, "SELECT ?1 = ?2 COLLATE UNICODE_NOCASE, ?1 < ?2 COLLATE UNICODE_NOCASE", -1, &query, nullptr);
    }
    ~SqlCollation()
    {
        // The statement goes first, since sqlite3_close refuses to close a connection that still
        // has one open.
        sqlite3_finalize(query);
        sqlite3_close(db);
    }
    // Returns -1, 0 or 1 like the program's functions, or 99 when the query gives no row.
    int Compare(const QByteArray &a, const QByteArray &b)
    {
        // A statement that has been stepped takes new bindings only after a reset.
        sqlite3_reset(query);
        // The length is passed in bytes, so the text needs no terminator, and SQLITE_TRANSIENT
        // makes SQLite take its own copy.
        sqlite3_bind_text(query, 1, a.constData(), int(a.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(query, 2, b.constData(), int(b.size()), SQLITE_TRANSIENT);
        if (sqlite3_step(query) != SQLITE_ROW)
            return 99;
        return sqlite3_column_int(query, 0) ? 0 : (sqlite3_column_int(query, 1) ? -1 : 1);
    }
    sqlite3 *db = nullptr;
    sqlite3_stmt *query = nullptr;
};
} // namespace

// Walks through every pair and every triple of the words. SQLite requires such an order of a
// collation: its results have to mirror when the arguments swap and carry over from one pair to
// the next, or sorting and index lookups go wrong.
void TestRiddleRecord::collationIsOneTotalOrder()
{
    const QStringList words = {
        QString(), QStringLiteral("a"), QStringLiteral("A"), QStringLiteral("á"), QStringLiteral("a\u0301"),
        QStringLiteral("Apfel"), QStringLiteral("apfel"), QStringLiteral("Äpfel"), QStringLiteral("äpfel"),
        QStringLiteral("Apfelbaum"), QStringLiteral("Banana"), QStringLiteral("zulu"), QStringLiteral("Zürich"),
        QStringLiteral("Straße"), QStringLiteral("STRASSE"), QStringLiteral("strasse"), QStringLiteral("Øre"),
        QStringLiteral("ore"), QStringLiteral("Москва"), QStringLiteral("МОСКВА"), QStringLiteral("Ελλάδα"),
        QStringLiteral("日本"), QString::fromUcs4(U"\U0001F34E"), QString::fromUcs4(U"\U00010400"),
        QString::fromUcs4(U"\U00010428"), QStringLiteral("\uFB01sh"), QStringLiteral("fish"), QStringLiteral("sky"),
        QStringLiteral("Sky"), QStringLiteral("skylark"), QStringLiteral("a b"), QStringLiteral("ab")};
    SqlCollation sql;
    for (const QString &a : words) {
        for (const QString &b : words) {
            const int ab = CollateWithoutCase(a, b);
            QCOMPARE(CollateWithoutCase(b, a), -ab);
            QCOMPARE(ab == 0, EqualWithoutCase(a, b));
            // Equality means the same case-folded text and nothing looser: Sky equals sky, but á
            // and a with U+0301 stay apart.
            QCOMPARE(ab == 0, a.toCaseFolded() == b.toCaseFolded());
            // The database's collation, on UTF-8, agrees with the program's.
            QCOMPARE(sql.Compare(a.toUtf8(), b.toUtf8()), ab);
            for (const QString &c : words) {
                // Ties count as well: Sky <= sky and sky <= skylark must give Sky <= skylark.
                if (ab <= 0 && CollateWithoutCase(b, c) <= 0)
                    QVERIFY2(CollateWithoutCase(a, c) <= 0, qPrintable(a + u' ' + b + u' ' + c));
            }
        }
    }
}

// Only the SQL side is asked, because it takes the bytes as they are. Converting them to QString
// first would put replacement characters in place of the damaged ones.
void TestRiddleRecord::collationReadsDamagedUtf8Safely()
{
    // Bytes that are no UTF-8 reach the collation only from a file written
    // by something else; they must neither be read past nor break the order.
    const QList<QByteArray> texts = {QByteArray("a\xC3"), QByteArray("a\xC3\xA4"), QByteArray("a\xE2\x82"),
                                     QByteArray("a\xF0\x9F\x8D"), QByteArray("a\xFF"), QByteArray("a\x80" "b"),
                                     QByteArray("a\xC0\xAF"), QByteArray("a\xED\xA0\x80"), QByteArray("a")};
    SqlCollation sql;
    for (const QByteArray &a : texts) {
        for (const QByteArray &b : texts) {
            const int ab = sql.Compare(a, b);
            QVERIFY(ab != 99);
            QCOMPARE(sql.Compare(b, a), -ab);
        }
    }
}

QTEST_GUILESS_MAIN(TestRiddleRecord)
#include "tst_riddlerecord.moc"
