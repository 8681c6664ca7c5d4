/*
 * Drives record cursors through their public calls against a small SQLite riddle file and checks
 * the row shown, the values stored and the errors raised. Most tests build a TestDatabase, put one
 * or more Cursor wrappers on it and attach FakeLabel bindings. A move or find then pushes row
 * values into the labels, and text set in a label travels back as a pending value that the next
 * move, update or close writes. Stored results are read back through the fixture, so a cursor is
 * not checked against its own idea of the row. Locks come from a second raw SQLite connection, and
 * two tests run an event loop because they check how long reads share a transaction. In each test
 * the database is declared before the cursors and the cursors before their labels, so destruction
 * runs labels first and file last.
 */
#include "data/Database.h"
#include "data/DatabasePath.h"
#include "data/FieldBinding.h"
#include "data/RecordCursor.h"
#include "data/RecordSources.h"
#include "fixtures/TestDatabase.h"

#include "data/TextCompare.h"

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTimer>
#include <QtTest>
#include <functional>
#include <sqlite3.h>

namespace {

// A bound label as the form run time's controls behave: Change only when the
// text really changes; text set by code is handed to the binding.
class FakeLabel : public FieldBinding
{
public:
    // The starting text goes in before the binding is attached, since attaching to a named cursor
    // opens it and may replace that text at once. Such a replacement counts in changes: a label
    // starting as "label1" on an empty source ends empty with changes at 1.
    FakeLabel(RecordCursor &cursor, const QString &field, const QString &text = QString())
        : text(text)
    {
        SetDataSource(&cursor);
        SetDataField(field);
    }
    // Plays the part of code or a user writing into the control. Equal text is still handed to the
    // binding, so a test can make a value pending without any Change running.
    void SetText(const QString &t)
    {
        const bool changed = t != text;
        // Stored before BoundTextSet, because BoundText answers from this member and the binding
        // would otherwise be able to read the old text.
        text = t;
        BoundTextSet(t);
        if (changed)
            Changed();
    }

    // Public so that a test can put back a starting text by plain assignment, which neither counts
    // a change nor tells the binding.
    QString text;
    int changes = 0;
    // Runs inside whatever call changed the text, after changes has been raised, so a handler can
    // look at the cursor in the middle of a move.
    std::function<void()> onChange;

protected:
    QString BoundText() const override { return text; }
    // The way in for values coming from the row. It does not call BoundTextSet, so showing a row
    // does not make its own values pending. The comparison is exact, which makes "a" to "A" a
    // change although finds treat the two as equal.
    void ShowBoundText(const QString &t) override
    {
        if (t == text)
            return;
        text = t;
        Changed();
    }

private:
    void Changed()
    {
        ++changes;
        if (onChange)
            onChange();
    }
};

// The table order is Sky, O'Brien's "cat", Äpfel, and the order by answer is the exact reverse, so
// a test can tell which order a cursor walks. The quotes and the umlaut are there to exercise key
// quoting and case folding beyond ASCII.
QVector<RiddleRecord> ThreeRiddles()
{
    return {MakeRiddle(QStringLiteral("Body one"), QStringLiteral("Sky"), QStringLiteral("Ann")),
            MakeRiddle(QStringLiteral("Body two"), QStringLiteral("O'Brien's \"cat\""), QStringLiteral("Bob")),
            MakeRiddle(QStringLiteral("Body three"), QStringLiteral("Äpfel"), QStringLiteral("Cy"))};
}

// The order field a screen names for a riddle query's list cursor.
QString OrderFieldOf(const QString &source)
{
    if (source == RecordSources::ByAnswer)
        return QStringLiteral("Answer");
    if (source == RecordSources::ByAuthor)
        return QStringLiteral("Author");
    // No order field: the table and the grouped sources are opened without one.
    return QString();
}

// A cursor on a source of the fixture's file, named as a screen names it.
struct Cursor
{
    // The default "-" stands for the order field that fits the source. An empty string could not
    // serve for that, because it is a setting of its own: it makes a sorted query be read whole
    // instead of walked along its order.
    explicit Cursor(const QString &source = RecordSources::Riddles, const QString &orderField = QStringLiteral("-"))
    {
        cursor.SetDatabaseName(DatabasePath());
        cursor.SetRecordSource(source);
        cursor.SetOrderField(orderField == QLatin1String("-") ? OrderFieldOf(source) : orderField);
        // Both handlers capture this, so a Cursor must stay at the address where it was built.
        // Tests that hand one around keep it in a unique_ptr.
        cursor.SetRepositionHandler([this] { ++repositions; });
        cursor.SetValidateHandler([this] { ++validations; });
    }
    RecordSet &set() { return cursor.Recordset(); }
    RecordCursor cursor{QStringLiteral("DataTest")};
    int repositions = 0;
    int validations = 0;
};

} // namespace

// Qt Test runs the private slots in the order declared here, and runs a slot once per row of the
// _data slot that bears its name. QVERIFY and QCOMPARE return from the function they stand in when
// they fail, so locks and other shared state should be released before the checks or by a
// destructor.
class TestRecordCursor : public QObject
{
    Q_OBJECT

private slots:
    void opensOnlyWhenItsRowsAreNeeded();
    void findsTheWholeKeyWithoutRegardToCase_data();
    void findsTheWholeKeyWithoutRegardToCase();
    void findWithoutMatchChangesNothing();
    void findNextAndPreviousStepThroughEqualKeys();
    void movesPastTheEndOnceOnly();
    void emptySourceHasNoCurrentRow();
    void labelChangesOnlyOnARealChangeAndInsideTheMove();
    void attachingShowsTheValueAtOnce();
    void textSetWhileClosedIsNoPendingValue();
    void moveWritesOnlyTheValuesThatWereSet();
    void addNewStoresAtTheEndOnlyWithPendingValues();
    void deleteThenMoveNextGoesToTheFollowingRow();
    void bookmarkOfLastModifiedIsTheRowJustWritten();
    void rowsDeletedElsewhereArePassedOver();
    void lockedFileIsAnErrorNotADeletedRow();
    void readsLargeSourcesWholeAndInOrder_data();
    void readsLargeSourcesWholeAndInOrder();
    void rowsAddedAndDeletedWhileReadingArePassedOnce();
    void cursorWithoutItsFileFailsEveryOperation_data();
    void cursorWithoutItsFileFailsEveryOperation();
    void ownRecordSetOnATableCountsAllItsRows();
    void reopeningSeesTheTableAsItIsNow();
    void refusedWriteKeepsTheRowAndReportsTheEngine();
    void closingTheScreenWritesPendingValues();
    void errorsOfItsOwnWorkRaiseError();
    void fieldsByNameAndChunks();
    void heldFieldReadsTheRowAsStoredNow();
    void longestBodyRoundTrips();

    void valueChangedWhileWalkingLosesAndRepeatsNoRow_data();
    void valueChangedWhileWalkingLosesAndRepeatsNoRow();
    void positionsAreCountedWhenAsked_data();
    void positionsAreCountedWhenAsked();
    void anOpenByItselfRaisesErrorOnce();
    void anOpenThatMetAHeldFileIsTriedAgain();
    void writesWithoutARowFailWithTheReason();
    void presenceTellsGoneFromUnreadable();
    void damageIsReportedOnceForTheFile();
    void failuresReadAsWordsNamingTheFile();
    void readsShareATransactionOnlyBriefly();
    void aReadBurstEndsBeforeAnythingButATick();
    void groupsStayAsTheCursorReadThem();
    void groupsAheadOfTheWalkAreReadWhenReached();
};

void TestRecordCursor::opensOnlyWhenItsRowsAreNeeded()
{
    TestDatabase db(ThreeRiddles());
    Cursor c;
    FakeLabel answer(c.cursor, QStringLiteral("Answer"), QStringLiteral("label1"));
    // Attaching to a named cursor needs its rows and opens it; naming the
    // database again, as a screen's load does, closes it.
    QVERIFY(c.cursor.IsOpen());
    c.cursor.SetDatabaseName(DatabasePath());
    // Assigned directly, because SetText would tell the binding and count a change.
    answer.text = QStringLiteral("label1");
    c.repositions = 0;
    QVERIFY(!c.cursor.IsOpen());
    QCOMPARE(answer.text, QStringLiteral("label1"));
    // One open gives one reposition: the first row becomes current, and the label goes from
    // "label1" to "Sky" as part of it.
    QVERIFY(c.cursor.OpenAfterLoad().ok());
    QVERIFY(c.cursor.IsOpen());
    QCOMPARE(answer.text, QStringLiteral("Sky"));
    QCOMPARE(c.repositions, 1);
    // Naming the database again closes it; the next use opens it afresh.
    c.cursor.SetDatabaseName(DatabasePath());
    QVERIFY(!c.cursor.IsOpen());
    // Asking for the record set is itself a use that needs rows, so this line reopens the cursor
    // without any explicit Refresh.
    QCOMPARE(c.set().RecordCount(), 3);
    QVERIFY(c.cursor.IsOpen());
}

void TestRecordCursor::findsTheWholeKeyWithoutRegardToCase_data()
{
    // An empty "found" means that no row may match. Three ways of reading times five keys give
    // fifteen rows.
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("orderField");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("found");
    // The table, the riddle query walked along its order, and the same query
    // read whole because its cursor names no order.
    const std::pair<QString, QString> ways[] = {{RecordSources::Riddles, QString()},
                                                {RecordSources::ByAnswer, QStringLiteral("Answer")},
                                                {RecordSources::ByAnswer, QString()}};
    for (const auto &[source, order] : ways) {
        // The order field is part of the row name because two of the ways share a source; without
        // it their rows would carry the same names.
        const QByteArray s = source.toUtf8() + (order.isEmpty() ? "" : " by " + order.toUtf8());
        QTest::newRow(s + " quote") << source << order << QStringLiteral("O'Brien's \"cat\"") << QStringLiteral("Body two");
        QTest::newRow(s + " ascii case") << source << order << QStringLiteral("SKY") << QStringLiteral("Body one");
        // Needs folding of non-ASCII letters: "äPFEL" must reach "Äpfel", which SQLite's built-in
        // NOCASE would not do, as it folds ASCII letters alone.
        QTest::newRow(s + " umlaut case") << source << order << QStringLiteral("äPFEL") << QStringLiteral("Body three");
        // A prefix and a LIKE pattern must both miss, which shows that the key is compared whole
        // and that "%" has no special meaning in it.
        QTest::newRow(s + " part of a key") << source << order << QStringLiteral("Sk") << QString();
        QTest::newRow(s + " pattern") << source << order << QStringLiteral("S%") << QString();
    }
}

void TestRecordCursor::findsTheWholeKeyWithoutRegardToCase()
{
    QFETCH(QString, source);
    QFETCH(QString, orderField);
    QFETCH(QString, key);
    QFETCH(QString, found);
    TestDatabase db(ThreeRiddles());
    Cursor c(source, orderField);
    FakeLabel body(c.cursor, QStringLiteral("Riddle"));
    QVERIFY(c.cursor.Refresh().ok());
    QVERIFY(c.set().MoveLast().ok());
    // Taken from the label and not written out, since the last row depends on the order: "Body
    // three" in the table, "Body one" by answer. A find that misses has to leave exactly this
    // text.
    const QString before = body.text;
    QVERIFY(c.set().FindFirst(QStringLiteral("Answer"), key).ok());
    QCOMPARE(body.text, found.isEmpty() ? before : found);
}

void TestRecordCursor::findWithoutMatchChangesNothing()
{
    TestDatabase db(ThreeRiddles());
    Cursor c;
    FakeLabel answer(c.cursor, QStringLiteral("Answer"));
    // Moves to the middle row, position 1, so that there are rows on both sides for FindNext and
    // FindPrevious to search.
    QVERIFY(c.set().MoveNext().ok());
    // Opening and the move have already been counted, so the later checks compare against these
    // values and not against zero.
    const int repositions = c.repositions;
    const int changes = answer.changes;
    c.validations = 0;
    // The three finds share one signature, so one loop covers them through member pointers. A miss
    // still returns ok: finding nothing is a result here, not an error.
    for (auto find : {&RecordSet::FindFirst, &RecordSet::FindNext, &RecordSet::FindPrevious})
        QVERIFY((c.set().*find)(QStringLiteral("Answer"), QStringLiteral("nothing like it")).ok());
    QCOMPARE(c.set().AbsolutePosition(), 1);
    QCOMPARE(answer.text, QStringLiteral("O'Brien's \"cat\""));
    QCOMPARE(c.repositions, repositions);
    QCOMPARE(answer.changes, changes);
    QCOMPARE(c.validations, 0);
}

// The keys are x, y, X, x in rows 1 to 4. Going forward from row 1, the matches for "x" are rows 3
// and 4, because case is ignored and the search starts after the current row. A further FindNext
// stays on 4, and FindPrevious then returns to 3.
void TestRecordCursor::findNextAndPreviousStepThroughEqualKeys()
{
    TestDatabase db({MakeRiddle(QStringLiteral("1"), QStringLiteral("x")), MakeRiddle(QStringLiteral("2"), QStringLiteral("y")),
                     MakeRiddle(QStringLiteral("3"), QStringLiteral("X")), MakeRiddle(QStringLiteral("4"), QStringLiteral("x"))});
    Cursor c;
    FakeLabel body(c.cursor, QStringLiteral("Riddle"));
    const QString x = QStringLiteral("x");
    QVERIFY(c.set().FindFirst(QStringLiteral("Answer"), x).ok());
    QCOMPARE(body.text, QStringLiteral("1"));
    QVERIFY(c.set().FindNext(QStringLiteral("Answer"), x).ok());
    QCOMPARE(body.text, QStringLiteral("3"));
    QVERIFY(c.set().FindNext(QStringLiteral("Answer"), x).ok());
    QCOMPARE(body.text, QStringLiteral("4"));
    QVERIFY(c.set().FindNext(QStringLiteral("Answer"), x).ok()); // no wrap-around
    QCOMPARE(body.text, QStringLiteral("4"));
    QVERIFY(c.set().FindPrevious(QStringLiteral("Answer"), x).ok());
    QCOMPARE(body.text, QStringLiteral("3"));
    // From past the end, the nearest before is the last match.
    QVERIFY(c.set().MoveLast().ok());
    QVERIFY(c.set().MoveNext().ok());
    QVERIFY(c.set().FindPrevious(QStringLiteral("Answer"), QStringLiteral("y")).ok());
    QCOMPARE(body.text, QStringLiteral("2"));
}

// Passing the end is a move that succeeds once: it empties the label with a single Change and sets
// the position to -1. From there MoveNext fails, and the cursor stays past the end.
void TestRecordCursor::movesPastTheEndOnceOnly()
{
    TestDatabase db(ThreeRiddles());
    Cursor c;
    FakeLabel answer(c.cursor, QStringLiteral("Answer"));
    QVERIFY(c.set().MoveLast().ok());
    QVERIFY(!c.set().Eof());
    QCOMPARE(c.set().AbsolutePosition(), 2);
    const int changes = answer.changes;
    QVERIFY(c.set().MoveNext().ok());
    QVERIFY(c.set().Eof());
    QCOMPARE(c.set().AbsolutePosition(), -1);
    QCOMPARE(answer.text, QString());
    QCOMPARE(answer.changes, changes + 1);
    const DataStatus again = c.set().MoveNext();
    QVERIFY(!again.ok());
    QCOMPARE(again.description(), QStringLiteral("No current record."));
    QVERIFY(c.set().Eof());
}

void TestRecordCursor::emptySourceHasNoCurrentRow()
{
    TestDatabase db;
    // The label must name a field that the source has, and the grouped source calls its key
    // AnswerField where the other two have Answer.
    for (const QString &source : {RecordSources::Riddles, RecordSources::ByAnswer, RecordSources::AnswerDuplicates}) {
        Cursor c(source);
        FakeLabel label(c.cursor, source == RecordSources::AnswerDuplicates ? QStringLiteral("AnswerField") : QStringLiteral("Answer"),
                        QStringLiteral("label1"));
        QVERIFY(c.cursor.Refresh().ok());
        QVERIFY(c.set().Eof());
        QCOMPARE(c.set().AbsolutePosition(), -1);
        QCOMPARE(c.set().RecordCount(), 0);
        QCOMPARE(label.text, QString());
        // The label was emptied when it was attached; the Refresh after that finds it empty
        // already and must not run a second Change.
        QCOMPARE(label.changes, 1);
        // With no rows the moves and Delete fail instead of quietly doing nothing, so a caller's
        // check of ok() is enough to notice an empty source.
        QVERIFY(!c.set().MoveFirst().ok());
        QVERIFY(!c.set().MoveLast().ok());
        QVERIFY(!c.set().MoveNext().ok());
        QVERIFY(!c.set().Delete().ok());
    }
}

// The answers are a, a, A and empty. The open changes the label to "a", the second row changes
// nothing, the third gives "A" and the fourth empties it, while going past the end finds it empty
// already. That makes three changes for four rows.
void TestRecordCursor::labelChangesOnlyOnARealChangeAndInsideTheMove()
{
    TestDatabase db({MakeRiddle(QStringLiteral("1"), QStringLiteral("a")), MakeRiddle(QStringLiteral("2"), QStringLiteral("a")),
                     MakeRiddle(QStringLiteral("3"), QStringLiteral("A")), MakeRiddle(QStringLiteral("4"), QString())});
    Cursor c;
    FakeLabel answer(c.cursor, QStringLiteral("Answer"));
    // Attaching the label opened the cursor before onChange was set. Closing it here and clearing
    // the text lets the handler see the first row's change as well.
    c.cursor.SetDatabaseName(DatabasePath());
    answer.text.clear();
    QStringList seen;
    // Neither a row position nor the -1 of a cursor without a row, so a handler that was not run
    // cannot look like a result.
    qint64 positionAtChange = -2;
    answer.onChange = [&] {
        seen << answer.text;
        positionAtChange = c.cursor.Recordset().AbsolutePosition();
    };
    QVERIFY(c.cursor.Refresh().ok());
    // Ends on the first failing move. Three moves reach the fourth row, the next one passes the
    // end and still succeeds, and the one after that fails.
    while (c.set().MoveNext().ok()) {
    }
    // a, a collapse; a to A is a change of text; empty, then past the end
    // (empty again) runs nothing.
    QCOMPARE(seen, (QStringList{QStringLiteral("a"), QStringLiteral("A"), QString()}));
    QCOMPARE(positionAtChange, 3); // the Change saw the move's own row
}

void TestRecordCursor::attachingShowsTheValueAtOnce()
{
    TestDatabase db(ThreeRiddles());
    Cursor c;
    // With an empty field name the label has a source but shows nothing from it, so its text has
    // to survive both the open and the move.
    FakeLabel author(c.cursor, QString(), QStringLiteral("The author will be displayed here."));
    QVERIFY(c.cursor.Refresh().ok());
    QVERIFY(c.set().MoveNext().ok());
    QCOMPARE(author.text, QStringLiteral("The author will be displayed here."));
    author.SetDataField(QStringLiteral("AUTHOR")); // field names in any case
    QCOMPARE(author.text, QStringLiteral("Bob"));
    // Still the first change, which shows that the open and the move before it left the unbound
    // label alone.
    QCOMPARE(author.changes, 1);
    author.SetDataField(QString());
    QVERIFY(c.set().MoveNext().ok());
    QCOMPARE(author.text, QStringLiteral("Bob")); // detached: keeps its text
}

void TestRecordCursor::textSetWhileClosedIsNoPendingValue()
{
    TestDatabase db(ThreeRiddles());
    Cursor c;
    FakeLabel answer(c.cursor, QStringLiteral("Answer"));
    // Closes the cursor that attaching had opened, so that the next SetText meets a binding
    // without a current row.
    c.cursor.SetDatabaseName(DatabasePath());
    answer.SetText(QStringLiteral("typed too early"));
    QVERIFY(c.cursor.OpenAfterLoad().ok());
    QCOMPARE(answer.text, QStringLiteral("Sky"));
    // Leaving a row is what writes pending values. If the early text had been kept as pending,
    // this move would have stored it over "Sky".
    QVERIFY(c.set().MoveNext().ok());
    QCOMPARE(db.Riddles().first().answer, QStringLiteral("Sky"));
}

// Writing back the whole row would undo the other writer's work. The cursor read "Body one", the
// other writer stored "changed elsewhere", and the cursor then set the answer alone. After the
// move the row must hold "Cloud" together with the other writer's body.
void TestRecordCursor::moveWritesOnlyTheValuesThatWereSet()
{
    TestDatabase db(ThreeRiddles());
    Cursor c;
    FakeLabel answer(c.cursor, QStringLiteral("Answer"));
    FakeLabel body(c.cursor, QStringLiteral("Riddle"));
    QVERIFY(c.cursor.Refresh().ok());
    // Another writer changes the body after this cursor read the row.
    db.Execute(QStringLiteral("UPDATE crypticdb SET Riddle = 'changed elsewhere' WHERE Answer = 'Sky'"));
    answer.SetText(QStringLiteral("Cloud"));
    QCOMPARE(db.Riddles().first().answer, QStringLiteral("Sky")); // nothing written yet
    QVERIFY(c.set().MoveNext().ok());
    // One move with a pending value runs the validation once; the open before it ran none.
    QCOMPARE(c.validations, 1);
    const RiddleRecord first = db.Riddles().first();
    QCOMPARE(first.answer, QStringLiteral("Cloud"));
    QCOMPARE(first.parts[0], QStringLiteral("changed elsewhere"));
    // The count shows that the value was stored by updating the row and not by adding another.
    QCOMPARE(db.RiddleCount(), 3);
}

void TestRecordCursor::addNewStoresAtTheEndOnlyWithPendingValues()
{
    TestDatabase db(ThreeRiddles());
    Cursor c;
    FakeLabel answer(c.cursor, QStringLiteral("Answer"));
    FakeLabel author(c.cursor, QStringLiteral("Author"));
    QVERIFY(c.cursor.Refresh().ok());

    // A new row that nothing fills is dropped when the cursor leaves it.
    QVERIFY(c.set().AddNew().ok());
    QCOMPARE(answer.text, QString());
    // The first unfilled row is dropped by this second AddNew and the second one by MoveLast, so
    // both ways of leaving are tried. LastModified stays empty because nothing was stored.
    QVERIFY(c.set().AddNew().ok());
    QVERIFY(c.set().MoveLast().ok());
    QCOMPARE(db.RiddleCount(), 3);
    QVERIFY(!c.set().LastModified().has_value());

    // A filled one is stored at the end by the next AddNew.
    QVERIFY(c.set().AddNew().ok());
    answer.SetText(QStringLiteral("New answer"));
    QVERIFY(c.set().AddNew().ok());
    QCOMPARE(db.RiddleCount(), 4);
    const RiddleRecord stored = db.Riddles().last();
    QCOMPARE(stored.answer, QStringLiteral("New answer"));
    QCOMPARE(stored.author, QString()); // unset fields take their empty default
    // A bookmark on a riddle is the row's key in the table, which is why it can be compared with
    // the fixture's keys. It names the stored row although a further new row is open by now.
    QCOMPARE(c.set().LastModified(), std::optional<Bookmark>(db.RiddleKeys().last()));
    // The set holds the stored row: MoveLast reaches it.
    QVERIFY(c.set().MoveLast().ok());
    QCOMPARE(answer.text, QStringLiteral("New answer"));
    QCOMPARE(c.set().RecordCount(), 4);
    // The AddNew that stored the fourth row opened another one. MoveLast left that one unfilled,
    // so the count stays at four.
    QCOMPARE(db.RiddleCount(), 4);
}

void TestRecordCursor::deleteThenMoveNextGoesToTheFollowingRow()
{
    TestDatabase db(ThreeRiddles());
    Cursor c;
    FakeLabel answer(c.cursor, QStringLiteral("Answer"));
    QVERIFY(c.cursor.Refresh().ok());
    QVERIFY(c.set().MoveNext().ok());
    QVERIFY(c.set().Delete().ok());
    QCOMPARE(answer.text, QStringLiteral("O'Brien's \"cat\"")); // still shows the removed row
    // The position is -1 as it is past the end, yet the cursor remembers its place: the MoveNext
    // below still reaches the row that followed. Code that must tell the two states apart has to
    // ask Eof and not the position.
    QCOMPARE(c.set().AbsolutePosition(), -1);
    QVERIFY(!c.set().Delete().ok()); // no current row to delete
    QCOMPARE(db.RiddleCount(), 2);
    QVERIFY(c.set().MoveNext().ok());
    QCOMPARE(answer.text, QStringLiteral("Äpfel"));
    QCOMPARE(c.set().RecordCount(), 2);
    // Deleting the last row, then moving on, passes the end.
    QVERIFY(c.set().Delete().ok());
    QVERIFY(c.set().MoveNext().ok());
    QVERIFY(c.set().Eof());
}

void TestRecordCursor::bookmarkOfLastModifiedIsTheRowJustWritten()
{
    TestDatabase db(ThreeRiddles());
    Cursor c;
    FakeLabel answer(c.cursor, QStringLiteral("Answer"));
    QVERIFY(c.cursor.Refresh().ok());
    QVERIFY(c.set().MoveNext().ok());
    // Kept in a variable so that it can be compared after the write: an update must leave the
    // row's identity as it was.
    const auto bookmark = c.set().CurrentBookmark();
    QVERIFY(bookmark.has_value());
    answer.SetText(QStringLiteral("Quoted"));
    QVERIFY(c.cursor.UpdateRecord().ok()); // writes, and stays on the row
    QCOMPARE(c.set().CurrentBookmark(), bookmark);
    QCOMPARE(c.set().LastModified(), bookmark);
    QVERIFY(c.set().MoveLast().ok());
    const int repositions = c.repositions;
    QVERIFY(c.set().SetBookmark(*c.set().LastModified()).ok());
    QCOMPARE(c.repositions, repositions + 1);
    QCOMPARE(answer.text, QStringLiteral("Quoted"));
    QCOMPARE(db.Riddles().at(1).answer, QStringLiteral("Quoted"));
    // An untouched row written by UpdateRecord is the current row too.
    answer.SetText(answer.text);
    QVERIFY(c.cursor.UpdateRecord().ok());
    QCOMPARE(c.set().LastModified(), bookmark);
}

void TestRecordCursor::rowsDeletedElsewhereArePassedOver()
{
    TestDatabase db(ThreeRiddles());
    // Two cursors on the same file, one walking the riddles by answer and one on the table, so the
    // deletion happens behind the back of the first.
    Cursor c(RecordSources::ByAnswer);
    Cursor other;
    FakeLabel answer(c.cursor, QStringLiteral("Answer"));
    QVERIFY(c.cursor.Refresh().ok());
    // The order a person expects, the same on every machine: Ä, O, S.
    QCOMPARE(answer.text, QStringLiteral("Äpfel"));
    QVERIFY(other.set().FindFirst(QStringLiteral("Answer"), QStringLiteral("O'Brien's \"cat\"")).ok());
    // Taken before the deletion, since Delete leaves the cursor without a current row. The
    // bookmark is later given to the other cursor: both sources identify a riddle by the same key.
    const auto gone = other.set().CurrentBookmark();
    QVERIFY(other.set().Delete().ok());
    // The deleted row no longer matches, so the find misses and the cursor stays on "Äpfel". The
    // MoveNext that follows then skips the gap and lands on "Sky".
    QVERIFY(c.set().FindFirst(QStringLiteral("Answer"), QStringLiteral("O'Brien's \"cat\"")).ok());
    QCOMPARE(answer.text, QStringLiteral("Äpfel"));
    QVERIFY(c.set().MoveNext().ok());
    QCOMPARE(answer.text, QStringLiteral("Sky"));
    QVERIFY(!c.set().Contains(*gone));
}

void TestRecordCursor::lockedFileIsAnErrorNotADeletedRow()
{
    TestDatabase db(ThreeRiddles());
    Cursor c;
    FakeLabel answer(c.cursor, QStringLiteral("Answer"));
    QVERIFY(c.cursor.Refresh().ok());
    // Another program holds the file; the move waits its while, then fails
    // and stays where it was instead of passing over the rows it could not read.
    sqlite3 *other = nullptr;
    // A connection of its own, not the cursor's: SQLite locks work between connections, so
    // statements run on the cursor's own would not be kept out.
    QCOMPARE(sqlite3_open_v2(QFile::encodeName(db.path()).constData(), &other, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    QCOMPARE(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    const DataStatus busy = c.set().MoveNext();
    // The lock is let go before the result is checked, because a failing QVERIFY would leave the
    // function with the file still held.
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    QVERIFY(!busy.ok());
    // The failed move must not have advanced: the position is still 0 and the label still shows
    // "Sky", and once the lock is gone the same call succeeds from there.
    QCOMPARE(c.set().AbsolutePosition(), 0);
    QCOMPARE(answer.text, QStringLiteral("Sky"));
    QVERIFY(c.set().MoveNext().ok());
    QCOMPARE(answer.text, QStringLiteral("O'Brien's \"cat\""));
}

// More rows than the cursors read at a time, with long runs of one answer
// (a page may end inside a run) and answers in mixed letter case.
static QVector<RiddleRecord> ManyRiddles()
{
    QVector<RiddleRecord> riddles;
    for (int i = 0; i < 1500; ++i) {
        // 7919 % 700 is 219, which has no factor in common with 700, so 700 rows in a row hit 700
        // different groups. Rows 0, 1 and 2 get groups 0, 219 and 438, so neighbours in answer
        // order lie far apart in the table.
        const int group = (i * 7919) % 700; // scattered over the table
        // Padding to four digits makes text order equal number order: "answer 0099" comes before
        // "answer 0219".
        QString answer = QStringLiteral("answer %1").arg(group, 4, 10, QLatin1Char('0'));
        // Rows of one group differ in i % 3, because 700 % 3 is 1. A group of three therefore
        // holds exactly one upper-case spelling, and grouping or sorting has to fold case to keep
        // its rows together.
        if (i % 3 == 0)
            answer = answer.toUpper();
        // Comes after the upper-casing so that the spelling is uniform. Twenty groups of two or
        // three rows merge into one run of at least forty equal answers.
        if (group < 20)
            answer = QStringLiteral("Common");
        riddles << MakeRiddle(QStringLiteral("body %1").arg(i), answer, QStringLiteral("A%1").arg(i % 5));
    }
    return riddles;
}

void TestRecordCursor::readsLargeSourcesWholeAndInOrder_data()
{
    // "expected" is the SQL that yields the reference list in a column named v. "redefinition",
    // when not empty, replaces the view of the fixture before any cursor opens.
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("orderField");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("redefinition");
    QTest::newRow("table") << RecordSources::Riddles << QString() << QStringLiteral("Riddle")
                           << QStringLiteral("SELECT Riddle AS v FROM crypticdb ORDER BY ID") << QString();
    QTest::newRow("by answer") << RecordSources::ByAnswer << QStringLiteral("Answer") << QStringLiteral("Riddle")
                               << QStringLiteral("SELECT Riddle AS v FROM riddleQuery") << QString();
    QTest::newRow("by author") << RecordSources::ByAuthor << QStringLiteral("Author") << QStringLiteral("Riddle")
                               << QStringLiteral("SELECT Riddle AS v FROM riddleAuthorQuery") << QString();
    QTest::newRow("by answer, read whole") << RecordSources::ByAnswer << QString() << QStringLiteral("Riddle")
                                           << QStringLiteral("SELECT Riddle AS v FROM riddleQuery") << QString();
    QTest::newRow("grouped") << RecordSources::AnswerDuplicates << QString() << QStringLiteral("AnswerField")
                             << QStringLiteral("SELECT AnswerField AS v FROM riddleDuplicate") << QString();
    // Answer and count are joined as "answer=count", so a right key with a wrong count fails the
    // comparison too.
    QTest::newRow("grouped counts") << RecordSources::AnswerDuplicates << QString() << QStringLiteral("NumberOfDups")
                                    << QStringLiteral("SELECT AnswerField || '=' || NumberOfDups AS v FROM riddleDuplicate")
                                    << QString();
    QTest::newRow("grouped authors") << RecordSources::AuthorDuplicates << QString() << QStringLiteral("AuthorField")
                                     << QStringLiteral("SELECT AuthorField AS v FROM riddleAuthorDuplicate") << QString();
    // A file whose grouped view says something else is read as it says.
    QTest::newRow("grouped otherwise")
        << RecordSources::AnswerDuplicates << QString() << QStringLiteral("AnswerField")
        << QStringLiteral("SELECT AnswerField AS v FROM riddleDuplicate")
        << QStringLiteral("CREATE VIEW riddleDuplicate AS SELECT Answer AS AnswerField, COUNT(*) AS NumberOfDups, "
                          "MAX(ID) FROM crypticdb GROUP BY Answer COLLATE UNICODE_NOCASE HAVING COUNT(*) > 2 "
                          "ORDER BY Answer COLLATE UNICODE_NOCASE DESC");
}

void TestRecordCursor::readsLargeSourcesWholeAndInOrder()
{
    QFETCH(QString, source);
    QFETCH(QString, orderField);
    QFETCH(QString, field);
    QFETCH(QString, expected);
    QFETCH(QString, redefinition);
    TestDatabase db(ManyRiddles());
    if (!redefinition.isEmpty()) {
        db.Execute(QStringLiteral("DROP VIEW %1").arg(source));
        db.Execute(redefinition);
    }
    const bool counts = field == QLatin1String("NumberOfDups");
    // The reference list comes as one text joined with "|", a character that occurs in none of the
    // generated values, and is split again here.
    const QStringList all = db.QueryText(QStringLiteral("SELECT group_concat(v, '|') FROM (%1)").arg(expected))
                                .split(u'|');
    // Guards against a comparison of nothing with nothing: splitting an empty text gives a list
    // with one empty entry, which this limit rejects.
    QVERIFY(all.size() > 4);
    // Puts the current row into the form of the reference list. For the count case that means
    // reading two fields, for example "answer 0219" and "2", and joining them to "answer 0219=2".
    const auto shown = [&](RecordSet &set) {
        return counts ? set.CurrentValue(QStringLiteral("AnswerField")) + u'=' + set.CurrentValue(field)
                      : set.CurrentValue(field);
    };

    // Walking every row sees each once, in the source's own order.
    Cursor walk(source, orderField);
    FakeLabel label(walk.cursor, field);
    FakeLabel key(walk.cursor, counts ? QStringLiteral("AnswerField") : field);
    QVERIFY(walk.cursor.Refresh().ok());
    QStringList seen;
    // Tests Eof and not the result of the move, since the move past the last row also succeeds.
    // Any failing move in between ends the test at once.
    while (!walk.set().Eof()) {
        seen << shown(walk.set());
        QVERIFY(walk.set().MoveNext().ok());
    }
    QCOMPARE(seen, all);

    // A find or a move to the last row reaches past what was read so far; a
    // grouped source keeps its current row while the rest is read.
    const QString findField = counts ? QStringLiteral("AnswerField") : field;
    // Finds take a key alone, so the count is cut off again: "answer 0219=2" becomes "answer
    // 0219".
    const auto keyOf = [&](const QString &value) { return counts ? value.section(u'=', 0, 0) : value; };
    // A fresh cursor, because the one above has already read everything and could not show what a
    // jump past the read part does.
    Cursor jump(source, orderField);
    FakeLabel jumped(jump.cursor, field);
    FakeLabel jumpedKey(jump.cursor, findField);
    QVERIFY(jump.cursor.Refresh().ok());
    QVERIFY(jump.set().MoveNext().ok());
    const QString second = shown(jump.set());
    // Reaches from the second row straight to the last, then back to the second. Position and
    // following row are checked after the way back, so rows read during the jump must have been
    // put in their proper places without loss or repetition.
    QVERIFY(jump.set().FindFirst(findField, keyOf(all.last())).ok());
    QCOMPARE(shown(jump.set()), all.last());
    QVERIFY(jump.set().FindFirst(findField, keyOf(second)).ok());
    QCOMPARE(shown(jump.set()), second);
    QCOMPARE(jump.set().AbsolutePosition(), all.indexOf(second));
    QVERIFY(jump.set().MoveNext().ok());
    QCOMPARE(shown(jump.set()), all.at(all.indexOf(second) + 1));
    QVERIFY(jump.set().MoveLast().ok());
    QCOMPARE(shown(jump.set()), all.last());
    QCOMPARE(jump.set().RecordCount(), all.size());
    QCOMPARE(jump.set().AbsolutePosition(), all.size() - 1);
}

// The walk is already open when the table changes. One of the 1500 rows goes and one is added, so
// the walk must show 1500 again, with the deleted body missing and the added one last.
void TestRecordCursor::rowsAddedAndDeletedWhileReadingArePassedOnce()
{
    TestDatabase db(ManyRiddles());
    Cursor walk;
    FakeLabel body(walk.cursor, QStringLiteral("Riddle"));
    QVERIFY(walk.cursor.Refresh().ok());
    Cursor writer;
    FakeLabel written(writer.cursor, QStringLiteral("Riddle"));
    // Delete a row the walk has not read yet, and add one at the end.
    QVERIFY(writer.set().FindFirst(QStringLiteral("Riddle"), QStringLiteral("body 1000")).ok());
    QVERIFY(writer.set().Delete().ok());
    QVERIFY(walk.set().AddNew().ok());
    body.SetText(QStringLiteral("added while reading"));
    // Moving away from the filled new row is what stores it; the same call puts the walk back at
    // the start.
    QVERIFY(walk.set().MoveFirst().ok());
    QStringList seen;
    while (!walk.set().Eof()) {
        seen << body.text;
        QVERIFY(walk.set().MoveNext().ok());
    }
    QCOMPARE(seen.size(), 1500);
    QVERIFY(!seen.contains(QStringLiteral("body 1000")));
    QCOMPARE(seen.count(QStringLiteral("added while reading")), 1);
    QCOMPARE(seen.last(), QStringLiteral("added while reading"));
}

void TestRecordCursor::cursorWithoutItsFileFailsEveryOperation_data()
{
    // Two ways of having no file: no name at all, and a name that leads nowhere.
    QTest::addColumn<QString>("path");
    QTest::newRow("no database named") << QString();
    QTest::newRow("missing file") << QStringLiteral("/nonexistent/riddledb.mdb");
}

void TestRecordCursor::cursorWithoutItsFileFailsEveryOperation()
{
    QFETCH(QString, path);
    TestDatabase db(ThreeRiddles());
    RecordCursor cursor;
    // Attached while the cursor has neither database nor source, so there is nothing to open yet.
    FakeLabel answer(cursor, QStringLiteral("Answer"));
    cursor.SetDatabaseName(path);
    cursor.SetRecordSource(RecordSources::Riddles);
    QVERIFY(!cursor.Refresh().ok());
    RecordSet &set = cursor.Recordset();
    QVERIFY(!set.MoveFirst().ok());
    QVERIFY(!set.MoveLast().ok());
    QVERIFY(!set.MoveNext().ok());
    QVERIFY(!set.AddNew().ok());
    // The cursor never opened, so this text has no row to go to; the AddNew after it must fail
    // just as the one before did.
    answer.SetText(QStringLiteral("never stored"));
    QVERIFY(!set.AddNew().ok());
    QVERIFY(!set.Edit().ok());
    QVERIFY(!set.Update().ok());
    QVERIFY(!set.Delete().ok());
    QVERIFY(!cursor.UpdateRecord().ok());
    QVERIFY(!set.FindFirst(QStringLiteral("Answer"), QStringLiteral("Sky")).ok());
    // RecordCount has no way to return an error and gives 0 here. The fixture's own three riddles
    // must be untouched by everything tried above.
    QCOMPARE(set.RecordCount(), 0);
    QCOMPARE(db.RiddleCount(), 3);
}

// A new fixture already holds one staged row, so the thousand inserted ones make 1001. The count
// is asked once before any move and once after, and must not depend on how many rows have been
// read.
void TestRecordCursor::ownRecordSetOnATableCountsAllItsRows()
{
    TestDatabase db;
    QStringList values;
    for (int i = 0; i < 1000; ++i)
        values << QStringLiteral("('staged %1')").arg(i);
    db.Execute(QStringLiteral("INSERT INTO crypticdbimported (\"import\") VALUES %1").arg(values.join(u',')));
    // The database object is not kept in a variable, so the record set has to go on working
    // without its creator holding on to it.
    auto set = Database::Open(DatabasePath(), nullptr)->OpenRecordset(RecordSources::ImportStaged);
    QCOMPARE(set->RecordCount(), 1001);
    QVERIFY(set->MoveFirst().ok());
    QCOMPARE(set->RecordCount(), 1001);
}

void TestRecordCursor::reopeningSeesTheTableAsItIsNow()
{
    TestDatabase db(ThreeRiddles());
    Cursor c;
    // Reads the set to its end first, so that the three rows are settled before a fourth is
    // inserted by other means.
    QVERIFY(c.set().MoveLast().ok());
    QCOMPARE(c.set().RecordCount(), 3);
    db.Insert(MakeRiddle(QStringLiteral("four"), QStringLiteral("4")));
    QCOMPARE(c.set().RecordCount(), 3); // it holds the rows it opened with
    // Naming database and source again closes the cursor. The next use opens it on the table as it
    // stands then, which brings the count from 3 to 4.
    c.cursor.SetDatabaseName(DatabasePath());
    c.cursor.SetRecordSource(RecordSources::Riddles);
    QVERIFY(c.set().MoveLast().ok());
    QCOMPARE(c.set().RecordCount(), 4);
}

void TestRecordCursor::refusedWriteKeepsTheRowAndReportsTheEngine()
{
    TestDatabase db(ThreeRiddles());
    Cursor c;
    FakeLabel answer(c.cursor, QStringLiteral("Answer"));
    QVERIFY(c.cursor.Refresh().ok());
    // 256 characters are more than the table's CHECK constraint accepts. The refusal comes from
    // SQLite itself, and its wording is looked for in the description below.
    answer.SetText(QString(256, u'x'));
    const DataStatus refused = c.cursor.UpdateRecord();
    QVERIFY(!refused.ok());
    QVERIFY2(refused.description().contains(QStringLiteral("CHECK")), qPrintable(refused.description()));
    QVERIFY(!c.set().MoveNext().ok()); // the move cannot leave the unwritten row
    QCOMPARE(c.set().AbsolutePosition(), 0);
    // After the refusal the old value is still stored, while the cursor keeps the pending text and
    // its place. A move would have to write that text first, so it fails as well.
    QCOMPARE(db.Riddles().first().answer, QStringLiteral("Sky"));
}

void TestRecordCursor::closingTheScreenWritesPendingValues()
{
    TestDatabase db(ThreeRiddles());
    {
        Cursor c;
        FakeLabel answer(c.cursor, QStringLiteral("Answer"));
        QVERIFY(c.cursor.Refresh().ok());
        answer.SetText(QStringLiteral("Kept"));
        c.cursor.CloseForUnload();
        QVERIFY(!c.cursor.IsOpen());
    }
    QCOMPARE(db.Riddles().first().answer, QStringLiteral("Kept"));
    {
        Cursor c;
        FakeLabel answer(c.cursor, QStringLiteral("Answer"));
        // A new row without any value, the counterpart of the pending change above: closing stores
        // the one and drops the other.
        QVERIFY(c.set().AddNew().ok());
        c.cursor.CloseForUnload(); // an unfilled new row is never stored
    }
    QCOMPARE(db.RiddleCount(), 3);
}

void TestRecordCursor::errorsOfItsOwnWorkRaiseError()
{
    TestDatabase db(ThreeRiddles());
    QStringList reported;
    // Captures the cursor by reference to put its name in front of the message, so each cursor
    // passed in has to outlive its last report.
    const auto reportTo = [&](RecordCursor &cursor) {
        cursor.SetUnansweredErrorReporter(
            [&reported, &cursor](const DataStatus &status) { reported << cursor.Name() + u':' + status.description(); });
    };

    // Answered: the handler sees it and the reporter does not.
    Cursor answered;
    reportTo(answered.cursor);
    QStringList handled;
    answered.cursor.SetErrorHandler([&](const DataStatus &status) {
        handled << status.description();
        // Returning true marks the error as answered, which keeps it from the reporter.
        return true;
    });
    FakeLabel answer(answered.cursor, QStringLiteral("Answer"));
    QVERIFY(answered.cursor.Refresh().ok());
    answer.SetText(QString(300, u'y'));
    // CloseForUnload is called without a status to check, so the refused write can make itself
    // known through the error handler alone.
    answered.cursor.CloseForUnload();
    QCOMPARE(handled.size(), 1);
    QVERIFY(reported.isEmpty());
    QCOMPARE(db.Riddles().first().answer, QStringLiteral("Sky"));

    // Unanswered: a missing source at the end of the load goes to the reporter.
    Cursor missing(QStringLiteral("noSuchQuery"));
    // Set before the open. Building the Cursor names the unknown source but does not open it, so
    // no report is lost.
    reportTo(missing.cursor);
    QVERIFY(!missing.cursor.OpenAfterLoad().ok());
    QCOMPARE(reported.size(), 1);
    QVERIFY(reported.first().startsWith(QStringLiteral("DataTest:")));
    QVERIFY(reported.first().contains(QStringLiteral("noSuchQuery")));
    // An operation a handler calls gets the error back instead.
    QVERIFY(!missing.set().MoveFirst().ok());
    QCOMPARE(reported.size(), 1);
}

void TestRecordCursor::fieldsByNameAndChunks()
{
    TestDatabase db;
    auto database = Database::Open(DatabasePath(), nullptr);
    auto memo = database->OpenRecordset(RecordSources::ImportClipboard);
    const QString text = QStringLiteral("Paste riddles to be imported here...");
    // Three spellings of one name must reach the same field; an unknown name gives an invalid
    // field and not a crash.
    for (const QString &name : {QStringLiteral("clipboard"), QStringLiteral("Clipboard"), QStringLiteral("CLIPBOARD")})
        QCOMPARE(memo->Fields(name).Value(), text);
    const Field field = memo->Fields(QStringLiteral("clipboard"));
    QCOMPARE(field.GetChunk(0, 5), QStringLiteral("Paste"));
    // The text is 36 characters long, so a chunk of 10 starting at 33 is cut to the last three.
    // Starting at or beyond the end gives an empty text, which lets a reader loop until a chunk
    // comes back empty.
    QCOMPARE(field.GetChunk(text.size() - 3, 10), QStringLiteral("..."));
    QCOMPARE(field.GetChunk(text.size(), 10), QString());
    QCOMPARE(field.GetChunk(text.size() + 5, 10), QString());
    QVERIFY(!memo->Fields(QStringLiteral("nonesuch")).IsValid());
}

void TestRecordCursor::heldFieldReadsTheRowAsStoredNow()
{
    TestDatabase db;
    Cursor memoCursor(RecordSources::ImportClipboard);
    FakeLabel memo(memoCursor.cursor, QStringLiteral("clipboard"));
    QVERIFY(memoCursor.cursor.Refresh().ok());
    // A second record set on the same database as the bound cursor, with a field taken from it
    // before the change is made.
    auto own = memoCursor.cursor.CursorDatabase()->OpenRecordset(RecordSources::ImportClipboard);
    const Field held = own->Fields(QStringLiteral("Clipboard"));
    QVERIFY(memoCursor.set().Edit().ok());
    memo.SetText(QStringLiteral("fresh text"));
    QVERIFY(memoCursor.set().Update().ok());
    // The field was fetched before the write and still gives the new text, so it reads the stored
    // row when asked and does not keep a copy.
    QCOMPARE(held.Value(), QStringLiteral("fresh text"));
    QVERIFY(!memoCursor.set().Update().ok()); // Update needs Edit first
}

void TestRecordCursor::longestBodyRoundTrips()
{
    TestDatabase db;
    Cursor c;
    // Held by pointer because each label is attached to the cursor by its own address, which must
    // not change when the vector grows.
    std::vector<std::unique_ptr<FakeLabel>> parts;
    for (const QString &field : RiddlePartFields)
        parts.push_back(std::make_unique<FakeLabel>(c.cursor, field));
    QString body;
    // One character more than the 1530 that six parts hold. As 1530 is six times 255 and 255 is
    // not a multiple of 23, pieces of that length start on different letters, so parts stored in
    // the wrong order would show in the joined text.
    for (int i = 0; i < 1531; ++i)
        body += QChar(u'A' + i % 23);
    QVERIFY(c.set().AddNew().ok());
    const RiddleParts split = SplitRiddleBody(body);
    for (int i = 0; i < 6; ++i)
        parts[i]->SetText(split[i]);
    // Stores the filled row. The body read back is cut at 1530 characters: the last one has no
    // place and is dropped without an error.
    QVERIFY(c.set().AddNew().ok());
    QCOMPARE(db.RiddleCount(), 1);
    QCOMPARE(JoinRiddleBody(db.Riddles().first().parts), body.left(1530));
}

namespace {

// A cursor's view of another program holding the file: the shared
// connection gives up after `ms` instead of the program's five seconds.
void WaitOnLocksFor(RecordCursor &cursor, int ms)
{
    sqlite3_busy_timeout(cursor.CursorDatabase()->handle(), ms);
}

// Sets no busy timeout, so its statements return SQLITE_BUSY at once where the program would wait.
// The destructor closes the connection, and SQLite rolls back a transaction still open then, so a
// failed check does not leave the file locked.
struct OtherProgram
{
    explicit OtherProgram(const QString &path)
    {
        sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
        // SQLite keeps collations per connection; without this one, statements that use it would
        // fail here although they work in the program.
        RegisterCaseFreeCollation(db);
    }
    ~OtherProgram() { sqlite3_close(db); }
    int Execute(const char *sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }
    sqlite3 *db = nullptr;
};

} // namespace

void TestRecordCursor::valueChangedWhileWalkingLosesAndRepeatsNoRow_data()
{
    QTest::addColumn<QString>("changed");
    QTest::addColumn<QString>("by");
    QTest::addColumn<bool>("walkOn");
    // Two choices of row, two kinds of writer and two ways to go on give eight combinations.
    for (const char *changed : {"the row last read", "a row read before"})
        for (const char *by : {"another cursor", "another program"})
            for (bool walkOn : {true, false})
                QTest::addRow("%s, by %s, then %s", changed, by, walkOn ? "walk on" : "MoveLast")
                    << QString::fromLatin1(changed) << QString::fromLatin1(by) << walkOn;
}

// A list cursor has read part of the riddles by answer when a riddle it has
// passed gets an answer that sorts later: the walk neither skips the rows
// between nor reads that riddle twice, and the count stays exact.
void TestRecordCursor::valueChangedWhileWalkingLosesAndRepeatsNoRow()
{
    QFETCH(QString, changed);
    QFETCH(QString, by);
    QFETCH(bool, walkOn);
    TestDatabase db(ManyRiddles());
    Cursor walk(RecordSources::ByAnswer);
    FakeLabel answer(walk.cursor, QStringLiteral("Answer"));
    QVERIFY(walk.cursor.Refresh().ok());
    // The open supplies the first bookmark and 599 moves the rest, so 600 rows are read and 900
    // still lie ahead when the change comes.
    QVector<Bookmark> seen{*walk.set().CurrentBookmark()};
    for (int i = 0; i < 599; ++i) {
        QVERIFY(walk.set().MoveNext().ok());
        seen << *walk.set().CurrentBookmark();
    }
    // The last row read is the hard case. If the walk looked up that row's present answer to find
    // its place, it would find the end of the order and lose the 900 rows between.
    const Bookmark moved = changed == QLatin1String("the row last read") ? seen.last() : seen.at(500);
    if (by == QLatin1String("another cursor")) {
        Cursor editor;
        FakeLabel edited(editor.cursor, QStringLiteral("Answer"));
        QVERIFY(editor.set().SetBookmark(moved).ok());
        edited.SetText(QStringLiteral("zz sorts after every other answer"));
        QVERIFY(editor.cursor.UpdateRecord().ok());
    } else {
        // Goes past the cursors altogether, so no cursor can have been told of the change. The
        // bookmark serves as the ID in the statement.
        db.Execute(QStringLiteral("UPDATE crypticdb SET Answer = 'zz sorts after every other answer' WHERE ID = %1")
                       .arg(moved));
    }
    if (walkOn) {
        // The move past the end succeeds too, so Eof is asked before the bookmark, which has no
        // value there, is read.
        while (walk.set().MoveNext().ok() && !walk.set().Eof())
            seen << *walk.set().CurrentBookmark();
        QCOMPARE(seen.size(), 1500);
        // The size alone could hide one skipped and one repeated row; counting distinct bookmarks
        // rules that out.
        QCOMPARE(QSet<Bookmark>(seen.cbegin(), seen.cend()).size(), 1500);
    } else {
        QVERIFY(walk.set().MoveLast().ok());
        // The changed riddle now sorts last, so MoveLast has to land on it. It must be counted
        // once, at position 1499 of 1500, although the walk had already passed it.
        QCOMPARE(walk.set().RecordCount(), 1500);
        QCOMPARE(walk.set().AbsolutePosition(), 1499);
        QCOMPARE(answer.text, QStringLiteral("zz sorts after every other answer"));
    }
}

void TestRecordCursor::positionsAreCountedWhenAsked_data()
{
    QTest::addColumn<QString>("source");
    QTest::newRow("table") << RecordSources::Riddles;
    QTest::newRow("by answer") << RecordSources::ByAnswer;
    QTest::newRow("grouped") << RecordSources::AnswerDuplicates;
}

void TestRecordCursor::positionsAreCountedWhenAsked()
{
    QFETCH(QString, source);
    TestDatabase db(ManyRiddles());
    Cursor c(source);
    QVERIFY(c.cursor.Refresh().ok());
    qint64 rows = 0;
    while (!c.set().Eof()) {
        // Asked on every row of the walk, so the position has to agree with a plain count at each
        // step and not just at the ends.
        QCOMPARE(c.set().AbsolutePosition(), rows);
        ++rows;
        QVERIFY(c.set().MoveNext().ok());
    }
    QCOMPARE(c.set().AbsolutePosition(), -1);
    QCOMPARE(c.set().RecordCount(), rows);
    // What follows deletes one table row through its bookmark, and a group of several riddles is
    // no such row.
    if (source == RecordSources::AnswerDuplicates)
        return;
    // Rows deleted before the current one elsewhere move it forward.
    QVERIFY(c.set().MoveLast().ok());
    QCOMPARE(c.set().AbsolutePosition(), rows - 1);
    QVERIFY(c.set().MoveFirst().ok());
    // The first row is deleted by another cursor while this one stands at position 2. Without any
    // move here the position becomes 1, and the next MoveNext leads to 2 again. A position kept
    // from an earlier count would be one too high.
    const Bookmark first = *c.set().CurrentBookmark();
    QVERIFY(c.set().MoveNext().ok());
    QVERIFY(c.set().MoveNext().ok());
    QCOMPARE(c.set().AbsolutePosition(), 2);
    Cursor other;
    QVERIFY(other.set().SetBookmark(first).ok());
    QVERIFY(other.set().Delete().ok());
    QCOMPARE(c.set().AbsolutePosition(), 1);
    QVERIFY(c.set().MoveNext().ok());
    QCOMPARE(c.set().AbsolutePosition(), 2);
}

// An open the cursor does by itself raises Error, once: the loader's ticks
// and every later use of the set get its reason back without a new message
// until the cursor is named afresh.
void TestRecordCursor::anOpenByItselfRaisesErrorOnce()
{
    TestDatabase db(ThreeRiddles());
    QStringList reported;
    RecordCursor cursor(QStringLiteral("DataStart"));
    cursor.SetUnansweredErrorReporter([&](const DataStatus &status) { reported << status.description(); });
    // A path beside the fixture's file at which no file exists, so the open fails for a reason the
    // message can name.
    cursor.SetDatabaseName(DatabasePath() + QStringLiteral(".gone"));
    cursor.SetRecordSource(RecordSources::Riddles);

    // Asking for the record set makes the cursor open by itself, and there is no caller to return
    // the failure to. That is why it goes to the reporter, which must then stay at one entry
    // through the uses below.
    RecordSet &set = cursor.Recordset();
    QCOMPARE(reported.size(), 1);
    QVERIFY2(reported.first().contains(QStringLiteral("does not exist")), qPrintable(reported.first()));
    const DataStatus moved = set.MoveLast();
    QCOMPARE(moved.description(), reported.first());
    qint64 count = -1;
    QCOMPARE(set.CountRecords(count).description(), reported.first());
    QCOMPARE(cursor.OpenFailure().description(), reported.first());
    // Stands for a loader that asks again on each tick; a report per tick would flood the user
    // with the same message.
    for (int tick = 0; tick < 3; ++tick)
        QVERIFY(!cursor.Recordset().MoveNext().ok());
    FakeLabel label(cursor, QStringLiteral("Answer"));
    // Failed by itself already: not tried, so nothing fails again.
    QVERIFY(cursor.OpenAfterLoad().ok());
    QCOMPARE(reported.size(), 1);

    // Named afresh, it tries again: a binding that needs the rows opens it.
    cursor.SetDatabaseName(DatabasePath());
    FakeLabel author(cursor, QStringLiteral("Author"));
    QVERIFY(cursor.IsOpen());
    QCOMPARE(author.text, QStringLiteral("Ann"));
    QVERIFY(cursor.OpenFailure().ok());
    // Another new name, so another attempt is due. Setting the label's field needs the rows and
    // sets it off, which gives the second report.
    cursor.SetRecordSource(QStringLiteral("noSuchTable"));
    label.SetDataField(QStringLiteral("Answer"));
    QCOMPARE(reported.size(), 2);
    QVERIFY(reported.last().contains(QStringLiteral("noSuchTable")));
}

// Another program lets go of the file sooner or later: unlike other
// failures, an open by itself that met it is tried again at the next use,
// and raises Error again only while the file is still held. An open without
// waiting gives up at once and leaves the open after the load alone.
void TestRecordCursor::anOpenThatMetAHeldFileIsTriedAgain()
{
    TestDatabase db(ThreeRiddles());
    // Keeps the shared connection, so that its wait can be cut short.
    Cursor keeper;
    QVERIFY(keeper.cursor.Refresh().ok());
    WaitOnLocksFor(keeper.cursor, 20);
    QStringList reported;
    Cursor c;
    c.cursor.SetUnansweredErrorReporter([&](const DataStatus &status) { reported << status.description(); });
    OtherProgram other(db.path());
    QCOMPARE(other.Execute("BEGIN EXCLUSIVE"), SQLITE_OK);
    // Each of the two uses tries the open anew and reports, in contrast to a missing file, where
    // the second use just repeats the first reason.
    QVERIFY(c.set().MoveFirst().IsBusy());
    QCOMPARE(reported.size(), 1);
    QVERIFY(c.set().MoveFirst().IsBusy());
    QCOMPARE(reported.size(), 2);

    // Without waiting: busy at once, though the connection waits five
    // seconds for every other use.
    keeper.cursor.CursorDatabase()->WaitForLocks(true);
    QElapsedTimer held;
    held.start();
    QVERIFY(c.cursor.RefreshWithoutWaiting().IsBusy());
    // Returns ok since nothing was attempted: the refresh just before met the held file and had
    // already told its caller. The report count therefore stays at 2.
    QVERIFY(c.cursor.OpenAfterLoad().ok());
    QVERIFY2(held.elapsed() < 2000, "waited on the held file");
    QCOMPARE(reported.size(), 2);
    QVERIFY(!c.cursor.IsOpen());

    other.Execute("ROLLBACK");
    FakeLabel answer(c.cursor, QStringLiteral("Answer"));
    // With the lock gone, the same cursor opens without being named again.
    QVERIFY(c.set().MoveFirst().ok());
    QCOMPARE(answer.text, QStringLiteral("Sky"));
    QCOMPARE(reported.size(), 2);
}

void TestRecordCursor::writesWithoutARowFailWithTheReason()
{
    TestDatabase db(ThreeRiddles());
    Cursor c;
    FakeLabel answer(c.cursor, QStringLiteral("Answer"));
    QVERIFY(c.set().MoveLast().ok());
    // Leaves the cursor past the end, where text can still be typed into the label but there is no
    // row to take it.
    QVERIFY(c.set().MoveNext().ok());
    answer.SetText(QStringLiteral("nowhere to go"));
    QCOMPARE(c.cursor.UpdateRecord().description(), DataStatus::NoCurrentRecord().description());

    // The text that found no row must not stand in the way: this move succeeds and does not fail
    // trying to write it.
    QVERIFY(c.set().MoveFirst().ok());
    QVERIFY(c.set().Delete().ok());
    QCOMPARE(c.cursor.UpdateRecord().description(), DataStatus::RecordIsDeleted().description());

    // The row another cursor deleted first is not deleted again as if it
    // were there, nor are its values stored.
    QVERIFY(c.set().MoveNext().ok());
    Cursor other;
    // Uses the text the first cursor shows at this moment, the answer of the second riddle, so
    // both cursors stand on the same row before one deletes it.
    QVERIFY(other.set().FindFirst(QStringLiteral("Answer"), answer.text).ok());
    QVERIFY(other.set().Delete().ok());
    QCOMPARE(c.set().Delete().description(), DataStatus::RecordIsDeleted().description());
    answer.SetText(QStringLiteral("into a deleted row"));
    QCOMPARE(c.cursor.UpdateRecord().description(), DataStatus::RecordIsDeleted().description());
    // One riddle was deleted by each cursor. The one left is unchanged, so the refused text was
    // not stored in a neighbouring row either.
    QCOMPARE(db.RiddleCount(), 1);
    QCOMPARE(db.Riddles().first().answer, QStringLiteral("Äpfel"));
}

void TestRecordCursor::presenceTellsGoneFromUnreadable()
{
    TestDatabase db(ThreeRiddles());
    Cursor c;
    QVERIFY(c.cursor.Refresh().ok());
    const Bookmark first = *c.set().CurrentBookmark();
    QCOMPARE(c.set().RowPresence(first), RecordSet::Presence::Stands);
    db.Execute(QStringLiteral("DELETE FROM crypticdb WHERE ID = %1").arg(first));
    QCOMPARE(c.set().RowPresence(first), RecordSet::Presence::Gone);
    QVERIFY(!c.set().Contains(first));

    // Held by another program past the wait, the row is neither there nor gone.
    OtherProgram other(db.path());
    QCOMPARE(other.Execute("BEGIN EXCLUSIVE"), SQLITE_OK);
    WaitOnLocksFor(c.cursor, 20);
    DataStatus why;
    // The fixture's riddles have consecutive keys, so first + 1 is the second riddle, which does
    // exist. Taking the lock for a missing row would make a caller drop a row that is still there,
    // hence a third answer with the reason beside it.
    QCOMPARE(c.set().RowPresence(first + 1, &why), RecordSet::Presence::Unknown);
    QVERIFY(why.IsBusy());
    QCOMPARE(why.file(), c.cursor.CursorDatabase()->path());
    other.Execute("ROLLBACK");
    QCOMPARE(c.set().RowPresence(first + 1), RecordSet::Presence::Stands);
}

// A file damaged after it was opened fine: every cursor that meets the
// damage by itself raises Error, but it reaches the user once.
void TestRecordCursor::damageIsReportedOnceForTheFile()
{
    TestDatabase db(ManyRiddles());
    // Damages the file from the root page of the answer index onwards and leaves the pages before
    // it, so the open gets far enough to fail while reading.
    db.DamagePagesFrom(db.RootPage(QStringLiteral("crypticdb_answer")));
    QStringList reported;
    // Returns a pointer because the wrapper's handlers hold its address. The reporter notes the
    // file and not the message, so the check below is for one entry per file whatever the wording.
    const auto cursorOn = [&](const QString &source) {
        auto cursor = std::make_unique<Cursor>(source);
        cursor->cursor.SetUnansweredErrorReporter([&](const DataStatus &status) { reported << status.file(); });
        return cursor;
    };
    auto byAnswer = cursorOn(RecordSources::ByAnswer);
    auto dups = cursorOn(RecordSources::AnswerDuplicates);
    auto byAuthor = cursorOn(RecordSources::ByAuthor);
    for (auto *cursor : {byAnswer.get(), dups.get(), byAuthor.get()})
        QVERIFY(cursor->cursor.OpenAfterLoad().IsDamage());
    QCOMPARE(reported, QStringList{byAnswer->cursor.CursorDatabase()->path()});
    QVERIFY(!byAnswer->cursor.IsOpen());
    QVERIFY(byAnswer->cursor.OpenFailure().IsDamage());
    QVERIFY(!dups->cursor.IsOpen());
    // A handler's own operation is told, not the user a second time.
    QVERIFY(byAnswer->set().MoveNext().IsDamage());
    QCOMPARE(reported.size(), 1);
}

void TestRecordCursor::failuresReadAsWordsNamingTheFile()
{
    TestDatabase db(ThreeRiddles());
    Cursor c;
    FakeLabel answer(c.cursor, QStringLiteral("Answer"));
    QVERIFY(c.cursor.Refresh().ok());
    // Read while the cursor is still open, and turned to native separators because the messages
    // show the path in that form.
    const QString file = QDir::toNativeSeparators(c.cursor.CursorDatabase()->path());

    answer.SetText(QString(256, u'x'));
    const DataStatus tooLong = c.cursor.UpdateRecord();
    // A refused write leaves its text pending. Without dropping it, the next write would carry the
    // 256 characters along and fail for their length instead of the lock.
    c.set().DropPending();
    QVERIFY(DataFailureText(tooLong).contains(QStringLiteral("too long")));

    OtherProgram other(db.path());
    QCOMPARE(other.Execute("BEGIN EXCLUSIVE"), SQLITE_OK);
    WaitOnLocksFor(c.cursor, 20);
    answer.SetText(QStringLiteral("Cloud"));
    const DataStatus busy = c.cursor.UpdateRecord();
    other.Execute("ROLLBACK");
    c.set().DropPending();
    QCOMPARE(DataFailureText(busy), QStringLiteral("another program is using the file %1; try again when it has "
                                                   "finished.").arg(file));

    // Closes the cursor before the file is damaged, so that the next open has to read the file
    // anew.
    c.cursor.SetDatabaseName(QString());
    QVERIFY(!c.cursor.IsOpen());
    // Page 1 of an SQLite file holds the header and the start of the schema. Leaving it whole
    // keeps the file recognisable as a database, so the failure is reported as damage.
    db.DamagePagesFrom(2);
    c.cursor.SetDatabaseName(DatabasePath());
    WaitOnLocksFor(c.cursor, 20);
    QCOMPARE(DataFailureText(c.cursor.Refresh()), QStringLiteral("the file %1 is damaged.").arg(file));
    // A status that is no failure gives an empty text, so a caller can pass any status without
    // testing it first.
    QCOMPARE(DataFailureText(DataStatus()), QString());
    QCOMPARE(DataFailureText(DataStatus::NoCurrentRecord()), QStringLiteral("no riddle is selected."));
}

// While the event loop runs, reads in quick succession share one read
// transaction; it is let go within a tenth of a second, so another program
// can write, and before this program's own write.
void TestRecordCursor::readsShareATransactionOnlyBriefly()
{
    TestDatabase db(ThreeRiddles());
    Cursor c;
    FakeLabel answer(c.cursor, QStringLiteral("Answer"));
    OtherProgram other(db.path());
    // The starting values are those of a failed test, so a callback that does not run cannot pass
    // for a success.
    bool heldWhileReading = false;
    bool otherKeptOut = false;
    qint64 otherWroteAfterMs = -1;
    bool ownWriteCommitted = false;
    QEventLoop loop;
    QElapsedTimer clock;
    QTimer retry;
    // Results are stored and checked after the loop. A QVERIFY in here would return from the
    // lambda alone and leave the loop running with nobody to quit it.
    QTimer::singleShot(0, &loop, [&] {
        (void)c.cursor.Refresh();
        (void)c.set().MoveNext();
        heldWhileReading = c.cursor.CursorDatabase()->InReadBurst();
        // The program's own write lets the reads go first and is stored at once.
        answer.SetText(QStringLiteral("Cloud"));
        // Asked through the fixture at once, inside the same handler: the write must not have to
        // wait for the shared reads to run out.
        ownWriteCommitted = c.cursor.UpdateRecord().ok()
                         && db.QueryText(QStringLiteral("SELECT count(*) FROM crypticdb WHERE Answer = 'Cloud'"))
                                == QLatin1String("1");
        (void)c.set().MoveNext();
        clock.start();
        // BEGIN IMMEDIATE and the UPDATE can go ahead beside a reader; it is the COMMIT that needs
        // the readers gone and returns SQLITE_BUSY. sqlite3_exec stops there with the transaction
        // still open.
        otherKeptOut = other.Execute("BEGIN IMMEDIATE; UPDATE crypticdb SET Author = 'Other'; COMMIT") == SQLITE_BUSY;
        retry.callOnTimeout([&] {
            // Repeats just the COMMIT, since the update is already waiting in the open
            // transaction. After a second it gives up, so a transaction that is never let go makes
            // the limit of 100 ms fail instead of hanging the test.
            if (other.Execute("COMMIT") == SQLITE_OK || clock.elapsed() > 1000) {
                otherWroteAfterMs = clock.elapsed();
                loop.quit();
            }
        });
        retry.start(2);
    });
    loop.exec();
    QVERIFY(heldWhileReading);
    QVERIFY(ownWriteCommitted);
    QVERIFY(otherKeptOut);
    QVERIFY2(otherWroteAfterMs >= 0 && otherWroteAfterMs <= 100, qPrintable(QString::number(otherWroteAfterMs)));
    // A single distinct author shows that the other program's update reached all the rows once it
    // was let in.
    QCOMPARE(db.QueryText(QStringLiteral("SELECT group_concat(DISTINCT Author) FROM crypticdb")), QStringLiteral("Other"));
}

// A loader's next tick finds the reads still shared; anything else the
// program handles (here a queued call, as a click or a paste would be) finds
// them let go, however long it then keeps the program busy.
void TestRecordCursor::aReadBurstEndsBeforeAnythingButATick()
{
    TestDatabase db(ThreeRiddles());
    Cursor c;
    FakeLabel answer(c.cursor, QStringLiteral("Answer"));
    // Set to the opposite of what is expected, so both callbacks must really run for the test to
    // pass.
    bool heldAtTick = false;
    bool heldAtOtherEvent = true;
    QEventLoop loop;
    QTimer tick;
    tick.setSingleShot(true);
    tick.setInterval(1);
    QTimer::singleShot(0, &loop, [&] {
        (void)c.cursor.Refresh();
        // Started from inside the event loop and after the read, so the tick is the next thing due
        // while the reads are still shared.
        tick.start();
    });
    tick.callOnTimeout([&] {
        heldAtTick = c.cursor.CursorDatabase()->InReadBurst();
        (void)c.set().MoveNext();
        // Queued so that it arrives as an event of its own after the tick has returned. A direct
        // call would run inside the tick, where the reads are still shared.
        QMetaObject::invokeMethod(
            &loop,
            [&] {
                heldAtOtherEvent = c.cursor.CursorDatabase()->InReadBurst();
                loop.quit();
            },
            Qt::QueuedConnection);
    });
    loop.exec();
    QVERIFY(heldAtTick);
    QVERIFY(!heldAtOtherEvent);
}

// A grouped cursor keeps each group as it first read it, count and spelling,
// for its life; a cursor opened afterwards sees the file as it is then.
void TestRecordCursor::groupsStayAsTheCursorReadThem()
{
    TestDatabase db({MakeRiddle(QStringLiteral("1"), QStringLiteral("Sky")), MakeRiddle(QStringLiteral("2"), QStringLiteral("SKY")),
                     MakeRiddle(QStringLiteral("3"), QStringLiteral("sky")), MakeRiddle(QStringLiteral("4"), QStringLiteral("apple")),
                     MakeRiddle(QStringLiteral("5"), QStringLiteral("Apple"))});
    // Joins spelling and count so that one comparison covers both, as in "Sky=3".
    const auto rowOf = [](Cursor &c) {
        return c.set().CurrentValue(QStringLiteral("AnswerField")) + u'=' + c.set().CurrentValue(QStringLiteral("NumberOfDups"));
    };
    Cursor dups(RecordSources::AnswerDuplicates);
    FakeLabel key(dups.cursor, QStringLiteral("AnswerField"));
    FakeLabel count(dups.cursor, QStringLiteral("NumberOfDups"));
    QVERIFY(dups.cursor.Refresh().ok());
    QCOMPARE(rowOf(dups), QStringLiteral("apple=2"));
    QVERIFY(dups.set().MoveNext().ok());
    QCOMPARE(rowOf(dups), QStringLiteral("Sky=3"));

    // Riddles 1 and 4 are those whose spelling named the groups. What stays is SKY, sky and Apple,
    // so a cursor that read the groups again would show "SKY=2" and would have no apple group.
    db.Execute(QStringLiteral("DELETE FROM crypticdb WHERE Riddle IN ('1', '4')"));
    QVERIFY(dups.set().FindFirst(QStringLiteral("AnswerField"), QStringLiteral("APPLE")).ok());
    QCOMPARE(rowOf(dups), QStringLiteral("apple=2"));
    QVERIFY(dups.set().FindFirst(QStringLiteral("AnswerField"), QStringLiteral("sky")).ok());
    QCOMPARE(rowOf(dups), QStringLiteral("Sky=3"));

    Cursor fresh(RecordSources::AnswerDuplicates);
    FakeLabel freshKey(fresh.cursor, QStringLiteral("AnswerField"));
    FakeLabel freshCount(fresh.cursor, QStringLiteral("NumberOfDups"));
    QVERIFY(fresh.cursor.Refresh().ok());
    // The group now takes its spelling from riddle 2, the first one left. Apple occurs once and is
    // no duplicate any more, so this is the one group, and the find for it below leaves the cursor
    // where it is.
    QCOMPARE(rowOf(fresh), QStringLiteral("SKY=2"));
    QCOMPARE(fresh.set().RecordCount(), 1);
    QVERIFY(fresh.set().FindFirst(QStringLiteral("AnswerField"), QStringLiteral("apple")).ok());
    QCOMPARE(rowOf(fresh), QStringLiteral("SKY=2"));
}

// Opening a grouped cursor holds its first group only: a group the walk has
// not reached yet is read as the file stands when the walk gets there.
void TestRecordCursor::groupsAheadOfTheWalkAreReadWhenReached()
{
    TestDatabase db({MakeRiddle(QStringLiteral("1"), QStringLiteral("apple")), MakeRiddle(QStringLiteral("2"), QStringLiteral("Apple")),
                     MakeRiddle(QStringLiteral("3"), QStringLiteral("pear")), MakeRiddle(QStringLiteral("4"), QStringLiteral("pear")),
                     MakeRiddle(QStringLiteral("5"), QStringLiteral("sky")), MakeRiddle(QStringLiteral("6"), QStringLiteral("Sky")),
                     MakeRiddle(QStringLiteral("7"), QStringLiteral("sky"))});
    const auto rowOf = [](Cursor &c) {
        return c.set().CurrentValue(QStringLiteral("AnswerField")) + u'=' + c.set().CurrentValue(QStringLiteral("NumberOfDups"));
    };
    Cursor dups(RecordSources::AnswerDuplicates);
    FakeLabel key(dups.cursor, QStringLiteral("AnswerField"));
    FakeLabel count(dups.cursor, QStringLiteral("NumberOfDups"));
    QVERIFY(dups.cursor.Refresh().ok());
    QCOMPARE(rowOf(dups), QStringLiteral("apple=2"));

    // An "apple" and a "pear" go, so neither is a duplicate any more; the
    // "sky" that spelled its group goes too.
    db.Execute(QStringLiteral("DELETE FROM crypticdb WHERE Riddle IN ('1', '3', '5')"));
    QVERIFY(dups.set().MoveNext().ok());
    QCOMPARE(rowOf(dups), QStringLiteral("Sky=2"));
    // Sky was the last group, so this move passes the end; pear must not turn up later either.
    QVERIFY(dups.set().MoveNext().ok());
    QVERIFY(dups.set().Eof());
    // The group it opened on stays as it was read.
    QVERIFY(dups.set().FindFirst(QStringLiteral("AnswerField"), QStringLiteral("APPLE")).ok());
    QCOMPARE(rowOf(dups), QStringLiteral("apple=2"));
}

// Supplies a main with a core application and no window system, which is enough for the timers and
// event loops used above. The moc output is included after it because the Q_OBJECT class is
// defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestRecordCursor)
#include "tst_recordcursor.moc"
