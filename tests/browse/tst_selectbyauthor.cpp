/*
 * Drives the screen that lists authors and shows an author's riddles with their answers, through
 * its own widgets and against a small test database. Most tests follow one path: fill the
 * database, build a Screen, tick the loading timer by hand, select an entry, then compare list,
 * boxes, figures and buttons. Copy and Export are checked through the clipboard and through the
 * text each screen accumulates for itself. The database is declared ahead of the fixtures and the
 * screen, so it is destroyed after them.
 */
#include "browse/BrowseScreens.h"
#include "browse/SelectScreen.h"
#include "fixtures/ScreenFixture.h"
#include "fixtures/SelectScreenFixture.h"
#include "fixtures/TestDatabase.h"
#include "platform/BoundLabel.h"
#include "platform/FormTimer.h"
#include "platform/MemoBox.h"
#include "platform/PictureButton.h"
#include "platform/SortedListBox.h"
#include "platform/TextBox.h"
#include "platform/Form.h"
#include "platform/Program.h"
#include "platform/Screens.h"
#include "screenparts/IncrementalListLoader.h"
#include "screenparts/RiddleClipping.h"

#include <QtTest>

namespace {

// Shown in the answer box until a riddle is selected. It is still there after loading an empty
// table and pressing Stop, because neither puts a riddle on show.
const QString FirstAnswerText = QStringLiteral("The Answer will be displayed here.");

// A select screen, by author unless named: the answer shows in a box that
// takes typing, and the entry's position in a label of its own.
struct Screen : SelectScreenFixture
{
    // The default name gives the author screen. The test of two screens side by side passes the
    // names itself, so the same helpers also serve the screen by answer.
    explicit Screen(const QString &name = ScreenName::SelectByAuthor)
        : SelectScreenFixture(name)
    {
    }
    // This is the live box, so answer() returns whatever the user has typed. To learn what is
    // stored, a test has to read the database or the copied text instead.
    TextBox *answerBox() const { return c<TextBox>("txtAnswer"); }
    QString answer() const { return answerBox()->Text(); }
    QString position() const { return c<BoundLabel>("LblAuthor1Index")->Caption(); }
};

// Ann's three riddles stand apart in the stored order, so that stepping has
// to follow riddleAuthorQuery's order; Tom has one riddle.
QVector<RiddleRecord> AnnsThree()
{
    // Each riddle is given as body, answer, author. Ann's sit at places 1, 3 and 5, so stepping
    // gives the answers Echo, Map, Key. The list holds each author once, in order: Ann, Bea, Tom,
    // at positions 1, 2 and 3.
    return {MakeRiddle(QStringLiteral("Ann one"), QStringLiteral("Echo"), QStringLiteral("Ann")),
            MakeRiddle(QStringLiteral("Tom one"), QStringLiteral("Time"), QStringLiteral("Tom")),
            MakeRiddle(QStringLiteral("Ann two"), QStringLiteral("Map"), QStringLiteral("Ann")),
            MakeRiddle(QStringLiteral("Bea one"), QStringLiteral("Sky"), QStringLiteral("Bea")),
            MakeRiddle(QStringLiteral("Ann three"), QStringLiteral("Key"), QStringLiteral("Ann"))};
}

// An author source that holds only the authors of more than one riddle, so
// that an author of one riddle finds no row of it.
void OnlySharedAuthorsCounted(TestDatabase &db)
{
    // The view has to go first, since its name cannot be created twice. Callers do this before
    // they build the Screen.
    db.Execute(QStringLiteral("DROP VIEW riddleAuthorDuplicate"));
    // With AnnsThree the HAVING clause leaves a single row, Ann with 3. Bea and Tom have one
    // riddle each and drop out, although they still appear in the author list.
    db.Execute(QStringLiteral("CREATE VIEW riddleAuthorDuplicate AS SELECT Author AS AuthorField, COUNT(*) AS "
                              "NumberOfDups FROM crypticdb WHERE Author <> '' GROUP BY Author COLLATE "
                              "UNICODE_NOCASE HAVING COUNT(*) > 1"));
}

} // namespace

// QTest runs each private slot as a test of its own. A slot ending in _data fills a table, and the
// slot of the same name without that ending runs once for each row. A new test needs its
// declaration here among the slots, or it never runs.
class TestSelectByAuthor : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void looksAsDesigned();
    void controlsStandAsDesigned_data();
    void controlsStandAsDesigned();
    void openedWhileLoadingThenStoppedByEsc();
    void loadingEndedWhileHiddenShowsTheFirstAuthor();
    void stepsThroughAnAuthorsRiddlesWithTheirAnswers();
    void duplicatesFigureFitsTheAuthor_data();
    void duplicatesFigureFitsTheAuthor();
    void typedAnswerIsReplacedAndNeverStoredOrCopied_data();
    void typedAnswerIsReplacedAndNeverStoredOrCopied();
    void emptyTableHoldsTheListUntilStop_data();
    void emptyTableHoldsTheListUntilStop();
    void authorWithQuotesIsFoundAndStepped();
    void entryWithoutStoredRiddleShowsNone_data();
    void entryWithoutStoredRiddleShowsNone();
    void closeAndShowAgainKeepsEverything();

    void copiesAndExportsTakeTheShownAnswer();
    void exportRefusesOnlyWhatNoImportCouldSplit();
    void selectScreensLockCopyAndExportIndependently_data();
    void selectScreensLockCopyAndExportIndependently();
};

void TestSelectByAuthor::initTestCase()
{
    // QTest calls this once ahead of all other slots, so the browse screens are registered before
    // the first Screen is built by name.
    RegisterBrowseScreens();
}

void TestSelectByAuthor::looksAsDesigned()
{
    TestDatabase db;
    ScreenFixture fixture;
    Screen s;
    QCOMPARE(s.form->windowTitle(), QStringLiteral("Enigmora by Vellor  enigmora@example.org"));
    // The design is measured in twips, 15 to a pixel here, so the form is 538 by 567 pixels.
    QCOMPARE(s.form->size(), QSize(8070 / 15, 8505 / 15));
    QVERIFY(s.form->windowFlags() & Qt::WindowMinimizeButtonHint);
    QVERIFY(!(s.form->windowFlags() & Qt::WindowMaximizeButtonHint));
    // Enter presses the default button and Esc the cancel button. Later tests rely on this pairing
    // when they step with Enter and stop the loading with Esc.
    QCOMPARE(s.form->DefaultButton(), s.next());
    QCOMPARE(s.form->CancelButton(), s.stop());
    for (PictureButton *b : {s.stop(), s.previous(), s.next(), s.copy(), s.exportButton()})
        QVERIFY2(b->HasDisabledPicture(), qPrintable(b->objectName()));
    // No visible author label: the selected entry shows the author.
    QVERIFY(!s.c<QWidget>("lblAuthor1")->isVisibleTo(s.form));
    // The form is never shown in this test, so isVisible() would be false for every control.
    // isVisibleTo() tells whether the control would appear along with the form.
    QVERIFY(!s.c<QWidget>("lblAnswer")->isVisibleTo(s.form));
    // The label is not merely hidden: no control of this name exists on the form.
    QVERIFY(!s.form->FindControl<QWidget>(QStringLiteral("lblAuthor")));
    // The hidden label has the same left, top and width as txtAnswer and is 30 twips lower in
    // height, so making it visible would put both in one place.
    QCOMPARE(s.c<BoundLabel>("lblAnswer")->geometry(), TwipsRect(3720, 7440, 3975, 255));

    QStringList order;
    QWidget *w = s.stop();
    // Collects the tab order by following Qt's focus chain, which is a ring, from Stop onwards.
    // Ten stops are taken, one for each name expected below.
    for (int i = 0; i < 10; ++i, w = w->nextInFocusChain()) {
        // The chain also holds labels and the inner widgets of composite controls. Only widgets
        // that accept focus and sit directly on the form count as tab stops.
        while (w->focusPolicy() == Qt::NoFocus || w->parentWidget() != s.form)
            w = w->nextInFocusChain();
        order << w->objectName();
    }
    QCOMPARE(order, (QStringList{"cmdStop", "cmdExport", "cmdCopy", "cmdHelp", "cmdClose", "cmdFindPrevious",
                                 "cmdFindNext", "lstAnswers", "txtRiddle", "txtAnswer"}));
}

void TestSelectByAuthor::controlsStandAsDesigned_data()
{
    AddDesignedControlColumns();
    // A row gives the name, the rectangle as left, top, width and height in twips, the text and
    // the tool tip. At 15 twips to a pixel this list stands at 24, 56 and measures 213 by 459
    // pixels.
    AddDesignedControlRow("lstAnswers", {360, 840, 3195, 6885}, "", "List of Authors to Choose from");
    AddDesignedControlRow("txtRiddle", {3720, 1200, 3975, 5895}, "The riddle will be displayed here.", "");
    AddDesignedControlRow("txtAnswer", {3720, 7440, 3975, 285}, "The Answer will be displayed here.", "");
    AddDesignedControlRow("LblAuthor1Index", {600, 600, 375, 255}, "", "");
    AddDesignedControlRow("lblTotalListIndex", {1320, 600, 375, 255}, "", "");
    // The figure reads "No" from the start, before an author is selected. The same word returns
    // when the selected author has no row in the duplicate source.
    AddDesignedControlRow("lblDups1", {4200, 600, 375, 255}, "No", "");
    AddDesignedControlRow("cmdFindPrevious", {3720, 480, 375, 375}, "", "Find the previous riddle with this author.");
    AddDesignedControlRow("cmdFindNext", {6840, 480, 375, 375}, "", "Find the next riddle with this author.");
    AddDesignedControlRow("cmdStop", {1080, 7800, 1695, 375}, "Stop Loading", "Stop Loading the Author List");
    AddDesignedControlRow("cmdExport", {3960, 7800, 615, 375}, "Export",
        "Used to export the currently displayed riddle to the clipboard FORMATTED for IMPORT into Enigmora.");
    AddDesignedControlRow("cmdCopy", {4680, 7800, 615, 375}, "Copy",
                          "Used to copy the currently displayed riddle to the clipboard.");
    AddDesignedControlRow("cmdHelp", {5400, 7800, 615, 375}, "Help", "Help with this screen");
    AddDesignedControlRow("cmdClose", {6120, 7800, 615, 375}, "Close", "Stop using Enigmora...Bye!");
}

void TestSelectByAuthor::controlsStandAsDesigned()
{
    QFETCH(QString, name);
    QFETCH(QRect, twips);
    QFETCH(QString, text);
    QFETCH(QString, toolTip);
    TestDatabase db;
    ScreenFixture fixture;
    Screen s;
    CheckStandsAsDesigned(s.form, name, twips, text, toolTip);
    // A failed check inside the helper returns from the helper only, so the test has to look for
    // the failure and stop by itself.
    if (QTest::currentTestFailed())
        return;
    QVERIFY(s.form->ControlWidget(name)->isVisibleTo(s.form));
}

void TestSelectByAuthor::openedWhileLoadingThenStoppedByEsc()
{
    // Bea and Cy are stored ahead of Ann, and Ann twice, so that the loading order can be told
    // from the stored order.
    TestDatabase db({MakeRiddle("b1", "x", "Bea"), MakeRiddle("c1", "y", "Cy"), MakeRiddle("a1", "z", "Ann"),
                     MakeRiddle("a2", "w", "Ann")});
    ScreenFixture fixture;
    Screen s;
    s.timer()->SetEnabled(false); // ticked by hand; showing runs the event loop
    s.Show();
    // The focus goes to the first control in tab order: Stop.
    QCOMPARE(s.form->focusWidget(), s.stop());
    // Each tick adds one author. Two ticks bring Ann and Bea, not Bea and Cy, so the loader goes
    // through the authors in sorted order rather than as stored.
    s.timer()->Fire();
    s.timer()->Fire();
    QCOMPARE(s.entries(), (QStringList{"Ann", "Bea"}));
    QCOMPARE(s.c<BoundLabel>("lblTotalListIndex")->Caption(), QStringLiteral("2"));
    QVERIFY(!s.list()->isEnabled());
    QVERIFY(!s.riddleBox()->isEnabled());
    QVERIFY(s.stop()->isEnabled());
    QVERIFY(!s.next()->isEnabled() && !s.previous()->isEnabled());
    QCOMPARE(s.figure(), QStringLiteral("No"));
    QCOMPARE(s.position(), QString());
    QCOMPARE(s.riddle(), FirstRiddleText);
    QCOMPARE(s.answer(), FirstAnswerText);
    // The answer box takes typing while the list loads.
    QVERIFY(s.answerBox()->isEnabled() && !s.answerBox()->isReadOnly());
    s.answerBox()->clear();
    QTest::keyClicks(s.answerBox(), QStringLiteral("typed"));
    QCOMPARE(s.answer(), QStringLiteral("typed"));

    // Esc reaches Stop as the form's cancel button. Loading ends early, and the list keeps the two
    // authors it has so far.
    PressKey(s.form, Qt::Key_Escape);
    QVERIFY(!s.form->Loader().IsLoading());
    QVERIFY(s.list()->isEnabled());
    QVERIFY(s.riddleBox()->isEnabled());
    QVERIFY(!s.stop()->isEnabled());
    // Stopping selects nothing, unlike loading that runs to its end, which selects the first
    // author. That is why the opening riddle text and the typed answer both stay.
    QCOMPARE(s.list()->ListIndex(), -1);
    QCOMPARE(s.riddle(), FirstRiddleText);
    QCOMPARE(s.answer(), QStringLiteral("typed"));
    QCOMPARE(s.list()->ListCount(), 2);
    QCOMPARE(db.RiddleCount(), 4);
}

void TestSelectByAuthor::loadingEndedWhileHiddenShowsTheFirstAuthor()
{
    TestDatabase db(AnnsThree());
    ScreenFixture fixture;
    Screen s;
    // The whole list loads before the form is ever shown, so the selection made at the end must
    // not depend on a visible form.
    s.TickToEnd();
    QVERIFY(s.form->isHidden());
    s.Show();
    QCOMPARE(s.entries(), (QStringList{"Ann", "Bea", "Tom"}));
    QCOMPARE(s.list()->ListIndex(), 0);
    QCOMPARE(s.riddle(), QStringLiteral("Ann one"));
    QCOMPARE(s.answer(), QStringLiteral("Echo"));
    // The position counts from 1 while ListIndex counts from 0: entry 0 reads "1".
    QCOMPARE(s.position(), QStringLiteral("1"));
    QCOMPARE(s.figure(), QStringLiteral("3"));
    QVERIFY(s.next()->isEnabled() && s.previous()->isEnabled());
    QVERIFY(!s.stop()->isEnabled());
}

void TestSelectByAuthor::stepsThroughAnAuthorsRiddlesWithTheirAnswers()
{
    TestDatabase db(AnnsThree());
    ScreenFixture fixture;
    Screen s;
    s.TickToEnd();
    s.Show();
    QVERIFY(s.Select("Tom"));
    QCOMPARE(s.answer(), QStringLiteral("Time"));
    // Coming back from another author starts at Ann's first riddle again, which gives the steps
    // below a known starting point.
    QVERIFY(s.Select("Ann"));
    QCOMPARE(s.riddle(), QStringLiteral("Ann one"));
    QCOMPARE(s.answer(), QStringLiteral("Echo"));
    s.list()->setFocus(); // Enter on a focused button would press that button

    // Each step is a button, or nullptr for the Enter key, with the riddle and answer expected
    // after it. The third and the last step press on at either end, where the shown riddle must
    // stay as it is.
    const QList<std::pair<PictureButton *, std::pair<const char *, const char *>>> steps = {
        {nullptr, {"Ann two", "Map"}},          // Enter: the default button
        {s.next(), {"Ann three", "Key"}},       //
        {s.next(), {"Ann three", "Key"}},       // no wrap-around
        {s.previous(), {"Ann two", "Map"}},     //
        {s.previous(), {"Ann one", "Echo"}},    //
        {s.previous(), {"Ann one", "Echo"}}};   // nor backwards
    for (const auto &[button, shown] : steps) {
        if (button)
            button->click();
        else
            PressKey(s.form, Qt::Key_Return);
        QCOMPARE(s.riddle(), QString::fromLatin1(shown.first));
        QCOMPARE(s.answer(), QString::fromLatin1(shown.second));
    }
    // Stepping moves between the riddles of one author, so the figure and the list position stay
    // as they were when Ann was selected.
    QCOMPARE(s.figure(), QStringLiteral("3"));
    QCOMPARE(s.position(), QStringLiteral("1"));
    QCOMPARE(s.list()->ListCount(), 3);
    QVERIFY(fixture.messages.texts.isEmpty());
}

void TestSelectByAuthor::duplicatesFigureFitsTheAuthor_data()
{
    QTest::addColumn<bool>("onlyShared");
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("figure");
    QTest::addColumn<QString>("position");
    QTest::newRow("three riddles") << false << "Ann" << "3" << "1";
    // The delivered source counts every author, one riddle too.
    QTest::newRow("one riddle, counted") << false << "Tom" << "1" << "3";
    QTest::newRow("no row for the author") << true << "Tom" << "No" << "3";
    // After an author with a row: the duplicate cursor stays on Ann's row.
    QTest::newRow("no row, after one with a row") << true << "Bea" << "No" << "2";
}

void TestSelectByAuthor::duplicatesFigureFitsTheAuthor()
{
    QFETCH(bool, onlyShared);
    QFETCH(QString, entry);
    QFETCH(QString, figure);
    QFETCH(QString, position);
    TestDatabase db(AnnsThree());
    // The view is replaced before the Screen exists, so the screen works with the narrowed source
    // from its first query on.
    if (onlyShared)
        OnlySharedAuthorsCounted(db);
    ScreenFixture fixture;
    Screen s;
    s.TickToEnd();
    QVERIFY(s.Select(entry));
    QCOMPARE(s.figure(), figure);
    // Tom keeps position 3 even when the narrowed source has no row for him, so the position comes
    // from the list and not from that source.
    QCOMPARE(s.position(), position);
    // The step buttons depend on whether a row was found, not on how many riddles it counts. Tom
    // with the figure "1" can press them, though he has no second riddle to go to.
    QCOMPARE(s.next()->isEnabled(), figure != "No");
    QCOMPARE(s.previous()->isEnabled(), figure != "No");
}

void TestSelectByAuthor::typedAnswerIsReplacedAndNeverStoredOrCopied_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("answer");
    QTest::newRow("list click") << "click" << "Time";
    QTest::newRow("find next") << "next" << "Map";
    // Ann one has no predecessor. The step finds nothing, yet it still puts Echo back in place of
    // the typed text.
    QTest::newRow("find previous, matching nothing") << "previous" << "Echo";
}

void TestSelectByAuthor::typedAnswerIsReplacedAndNeverStoredOrCopied()
{
    QFETCH(QString, action);
    QFETCH(QString, answer);
    TestDatabase db(AnnsThree());
    ScreenFixture fixture;
    Screen s;
    s.TickToEnd();
    s.Show();
    QCOMPARE(s.answer(), QStringLiteral("Echo"));
    // Selecting everything first makes the typed text replace Echo instead of being inserted into
    // it.
    s.answerBox()->selectAll();
    QTest::keyClicks(s.answerBox(), QStringLiteral("Typed"));
    QCOMPARE(s.answer(), QStringLiteral("Typed"));
    s.copy()->click();
    // The copy carries the stored answer Echo although the box reads "Typed" at this moment.
    QCOMPARE(Clipboard::GetText(), CopyText("Ann one", "Echo", "Ann"));

    if (action == QLatin1String("click"))
        QVERIFY(s.Select("Tom"));
    else if (action == QLatin1String("next"))
        s.next()->click();
    else
        s.previous()->click();
    QCOMPARE(s.answer(), answer);
    // All five riddles are read back from the database, so a typed answer written to any record
    // would be noticed, not just one written to Ann's.
    const QVector<RiddleRecord> stored = db.Riddles();
    QCOMPARE(stored.size(), 5);
    for (const RiddleRecord &riddle : stored)
        QVERIFY(riddle.answer != QLatin1String("Typed"));
    QVERIFY(!s.form->Clipping().Accumulated().contains(QStringLiteral("Typed")));
}

void TestSelectByAuthor::emptyTableHoldsTheListUntilStop_data()
{
    QTest::addColumn<bool>("byEsc");
    QTest::newRow("Stop") << false;
    QTest::newRow("Esc") << true;
}

void TestSelectByAuthor::emptyTableHoldsTheListUntilStop()
{
    QFETCH(bool, byEsc);
    TestDatabase db;
    ScreenFixture fixture;
    Screen s;
    QVERIFY(!s.list()->isEnabled());
    QVERIFY(s.stop()->isEnabled());
    // Loading ends here, but without records the list stays disabled and Stop enabled. The user
    // has to press Stop to leave this state.
    s.TickToEnd();
    QVERIFY(!s.form->Loader().IsLoading());
    // Further ticks after the end must not change anything: the state checked below is the same as
    // before them.
    for (int i = 0; i < 5; ++i)
        s.timer()->Fire();
    s.Show();
    QVERIFY(!s.list()->isEnabled());
    QVERIFY(s.stop()->isEnabled());
    QVERIFY(s.riddleBox()->isEnabled());
    QVERIFY(s.answerBox()->isEnabled());

    if (byEsc)
        PressKey(s.form, Qt::Key_Escape);
    else
        s.stop()->click();
    QVERIFY(s.list()->isEnabled());
    QVERIFY(!s.stop()->isEnabled());
    QCOMPARE(s.list()->ListCount(), 0);
    QCOMPARE(s.list()->ListIndex(), -1);
    QCOMPARE(s.riddle(), FirstRiddleText);
    QCOMPARE(s.answer(), FirstAnswerText);
    QCOMPARE(s.figure(), QStringLiteral("No"));
    QVERIFY(fixture.messages.texts.isEmpty());
}

void TestSelectByAuthor::authorWithQuotesIsFoundAndStepped()
{
    // The name holds both kinds of quote, so it would break a query that pasted it between quote
    // marks of either kind. The other author, "O", is the beginning of this name and must not be
    // counted or stepped to.
    const QString quoted = QStringLiteral("O'Neil \"the Elder\"");
    TestDatabase db({MakeRiddle("first", "A1", quoted), MakeRiddle("other", "B1", "O"),
                     MakeRiddle("second", "C1", quoted)});
    ScreenFixture fixture;
    Screen s;
    s.TickToEnd();
    QVERIFY(s.Select(quoted));
    QCOMPARE(s.riddle(), QStringLiteral("first"));
    QCOMPARE(s.answer(), QStringLiteral("A1"));
    QCOMPARE(s.figure(), QStringLiteral("2"));
    // The riddle called "other" is stored between the two, so reaching "second" shows that the
    // step keeps to the author.
    s.next()->click();
    QCOMPARE(s.riddle(), QStringLiteral("second"));
    QCOMPARE(s.answer(), QStringLiteral("C1"));
    QVERIFY(fixture.messages.texts.isEmpty());
}

void TestSelectByAuthor::entryWithoutStoredRiddleShowsNone_data()
{
    QTest::addColumn<bool>("shownBefore");
    QTest::addColumn<QString>("change");
    QTest::newRow("before the first riddle") << false << "DELETE FROM crypticdb";
    QTest::newRow("the riddle shown deleted too") << true << "DELETE FROM crypticdb";
    // The riddle shown still stands, but under another author.
    QTest::newRow("the riddle shown still stored") << true << "DELETE FROM crypticdb WHERE Author = 'Bea'";
    QTest::newRow("the author changed") << true << "UPDATE crypticdb SET Author = 'Cy' WHERE Author = 'Bea'";
}

void TestSelectByAuthor::entryWithoutStoredRiddleShowsNone()
{
    QFETCH(bool, shownBefore);
    QFETCH(QString, change);
    TestDatabase db({MakeRiddle("a body", "x", "Ann"), MakeRiddle("a again", "x2", "Ann"),
                     MakeRiddle("b body", "y", "Bea")});
    ScreenFixture fixture;
    Screen s;
    // Ann's two riddles make one entry, so the list has two authors, and the third tick goes
    // beyond them.
    for (int i = 0; i < 3; ++i)
        s.timer()->Fire(); // past the last record; loading ends at the next tick
    QVERIFY(s.form->Loader().IsLoading());
    if (shownBefore) {
        s.timer()->Fire(); // the end shows Ann's riddle
        QCOMPARE(s.riddle(), QStringLiteral("a body"));
        QCOMPARE(s.figure(), QStringLiteral("2"));
    }
    // Before the user picks Bea, on another program's connection.
    db.Execute(change);
    // A known text on the clipboard shows afterwards whether Copy or Export wrote anything, even
    // an empty text.
    Clipboard::SetText(QStringLiteral("held before"));
    QVERIFY(s.Select("Bea"));
    // Both boxes are emptied. Leaving Ann's riddle there would show it under Bea's name, above all
    // in the rows where Ann's riddle is still stored.
    QCOMPARE(s.riddle(), QString());
    QCOMPARE(s.answer(), QString());
    QCOMPARE(s.figure(), QStringLiteral("No"));
    // Bea is still in the list, which was loaded before the change, so her position is shown even
    // though the figure falls back to "No".
    QCOMPARE(s.position(), QStringLiteral("2"));
    QVERIFY(!s.next()->isEnabled() && !s.previous()->isEnabled());
    QVERIFY(!s.form->Clipping().HasRiddleOnShow());
    s.copy()->click();
    s.exportButton()->click();
    QCOMPARE(Clipboard::GetText(), QStringLiteral("held before"));
    QVERIFY(s.form->Clipping().Accumulated().isEmpty());
    // With no riddle on show the two clicks take nothing, so neither format is chosen and both
    // buttons stay usable.
    QVERIFY(s.copy()->isEnabled() && s.exportButton()->isEnabled());
    QVERIFY(fixture.messages.texts.isEmpty());
    // This holds for the first row too, where loading had not yet ended when Bea was picked.
    QVERIFY(s.list()->isEnabled() && !s.stop()->isEnabled());
}

void TestSelectByAuthor::closeAndShowAgainKeepsEverything()
{
    TestDatabase db(AnnsThree());
    ScreenFixture fixture;
    Screen s;
    s.TickToEnd();
    s.Show();
    // Leaves the first riddle, so that after reopening a kept state can be told from a fresh
    // selection of Ann, which would show "Ann one".
    s.next()->click();
    s.answerBox()->setText(QStringLiteral("typed"));
    s.exportButton()->click();

    s.CloseAndShowAgain(ScreenName::SelectByAuthor);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(s.list()->ListCount(), 3);
    QCOMPARE(s.list()->ListIndex(), 0);
    QCOMPARE(s.riddle(), QStringLiteral("Ann two"));
    QCOMPARE(s.answer(), QStringLiteral("typed"));
    QCOMPARE(s.figure(), QStringLiteral("3"));
    QCOMPARE(s.position(), QStringLiteral("1"));
    QVERIFY(s.next()->isEnabled() && s.previous()->isEnabled());
    QVERIFY(!s.stop()->isEnabled());
    // The export made before closing still rules out Copy after the screen is shown again.
    QVERIFY(!s.copy()->isEnabled());
    // The box read "typed" when Export was pressed, but the accumulated text has the stored answer
    // Map.
    QCOMPARE(s.form->Clipping().Accumulated(), ExchangeText("Ann two", "Map", "Ann"));
    // Going on to Ann three shows that the place among Ann's riddles was kept too, and not only
    // the text in the boxes.
    s.next()->click();
    QCOMPARE(s.riddle(), QStringLiteral("Ann three"));
    QCOMPARE(s.answer(), QStringLiteral("Key"));
}

void TestSelectByAuthor::copiesAndExportsTakeTheShownAnswer()
{
    TestDatabase db(AnnsThree());
    ScreenFixture fixture;
    Screen s;
    QCOMPARE(Clipboard::GetText(), QString()); // the load empties it
    // An empty click must not choose the copy format either, since the exports further down would
    // then find their button disabled.
    s.copy()->click();                          // before a selection: nothing
    QVERIFY(s.form->Clipping().Accumulated().isEmpty());
    s.TickToEnd();

    s.exportButton()->click();
    // The first export settles the format for this screen, so that copied and exported texts
    // cannot mix in one accumulated text.
    QVERIFY(!s.copy()->isEnabled());
    s.next()->click();
    s.exportButton()->click();
    // Exports add up in the order they were made, and each new one puts the whole text on the
    // clipboard: Echo's riddle first, then Map's.
    QCOMPARE(Clipboard::GetText(), ExchangeText("Ann one", "Echo", "Ann") + ExchangeText("Ann two", "Map", "Ann"));
}

void TestSelectByAuthor::exportRefusesOnlyWhatNoImportCouldSplit()
{
    // The first riddle has Ä in its answer and Æ in its author, the pair that is refused. The
    // second has Ä in its author alone, which is allowed.
    TestDatabase db({MakeRiddle("B1", QStringLiteral("Äpfel"), QStringLiteral("Ælfric")),
                     MakeRiddle("B2", "Pears", QStringLiteral("Ärzte"))});
    ScreenFixture fixture;
    Screen s;
    s.TickToEnd();
    QVERIFY(s.Select(QStringLiteral("Ælfric")));
    s.exportButton()->click();
    QCOMPARE(fixture.messages.texts,
             QStringList{QStringLiteral(
                 "The riddle was not exported: its answer holds Ä and its author holds Æ, and in the exchange text Ä "
                 "ends a field and Æ ends a riddle, so the import could not read the riddle back. Copy still works "
                 "for this riddle.")});
    // A refused export leaves no trace: nothing is accumulated and Copy stays available for the
    // same riddle.
    QVERIFY(s.form->Clipping().Accumulated().isEmpty());
    QVERIFY(s.copy()->isEnabled());
    // A separator inside the author is read back, since the author runs to
    // the record's end.
    QVERIFY(s.Select(QStringLiteral("Ärzte")));
    s.exportButton()->click();
    // Still the one message from the refusal, so the second export went through silently.
    QCOMPARE(fixture.messages.texts.size(), 1);
    QCOMPARE(Clipboard::GetText(), ExchangeText("B2", "Pears", QStringLiteral("Ärzte")));
    QVERIFY(!s.copy()->isEnabled());
}

void TestSelectByAuthor::selectScreensLockCopyAndExportIndependently_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<bool>("exports");
    // The names say which screen acts first and how. The second column is true when that first
    // action is an export, and the other screen then does the opposite.
    QTest::newRow("export by author, then copy by answer") << ScreenName::SelectByAuthor << true;
    QTest::newRow("export by answer, then copy by author") << ScreenName::SelectByAnswer << true;
    QTest::newRow("copy by author, then export by answer") << ScreenName::SelectByAuthor << false;
}

void TestSelectByAuthor::selectScreensLockCopyAndExportIndependently()
{
    QFETCH(QString, first);
    QFETCH(bool, exports);
    TestDatabase db(AnnsThree());
    ScreenFixture fixture;
    Screen byAuthor(ScreenName::SelectByAuthor);
    Screen byAnswer(ScreenName::SelectByAnswer);
    byAuthor.TickToEnd();
    byAnswer.TickToEnd();
    // From here on the test speaks of the first and the other screen, so one body serves all rows.
    // Both screens are open and loaded throughout.
    Screen &one = first == ScreenName::SelectByAuthor ? byAuthor : byAnswer;
    Screen &other = first == ScreenName::SelectByAuthor ? byAnswer : byAuthor;

    (exports ? one.exportButton() : one.copy())->click();
    // The format used stays enabled and the opposite one is disabled. After an export, for
    // example, Export is on and Copy is off.
    QCOMPARE(one.copy()->isEnabled(), !exports);
    QCOMPARE(one.exportButton()->isEnabled(), exports);
    // The choice belongs to the screen that made it, so the other screen still offers both
    // formats.
    QVERIFY(other.copy()->isEnabled());
    QVERIFY(other.exportButton()->isEnabled());
    const QString oneText = Clipboard::GetText();
    QCOMPARE(one.form->Clipping().Accumulated(), oneText);

    // The other screen takes the other format; the clipboard holds only its text.
    (exports ? other.copy() : other.exportButton())->click();
    QCOMPARE(other.copy()->isEnabled(), exports);
    QCOMPARE(other.exportButton()->isEnabled(), !exports);
    // The clipboard is shared but the accumulated text is not. Whichever screen acted last
    // replaces the clipboard with its own text.
    QCOMPARE(Clipboard::GetText(), other.form->Clipping().Accumulated());
    QVERIFY(!Clipboard::GetText().contains(oneText));
    QCOMPARE(one.copy()->isEnabled(), !exports);
    QCOMPARE(one.exportButton()->isEnabled(), exports);

    // Back on the first screen: its own text, grown by one.
    (exports ? one.exportButton() : one.copy())->click();
    // The first screen's text survived the other screen's overwriting the clipboard. The selection
    // has not moved, so the same riddle is added a second time.
    QVERIFY(Clipboard::GetText().startsWith(oneText));
    QVERIFY(Clipboard::GetText().size() > oneText.size());
}

// Supplies main() with the application object that widgets need. The moc file is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestSelectByAuthor)
#include "tst_selectbyauthor.moc"
