#include "data/Database.h"
#include "data/DatabasePath.h"
#include "data/FileCheck.h"
#include "data/RecordSet.h"
#include "data/RecordSources.h"
#include "data/TextCompare.h"
#include "data/Transaction.h"
#include "fixtures/TestDatabase.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>
#include <random>
#include <thread>
#include <sqlite3.h>
#include <unistd.h>

class TestDatabaseFile : public QObject
{
    Q_OBJECT

private slots:
    void deliveredFileHoldsWhatTheProgramNeeds();
    void helpTextsAreWritten();
    void refusesFilesItCannotUse_data();
    void refusesFilesItCannotUse();
    void refusesAReadOnlyFile();
    void tellsWhyThereIsNoFileToOpen_data();
    void tellsWhyThereIsNoFileToOpen();
    void aFileInUseIsToldInOneWording_data();
    void aFileInUseIsToldInOneWording();
    void failureTextsNameTheFileAndTheReason_data();
    void failureTextsNameTheFileAndTheReason();
    void namesAMissingRecordSource();
    void limitsEveryTextFieldTo255Characters();
    void viewsOrderAndGroupWithoutCase();
    void deletedKeysAreNeverReused();
    void cursorsOnOneFileShareOneConnection();
    void aCommittedTransactionKeepsItsWrites_data();
    void aCommittedTransactionKeepsItsWrites();
    void aTransactionNotCommittedIsUndone_data();
    void aTransactionNotCommittedIsUndone();
    void aTransactionThatCannotBeginSaysWhy();
    void aRefusedCommitLeavesNothingHalfWritten_data();
    void aRefusedCommitLeavesNothingHalfWritten();
    void theCheckCountsOnceUntilTheFileChanges();
    void checksWhatTheProgramNeedsOfItsFile_data();
    void checksWhatTheProgramNeedsOfItsFile();
    void groupedViewsAgreeWithTheirRowsFormedFromTheTable();
    void cursorsOnAGroupedViewShareOnlyAPageThatStillHolds();
    void indexesOfAnOlderOrderAreMadeAnew();
    void checkFindsDamageWhereverAReadWouldMeetIt_data();
    void checkFindsDamageWhereverAReadWouldMeetIt();
    void aCheckThatWouldHoldTheFileTooLongGivesUp();
};

void TestDatabaseFile::deliveredFileHoldsWhatTheProgramNeeds()
{
    TestDatabase db;
    DataStatus status;
    auto database = Database::Open(db.path(), &status);
    QVERIFY2(database, qPrintable(status.description()));
    QVERIFY(database->MissingRecordSources(RecordSources::All()).isEmpty());
    QCOMPARE(db.RiddleCount(), 0);
    QCOMPARE(db.QueryText(QStringLiteral("SELECT group_concat(clipboard) FROM crypticdbclipboard")),
             QStringLiteral("Paste riddles to be imported here..."));
    QCOMPARE(db.QueryText(QStringLiteral("SELECT COUNT(*) || ':' || group_concat(\"import\") FROM crypticdbimported")),
             QStringLiteral("1:"));
    QCOMPARE(db.QueryText(QStringLiteral("SELECT COUNT(*) || ':' || group_concat(riddlebody) FROM crypticdbimported2")),
             QStringLiteral("1:"));
}

void TestDatabaseFile::helpTextsAreWritten()
{
    TestDatabase db;
    auto database = Database::Open(db.path(), nullptr);
    auto help = database->OpenRecordset(RecordSources::Help);
    QCOMPARE(help->RecordCount(), 1);
    const QStringList fields = {QStringLiteral("General"), QStringLiteral("By Answer"), QStringLiteral("By Author"),
                                QStringLiteral("Random"), QStringLiteral("Edit"), QStringLiteral("Check"),
                                QStringLiteral("Import")};
    for (const QString &field : fields) {
        QVERIFY2(help->Fields(field).IsValid(), qPrintable(field));
        QVERIFY2(help->Fields(field).Value().size() > 200, qPrintable(field));
    }
    // The import help ends with one record of exchange text.
    QVERIFY(help->Fields(QStringLiteral("import")).Value().endsWith(QChar(0x00C6)));
}

void TestDatabaseFile::refusesFilesItCannotUse_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("exists");
    QTest::addColumn<QString>("reason");
    QTest::newRow("missing") << QByteArray() << false << QStringLiteral("does not exist");
    QTest::newRow("not a database") << QByteArray(4096, 'x') << true << QStringLiteral("not an SQLite database");
}

void TestDatabaseFile::refusesFilesItCannotUse()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, exists);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("riddledb.mdb"));
    if (exists) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    DataStatus status;
    QVERIFY(!Database::Open(path, &status));
    QVERIFY2(status.description().contains(reason), qPrintable(status.description()));
    QCOMPARE(QFile::exists(path), exists); // nothing was created in its place
    if (exists) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), content); // nor changed
    }
}

void TestDatabaseFile::refusesAReadOnlyFile()
{
    TestDatabase db;
    QFile::setPermissions(db.path(), QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    if (::access(QFile::encodeName(db.path()).constData(), W_OK) == 0)
        QSKIP("this user may write any file (root), so the file cannot be made read-only");
    DataStatus status;
    QVERIFY(!Database::Open(db.path(), &status));
    QVERIFY2(status.description().contains(QStringLiteral("read-only")), qPrintable(status.description()));
}

void TestDatabaseFile::tellsWhyThereIsNoFileToOpen_data()
{
    QTest::addColumn<QString>("condition");
    QTest::addColumn<QString>("reason");
    QTest::newRow("missing") << QStringLiteral("missing") << QStringLiteral("The file does not exist.");
    QTest::newRow("link that loops") << QStringLiteral("loop")
                                     << QStringLiteral("Its name is a link that leads round in a loop and never "
                                                       "reaches a file.");
    QTest::newRow("link to nothing") << QStringLiteral("dangling") << QStringLiteral("It is a link to ");
    QTest::newRow("zero bytes") << QStringLiteral("empty")
                                << QStringLiteral("The file is empty (0 bytes), so it holds none of the tables "
                                                  "Enigmora needs.");
    QTest::newRow("a folder") << QStringLiteral("folder") << QStringLiteral("It is a folder, not a file.");
}

// Each reason the user can act on in its own words, with the file named, and
// nothing made or changed where the file should be.
void TestDatabaseFile::tellsWhyThereIsNoFileToOpen()
{
    QFETCH(QString, condition);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("riddledb.mdb"));
    if (condition == QLatin1String("loop")) {
        QVERIFY(QFile::link(dir.filePath(QStringLiteral("other.mdb")), path));
        QVERIFY(QFile::link(path, dir.filePath(QStringLiteral("other.mdb"))));
    } else if (condition == QLatin1String("dangling")) {
        QVERIFY(QFile::link(dir.filePath(QStringLiteral("moved away.mdb")), path));
    } else if (condition == QLatin1String("empty")) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
    } else if (condition == QLatin1String("folder")) {
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("riddledb.mdb")));
    }
    DataStatus status;
    QVERIFY(!Database::Open(path, &status));
    QVERIFY2(status.description().startsWith(reason), qPrintable(status.description()));
    QCOMPARE(status.file(), path);
    if (condition == QLatin1String("dangling"))
        QVERIFY2(status.description().contains(QStringLiteral("moved away.mdb, which does not exist.")),
                 qPrintable(status.description()));
    if (condition == QLatin1String("empty"))
        QCOMPARE(QFileInfo(path).size(), 0);
    else if (condition != QLatin1String("folder"))
        QVERIFY(!QFileInfo(path).isFile());
}

void TestDatabaseFile::aFileInUseIsToldInOneWording_data()
{
    QTest::addColumn<QString>("lock");
    // Another program reading or writing holds the file whole while it
    // commits: the program cannot even read its catalogue.
    QTest::newRow("held whole") << QStringLiteral("exclusive");
    // Another program is about to write: the program can read, not write.
    QTest::newRow("held for writing") << QStringLiteral("reserved");
}

void TestDatabaseFile::aFileInUseIsToldInOneWording()
{
    QFETCH(QString, lock);
    TestDatabase db({MakeRiddle(QStringLiteral("one"), QStringLiteral("1"))});
    sqlite3 *other = nullptr;
    QCOMPARE(sqlite3_open_v2(QFile::encodeName(db.path()).constData(), &other, SQLITE_OPEN_READWRITE, nullptr),
             SQLITE_OK);
    const bool whole = lock == QLatin1String("exclusive");
    QCOMPARE(sqlite3_exec(other, whole ? "BEGIN EXCLUSIVE" : "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    DataStatus status;
    {
        // Held whole, the open itself waits out the busy timeout.
        auto database = Database::Open(db.path(), &status);
        QCOMPARE(bool(database), !whole);
        if (database) {
            sqlite3_busy_timeout(database->handle(), 20);
            status = database->CheckUsable();
        }
    }
    sqlite3_close_v2(other);
    QVERIFY(!status.ok());
    QVERIFY(status.IsBusy());
    QCOMPARE(status.description(), QStringLiteral("Another program is using it and did not let go of it within 5 "
                                                  "seconds; start Enigmora again when that program has finished "
                                                  "with it."));
    QCOMPARE(status.file(), db.path());
}

void TestDatabaseFile::failureTextsNameTheFileAndTheReason_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QString>("text");
    const QString file = QStringLiteral("/home/ann/riddles/riddledb.mdb");
    QTest::newRow("folder may not be written")
        << int(SQLITE_READONLY_DIRECTORY) << QStringLiteral("attempt to write a readonly database")
        << QStringLiteral("the file %1 cannot be written, because the folder /home/ann/riddles that holds it may not "
                          "be written by this user, and every change needs a journal file beside it there.")
               .arg(file);
    QTest::newRow("file read-only") << int(SQLITE_READONLY) << QStringLiteral("attempt to write a readonly database")
                                    << QStringLiteral("the file %1 cannot be written.").arg(file);
    QTest::newRow("table lost meanwhile") << int(SQLITE_ERROR) << QStringLiteral("no such table: Help")
                                          << QStringLiteral("the file %1 has no table or query named Help.").arg(file);
    QTest::newRow("damaged") << int(SQLITE_CORRUPT) << QStringLiteral("database disk image is malformed")
                             << QStringLiteral("the file %1 is damaged.").arg(file);
}

void TestDatabaseFile::failureTextsNameTheFileAndTheReason()
{
    QFETCH(int, code);
    QFETCH(QString, engine);
    QFETCH(QString, text);
    QCOMPARE(DataFailureText(DataStatus::EngineFailure(code, engine, QStringLiteral("/home/ann/riddles/riddledb.mdb"))),
             text);
}

void TestDatabaseFile::namesAMissingRecordSource()
{
    TestDatabase db;
    db.Execute(QStringLiteral("DROP VIEW riddleDuplicate"));
    auto database = Database::Open(db.path(), nullptr);
    QVERIFY(database);
    QCOMPARE(database->MissingRecordSources(RecordSources::All()), QStringList{RecordSources::AnswerDuplicates});
    DataStatus status;
    auto set = database->OpenRecordset(RecordSources::AnswerDuplicates, &status);
    QVERIFY(!status.ok());
    QVERIFY(status.description().contains(RecordSources::AnswerDuplicates));
    QVERIFY(!set->IsOpen());
    QCOMPARE(set->MoveFirst().description(), status.description());
}

void TestDatabaseFile::limitsEveryTextFieldTo255Characters()
{
    TestDatabase db;
    const QString fits(255, QChar(u'ß'));
    db.Execute(QStringLiteral("INSERT INTO crypticdb (Riddle, Answer, Author) VALUES ('%1', '%1', '%1')").arg(fits));
    QCOMPARE(db.RiddleCount(), 1);
    for (const char *field : {"Riddle", "Riddle6", "Answer", "Author"}) {
        bool refused = false;
        try {
            db.Execute(QStringLiteral("INSERT INTO crypticdb (%1) VALUES ('%2')").arg(QLatin1String(field), fits + u'x'));
        } catch (const std::exception &) {
            refused = true;
        }
        QVERIFY2(refused, field);
    }
    QCOMPARE(db.RiddleCount(), 1);
}

void TestDatabaseFile::viewsOrderAndGroupWithoutCase()
{
    const QStringList answers = {QStringLiteral("äpfel"), QStringLiteral("Zebra"), QStringLiteral("apple"),
                                 QStringLiteral("Äpfel"), QStringLiteral("Apple"), QStringLiteral("banana"),
                                 QStringLiteral("ÄPFEL"), QString(),                QStringLiteral("Kelvin")};
    QVector<RiddleRecord> riddles;
    for (const QString &a : answers)
        riddles << MakeRiddle(QStringLiteral("body of ") + a, a, a.isEmpty() ? QString() : QStringLiteral("A"));
    TestDatabase db(riddles);

    // riddleQuery: ordered as the program's own comparison orders, then by key.
    auto database = Database::Open(db.path(), nullptr);
    auto byAnswer = database->OpenRecordset(RecordSources::ByAnswer);
    QStringList seen;
    while (!byAnswer->Eof()) {
        seen << byAnswer->Fields(QStringLiteral("Answer")).Value();
        QVERIFY(byAnswer->MoveNext().ok());
    }
    QStringList expected = answers;
    std::stable_sort(expected.begin(), expected.end(),
                     [](const QString &a, const QString &b) { return CollateWithoutCase(a, b) < 0; });
    QCOMPARE(seen, expected);

    // riddleDuplicate: äpfel, Äpfel and ÄPFEL are one answer of three riddles,
    // spelled as the first of them, and sort as "apfel"; apple/Apple two; the
    // rest are alone.
    auto dups = database->OpenRecordset(RecordSources::AnswerDuplicates);
    QStringList rows;
    while (!dups->Eof()) {
        rows << dups->Fields(QStringLiteral("AnswerField")).Value() + u'=' + dups->Fields(QStringLiteral("NumberOfDups")).Value();
        QVERIFY(dups->MoveNext().ok());
    }
    QCOMPARE(rows, (QStringList{QStringLiteral("äpfel=3"), QStringLiteral("apple=2")}));

    auto authors = database->OpenRecordset(RecordSources::AuthorDuplicates);
    QCOMPARE(authors->RecordCount(), 1); // the empty author has no row
    QCOMPARE(authors->Fields(QStringLiteral("NumberOfDups")).Value(), QStringLiteral("8"));
}

void TestDatabaseFile::deletedKeysAreNeverReused()
{
    TestDatabase db({MakeRiddle(QStringLiteral("one"), QStringLiteral("1")), MakeRiddle(QStringLiteral("two"), QStringLiteral("2"))});
    const qint64 last = db.RiddleKeys().last();
    db.Execute(QStringLiteral("DELETE FROM crypticdb WHERE ID = %1").arg(last));
    db.Insert(MakeRiddle(QStringLiteral("three"), QStringLiteral("3")));
    QVERIFY(db.RiddleKeys().last() > last);
}

void TestDatabaseFile::cursorsOnOneFileShareOneConnection()
{
    TestDatabase db;
    auto a = Database::Open(db.path(), nullptr);
    auto b = Database::Open(db.path(), nullptr);
    QCOMPARE(a.get(), b.get());
}

namespace {

// Two riddles written one after the other, as an import step writes its rows.
DataStatus WriteTwoRiddles(Database &database)
{
    for (const char *answer : {"first", "second"}) {
        if (sqlite3_exec(database.handle(),
                         QByteArrayLiteral("INSERT INTO crypticdb (Riddle, Answer) VALUES ('body', '") + answer + "')",
                         nullptr, nullptr, nullptr)
            != SQLITE_OK)
            return database.EngineFailure();
    }
    return DataStatus();
}

} // namespace

void TestDatabaseFile::aCommittedTransactionKeepsItsWrites_data()
{
    QTest::addColumn<bool>("afterReads");
    QTest::newRow("on a quiet connection") << false;
    // A list loader's reads share one read transaction; a write begun
    // meanwhile must end it first, or its BEGIN would be refused as nested.
    QTest::newRow("amid a burst of reads") << true;
}

void TestDatabaseFile::aCommittedTransactionKeepsItsWrites()
{
    QFETCH(bool, afterReads);
    TestDatabase db({MakeRiddle(QStringLiteral("one"), QStringLiteral("1"))});
    auto database = Database::Open(db.path(), nullptr);
    QVERIFY(database);
    bool burstHeld = false;
    bool burstEnded = false;
    DataStatus begun;
    DataStatus written;
    DataStatus committed;
    DataStatus committedAgain;
    QEventLoop loop;
    QTimer::singleShot(0, &loop, [&] {
        if (afterReads) {
            database->BeforeRead();
            burstHeld = database->InReadBurst();
        }
        Transaction transaction(*database);
        burstEnded = !database->InReadBurst();
        begun = transaction.Status();
        if (begun.ok())
            written = WriteTwoRiddles(*database);
        if (written.ok())
            committed = transaction.Commit();
        committedAgain = transaction.Commit();
        loop.quit();
    });
    loop.exec();
    QCOMPARE(burstHeld, afterReads);
    QVERIFY(burstEnded);
    QVERIFY2(begun.ok(), qPrintable(begun.description()));
    QVERIFY(written.ok());
    QVERIFY(committed.ok());
    // Nothing is open to commit a second time; that is no silent success.
    QVERIFY(!committedAgain.ok());
    QCOMPARE(committedAgain.file(), db.path());
    // Read past the program's connection: the rows are in the file itself.
    QCOMPARE(db.RiddleCount(), 3);
    QVERIFY(sqlite3_get_autocommit(database->handle()));
}

void TestDatabaseFile::aTransactionNotCommittedIsUndone_data()
{
    QTest::addColumn<bool>("rollBackFirst");
    QTest::newRow("left to go out of scope") << false;
    QTest::newRow("rolled back, then out of scope") << true;
}

void TestDatabaseFile::aTransactionNotCommittedIsUndone()
{
    QFETCH(bool, rollBackFirst);
    TestDatabase db({MakeRiddle(QStringLiteral("one"), QStringLiteral("1"))});
    auto database = Database::Open(db.path(), nullptr);
    QVERIFY(database);
    {
        Transaction transaction(*database);
        QVERIFY(transaction.Status().ok());
        QVERIFY(WriteTwoRiddles(*database).ok());
        if (rollBackFirst) {
            QVERIFY(transaction.Rollback().ok());
            QCOMPARE(db.RiddleCount(), 1);
        }
    }
    QCOMPARE(db.RiddleCount(), 1);
    QCOMPARE(db.QueryText(QStringLiteral("SELECT Answer FROM crypticdb")), QStringLiteral("1"));
    // The connection is free for the next step's transaction.
    Transaction next(*database);
    QVERIFY(next.Status().ok());
}

void TestDatabaseFile::aTransactionThatCannotBeginSaysWhy()
{
    TestDatabase db({MakeRiddle(QStringLiteral("one"), QStringLiteral("1"))});
    auto database = Database::Open(db.path(), nullptr);
    QVERIFY(database);
    {
        // Another program about to write: the write lock is refused at once.
        sqlite3 *other = nullptr;
        QCOMPARE(sqlite3_open_v2(QFile::encodeName(db.path()).constData(), &other, SQLITE_OPEN_READWRITE, nullptr),
                 SQLITE_OK);
        QCOMPARE(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_busy_timeout(database->handle(), 20);
        Transaction blocked(*database);
        const DataStatus begun = blocked.Status();
        sqlite3_close_v2(other);
        QVERIFY(!begun.ok());
        QVERIFY(begun.IsBusy());
        QCOMPARE(begun.file(), db.path());
        // A commit of what never began is that same failure, never success.
        const DataStatus committed = blocked.Commit();
        QVERIFY(!committed.ok());
        QCOMPARE(committed.engineCode(), begun.engineCode());
    }

    // One that cannot begin inside another must not undo the other's writes
    // as it goes out of scope.
    sqlite3_busy_timeout(database->handle(), 5000);
    Transaction outer(*database);
    QVERIFY(outer.Status().ok());
    QVERIFY(WriteTwoRiddles(*database).ok());
    {
        Transaction inner(*database);
        QVERIFY(!inner.Status().ok());
    }
    QVERIFY(!sqlite3_get_autocommit(database->handle()));
    QVERIFY(outer.Commit().ok());
    QCOMPARE(db.RiddleCount(), 3);
}

void TestDatabaseFile::aRefusedCommitLeavesNothingHalfWritten_data()
{
    QTest::addColumn<QString>("refusal");
    // A constraint checked only at COMMIT: the engine keeps the transaction
    // open, with both riddles in it, after refusing.
    QTest::newRow("deferred constraint") << QStringLiteral("constraint");
    // Another program reading: the commit cannot have the file to itself.
    QTest::newRow("file held by a reader") << QStringLiteral("reader");
}

void TestDatabaseFile::aRefusedCommitLeavesNothingHalfWritten()
{
    QFETCH(QString, refusal);
    TestDatabase db({MakeRiddle(QStringLiteral("one"), QStringLiteral("1"))});
    if (refusal == QLatin1String("constraint")) {
        db.Execute(QStringLiteral("CREATE TABLE Origin (Riddle INTEGER REFERENCES crypticdb (ID) "
                                  "DEFERRABLE INITIALLY DEFERRED)"));
        db.Execute(QStringLiteral("CREATE TRIGGER OriginOfEachRiddle AFTER INSERT ON crypticdb "
                                  "BEGIN INSERT INTO Origin VALUES (NEW.ID + 1000); END"));
    }
    auto database = Database::Open(db.path(), nullptr);
    QVERIFY(database);
    QCOMPARE(sqlite3_exec(database->handle(), "PRAGMA foreign_keys = ON", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_busy_timeout(database->handle(), 20);

    sqlite3 *reader = nullptr;
    sqlite3_stmt *reading = nullptr;
    DataStatus committed;
    {
        Transaction transaction(*database);
        QVERIFY(transaction.Status().ok());
        QVERIFY(WriteTwoRiddles(*database).ok());
        if (refusal == QLatin1String("reader")) {
            QCOMPARE(sqlite3_open_v2(QFile::encodeName(db.path()).constData(), &reader, SQLITE_OPEN_READONLY,
                                     nullptr),
                     SQLITE_OK);
            QCOMPARE(sqlite3_prepare_v2(reader, "SELECT ID FROM crypticdb", -1, &reading, nullptr), SQLITE_OK);
            QCOMPARE(sqlite3_step(reading), SQLITE_ROW);
        }
        committed = transaction.Commit();
        sqlite3_finalize(reading);
        sqlite3_close_v2(reader);
    }
    QVERIFY(!committed.ok());
    QCOMPARE(committed.file(), db.path());
    if (refusal == QLatin1String("reader"))
        QVERIFY(committed.IsBusy());
    else
        QCOMPARE(committed.engineCode() & 0xff, SQLITE_CONSTRAINT);
    QVERIFY(sqlite3_get_autocommit(database->handle()));
    QCOMPARE(db.RiddleCount(), 1);
}

namespace {
int CollectCounts(unsigned, void *context, void *statement, void *)
{
    const QString sql = QString::fromUtf8(sqlite3_sql(static_cast<sqlite3_stmt *>(statement)));
    if (sql.startsWith(QLatin1String("SELECT COUNT(*)")))
        static_cast<QStringList *>(context)->append(sql);
    return 0;
}
} // namespace

// The start-up check counts the riddles; a cursor on the table opened next
// takes that count instead of reading the index again, and counts afresh
// once another program or this one has written.
void TestDatabaseFile::theCheckCountsOnceUntilTheFileChanges()
{
    TestDatabase db({MakeRiddle(QStringLiteral("one"), QStringLiteral("1")), MakeRiddle(QStringLiteral("two"), QStringLiteral("2"))});
    auto database = Database::Open(db.path(), nullptr);
    QVERIFY(database);
    QVERIFY(database->CheckUsable().ok());
    QStringList counted;
    sqlite3_trace_v2(database->handle(), SQLITE_TRACE_STMT, &CollectCounts, &counted);

    QCOMPARE(database->OpenRecordset(RecordSources::Riddles)->RecordCount(), 2);
    QCOMPARE(counted, QStringList());

    db.Insert(MakeRiddle(QStringLiteral("three"), QStringLiteral("3")));
    QCOMPARE(database->OpenRecordset(RecordSources::Riddles)->RecordCount(), 3);
    QCOMPARE(counted.size(), 1);

    auto riddles = database->OpenRecordset(RecordSources::Riddles);
    QVERIFY(riddles->Delete().ok());
    QCOMPARE(database->OpenRecordset(RecordSources::Riddles)->RecordCount(), 2);
    sqlite3_trace_v2(database->handle(), 0, nullptr, nullptr);
}

void TestDatabaseFile::checksWhatTheProgramNeedsOfItsFile_data()
{
    QTest::addColumn<QString>("problem");
    QTest::addColumn<QString>("reason");
    QTest::newRow("none") << QStringLiteral("none") << QString();
    // The engine cannot make its journal beside the file: a link of the
    // journal's name that leads nowhere stops it whoever runs the program,
    // root included.
    QTest::newRow("journal cannot be made") << QStringLiteral("journal") << QStringLiteral("journal file");
    QTest::newRow("folder cannot be written") << QStringLiteral("folder")
                                              << QStringLiteral("may not be written by this user");
    QTest::newRow("riddle table lacks a field") << QStringLiteral("field")
                                                << QStringLiteral("crypticdb has no field named Author");
    QTest::newRow("help lacks a field") << QStringLiteral("help") << QStringLiteral("Help has no field named Check");
    QTest::newRow("damaged") << QStringLiteral("damaged") << QStringLiteral("damaged");
    QTest::newRow("another program writes") << QStringLiteral("busy") << QStringLiteral("Another program");
}

void TestDatabaseFile::checksWhatTheProgramNeedsOfItsFile()
{
    QFETCH(QString, problem);
    QFETCH(QString, reason);
    TestDatabase fixture({MakeRiddle(QStringLiteral("one"), QStringLiteral("1"))});
    if (problem == QLatin1String("field"))
        fixture.Execute(QStringLiteral("ALTER TABLE crypticdb RENAME COLUMN Author TO Writer"));
    else if (problem == QLatin1String("help"))
        fixture.Execute(QStringLiteral("ALTER TABLE Help RENAME COLUMN \"Check\" TO Examine"));
    else if (problem == QLatin1String("damaged"))
        fixture.DamagePagesFrom(2);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("riddledb.mdb"));
    QVERIFY(QFile::copy(fixture.path(), path));
    if (problem == QLatin1String("journal")) {
        QVERIFY(QFile::link(folder.filePath(QStringLiteral("no such folder/journal")), path + QStringLiteral("-journal")));
    } else if (problem == QLatin1String("folder")) {
        QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::ExeOwner);
        if (::access(QFile::encodeName(folder.path()).constData(), W_OK) == 0) {
            QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            QSKIP("this user may write in any folder (root); the journal's link covers the case");
        }
    }
    QFile original(path);
    QVERIFY(original.open(QIODevice::ReadOnly));
    const QByteArray before = original.readAll();
    original.close();

    DataStatus status;
    {
        auto database = Database::Open(path, &status);
        QVERIFY2(database, qPrintable(status.description()));
        sqlite3 *other = nullptr;
        if (problem == QLatin1String("busy")) {
            sqlite3_busy_timeout(database->handle(), 20);
            QCOMPARE(sqlite3_open_v2(QFile::encodeName(path).constData(), &other, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
            QCOMPARE(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
        }
        status = database->CheckUsable();
        sqlite3_close_v2(other);
    }
    QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    if (reason.isEmpty()) {
        QVERIFY2(status.ok(), qPrintable(status.description()));
    } else {
        QVERIFY(!status.ok());
        QVERIFY2(status.description().contains(reason), qPrintable(status.description()));
        QCOMPARE(status.file(), QFileInfo(path).absoluteFilePath());
        if (problem == QLatin1String("folder"))
            QVERIFY2(status.description().contains(QDir::toNativeSeparators(folder.path())),
                     qPrintable(status.description()));
    }
    // Trying a write leaves the file exactly as it was.
    QVERIFY(original.open(QIODevice::ReadOnly));
    QCOMPARE(original.readAll(), before);
    QVERIFY(!QFileInfo::exists(path + QStringLiteral("-journal")) || problem == QLatin1String("journal"));
}

// The delivered grouped views are formed from the table through its index;
// what a cursor reads must be exactly what the views say, spellings, counts
// and first keys, however the riddles are cased, emptied or deleted.
void TestDatabaseFile::groupedViewsAgreeWithTheirRowsFormedFromTheTable()
{
    QVector<RiddleRecord> riddles;
    const QStringList answers = {QStringLiteral("Sky"),   QStringLiteral("SKY"),   QStringLiteral("sky"),
                                 QString(),               QStringLiteral("Äpfel"), QStringLiteral("äpfel"),
                                 QStringLiteral("alone"), QString(),               QStringLiteral("O'Brien"),
                                 QStringLiteral("o'brien"), QStringLiteral("Straße"), QStringLiteral("ß")};
    for (int i = 0; i < 300; ++i)
        riddles << MakeRiddle(QStringLiteral("body %1").arg(i), answers.at(i % answers.size()) + (i % 7 == 0 ? QString::number(i % 3) : QString()),
                              i % 5 == 0 ? QString() : answers.at((i * 7) % answers.size()));
    TestDatabase db(riddles);
    db.Execute(QStringLiteral("DELETE FROM crypticdb WHERE ID % 11 = 0"));
    for (const QString &view : {RecordSources::AnswerDuplicates, RecordSources::AuthorDuplicates}) {
        const QString expected = db.QueryText(QStringLiteral("SELECT group_concat(r, '|') FROM (SELECT %1 || '=' || NumberOfDups "
                                                             "|| '@' || FirstID AS r FROM %2)")
                                                  .arg(RecordSources::Fields(view).first(), view));
        auto set = Database::Open(db.path(), nullptr)->OpenRecordset(view);
        QStringList seen;
        const QString key = RecordSources::Fields(view).first();
        while (!set->Eof()) {
            seen << set->Fields(key).Value() + u'=' + set->Fields(QStringLiteral("NumberOfDups")).Value() + u'@'
                        + set->Fields(QStringLiteral("FirstID")).Value();
            QVERIFY(set->MoveNext().ok());
        }
        QCOMPARE(seen.join(u'|'), expected);
        QCOMPARE(set->RecordCount(), seen.size());
        // Each group is found by its value in any case, and is the view's row.
        for (const QString &row : std::as_const(seen)) {
            const QString value = row.section(u'=', 0, 0);
            const QString upper = EqualWithoutCase(value.toUpper(), value) ? value.toUpper() : value;
            QVERIFY(set->FindFirst(key, upper).ok());
            QCOMPARE(set->Fields(key).Value() + u'=' + set->Fields(QStringLiteral("NumberOfDups")).Value() + u'@'
                         + set->Fields(QStringLiteral("FirstID")).Value(),
                     row);
        }
    }
}

// Cursors opened one after another on a grouped view may take the first
// page that the one before read, but never once the file has changed, and
// never the groups as a cursor holds them from an earlier read.
void TestDatabaseFile::cursorsOnAGroupedViewShareOnlyAPageThatStillHolds()
{
    TestDatabase db({MakeRiddle(QStringLiteral("1"), QStringLiteral("moon")), MakeRiddle(QStringLiteral("2"), QStringLiteral("Moon")),
                     MakeRiddle(QStringLiteral("3"), QStringLiteral("sun")), MakeRiddle(QStringLiteral("4"), QStringLiteral("sun"))});
    auto database = Database::Open(db.path(), nullptr);
    QVERIFY(database);
    const auto firstGroups = [](RecordSet &set) {
        QStringList groups;
        for (int i = 0; i < 2 && !set.Eof(); ++i) {
            groups << set.Fields(QStringLiteral("AnswerField")).Value() + u'='
                          + set.Fields(QStringLiteral("NumberOfDups")).Value();
            if (!set.MoveNext().ok())
                break;
        }
        return groups.join(u' ');
    };
    auto held = database->OpenRecordset(RecordSources::AnswerDuplicates);
    QCOMPARE(firstGroups(*database->OpenRecordset(RecordSources::AnswerDuplicates)), QStringLiteral("moon=2 sun=2"));

    // Another program adds a riddle whose answer sorts first.
    db.Insert(MakeRiddle(QStringLiteral("5"), QStringLiteral("Earth")));
    db.Insert(MakeRiddle(QStringLiteral("6"), QStringLiteral("earth")));
    QCOMPARE(firstGroups(*database->OpenRecordset(RecordSources::AnswerDuplicates)), QStringLiteral("Earth=2 moon=2"));

    // A third moon: the cursor opened first keeps its moon as it read it
    // when it reads the first page again; the next cursor sees three.
    db.Insert(MakeRiddle(QStringLiteral("7"), QStringLiteral("MOON")));
    QVERIFY(held->FindFirst(QStringLiteral("AnswerField"), QStringLiteral("moon")).ok());
    QVERIFY(held->MoveFirst().ok());
    QCOMPARE(firstGroups(*held), QStringLiteral("Earth=2 moon=2"));
    QCOMPARE(firstGroups(*database->OpenRecordset(RecordSources::AnswerDuplicates)), QStringLiteral("Earth=2 moon=3"));
}

namespace {
// The collation of an older edition of the program, for the test: the
// reverse of today's order.
int ReversedOrder(void *, int lenA, const void *a, int lenB, const void *b)
{
    return -CollateWithoutCase(QString::fromUtf8(static_cast<const char *>(a), lenA),
                               QString::fromUtf8(static_cast<const char *>(b), lenB));
}
} // namespace

// A file whose indexes an older edition built in another order: a find that
// seeks through them would pass over riddles that are there, so the start-up
// builds them anew, once, and the finds see every riddle.
void TestDatabaseFile::indexesOfAnOlderOrderAreMadeAnew()
{
    TestDatabase db;
    const QStringList answers = {QStringLiteral("apple"), QStringLiteral("Äpfel"), QStringLiteral("banana"),
                                 QStringLiteral("cherry"), QStringLiteral("date"),  QStringLiteral("Zebra")};
    {
        sqlite3 *old = nullptr;
        QCOMPARE(sqlite3_open_v2(QFile::encodeName(db.path()).constData(), &old, SQLITE_OPEN_READWRITE, nullptr),
                 SQLITE_OK);
        sqlite3_create_collation_v2(old, CaseFreeCollation, SQLITE_UTF8, nullptr, &ReversedOrder, nullptr);
        sqlite3_exec(old, "BEGIN", nullptr, nullptr, nullptr);
        for (const QString &answer : answers) {
            const QByteArray sql = "INSERT INTO crypticdb (Riddle, Answer) VALUES ('body', '" + answer.toUtf8() + "')";
            QCOMPARE(sqlite3_exec(old, sql.constData(), nullptr, nullptr, nullptr), SQLITE_OK);
        }
        sqlite3_exec(old, "PRAGMA user_version = 1", nullptr, nullptr, nullptr);
        sqlite3_exec(old, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(old);
    }
    DataStatus status;
    auto database = Database::Open(db.path(), &status);
    QVERIFY2(database, qPrintable(status.description()));
    QVERIFY2(database->CheckUsable().ok(), qPrintable(database->CheckUsable().description()));
    QCOMPARE(db.QueryText(QStringLiteral("PRAGMA user_version")), QString::number(CollationEdition));
    QCOMPARE(db.QueryText(QStringLiteral("PRAGMA integrity_check")), QStringLiteral("ok"));
    for (const QString &answer : answers) {
        auto riddles = database->OpenRecordset(RecordSources::ByAnswer);
        QVERIFY(riddles->FindFirst(QStringLiteral("Answer"), answer).ok());
        QVERIFY2(!riddles->Eof() && riddles->CurrentValue(QStringLiteral("Answer")) == answer, qPrintable(answer));
    }
    QCOMPARE(db.RiddleCount(), answers.size());
}

namespace {

// Whether every row of every source reads to its end, through the views'
// orders and so through every index, as the lists and screens read them.
bool EverythingReads(const QString &path)
{
    sqlite3 *db = nullptr;
    sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    RegisterCaseFreeCollation(db);
    bool whole = true;
    QStringList reads;
    for (const QString &source : RecordSources::All())
        reads << QStringLiteral("SELECT * FROM \"%1\"").arg(source);
    reads << QStringLiteral("SELECT COUNT(*) FROM crypticdb");
    for (const QString &sql : std::as_const(reads)) {
        sqlite3_stmt *stmt = nullptr;
        int rc = sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &stmt, nullptr);
        while (rc == SQLITE_OK && (rc = sqlite3_step(stmt)) == SQLITE_ROW)
            rc = SQLITE_OK;
        whole = whole && rc == SQLITE_DONE;
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    return whole;
}

QByteArray Contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

void TestDatabaseFile::checkFindsDamageWhereverAReadWouldMeetIt_data()
{
    QTest::addColumn<QString>("damage");
    QTest::addColumn<int>("copies");
    QTest::newRow("sound") << QStringLiteral("none") << 1;
    QTest::newRow("zeroed in its middle") << QStringLiteral("zeroed") << 1;
    QTest::newRow("ten flipped bits") << QStringLiteral("bits") << 40;
}

// A copy that the start-up accepts but that a screen would fail to read to
// its end: the check of the whole file must find it, and change nothing.
void TestDatabaseFile::checkFindsDamageWhereverAReadWouldMeetIt()
{
    QFETCH(QString, damage);
    QFETCH(int, copies);
    QVector<RiddleRecord> riddles;
    for (int i = 0; i < 1500; ++i)
        riddles << MakeRiddle(QStringLiteral("riddle body number %1 ").arg(i).repeated(1 + i % 9),
                              QStringLiteral("Answer %1").arg(i % 700), QStringLiteral("Author %1").arg(i % 40));
    TestDatabase sound(riddles);
    const QByteArray original = Contents(sound.path());
    const int pageSize = sound.QueryText(QStringLiteral("PRAGMA page_size")).toInt();
    QTemporaryDir folder;
    int found = 0;
    int unreadable = 0;
    for (int copy = 0; copy < copies; ++copy) {
        QByteArray bytes = original;
        if (damage == QLatin1String("zeroed")) {
            const qsizetype middle = (bytes.size() / pageSize / 2) * pageSize;
            std::fill(bytes.begin() + middle, bytes.begin() + middle + 3 * pageSize, '\0');
        } else if (damage == QLatin1String("bits")) {
            std::mt19937 random(copy + 1);
            for (int flip = 0; flip < 10; ++flip) {
                const qsizetype at = qsizetype(random() % quint64(bytes.size()));
                bytes[at] = char(bytes[at] ^ (1 << (random() % 8)));
            }
        }
        const QString path = folder.filePath(QStringLiteral("copy-%1.mdb").arg(copy));
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            QCOMPARE(file.write(bytes), bytes.size());
        }
        const bool readable = EverythingReads(path);
        const DataStatus checked = FileCheck::Run(path);
        // The check writes nothing: no byte, no journal.
        QCOMPARE(Contents(path), bytes);
        QVERIFY(!QFileInfo::exists(path + QStringLiteral("-journal")));
        if (!readable) {
            ++unreadable;
            QVERIFY2(checked.IsDamage(), qPrintable(QStringLiteral("copy %1: %2").arg(copy).arg(checked.description())));
            QCOMPARE(checked.file(), path);
        }
        found += checked.IsDamage() ? 1 : 0;
        if (damage == QLatin1String("none"))
            QVERIFY2(checked.ok(), qPrintable(checked.description()));
    }
    if (damage == QLatin1String("zeroed"))
        QCOMPARE(found, 1);
    // Enough of the flipped copies fail a read for the case to mean something.
    if (damage == QLatin1String("bits"))
        QVERIFY2(unreadable >= copies / 4, qPrintable(QString::number(unreadable)));
}

namespace {

// A disk that takes `delayMs` for every read, made the default for the
// engine while it lives: on it, the check's pass over the pages of a small
// file lasts as long as it would on a large file or a cold disk.
class SlowDisk
{
public:
    explicit SlowDisk(int delayMs)
    {
        s_delayMs = delayMs;
        s_real = sqlite3_vfs_find(nullptr);
        m_vfs = *s_real;
        m_vfs.zName = "slowdisk";
        m_vfs.pNext = nullptr;
        m_vfs.szOsFile = int(sizeof(File)) + s_real->szOsFile;
        m_vfs.xOpen = &Open;
        sqlite3_vfs_register(&m_vfs, 1);
    }
    ~SlowDisk()
    {
        sqlite3_vfs_unregister(&m_vfs);
        sqlite3_vfs_register(s_real, 1);
    }
    SlowDisk(const SlowDisk &) = delete;
    SlowDisk &operator=(const SlowDisk &) = delete;

private:
    struct File
    {
        sqlite3_file base;
        sqlite3_file *real;
    };
    static sqlite3_file *Real(sqlite3_file *file) { return reinterpret_cast<File *>(file)->real; }
    static int Open(sqlite3_vfs *, sqlite3_filename name, sqlite3_file *file, int flags, int *outFlags)
    {
        auto *slow = reinterpret_cast<File *>(file);
        slow->real = reinterpret_cast<sqlite3_file *>(slow + 1);
        const int rc = s_real->xOpen(s_real, name, slow->real, flags, outFlags);
        // The engine closes a file only through the methods that its open set.
        slow->base.pMethods = slow->real->pMethods ? &s_methods : nullptr;
        return rc;
    }
    static int Close(sqlite3_file *f) { return Real(f)->pMethods->xClose(Real(f)); }
    static int Read(sqlite3_file *f, void *to, int amount, sqlite3_int64 offset)
    {
        QThread::msleep(s_delayMs);
        return Real(f)->pMethods->xRead(Real(f), to, amount, offset);
    }
    static int Write(sqlite3_file *f, const void *from, int amount, sqlite3_int64 offset)
    {
        return Real(f)->pMethods->xWrite(Real(f), from, amount, offset);
    }
    static int Truncate(sqlite3_file *f, sqlite3_int64 size) { return Real(f)->pMethods->xTruncate(Real(f), size); }
    static int Sync(sqlite3_file *f, int flags) { return Real(f)->pMethods->xSync(Real(f), flags); }
    static int FileSize(sqlite3_file *f, sqlite3_int64 *size) { return Real(f)->pMethods->xFileSize(Real(f), size); }
    static int Lock(sqlite3_file *f, int level) { return Real(f)->pMethods->xLock(Real(f), level); }
    static int Unlock(sqlite3_file *f, int level) { return Real(f)->pMethods->xUnlock(Real(f), level); }
    static int CheckReserved(sqlite3_file *f, int *out) { return Real(f)->pMethods->xCheckReservedLock(Real(f), out); }
    static int Control(sqlite3_file *f, int op, void *arg) { return Real(f)->pMethods->xFileControl(Real(f), op, arg); }
    static int SectorSize(sqlite3_file *f) { return Real(f)->pMethods->xSectorSize(Real(f)); }
    static int Device(sqlite3_file *f) { return Real(f)->pMethods->xDeviceCharacteristics(Real(f)); }

    // Version 1: no shared memory and no mapped reads, so every page is read.
    static inline const sqlite3_io_methods s_methods = {1,    &Close,         &Read,    &Write,      &Truncate,
                                                        &Sync, &FileSize,     &Lock,    &Unlock,     &CheckReserved,
                                                        &Control, &SectorSize, &Device, nullptr,   nullptr,
                                                        nullptr,  nullptr,     nullptr, nullptr};
    static inline sqlite3_vfs *s_real = nullptr;
    static inline int s_delayMs = 0;
    sqlite3_vfs m_vfs{};
};

} // namespace

// A check that outlasts its longest hold is given up: it reports no damage,
// only that the file was not looked at whole, and keeps no lock once it has
// returned, so a write straight after it goes through.
void TestDatabaseFile::aCheckThatWouldHoldTheFileTooLongGivesUp()
{
    QVector<RiddleRecord> riddles;
    for (int i = 0; i < 2000; ++i)
        riddles << MakeRiddle(QStringLiteral("Body %1").arg(i), QStringLiteral("Answer %1").arg(i));
    TestDatabase db(riddles);
    const DataStatus full = FileCheck::Run(db.path());
    QVERIFY2(full.ok(), qPrintable(full.description()));

    const DataStatus givenUp = FileCheck::Run(db.path(), 0);
    QVERIFY(!givenUp.ok());
    QVERIFY(!givenUp.IsDamage());
    QCOMPARE(givenUp.file(), db.path());
    db.Execute(QStringLiteral("DELETE FROM crypticdb WHERE ID = (SELECT MIN(ID) FROM crypticdb)"));
    QCOMPARE(db.RiddleCount(), 1999);

    // The hold ends on time even in the pass over the file's pages, where
    // the engine asks no one whether to go on: a writer that waits a good
    // deal less than the whole pass takes commits while the check runs.
    sqlite3 *writer = nullptr;
    QCOMPARE(sqlite3_open_v2(QFile::encodeName(db.path()).constData(), &writer, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    sqlite3_busy_timeout(writer, 1500);
    DataStatus slowCheck;
    QElapsedTimer checking;
    {
        // Some fifty pages at 40 ms each: two seconds for the pass.
        SlowDisk disk(40);
        checking.start();
        std::thread check([&] { slowCheck = FileCheck::Run(db.path(), 200); });
        QThread::msleep(100);
        const int written = sqlite3_exec(writer, "UPDATE Help SET General = General", nullptr, nullptr, nullptr);
        check.join();
        QCOMPARE(written, SQLITE_OK);
    }
    QVERIFY2(checking.elapsed() < 1500, qPrintable(QString::number(checking.elapsed())));
    QVERIFY(!slowCheck.ok());
    QVERIFY(!slowCheck.IsDamage());
    sqlite3_close(writer);
}

QTEST_GUILESS_MAIN(TestDatabaseFile)
#include "tst_database.moc"
