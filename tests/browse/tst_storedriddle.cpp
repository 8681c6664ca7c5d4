#include "browse/StoredRiddle.h"
#include "data/Database.h"
#include "data/RecordSet.h"
#include "fixtures/TestDatabase.h"

#include <QtTest>
#include <string>

namespace {

const QString Answer = QStringLiteral("Answer");

// A record set on the riddle table that reads no field with its rows, so
// that the key is read only when asked for.
struct OpenRiddles
{
    explicit OpenRiddles(const TestDatabase &db)
    {
        DataStatus status;
        database = Database::Open(db.path(), &status);
        if (database)
            status = set.Open(database, QStringLiteral("crypticdb"));
        opened = status;
    }
    std::shared_ptr<Database> database;
    RecordSet set;
    DataStatus opened;
};

} // namespace

class TestStoredRiddle : public QObject
{
    Q_OBJECT

private slots:
    void presenceUnderTheKey_data();
    void presenceUnderTheKey();
    void keyThatCannotBeReadIsNoChangedKey();
};

void TestStoredRiddle::presenceUnderTheKey_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("key");
    QTest::addColumn<RecordSet::Presence>("presence");
    QTest::newRow("unchanged") << "" << "Sky" << RecordSet::Presence::Stands;
    QTest::newRow("other letter case") << "" << "SKY" << RecordSet::Presence::Stands;
    QTest::newRow("key changed meanwhile") << "UPDATE crypticdb SET Answer = 'Cloud'" << "Sky" << RecordSet::Presence::Gone;
    QTest::newRow("key emptied meanwhile") << "UPDATE crypticdb SET Answer = ''" << "Sky" << RecordSet::Presence::Gone;
    QTest::newRow("deleted meanwhile") << "DELETE FROM crypticdb" << "Sky" << RecordSet::Presence::Gone;
    QTest::newRow("another key") << "" << "Sea" << RecordSet::Presence::Gone;
}

void TestStoredRiddle::presenceUnderTheKey()
{
    QFETCH(QString, change);
    QFETCH(QString, key);
    QFETCH(RecordSet::Presence, presence);
    TestDatabase db({MakeRiddle(QStringLiteral("Sky body"), QStringLiteral("Sky"))});
    OpenRiddles riddles(db);
    QVERIFY2(riddles.opened.ok(), qPrintable(riddles.opened.description()));
    if (!change.isEmpty())
        db.Execute(change);
    DataStatus failure = DataStatus::RecordIsDeleted();
    QCOMPARE(RiddleStoredUnder(riddles.set, Answer, key, failure), presence);
    QVERIFY(failure.ok());
}

// The row stands, but the page that holds its answer is damaged: the answer
// reads as empty text, which is not the answer taken away.
void TestStoredRiddle::keyThatCannotBeReadIsNoChangedKey()
{
    // Fields of 255 characters of four bytes each fill three pages: the
    // row's page holds the first fields, the two pages after it, the last
    // two of the file, the rest, the answer among them. The first of those
    // two says where the second is; once damaged it no longer does.
    const QString full = QString::fromUcs4(std::u32string(255, U'\U0001F600').c_str(), 255);
    RiddleRecord riddle = MakeRiddle(full, full, full);
    for (QString &part : riddle.parts)
        part = full;
    TestDatabase db({riddle});
    OpenRiddles riddles(db);
    QVERIFY2(riddles.opened.ok(), qPrintable(riddles.opened.description()));
    DataStatus failure;
    QCOMPARE(RiddleStoredUnder(riddles.set, Answer, full, failure), RecordSet::Presence::Stands);

    // Another program's write makes the program read the file afresh rather
    // than the pages it holds.
    db.Execute(QStringLiteral("UPDATE crypticdbclipboard SET clipboard = 'changed'"));
    db.DamagePagesFrom(db.QueryText(QStringLiteral("PRAGMA page_count")).toInt() - 1);
    QCOMPARE(riddles.set.RowPresence(*riddles.set.CurrentBookmark()), RecordSet::Presence::Stands);
    QCOMPARE(RiddleStoredUnder(riddles.set, Answer, full, failure), RecordSet::Presence::Unknown);
    QVERIFY(failure.IsDamage());
    QCOMPARE(failure.file(), riddles.database->path());
}

QTEST_GUILESS_MAIN(TestStoredRiddle)
#include "tst_storedriddle.moc"
