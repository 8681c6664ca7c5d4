/*
 * Drives the import screen through its own controls and checks what ends up in the database file.
 * Text goes into the memo, Process Imports cuts it at the terminators into the staged table
 * crypticdbimported and saves the memo row, and Process Riddles turns the staged records that have
 * an answer into rows of crypticdb. Results are read back through TestDatabase rather than from
 * the screen, and messages are collected by ScreenFixture. Screens must be registered before they
 * are shown: initTestCase registers the import screens alone, and the last test registers the
 * rest, so the order of the tests matters.
 */
#include "AllScreens.h"
#include "app/Main.h"
#include "data/Database.h"
#include "data/RecordCursor.h"
#include "data/RiddleRecord.h"
#include "fixtures/ScreenFixture.h"
#include "fixtures/TestDatabase.h"
#include "import/ExchangeRecords.h"
#include "import/ImportScreens.h"
#include "screenparts/RiddleClipboardText.h"
#include "platform/BoundLabel.h"
#include "platform/PictureButton.h"
#include "platform/Form.h"
#include "platform/LongTextMemo.h"
#include "platform/Screens.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QRandomGenerator>
#include <QScrollBar>
#include <QTemporaryFile>
#include <QtTest>
#include <optional>
#include <sqlite3.h>

namespace {

// Separator and terminator are the ordinary letters Ä and Æ, so a riddle's own text can hold one.
// The rows with an Ä inside a body, answer or author exist for that reason.
const QString Sep = QString(QChar(0x00C4));
const QString End = QString(QChar(0x00C6));
// A new TestDatabase holds this text in its memo row, and a close that succeeds writes it back.
// Finding it there therefore shows an untouched file in one test and a completed close in another.
const QString Placeholder = QStringLiteral("Paste riddles to be imported here...");

QString Run(QChar c, qsizetype count)
{
    return QString(count, c);
}

// This code point takes two QChars, so Astral(255) has a size() of 510 but counts as 255
// characters. Texts made of it tell a limit counted in characters from one counted in UTF-16
// units.
QString Astral(qsizetype count)
{
    return QString::fromUcs4(U"\U0001F34E").repeated(count);
}

// One exchange record without its terminator, as an export writes it.
QString Record(const QString &body, const QString &answer, const QString &author = QStringLiteral("Anon"))
{
    // Each label is ten characters long: the word, its colon and three blanks. The blanks belong
    // to the format, because the reader skips a label by count. A body of 27 with the answer Sky
    // and the author Anon gives 27 + 1 + 10 + 3 + 1 + 10 + 4 = 56 characters.
    return body + Sep + "Answer:   " + answer + Sep + "Author:   " + author;
}

QString Terminated(const QStringList &records)
{
    // The last record gets its End too, since text after the last terminator is not staged. An
    // empty list gives an empty text.
    QString text;
    for (const QString &record : records)
        text += record + End;
    return text;
}

// A riddle as one line of text, so that lists of them compare readably:
// the six parts, then the answer and the author.
QString Described(const RiddleRecord &riddle)
{
    // Empty parts are kept, so a short riddle shows five bars in a row: "body||||| # Sky # Anon".
    // A body cut at the wrong place thus differs visibly from the expected line.
    QStringList parts(riddle.parts.begin(), riddle.parts.end());
    return parts.join(u'|') + " # " + riddle.answer + " # " + riddle.author;
}

QStringList Described(const QVector<RiddleRecord> &riddles)
{
    QStringList lines;
    for (const RiddleRecord &riddle : riddles)
        lines << Described(riddle);
    return lines;
}

// Reads the riddle table anew at each call, so a comparison made after a further click or after
// the close sees the rows as they are then.
QStringList Stored(const TestDatabase &db)
{
    return Described(db.Riddles());
}

// Fetches a whole column through QueryText, which hands back a single text: SQLite packs the
// values into one JSON array and this function unpacks it. The select passed in must name its
// column v and do its own ordering.
QStringList Column(const TestDatabase &db, const QString &select)
{
    const QString json = db.QueryText(QStringLiteral("SELECT json_group_array(v) FROM (%1)").arg(select));
    QStringList values;
    // Texts are taken as they are and numbers are written out as integers, so the same function
    // serves the staged records and their rowids. An empty record stays in the list as an empty
    // string, which the tests count as a row.
    for (const QJsonValue &value : QJsonDocument::fromJson(json.toUtf8()).array())
        values << (value.isString() ? value.toString() : QString::number(value.toInteger()));
    return values;
}

// The staged records, straight from the file, in the order written.
QStringList Staged(const TestDatabase &db)
{
    return Column(db, QStringLiteral("SELECT \"import\" AS v FROM crypticdbimported ORDER BY rowid"));
}

// The rowids tell a row that was updated in place from one that was deleted and inserted again,
// which the texts alone cannot show.
QStringList StagedKeys(const TestDatabase &db)
{
    return Column(db, QStringLiteral("SELECT rowid AS v FROM crypticdbimported ORDER BY rowid"));
}

QString MemoRow(const TestDatabase &db)
{
    return db.QueryText(QStringLiteral("SELECT clipboard FROM crypticdbclipboard"));
}

// The scratch row holds the body of the record Process Riddles is working on; after the single
// record of the worked example it still holds that body.
QString ScratchRow(const TestDatabase &db)
{
    return db.QueryText(QStringLiteral("SELECT riddlebody FROM crypticdbimported2"));
}

// Replaces all staged rows before a screen opens. An empty string in the list makes a row with
// empty text, while an empty list would leave no row at all, a state that Process Imports refuses.
void SetStaged(TestDatabase &db, const QStringList &records)
{
    db.Execute(QStringLiteral("DELETE FROM crypticdbimported"));
    // Quotes are doubled because the record is placed inside an SQL literal; a record such as it's
    // would otherwise end the literal early.
    for (const QString &record : records)
        db.Execute(QStringLiteral("INSERT INTO crypticdbimported (\"import\") VALUES ('%1')")
                       .arg(QString(record).replace(u'\'', QStringLiteral("''"))));
}

// The default author is the same as in Record, so Record("one", "1") and Riddle("one", "1")
// describe the same riddle. The parts come from MakeRiddle, so rows that must check the split
// independently spell the parts out by hand.
RiddleRecord Riddle(const QString &body, const QString &answer, const QString &author = QStringLiteral("Anon"))
{
    return MakeRiddle(body, answer, author);
}

// The import screen as the user meets it.
struct ImportScreen
{
    // Needs the database and the ScreenFixture to exist already, and anything the screen should
    // find on opening must be in the file by then. The pointers are good only while the screen is
    // loaded; after Close the tests ask Forms and the file instead.
    ImportScreen()
    {
        Forms::Show(ScreenName::Import);
        form = Forms::Find(ScreenName::Import);
        memo = form->Control<LongTextMemo>(QStringLiteral("txtMemo"));
        imports = form->Control<PictureButton>(QStringLiteral("cmdBustClipboard"));
        riddles = form->Control<PictureButton>(QStringLiteral("cmdBustRiddle"));
    }
    // As a paste replaces the selection, the whole text here.
    void Paste(const QString &text) const
    {
        // Selecting everything first makes the insertion replace the old text instead of adding to
        // it, so the memo holds exactly the given text whatever the screen opened with.
        memo->selectAll();
        memo->insertPlainText(text);
    }
    // The two steps are pressed in this order on a new screen: the riddle button opens disabled
    // and is enabled once Process Imports has succeeded, while the import button is disabled by
    // that same success.
    void ProcessImports() const { imports->click(); }
    void ProcessRiddles() const { riddles->click(); }
    void Close() const
    {
        // The event loop gets a turn after the click, so that work queued by the close is done
        // before a test checks that the screen is gone.
        form->Control<PictureButton>(QStringLiteral("cmdClose"))->click();
        ProcessEvents();
    }

    Form *form = nullptr;
    LongTextMemo *memo = nullptr;
    PictureButton *imports = nullptr;
    PictureButton *riddles = nullptr;
};

// Refuses every read of the scratch table, as a file that has become
// unreadable does.
int RefuseScratchReads(void *, int action, const char *table, const char *, const char *, const char *)
{
    // SQLite reports a read as SQLITE_READ with the table name as the first detail. The name is
    // null for some other actions, hence the test before the comparison. SQLITE_DENY makes
    // preparing the statement fail; everything else, writes to the same table included, is let
    // through.
    return action == SQLITE_READ && table && qstrcmp(table, "crypticdbimported2") == 0 ? SQLITE_DENY : SQLITE_OK;
}

// Called by a trigger in the middle of a step: from here on the scratch
// table cannot be read. Setting the authorizer makes every statement that
// the connection holds prepared be prepared afresh, so none slips past.
void CutOffScratch(sqlite3_context *context, int, sqlite3_value **)
{
    // The handle is that of the connection running the trigger, so other connections to the file
    // can still read the table. The refusal outlasts the statement and stays until the test
    // removes the authorizer.
    sqlite3_set_authorizer(sqlite3_context_db_handle(context), &RefuseScratchReads, nullptr);
    sqlite3_result_null(context);
}

// The child is looked up beside the test program itself, so both must be built into the same
// directory; the working directory does not matter.
QString ChildProgram()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/import_step_child");
}

} // namespace

// QtTest runs the private slots in the order they are declared, calls each _data function before
// its test, and runs the test once per row. Tests share no database or screen; what does carry
// over from one to the next is the set of registered screens.
class TestImport : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void controlsStandAsDesigned_data();
    void controlsStandAsDesigned();
    void onlyTheMemoAndTheButtonsAreSeen_data();
    void onlyTheMemoAndTheButtonsAreSeen();
    void windowIsSizableWithoutMaximise();
    void opensOnTheMemoRow();

    void workedExampleBecomesOneRiddle();
    void processImportsStagesEveryRecord_data();
    void processImportsStagesEveryRecord();
    void overLongRecordsAreWarnedOfUndoably_data();
    void overLongRecordsAreWarnedOfUndoably();
    void processRiddlesStoresEveryRecordWithAnAnswer_data();
    void processRiddlesStoresEveryRecordWithAnAnswer();
    void secondClickAppendsTheSameRiddlesAgain();
    void textWithoutTerminatorImportsNothingOld();
    void riddlesTooLongForTheTableAreSkippedAndCounted_data();
    void riddlesTooLongForTheTableAreSkippedAndCounted();
    void recordsWithSeparatorsOutOfPlaceAreCountedNotImported_data();
    void recordsWithSeparatorsOutOfPlaceAreCountedNotImported();
    void exportedRiddlesComeBackFieldByField();
    void riddlesFollowTheStoredOnes();
    void aMegabyteImportsLikeAShortText();
    void randomTextsThroughTheScreen();

    void failedWriteLeavesTheTablesAsTheyWere_data();
    void failedWriteLeavesTheTablesAsTheyWere();
    void screenThatCannotReadTheFileAgainSaysSo();
    void lockedFileIsReportedAndNothingChanges();
    void missingRowIsNamedAndNothingChanges_data();
    void missingRowIsNamedAndNothingChanges();
    void programKilledDuringAStepLeavesTheFileAsBefore_data();
    void programKilledDuringAStepLeavesTheFileAsBefore();

    void closeSetsThePlaceholder_data();
    void closeSetsThePlaceholder();
    void closeThatCannotSaveTheMemoSaysSoOnce_data();
    void closeThatCannotSaveTheMemoSaysSoOnce();
    // With the whole program; it registers every screen, so it comes last.
    void menuOpensAFreshScreenEachTime();
};

void TestImport::initTestCase()
{
    // The help screen is left out here, which opensOnTheMemoRow depends on: it clicks Help and
    // expects nothing to happen.
    RegisterImportScreens();
}

void TestImport::controlsStandAsDesigned_data()
{
    AddDesignedControlColumns();
    // This column comes on top of those AddDesignedControlColumns adds, so each row below must
    // append one more value after AddDesignedControlRow or the table is incomplete. The value
    // given for txtMemo is not looked at, as only buttons have a disabled picture.
    QTest::addColumn<bool>("disabledPicture");
    AddDesignedControlRow("txtMemo", {360, 600, 3975, 2595}, "", "") << false;
    AddDesignedControlRow("cmdBustClipboard", {360, 3360, 975, 495}, "Process Imports", "") << true;
    AddDesignedControlRow("cmdBustRiddle", {1440, 3360, 975, 495}, "Process Riddles", "") << true;
    AddDesignedControlRow("cmdHelp", {2520, 3360, 855, 495}, "Help", "") << false;
    AddDesignedControlRow("cmdClose", {3480, 3360, 855, 495}, "Close", "") << false;
}

void TestImport::controlsStandAsDesigned()
{
    QFETCH(QString, name);
    QFETCH(QRect, twips);
    QFETCH(QString, text);
    QFETCH(QString, toolTip);
    QFETCH(bool, disabledPicture);
    TestDatabase db;
    ScreenFixture screens;
    ImportScreen import;

    // Hidden controls exist by name as well, so the control must be visible and not merely found.
    QWidget *control = import.form->ControlWidget(name);
    QVERIFY(control && control->isVisible());
    CheckStandsAsDesigned(import.form, name, twips, text, toolTip);
    // A failed check inside a helper function returns from the helper only. Without this line the
    // test would carry on and report follow-up failures.
    if (QTest::currentTestFailed())
        return;
    if (auto *button = qobject_cast<PictureButton *>(control))
        QCOMPARE(button->HasDisabledPicture(), disabledPicture);
}

void TestImport::onlyTheMemoAndTheButtonsAreSeen_data()
{
    QTest::addColumn<QSize>("size");
    // A default QSize is invalid, and the test takes that to mean that the window keeps its
    // opening size.
    QTest::newRow("as it opens") << QSize();
    // The frame of carriers lies just right of the opening width.
    QTest::newRow("widened") << QSize(1200, 900);
}

void TestImport::onlyTheMemoAndTheButtonsAreSeen()
{
    QFETCH(QSize, size);
    TestDatabase db;
    ScreenFixture screens;
    ImportScreen import;
    import.Paste(Terminated({Record("a body", "Sky", "Anon")}));
    import.ProcessImports();
    import.ProcessRiddles();
    // The import has run by now, so the hidden controls carry real values while their visibility
    // is checked.
    if (size.isValid()) {
        import.form->resize(size);
        // Makes sure the window really took the new size. If it were held to a smaller one, the
        // widened row would pass without uncovering anything.
        QCOMPARE(import.form->size(), size);
    }
    // With neither a default nor a cancel button, Enter and Escape in the memo press nothing.
    QVERIFY(!import.form->DefaultButton());
    QVERIFY(!import.form->CancelButton());
    // Everything that carries values is hidden or lies outside the window.
    const QStringList shown = {"txtMemo", "cmdBustClipboard", "cmdBustRiddle", "cmdHelp", "cmdClose"};
    for (const QString &name : import.form->ControlNames()) {
        QWidget *widget = import.form->ControlWidget(name);
        // Positions are mapped to the form because a control may sit inside a frame, where its own
        // coordinates would say nothing about the window.
        const QRect place(widget->mapTo(import.form, QPoint(0, 0)), widget->size());
        // A control counts as seen if it is not hidden and even a part of it lies within the form.
        // Both halves are needed: some controls are placed outside the window rather than hidden.
        const bool seen = widget->isVisibleTo(import.form) && import.form->rect().intersects(place);
        QVERIFY2(seen == shown.contains(name), qPrintable(name));
    }
}

void TestImport::windowIsSizableWithoutMaximise()
{
    TestDatabase db;
    ScreenFixture screens;
    ImportScreen import;
    QCOMPARE(import.form->windowTitle(), QStringLiteral("Import Riddles from Formatted Text Files"));
    QCOMPARE(import.form->size(), QSize(320, 284));
    // A window of fixed size has equal minimum and maximum sizes, so a difference means that the
    // user can resize it.
    QVERIFY(import.form->minimumSize() != import.form->maximumSize());
    QVERIFY(import.form->windowFlags() & Qt::WindowMinimizeButtonHint);
    QVERIFY(!(import.form->windowFlags() & Qt::WindowMaximizeButtonHint));
    // Both scroll bars, no wrapping, the system's colours.
    import.memo->SetText(Run(u'x', 300));
    // Three hundred letters are far wider than a 320 pixel window, so a wrapping memo would show
    // more than one line here.
    QCOMPARE(import.memo->DisplayLineCount(), 1);
    QCOMPARE(import.memo->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    QCOMPARE(import.memo->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    QCOMPARE(import.memo->palette().color(QPalette::Base), QApplication::palette().color(QPalette::Base));
    QCOMPARE(import.memo->palette().color(QPalette::Text), QApplication::palette().color(QPalette::Text));
}

void TestImport::opensOnTheMemoRow()
{
    TestDatabase db;
    // The row has to be changed before the screen is made, since the check is about what the
    // screen reads while opening.
    db.Execute(QStringLiteral("UPDATE crypticdbclipboard SET clipboard = 'left from last time'"));
    ScreenFixture screens;
    ImportScreen import;
    QCOMPARE(import.memo->Text(), QStringLiteral("left from last time"));
    QVERIFY(import.imports->isEnabled());
    QVERIFY(!import.riddles->isEnabled());
    QVERIFY(import.form->Control<PictureButton>(QStringLiteral("cmdHelp"))->isEnabled());
    QVERIFY(import.form->Control<PictureButton>(QStringLiteral("cmdClose"))->isEnabled());
    // Without a help screen, Help does nothing at all.
    import.form->Control<PictureButton>(QStringLiteral("cmdHelp"))->click();
    QVERIFY(import.form->isVisible());
    QCOMPARE(import.memo->Text(), QStringLiteral("left from last time"));
}

void TestImport::workedExampleBecomesOneRiddle()
{
    TestDatabase db;
    ScreenFixture screens;
    ImportScreen import;
    const QString body = QStringLiteral("What is blue and above you?");
    // The lengths are fixed first so that the cut at 56 below rests on checked numbers: 56
    // characters of record and one terminator make 57.
    QCOMPARE(body.size(), 27);
    const QString text = Record(body, QStringLiteral("Sky")) + End;
    QCOMPARE(text.size(), 57);

    import.Paste(text);
    import.ProcessImports();
    // The staged row holds the record without its terminator, while the memo row checked next
    // keeps the full text with it.
    QCOMPARE(Staged(db), QStringList{text.left(56)});
    QCOMPARE(MemoRow(db), text);
    QVERIFY(!import.imports->isEnabled());
    QVERIFY(import.riddles->isEnabled());
    QCOMPARE(import.memo->Text(), text);

    import.ProcessRiddles();
    QCOMPARE(Stored(db), QStringList{Described(Riddle(body, "Sky"))});
    QCOMPARE(ScratchRow(db), body);
    // Process Riddles reads the staged records and leaves them in place, which is why the step can
    // be repeated and its button stays enabled.
    QCOMPARE(Staged(db), QStringList{text.left(56)});
    QVERIFY(!import.imports->isEnabled());
    QVERIFY(import.riddles->isEnabled());
    QCOMPARE(import.memo->Text(), text);
    QCOMPARE(screens.messages.texts, QStringList());
}

void TestImport::processImportsStagesEveryRecord_data()
{
    QTest::addColumn<QStringList>("oldRows");
    QTest::addColumn<QString>("memo");
    QTest::addColumn<QStringList>("staged");

    // The rows start from one or more old staged rows, because the step reuses one of them.
    // Records are staged exactly as they are cut: two terminators in a row give an empty record
    // between them, and a line break after a terminator becomes the first character of the next
    // record.
    const QString one = Record("first body", "one");
    const QString two = Record("second body", "two");
    QTest::newRow("two records back to back") << QStringList{""} << one + End + two + End << QStringList{one, two};
    QTest::newRow("five old rows: the fifth takes the first record")
        << QStringList{"a", "b", "c", "d", "e"} << one + End + two + End << QStringList{one, two};
    QTest::newRow("a line break between records opens the second")
        << QStringList{""} << one + End + "\n" + two + End << QStringList{one, "\n" + two};
    QTest::newRow("text after the last terminator is not staged")
        << QStringList{""} << one + End + "\n" + "half a rec" << QStringList{one};
    QTest::newRow("two terminators in a row") << QStringList{""} << one + End + End + two + End
                                              << QStringList{one, "", two};
    QTest::newRow("a leading terminator") << QStringList{""} << End + one + End << QStringList{"", one};
    // With no terminator there is no record, yet one row must remain for the next import to reuse.
    // It is therefore emptied, not deleted, and the old record in it cannot be imported again.
    QTest::newRow("no terminator: the surviving row is emptied")
        << QStringList{one, two} << QStringLiteral("typed by hand") << QStringList{""};
    QTest::newRow("an empty memo") << QStringList{one} << QString() << QStringList{""};
}

void TestImport::processImportsStagesEveryRecord()
{
    QFETCH(QStringList, oldRows);
    QFETCH(QString, memo);
    QFETCH(QStringList, staged);
    TestDatabase db;
    SetStaged(db, oldRows);
    // Of the old rows the last one survives and takes the first new record. With the rows a to e,
    // the key of e must be the first key afterwards; the keys are compared because the texts would
    // look the same if all rows had been replaced.
    const QString survivor = StagedKeys(db).last();
    ScreenFixture screens;
    ImportScreen import;

    import.Paste(memo);
    import.ProcessImports();

    QCOMPARE(Staged(db), staged);
    const QStringList keys = StagedKeys(db);
    QCOMPARE(keys.first(), survivor);
    // The staging cursor's caption tells where the step left it.
    RecordCursor &cursor = import.form->Cursor(QStringLiteral("DataImport1"));
    // AbsolutePosition counts from 0 and the caption from 1, so a cursor on the first record reads
    // "Record: 1". The position is taken from the recordset, so the test demands agreement between
    // the two and no particular record.
    QCOMPARE(cursor.Caption(), "Record: " + QString::number(cursor.Recordset().AbsolutePosition() + 1));
    QCOMPARE(MemoRow(db), memo);
    QVERIFY(!import.imports->isEnabled());
    QVERIFY(import.riddles->isEnabled());
    QCOMPARE(import.memo->Text(), memo);
    QCOMPARE(screens.messages.texts, QStringList());
}

void TestImport::overLongRecordsAreWarnedOfUndoably_data()
{
    // The body lengths of the records; each has the longest answer and
    // author a riddle holds, so that only the body decides.
    QTest::addColumn<QList<int>>("bodies");
    QTest::addColumn<int>("warned");
    // A body fits in six parts of 255 characters, 6 * 255 = 1530. One character more is the first
    // length to be warned of; in the last row 1600 and 2000 are counted and the 1530 at the end is
    // not.
    QTest::newRow("a body of 1530") << QList<int>{1530} << 0;
    QTest::newRow("a body of 1531") << QList<int>{1531} << 1;
    QTest::newRow("two over-long among ten") << QList<int>{40, 1600, 40, 40, 40, 2000, 40, 40, 40, 1530} << 2;
}

void TestImport::overLongRecordsAreWarnedOfUndoably()
{
    QFETCH(QList<int>, bodies);
    QFETCH(int, warned);
    TestDatabase db;
    ScreenFixture screens;
    ImportScreen import;
    QStringList records;
    for (int length : bodies)
        records << Record(Run(u'x', length), Run(u'a', 255), Run(u'u', 255));
    const QString text = Terminated(records);

    import.Paste(text);
    import.ProcessImports();

    // Every record is staged all the same, and the memo row holds the text.
    QCOMPARE(Staged(db), records);
    QCOMPARE(MemoRow(db), text);
    // The warning takes the place of the memo's text on the screen only. The row in the file keeps
    // the pasted text, so nothing is lost even if the user never undoes it.
    QCOMPARE(import.memo->Text(), warned ? OverLengthWarning(warned) : text);
    QCOMPARE(screens.messages.texts, QStringList());
    // Without a warning nothing replaced the text, so there is nothing to undo and the rest does
    // not apply.
    if (!warned)
        return;
    // The warning is read from its first word, though the memo does not wrap.
    QCOMPARE(import.memo->CaretPosition(), 0);
    QCOMPARE(import.memo->horizontalScrollBar()->value(), 0);
    // Undo must bring the pasted text back in a single step, which means the warning has to be put
    // in as an undoable edit.
    QTest::keyClick(import.memo->viewport(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(import.memo->Text(), text);
    QCOMPARE(MemoRow(db), text);

    // The bodies beyond 1530 characters are cut when the riddles are made.
    import.ProcessRiddles();
    const QVector<RiddleRecord> stored = db.Riddles();
    QCOMPARE(stored.size(), bodies.size());
    // An over-long record is still stored, in its place among the others: a body of 1600 comes
    // back as 1530 characters and a body of 40 unchanged.
    for (qsizetype i = 0; i < stored.size(); ++i)
        QCOMPARE(JoinRiddleBody(stored[i].parts), Run(u'x', qMin(bodies[i], 1530)));
}

void TestImport::processRiddlesStoresEveryRecordWithAnAnswer_data()
{
    QTest::addColumn<QStringList>("records");
    QTest::addColumn<QStringList>("riddles");

    // Each part has its own letter, so a cut that is off by one, or parts stored in the wrong
    // order, changes the described line.
    const QString body1530 = Run(u'a', 255) + Run(u'b', 255) + Run(u'c', 255) + Run(u'd', 255) + Run(u'e', 255)
                             + Run(u'f', 255);
    QTest::newRow("a body of 1530 fills six parts")
        << QStringList{Record(body1530, "Sky")} << QStringList{Described(Riddle(body1530, "Sky"))};
    QTest::newRow("a body of 1531 loses its last character")
        << QStringList{Record(body1530 + "g", "Sky")} << QStringList{Described(Riddle(body1530, "Sky"))};
    QTest::newRow("a body of 1600 keeps 1530")
        << QStringList{Record(body1530 + Run(u'g', 70), "Sky")} << QStringList{Described(Riddle(body1530, "Sky"))};
    // The expected parts are written out by hand here: 255 letters fill the first part, the b goes
    // to the second, and four empty parts follow.
    QTest::newRow("a body of 256 puts one character in the second part")
        << QStringList{Record(Run(u'a', 255) + "b", "Sky")}
        << QStringList{Run(u'a', 255) + "|b|||| # Sky # Anon"};
    // The body has 1531 characters in 3062 QChars, and 1530 of them must remain. A cut made by
    // QChars would keep only half as many.
    QTest::newRow("1530 wide characters") << QStringList{Record(Astral(1531), Astral(255), Astral(255))}
                                          << QStringList{Described(Riddle(Astral(1530), Astral(255), Astral(255)))};
    QTest::newRow("an empty answer stores nothing; the next record its own")
        << QStringList{Record("no answer", ""), Record("second", "Two", "Bea")}
        << QStringList{Described(Riddle("second", "Two", "Bea"))};
    QTest::newRow("an empty body") << QStringList{Record("", "Sky")} << QStringList{"||||| # Sky # Anon"};
    QTest::newRow("a missing second separator: no author")
        << QStringList{"body" + Sep + "Answer:   Sky and all"} << QStringList{"body||||| # Sky and all # "};
    // Without a separator the whole record is body and the answer is empty, so it is passed over
    // without a message, just like a record whose answer was left blank.
    QTest::newRow("no separator") << QStringList{QStringLiteral("only a body")} << QStringList{};
    QTest::newRow("an empty staged record") << QStringList{QString()} << QStringList{};
    // Only the first two separators divide a record. Whatever follows the author's label is the
    // author, further separators included.
    QTest::newRow("a separator inside the author")
        << QStringList{Record("body", "Sky", "An" + Sep + "on")} << QStringList{"body||||| # Sky # An" + Sep + "on"};
    QTest::newRow("a line break between records stays in the second body")
        << QStringList{Record("one", "1"), "\n" + Record("two", "2")}
        << QStringList{Described(Riddle("one", "1")), Described(Riddle("\ntwo", "2"))};
    QTest::newRow("three records, the last without an answer")
        << QStringList{Record("one", "1"), Record("two", "2"), Record("three", "")}
        << QStringList{Described(Riddle("one", "1")), Described(Riddle("two", "2"))};
}

void TestImport::processRiddlesStoresEveryRecordWithAnAnswer()
{
    QFETCH(QStringList, records);
    QFETCH(QStringList, riddles);
    TestDatabase db;
    ScreenFixture screens;
    ImportScreen import;

    import.Paste(Terminated(records));
    import.ProcessImports();
    import.ProcessRiddles();
    QCOMPARE(Stored(db), riddles);
    QCOMPARE(Staged(db), records);

    // Nothing of a record without an answer is left to be stored later.
    import.Close();
    // Repeated after the close because a riddle left half entered by the step could still be saved
    // when the screen goes away.
    QCOMPARE(Stored(db), riddles);
    QCOMPARE(screens.messages.texts, QStringList());
}

void TestImport::secondClickAppendsTheSameRiddlesAgain()
{
    TestDatabase db;
    ScreenFixture screens;
    ImportScreen import;
    const QStringList records = {Record("one", "1"), Record("none", ""), Record("two", "2")};
    import.Paste(Terminated(records));
    import.ProcessImports();
    import.ProcessRiddles();
    import.ProcessRiddles();

    const QStringList once = {Described(Riddle("one", "1")), Described(Riddle("two", "2"))};
    // The staged records are read from the first one again, so the second click adds the riddles 1
    // and 2 after the earlier pair. The record without an answer in the middle is skipped both
    // times and holds nothing up.
    QCOMPARE(Stored(db), once + once);
    QVERIFY(import.riddles->isEnabled());
    QVERIFY(!import.imports->isEnabled());
    import.Close();
    QCOMPARE(Stored(db), once + once);
}

void TestImport::textWithoutTerminatorImportsNothingOld()
{
    TestDatabase db;
    ScreenFixture screens;
    {
        // The first visit leaves its record in the staged table, since closing does not clear it.
        // That leftover is what the second visit must not import again.
        ImportScreen import;
        import.Paste(Terminated({Record("old", "Old")}));
        import.ProcessImports();
        import.ProcessRiddles();
        import.Close();
    }
    QCOMPARE(db.RiddleCount(), 1);

    ImportScreen import;
    import.Paste(QStringLiteral("a riddle typed without its separators"));
    import.ProcessImports();
    // The old record has been blanked, so Process Riddles finds one staged record without an
    // answer and the count below stays at 1.
    QCOMPARE(Staged(db), QStringList{""});
    import.ProcessRiddles();
    QCOMPARE(db.RiddleCount(), 1);
    QCOMPARE(screens.messages.texts, QStringList());
}

void TestImport::riddlesTooLongForTheTableAreSkippedAndCounted_data()
{
    QTest::addColumn<QStringList>("records");
    QTest::addColumn<QStringList>("answers");
    QTest::addColumn<int>("skipped");

    // Answer and author may have 255 characters each. Unlike a long body, a long answer or author
    // is not cut: the whole record is skipped and counted.
    QTest::newRow("answer of 255") << QStringList{Record("b", Run(u'a', 255))} << QStringList{Run(u'a', 255)} << 0;
    QTest::newRow("answer of 256") << QStringList{Record("b", Run(u'a', 256))} << QStringList{} << 1;
    QTest::newRow("answer of 255 wide characters") << QStringList{Record("b", Astral(255))} << QStringList{Astral(255)}
                                                   << 0;
    QTest::newRow("answer of 256 wide characters") << QStringList{Record("b", Astral(256))} << QStringList{} << 1;
    QTest::newRow("author of 255 wide characters")
        << QStringList{Record("b", "Sky", Astral(255))} << QStringList{"Sky"} << 0;
    QTest::newRow("author of 256") << QStringList{Record("b", "Sky", Run(u'a', 256))} << QStringList{} << 1;
    // The second record fails by its answer of 300 and the fourth by its author of 256. The third
    // is stored although it comes after a skipped one, and the single message counts both.
    QTest::newRow("two of four skipped, the others stored")
        << QStringList{Record("b", "one"), Record("b", Run(u'a', 300)), Record("b", "two"),
                       Record("b", "three", Astral(256))}
        << QStringList{"one", "two"} << 2;
}

void TestImport::riddlesTooLongForTheTableAreSkippedAndCounted()
{
    QFETCH(QStringList, records);
    QFETCH(QStringList, answers);
    QFETCH(int, skipped);
    TestDatabase db;
    ScreenFixture screens;
    ImportScreen import;
    import.Paste(Terminated(records));
    import.ProcessImports();
    import.ProcessRiddles();

    QStringList stored;
    for (const RiddleRecord &riddle : db.Riddles())
        stored << riddle.answer;
    QCOMPARE(stored, answers);
    QStringList expected;
    // One message is expected for the whole step however many records are skipped, and none at all
    // when the count is 0.
    if (skipped)
        expected << QStringLiteral("%1 record(s) were not imported, because the answer or the author is longer than "
                                   "255 characters, which the riddle table cannot hold. Every other record with an "
                                   "answer was imported.")
                        .arg(skipped);
    QCOMPARE(screens.messages.texts, expected);
}

void TestImport::recordsWithSeparatorsOutOfPlaceAreCountedNotImported_data()
{
    QTest::addColumn<QStringList>("records");
    QTest::addColumn<QStringList>("riddles");
    QTest::addColumn<QString>("message");

    // The expected messages are put together from these pieces because the wording depends on the
    // mix: one reason gives "because ...", and two reasons give a total followed by a count for
    // each.
    const QString outOfPlace = QStringLiteral(
        "in each of them a field separator (\u00C4) is not followed by its label \"Answer:\" or \"Author:\", as "
        "happens where a riddle's body, answer or author holds \u00C4, so body, answer and author cannot be told "
        "apart");
    const QString tooLong = QStringLiteral(
        "the answer or the author is longer than 255 characters, which the riddle table cannot hold");
    const QString rest = QStringLiteral(" Every other record with an answer was imported.");
    const QString good = Described(Riddle("fine", "Sky"));

    // The answer BÄR is cut at its Ä, so what follows the second separator is "R" and not
    // "Author:". The same happens to a body such as HÄT, where "T" stands in the place of
    // "Answer:".
    QTest::newRow("an \u00C4 in the answer")
        << QStringList{Record("body", "B\u00C4R"), Record("fine", "Sky")} << QStringList{good}
        << "1 record(s) were not imported, because " + outOfPlace + "." + rest;
    QTest::newRow("an \u00C4 in the body")
        << QStringList{Record("H\u00C4T", "Hat"), Record("fine", "Sky")} << QStringList{good}
        << "1 record(s) were not imported, because " + outOfPlace + "." + rest;
    // A label that breaks off counts as missing, even though the separator before it is in the
    // right place.
    QTest::newRow("ends inside the answer label") << QStringList{"body" + Sep + "Answ", Record("fine", "Sky")}
                                                  << QStringList{good}
                                                  << "1 record(s) were not imported, because " + outOfPlace + "." + rest;
    // Labels are still skipped by count: two blanks cost a first character.
    QTest::newRow("a label with two blanks is still read")
        << QStringList{"body" + Sep + "Answer:  Sky" + Sep + "Author:   Anon"}
        << QStringList{Described(Riddle("body", "ky"))} << QString();
    QTest::newRow("an \u00C4 in the author stays there")
        << QStringList{Record("body", "Sky", "\u00C4sa")} << QStringList{Described(Riddle("body", "Sky", "\u00C4sa"))}
        << QString();
    // The first and fourth records have a separator out of place and the second an answer of 256,
    // which makes 3 in all, 2 for one reason and 1 for the other.
    QTest::newRow("both reasons in one message")
        << QStringList{Record("body", "B\u00C4R"), Record("b", Run(u'a', 256)), Record("fine", "Sky"),
                       Record("x\u00C4y", "z")}
        << QStringList{good}
        << "3 record(s) were not imported: 2 because " + outOfPlace + ", and 1 because " + tooLong + "." + rest;
}

void TestImport::recordsWithSeparatorsOutOfPlaceAreCountedNotImported()
{
    QFETCH(QStringList, records);
    QFETCH(QStringList, riddles);
    QFETCH(QString, message);
    TestDatabase db;
    ScreenFixture screens;
    ImportScreen import;
    import.Paste(Terminated(records));
    import.ProcessImports();
    // Process Imports does not judge the fields, so a record with misplaced separators is staged
    // in silence and reported by Process Riddles.
    QCOMPARE(screens.messages.texts, QStringList());
    import.ProcessRiddles();
    QCOMPARE(Stored(db), riddles);
    QCOMPARE(screens.messages.texts, message.isEmpty() ? QStringList() : QStringList{message});
}

void TestImport::exportedRiddlesComeBackFieldByField()
{
    // One collection's riddles, with everything an export carries: accents,
    // an \u00C4 inside an author, each kind of line break, and every field
    // at its limit.
    QString full;
    // Four accented letters repeated 63 times make 252, and three plain letters fill the part to
    // 255. The plain letters differ from part to part, so exchanged parts are noticed.
    for (int part = 0; part < 6; ++part)
        full += QStringLiteral("\u00E9\u00E8\u00FC\u00F1").repeated(63) + QString(3, QChar(u'a' + part));
    QCOMPARE(CharacterCount(full), 1530);
    const QVector<RiddleRecord> collection = {
        Riddle(QStringLiteral("Cr\u00E8me br\u00FBl\u00E9e, na\u00EFve fa\u00E7ade?"), QStringLiteral("\u00C9clair"),
               QStringLiteral("Ren\u00E9e \u00C4rnstr\u00F6m")),
        Riddle(QStringLiteral("two\r\nlines,\nthen\ra lone return\r\n"), QStringLiteral("Breaks"), QString()),
        Riddle(QStringLiteral("\nfrom a line break"), QStringLiteral("Start"), QStringLiteral("\u00C5sa")),
        Riddle(full, Run(QChar(0x00F8), 255), Astral(254) + QStringLiteral("\u00C4")),
        Riddle(Astral(1530), Astral(255), Run(u'z', 255)),
    };
    QString exported;
    QVector<RiddleRecord> first;
    {
        TestDatabase source(collection);
        // The riddles are read back before they are exported, so the final comparison is between
        // two databases and not between a database and the list above.
        first = source.Riddles();
        for (const RiddleRecord &riddle : first)
            exported += RiddleExchangeText(riddle.parts, riddle.answer, riddle.author);
    }
    QCOMPARE(first.size(), collection.size());

    TestDatabase second;
    ScreenFixture screens;
    ImportScreen import;
    import.memo->SetText(exported);
    import.ProcessImports();
    // Nothing is cut, so nothing is warned of.
    QCOMPARE(import.memo->Text(), exported);
    import.ProcessRiddles();
    QCOMPARE(screens.messages.texts, QStringList());

    const QVector<RiddleRecord> imported = second.Riddles();
    QCOMPARE(imported.size(), first.size());
    // The fields are compared one at a time with a label, so a failure names the riddle and the
    // field instead of printing texts of up to 1530 characters.
    for (qsizetype i = 0; i < first.size(); ++i) {
        for (int part = 0; part < 6; ++part)
            QVERIFY2(imported[i].parts[part] == first[i].parts[part],
                     qPrintable(QStringLiteral("riddle %1, part %2").arg(i).arg(part + 1)));
        QVERIFY2(imported[i].answer == first[i].answer, qPrintable(QStringLiteral("riddle %1, answer").arg(i)));
        QVERIFY2(imported[i].author == first[i].author, qPrintable(QStringLiteral("riddle %1, author").arg(i)));
    }
}

void TestImport::riddlesFollowTheStoredOnes()
{
    // New riddles must be appended behind the stored ones in the order of the text, and the stored
    // ones must stay unchanged.
    TestDatabase db({Riddle("stored one", "First"), Riddle("stored two", "Second")});
    ScreenFixture screens;
    ImportScreen import;
    import.Paste(Terminated({Record("new one", "Third"), Record("new two", "Fourth")}));
    import.ProcessImports();
    import.ProcessRiddles();
    QCOMPARE(Stored(db), (QStringList{Described(Riddle("stored one", "First")), Described(Riddle("stored two", "Second")),
                                      Described(Riddle("new one", "Third")), Described(Riddle("new two", "Fourth"))}));
}

void TestImport::aMegabyteImportsLikeAShortText()
{
    TestDatabase db;
    ScreenFixture screens;
    ImportScreen import;
    QStringList records;
    // Each record is at least 434 characters with a terminator after it, so 2500 of them come to
    // more than a million. The letter changes with the number: the last record, 2499, has 2499 %
    // 26 = 3 and is therefore made of d.
    for (int i = 0; i < 2500; ++i)
        records << Record(Run(QChar(u'a' + i % 26), 400), QStringLiteral("answer %1").arg(i));
    const QString text = Terminated(records);
    QVERIFY(text.size() > 1000000);
    import.memo->SetText(text);
    import.ProcessImports();
    QCOMPARE(Staged(db).size(), records.size());
    QCOMPARE(MemoRow(db), text);
    import.ProcessRiddles();
    const QVector<RiddleRecord> stored = db.Riddles();
    QCOMPARE(stored.size(), records.size());
    QCOMPARE(stored.last().answer, QStringLiteral("answer 2499"));
    QCOMPARE(JoinRiddleBody(stored.last().parts), Run(QChar(u'a' + 2499 % 26), 400));
}

void TestImport::randomTextsThroughTheScreen()
{
    // The cutting itself is compared with the rules elsewhere; here random
    // texts go through the screen, which must store exactly what the cuts
    // give, keep every limit of the riddle table, and report the skipped.
    QRandomGenerator random(0x5C4EE4);
    // Complete label sequences stand beside loose separators and labels, so that sound records
    // turn up as well as broken ones. "Ärger " starts with the separator letter, as a natural word
    // may.
    const QStringList pieces = {Sep, End, QStringLiteral("\n"), Astral(1), QStringLiteral("Answer:   "),
                                QStringLiteral("Author:   "), QStringLiteral("ab"), QStringLiteral("Ärger "),
                                Sep + "Answer:   ", Sep + "Author:   ", Sep + "Answer:   ab" + Sep + "Author:   ",
                                Sep + "Answer:   " + Astral(2) + Sep + "Author:   "};
    for (int run = 0; run < 4; ++run) {
        QString text;
        for (int i = 0; i < 1500; ++i) {
            // Of a hundred rolls five add a long run of up to 1699 letters, three add up to 299
            // wide characters and the rest add a piece. The runs exceed the limits of body, answer
            // and author often enough to bring the cuts and skips into play.
            const int roll = random.bounded(100);
            if (roll < 5)
                text += Run(QChar(u'a' + random.bounded(26)), random.bounded(1, 1700));
            else if (roll < 8)
                text += Astral(random.bounded(1, 300));
            else
                text += pieces.at(random.bounded(int(pieces.size())));
        }
        QStringList expected;
        qsizetype skipped = 0;
        // The expected result comes from the scanning, splitting and judging functions called
        // directly. The test therefore shows that the screen agrees with them, not that their
        // rules are right.
        const RecordScan scan = ScanExchangeRecords(text);
        for (const QString &record : scan.records) {
            const RecordSplit split = SplitExchangeRecord(record);
            if (JudgeRecord(split) == RecordVerdict::Store)
                expected << Described(Riddle(split.body, split.answer, split.author));
            // Each comparison adds 0 or 1. A record with any other verdict than these two and
            // Store is left out of both the riddles and the count, as it must not be reported.
            skipped += JudgeRecord(split) == RecordVerdict::TooLongForTable
                       || JudgeRecord(split) == RecordVerdict::LabelsOutOfPlace;
        }
        // Guards against a text with hardly any riddle to store, on which the comparisons would
        // prove little.
        QVERIFY(expected.size() > 5);

        TestDatabase db;
        ScreenFixture screens;
        ImportScreen import;
        import.memo->SetText(text);
        import.ProcessImports();
        QCOMPARE(import.memo->Text(), scan.overLong ? OverLengthWarning(scan.overLong) : text);
        // When the text yields no record at all, the staged table still keeps its one emptied row.
        QCOMPARE(Staged(db), scan.records.isEmpty() ? QStringList{""} : scan.records);
        import.ProcessRiddles();
        QCOMPARE(Stored(db), expected);
        QCOMPARE(screens.messages.texts.size(), skipped ? 1 : 0);
        if (skipped)
            QVERIFY(screens.messages.texts.first().startsWith(QString::number(skipped) + " record(s)"));
    }
}

void TestImport::failedWriteLeavesTheTablesAsTheyWere_data()
{
    QTest::addColumn<bool>("inRiddles");
    QTest::addColumn<QString>("trigger");
    // The trigger lets earlier records through and refuses a chosen one, so the step fails after
    // it has already written something. It watches inserts only, and the first record goes into an
    // existing row; "no room" must therefore not come first.
    QTest::newRow("Process Imports") << false
                                     << QStringLiteral("CREATE TRIGGER full AFTER INSERT ON crypticdbimported "
                                                       "WHEN NEW.\"import\" = 'no room' "
                                                       "BEGIN SELECT RAISE(ABORT, 'database or disk is full'); END");
    QTest::newRow("Process Riddles") << true
                                     << QStringLiteral("CREATE TRIGGER full AFTER INSERT ON crypticdb "
                                                       "WHEN NEW.Answer = 'no room' "
                                                       "BEGIN SELECT RAISE(ABORT, 'database or disk is full'); END");
}

void TestImport::failedWriteLeavesTheTablesAsTheyWere()
{
    QFETCH(bool, inRiddles);
    QFETCH(QString, trigger);
    TestDatabase db({Riddle("stored", "Before")});
    const QStringList oldRows = {"old one", "old two", "old three"};
    SetStaged(db, oldRows);
    ScreenFixture screens;
    ImportScreen import;
    const QString text = inRiddles ? Terminated({Record("a", "fine"), Record("b", "no room"), Record("c", "late")})
                                   : Terminated({"first", "second", "no room", "fourth"});
    // Process Riddles needs a successful import behind it. That import comes before the state is
    // noted and before the trigger exists, so the noted state is the one directly before the step
    // that fails.
    if (inRiddles) {
        import.Paste(text);
        import.ProcessImports();
    }
    const QStringList stagedBefore = Staged(db);
    const QStringList keysBefore = StagedKeys(db);
    const QString memoBefore = MemoRow(db);
    const QString scratchBefore = ScratchRow(db);
    const QStringList riddlesBefore = Stored(db);
    db.Execute(trigger);

    if (inRiddles) {
        import.ProcessRiddles();
    } else {
        import.Paste(text);
        import.ProcessImports();
    }

    const QString step = inRiddles ? QStringLiteral("Process Riddles") : QStringLiteral("Process Imports");
    // The reason in brackets is the text given to RAISE, so the message must pass on the
    // database's own words along with the path.
    QCOMPARE(screens.messages.texts, QStringList{step + " was not done: the file " + db.path()
                                                 + " refused it (database or disk is full). Nothing was changed."});
    QCOMPARE(Staged(db), stagedBefore);
    // Equal keys show that the old rows were never replaced for good; equal texts alone would also
    // fit rows that were deleted and written again.
    QCOMPARE(StagedKeys(db), keysBefore);
    QCOMPARE(MemoRow(db), memoBefore);
    QCOMPARE(ScratchRow(db), scratchBefore);
    QCOMPARE(Stored(db), riddlesBefore);
    // The user loses nothing and may try again.
    QCOMPARE(import.memo->Text(), text);
    // The button of the failed step stays enabled and the other stays disabled, so the user can
    // only repeat that step.
    QCOMPARE(import.imports->isEnabled(), !inRiddles);
    QCOMPARE(import.riddles->isEnabled(), inRiddles);

    // Once the file takes the writes, the same click does the whole step,
    // from what the file holds.
    db.Execute(QStringLiteral("DROP TRIGGER full"));
    // The message of the failed attempt is removed, so the check at the end covers the second
    // attempt alone.
    screens.messages.texts.clear();
    if (inRiddles) {
        import.ProcessRiddles();
        const QStringList added = {Described(Riddle("a", "fine")), Described(Riddle("b", "no room")),
                                   Described(Riddle("c", "late"))};
        // Each riddle appears once. Had "fine" survived the failed attempt, it would be here
        // twice.
        QCOMPARE(Stored(db), riddlesBefore + added);
    } else {
        import.ProcessImports();
        QCOMPARE(Staged(db), (QStringList{"first", "second", "no room", "fourth"}));
        // The retry reuses the same last old row it would have used at first, so the failed
        // attempt left the cursor fit for use.
        QCOMPARE(StagedKeys(db).first(), keysBefore.last());
        QCOMPARE(MemoRow(db), text);
    }
    QCOMPARE(screens.messages.texts, QStringList());
    import.Close();
    QCOMPARE(MemoRow(db), Placeholder);
}

void TestImport::screenThatCannotReadTheFileAgainSaysSo()
{
    TestDatabase db({Riddle("stored", "Before")});
    ScreenFixture screens;
    ImportScreen import;
    import.Paste(Terminated({Record("a", "fine"), Record("b", "no room")}));
    import.ProcessImports();
    // The screen's cursors share this connection.
    DataStatus opened;
    const std::shared_ptr<Database> connection = Database::Open(db.path(), &opened);
    QVERIFY(connection);
    // A function belongs to the connection it is registered on, so it must be added to the one
    // that carries out the insert; on another the trigger would fail with an unknown function.
    sqlite3_create_function_v2(connection->handle(), "cut_off", 0, SQLITE_UTF8, nullptr, &CutOffScratch, nullptr,
                               nullptr, nullptr);
    // The order inside the trigger counts: cut_off() must run before RAISE, which ends the
    // trigger. The write then fails, and so does the reading that the screen does afterwards to
    // return to the file's state.
    db.Execute(QStringLiteral("CREATE TRIGGER full AFTER INSERT ON crypticdb WHEN NEW.Answer = 'no room' "
                              "BEGIN SELECT cut_off(); SELECT RAISE(ABORT, 'database or disk is full'); END"));

    import.ProcessRiddles();
    // Removed before the checks, so that later statements on this connection are not refused as
    // well.
    sqlite3_set_authorizer(connection->handle(), nullptr, nullptr);

    QCOMPARE(screens.messages.texts.size(), 1);
    const QString message = screens.messages.texts.first();
    // The start and the end of the message are checked apart because the reason between them is
    // worded by the database.
    QVERIFY2(message.startsWith("Process Riddles was not done: the file " + db.path()
                                + " refused it (database or disk is full). Nothing was changed. The screen could not "
                                  "read the file again afterwards: "),
             qPrintable(message));
    QVERIFY2(message.endsWith(" Close the screen and open it again before you go on."), qPrintable(message));
    // The riddle "fine" came before the failing one and must have been undone, even though the
    // screen could not read the file again.
    QCOMPARE(Stored(db), QStringList{Described(Riddle("stored", "Before"))});
}

void TestImport::lockedFileIsReportedAndNothingChanges()
{
    TestDatabase db;
    ScreenFixture screens;
    ImportScreen import;
    import.Paste(Terminated({Record("a", "Sky")}));

    // Another program writing to the file the whole time the step waits.
    sqlite3 *other = nullptr;
    QCOMPARE(sqlite3_open_v2(db.path().toUtf8().constData(), &other, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    // BEGIN IMMEDIATE takes the write lock at once, without waiting for a first write, so the file
    // is certainly locked when the step starts.
    QCOMPARE(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    import.ProcessImports();
    // The lock is given back before the checks, and nothing was written under it, so any change
    // found below could only come from the step.
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);

    QCOMPARE(screens.messages.texts,
             QStringList{"Process Imports was not done: another program is using the file " + db.path()
                         + "; try again when it has finished. Nothing was changed."});
    QCOMPARE(Staged(db), QStringList{""});
    QCOMPARE(MemoRow(db), Placeholder);
    // The buttons stand as on opening, which lets the user press Process Imports again once the
    // other program has finished.
    QVERIFY(import.imports->isEnabled());
    QVERIFY(!import.riddles->isEnabled());
}

void TestImport::missingRowIsNamedAndNothingChanges_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<bool>("inRiddles");
    QTest::newRow("memo row") << QStringLiteral("crypticdbclipboard") << false;
    QTest::newRow("staged row") << QStringLiteral("crypticdbimported") << false;
    // Process Imports does not need the scratch row, so this case gets through the first step and
    // is reported by the second.
    QTest::newRow("scratch row") << QStringLiteral("crypticdbimported2") << true;
}

void TestImport::missingRowIsNamedAndNothingChanges()
{
    QFETCH(QString, table);
    QFETCH(bool, inRiddles);
    TestDatabase db;
    // The row is taken away before the screen opens, so opening with an empty table must work too,
    // and the gap is reported only when a step needs the row.
    db.Execute(QStringLiteral("DELETE FROM %1").arg(table));
    ScreenFixture screens;
    ImportScreen import;
    import.Paste(Terminated({Record("a", "Sky")}));
    const QString memoBefore = MemoRow(db);
    const QStringList stagedBefore = Staged(db);
    if (inRiddles) {
        import.ProcessImports();
        QCOMPARE(screens.messages.texts, QStringList());
        import.ProcessRiddles();
    } else {
        import.ProcessImports();
    }
    const QString step = inRiddles ? QStringLiteral("Process Riddles") : QStringLiteral("Process Imports");
    QCOMPARE(screens.messages.texts, QStringList{step + " was not done: the table " + table
                                                 + " has no row. Nothing was changed in " + db.path() + "."});
    QCOMPARE(db.RiddleCount(), 0);
    // In the scratch case the import before it has rightly changed the memo row and the staged
    // rows, so comparing them with the earlier state applies only to the other two.
    if (!inRiddles) {
        QCOMPARE(MemoRow(db), memoBefore);
        QCOMPARE(Staged(db), stagedBefore);
        QVERIFY(import.imports->isEnabled());
    }
    // Without a memo row the close has nowhere to keep the placeholder.
    screens.messages.texts.clear();
    import.Close();
    QVERIFY(!Forms::IsLoaded(ScreenName::Import));
    const QStringList closing = {"The memo's text was not saved: the table crypticdbclipboard has no row in "
                                 + db.path() + "."};
    // A missing staged or scratch row does not hinder the close, which writes to the memo row
    // only.
    QCOMPARE(screens.messages.texts, table == QLatin1String("crypticdbclipboard") ? closing : QStringList());
}

void TestImport::programKilledDuringAStepLeavesTheFileAsBefore_data()
{
    QTest::addColumn<QString>("step");
    QTest::addColumn<QString>("trigger");
    QTest::newRow("Process Imports") << QStringLiteral("imports")
                                     << QStringLiteral("CREATE TRIGGER stop AFTER INSERT ON crypticdbimported "
                                                       "WHEN NEW.\"import\" LIKE 'stop here%' BEGIN SELECT reached(); END");
    QTest::newRow("Process Riddles") << QStringLiteral("riddles")
                                     << QStringLiteral("CREATE TRIGGER stop AFTER INSERT ON crypticdb "
                                                       "WHEN NEW.Answer = 'stop here' BEGIN SELECT reached(); END");
}

void TestImport::programKilledDuringAStepLeavesTheFileAsBefore()
{
    QFETCH(QString, step);
    QFETCH(QString, trigger);
    TestDatabase db({Riddle("stored", "Before")});
    // The old rows go in before the trigger is made. After that, an insert into the watched table
    // needs a connection that knows reached().
    SetStaged(db, {"old one", "old two", "old three", "old four", "old five"});
    db.Execute(QStringLiteral("UPDATE crypticdbimported2 SET riddlebody = 'old scratch'"));
    db.Execute(trigger);
    QStringList records;
    for (int i = 0; i < 200; ++i)
        records << Record(QStringLiteral("body %1").arg(i), QStringLiteral("answer %1").arg(i));
    // The text serves both triggers, as the staged record begins with "stop here" and the riddle's
    // answer equals it. At index 100 half the records come before it, so the kill strikes in the
    // middle of the step's writes.
    records[100] = Record("stop here", "stop here");
    const QString text = Terminated(records);
    QTemporaryFile memo;
    QVERIFY(memo.open());
    memo.write(text.toUtf8());
    // Closed so that the text is fully written before the child reads it; the file itself remains
    // until this object goes at the end of the test.
    memo.close();

    // With Process Riddles, the state before it is the one Process Imports
    // leaves: it is what the child commits before the step that is killed.
    QStringList stagedBefore = Staged(db);
    QString memoBefore = MemoRow(db);
    // The child runs both steps here, and the first one is complete before the kill. Losing it
    // would be as wrong as keeping a part of the second.
    if (step == QLatin1String("riddles")) {
        stagedBefore = records;
        memoBefore = text;
    }
    const QStringList riddlesBefore = Stored(db);

    QProcess child;
    child.start(ChildProgram(), {db.path(), step, memo.fileName()});
    QVERIFY2(child.waitForStarted(), qPrintable(ChildProgram()));
    QByteArray said;
    // The output is gathered because the word may arrive in pieces. The loop ends when it is
    // complete, when 20 seconds pass without output or when the child exits, and the check below
    // tells these apart.
    while (!said.contains("reached") && child.waitForReadyRead(20000))
        said += child.readAllStandardOutput();
    QVERIFY2(said.contains("reached"), said.constData());
    // A kill gives the child no chance to undo or close anything, so it is left to SQLite to
    // discard the unfinished transaction when the file is next read.
    child.kill();
    QVERIFY(child.waitForFinished(5000));
    // Proves that the child was killed in the step and did not come to an end by itself.
    QCOMPARE(child.exitStatus(), QProcess::CrashExit);

    QCOMPARE(Stored(db), riddlesBefore);
    QCOMPARE(Staged(db), stagedBefore);
    QCOMPARE(MemoRow(db), memoBefore);
    QCOMPARE(ScratchRow(db), QStringLiteral("old scratch"));
}

void TestImport::closeSetsThePlaceholder_data()
{
    QTest::addColumn<bool>("closeBox");
    QTest::newRow("Close") << false;
    QTest::newRow("the window's close box") << true;
}

void TestImport::closeSetsThePlaceholder()
{
    QFETCH(bool, closeBox);
    TestDatabase db;
    ScreenFixture screens;
    ImportScreen import;
    import.Paste(Terminated({Record("a", "Sky"), Record("b", "Sea")}));
    import.ProcessImports();
    import.ProcessRiddles();
    // The button and the window's own close box are separate ways out, and both must save the
    // placeholder.
    if (closeBox) {
        import.form->close();
        ProcessEvents();
    } else {
        import.Close();
    }
    QVERIFY(!Forms::IsLoaded(ScreenName::Import));
    QCOMPARE(MemoRow(db), Placeholder);
    // The staged records stay for the next visit; no pending row was stored.
    QCOMPARE(Staged(db), (QStringList{Record("a", "Sky"), Record("b", "Sea")}));
    // Two records gave two riddles. A third would mean that the close had saved a riddle nobody
    // entered.
    QCOMPARE(db.RiddleCount(), 2);
    QCOMPARE(screens.messages.texts, QStringList());
}

void TestImport::closeThatCannotSaveTheMemoSaysSoOnce_data()
{
    QTest::addColumn<bool>("locked");
    QTest::addColumn<bool>("closeBox");
    QTest::addColumn<QString>("why");
    QTest::newRow("a full disk") << false << false << QStringLiteral("refused it (database or disk is full)");
    QTest::newRow("a full disk, the close box") << false << true
                                                << QStringLiteral("refused it (database or disk is full)");
    QTest::newRow("another program's lock") << true << false << QStringLiteral("another program is using the file");
}

void TestImport::closeThatCannotSaveTheMemoSaysSoOnce()
{
    QFETCH(bool, locked);
    QFETCH(bool, closeBox);
    QFETCH(QString, why);
    TestDatabase db;
    // This update comes before the trigger, which would refuse it just as it refuses the screen's.
    db.Execute(QStringLiteral("UPDATE crypticdbclipboard SET clipboard = 'saved before'"));
    ScreenFixture screens;
    ImportScreen import;
    import.Paste(QStringLiteral("typed, never processed"));
    if (!locked)
        db.Execute(QStringLiteral("CREATE TRIGGER full BEFORE UPDATE ON crypticdbclipboard "
                                  "BEGIN SELECT RAISE(ABORT, 'database or disk is full'); END"));
    // Held as an optional so that only the locked row takes the lock, and so that it can be
    // released at a chosen point: after the close has failed and before the memo row is read.
    std::optional<FileLock> lock;
    if (locked) {
        lock.emplace(db.path());
        QVERIFY(lock->held());
    }
    if (closeBox) {
        import.form->close();
        ProcessEvents();
    } else {
        import.Close();
    }
    lock.reset();

    // One message only, although a close may pass through both the button and the window's
    // closing.
    QCOMPARE(screens.messages.texts.size(), 1);
    const QString message = screens.messages.texts.first();
    QVERIFY2(message.startsWith(QStringLiteral("The memo's text was not saved")), qPrintable(message));
    QVERIFY2(message.contains(why) && message.contains(db.path()), qPrintable(message));
    QVERIFY2(message.endsWith(QStringLiteral(" The screen will open on the text saved before.")), qPrintable(message));
    // The screen goes away even though the save failed, so a full disk or a lock cannot trap the
    // user in it.
    QVERIFY(!Forms::IsLoaded(ScreenName::Import));
    QCOMPARE(MemoRow(db), QStringLiteral("saved before"));
}

void TestImport::menuOpensAFreshScreenEachTime()
{
    RegisterAllScreens();
    TestDatabase db;
    ScreenFixture screens;
    Main();
    // The menu is looked up at each call because it is unloaded while the import screen is open; a
    // pointer kept from before would not refer to the one shown afterwards.
    const auto menuCount = [] {
        return Forms::Find(ScreenName::MainMenu)->Control<BoundLabel>(QStringLiteral("lblCount"))->Caption();
    };
    QCOMPARE(menuCount(), QStringLiteral("0"));

    for (int visit = 0; visit < 2; ++visit) {
        Forms::Find(ScreenName::MainMenu)->Control<PictureButton>(QStringLiteral("cmdImport"))->click();
        ProcessEvents();
        QVERIFY(!Forms::IsLoaded(ScreenName::MainMenu));
        // The menu has already opened the screen, so this takes hold of the open one.
        ImportScreen import;
        QVERIFY(import.form->isVisible());
        QCOMPARE(Forms::ActiveForm(), import.form);
        // On the second visit this shows that neither the text nor the button states of the first
        // visit have stayed behind.
        QCOMPARE(import.memo->Text(), Placeholder);
        QVERIFY(import.imports->isEnabled());
        QVERIFY(!import.riddles->isEnabled());
        import.Paste(Terminated({Record("body", QStringLiteral("visit %1").arg(visit))}));
        import.ProcessImports();
        // Help comes up over the screen, which stays as it was.
        const QString memo = import.memo->Text();
        import.form->Control<PictureButton>(QStringLiteral("cmdHelp"))->click();
        Form *help = Forms::Find(ScreenName::Help);
        QVERIFY(help && help->isVisible());
        QVERIFY(import.form->isVisible());
        QCOMPARE(import.memo->Text(), memo);
        QVERIFY(import.riddles->isEnabled());
        // This is the Close button of the help screen, which has the same name as the one on the
        // import screen; it is found through the help form.
        help->Control<PictureButton>(QStringLiteral("cmdClose"))->click();
        ProcessEvents();
        import.ProcessRiddles();
        import.Close();
        QVERIFY(!Forms::IsLoaded(ScreenName::Import));
        QVERIFY(Forms::Find(ScreenName::MainMenu)->isVisible());
        // The count goes from 0 to 1 to 2. The second visit adds only one riddle because its
        // record has replaced the staged one of the first.
        QCOMPARE(menuCount(), QString::number(visit + 1));
    }
    QCOMPARE(screens.messages.texts, QStringList());
}

// Supplies a main() with a QApplication, which the widgets need. The moc file is included because
// the class with Q_OBJECT is declared in a source file and not in a header.
QTEST_MAIN(TestImport)
#include "tst_import.moc"
