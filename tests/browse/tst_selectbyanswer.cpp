/*
 * Drives the select-by-answer screen, which lists the answers, shows the first riddle of the
 * selected one and steps through the others that share it. Loading leaves the form hidden and
 * fills the list on timer ticks; running out of rows selects entry 0, while stopping early selects
 * nothing. Riddles and duplicate counts are read from the database on selection, so tests change,
 * lock or damage the file between loading and clicking. Copy and Export both collect text on the
 * clipboard, and the first success of one locks the other. As before, the database and the
 * ScreenFixture must exist before the screen is built.
 */
#include "browse/BrowseScreens.h"
#include "browse/SelectScreen.h"
#include "data/RecordCursor.h"
#include "fixtures/ScreenFixture.h"
#include "fixtures/SelectScreenFixture.h"
#include "fixtures/TestDatabase.h"
#include "platform/BoundLabel.h"
#include "platform/FormTimer.h"
#include "platform/MemoBox.h"
#include "platform/PictureButton.h"
#include "platform/SortedListBox.h"
#include "platform/Form.h"
#include "platform/Program.h"
#include "platform/Screens.h"
#include "screenparts/IncrementalListLoader.h"
#include "screenparts/RiddleClipping.h"

#include <QtTest>

namespace {

// The select-by-answer screen: the author shows in a label of its own.
struct AnswerScreen : SelectScreenFixture
{
    // Loading does not show this form; tests that need it on screen show it themselves, before or
    // after the ticks.
    AnswerScreen()
        : SelectScreenFixture(ScreenName::SelectByAnswer)
    {
    }
    QString author() const { return c<BoundLabel>("lblAuthor")->Caption(); }
    // The one-based position of the selected entry, and empty while nothing has been selected.
    QString position() const { return c<BoundLabel>("LblAnswerIndex")->Caption(); }
};

// Riddles with answers shared in the stored order, interleaved with others,
// so that stepping has to follow riddleQuery's order.
QVector<RiddleRecord> SharedEcho()
{
    // Echo stands in rows 1, 3 and 5 with other answers between them. Sorted, the list is Echo,
    // Map, Time, so their positions are 1, 2 and 3.
    return {MakeRiddle(QStringLiteral("Echo one"), QStringLiteral("Echo"), QStringLiteral("Ann")),
            MakeRiddle(QStringLiteral("Time one"), QStringLiteral("Time"), QStringLiteral("Tom")),
            MakeRiddle(QStringLiteral("Echo two"), QStringLiteral("Echo"), QStringLiteral("Bea")),
            MakeRiddle(QStringLiteral("Map one"), QStringLiteral("Map"), QStringLiteral("Max")),
            MakeRiddle(QStringLiteral("Echo three"), QStringLiteral("Echo"), QStringLiteral("Cy"))};
}

} // namespace

// The slots come in three groups: loading, selecting and stepping; copying and exporting; and data
// that was changed, held or damaged from outside.
class TestSelectByAnswer : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void looksAsDesigned();
    void openedWhileLoadingThenStoppedByEsc();
    void loadingEndedWhileHiddenShowsTheFirstAnswer();
    void duplicatesFigureFitsTheAnswer_data();
    void duplicatesFigureFitsTheAnswer();
    void stepsThroughSharedAnswerWithoutWrapping();
    void answerWithQuotesIsFoundAndStepped();
    void otherSpellingInTheDuplicateRowGivesNo();
    void emptyTableLeavesEverythingAsLoaded();
    void closeAndShowAgainKeepsEverything();

    void copyOrExportBeforeASelectionDoesNothing();
    void copiesAccumulateAndLockExport();
    void exportsAccumulateAndLockCopy();
    void anotherScreensTextIsReplacedAtTheNextCopy();
    void exportRefusesWhatNoImportCouldSplit_data();
    void exportRefusesWhatNoImportCouldSplit();
    void refusedExportAfterExportsKeepsTheLock();

    void entryWhoseRiddlesAreGoneShowsNone();
    void clickOnTheSelectedEntryStartsAgain_data();
    void clickOnTheSelectedEntryStartsAgain();
    void riddleDeletedElsewhereIsNeitherCopiedNorExported_data();
    void riddleDeletedElsewhereIsNeitherCopiedNorExported();
    void fileHeldByAnotherProgramIsReported_data();
    void fileHeldByAnotherProgramIsReported();
    void duplicatesThatCannotBeReadAreReported();
    void fileHeldWhileTheScreenLoadsIsToldOnceThenWorks();
    void damagedFileIsToldOnce();
};

void TestSelectByAnswer::initTestCase()
{
    RegisterBrowseScreens();
}

void TestSelectByAnswer::looksAsDesigned()
{
    TestDatabase db;
    ScreenFixture fixture;
    AnswerScreen s;
    QCOMPARE(s.form->windowTitle(), QStringLiteral("Enigmora by Vellor  enigmora@example.org"));
    // At 15 twips to a pixel this is 537 by 569 pixels.
    QCOMPARE(s.form->size(), QSize(8055 / 15, 8535 / 15));
    QVERIFY(s.form->windowFlags() & Qt::WindowMinimizeButtonHint);
    QVERIFY(!(s.form->windowFlags() & Qt::WindowMaximizeButtonHint));
    // Return steps to the next riddle and Escape stops the loading; later tests press these keys
    // instead of clicking.
    QCOMPARE(s.form->DefaultButton(), s.next());
    QCOMPARE(s.form->CancelButton(), s.stop());
    QCOMPARE(s.c<QWidget>("lstAnswers")->geometry(), TwipsRect(360, 840, 3195, 6885));
    QCOMPARE(s.c<QWidget>("cmdExport")->geometry(), TwipsRect(4320, 7800, 615, 375));
    QCOMPARE(s.copy()->toolTip(), QStringLiteral("Used to copy the currently displayed riddle to the clipboard."));
    QVERIFY(s.exportButton()->toolTip().isEmpty());
    // Each of these buttons is disabled in some state: Stop after loading, the two step buttons
    // for an answer with one riddle, Copy and Export when the other has been used.
    for (PictureButton *b : {s.stop(), s.previous(), s.next(), s.copy(), s.exportButton()})
        QVERIFY2(b->HasDisabledPicture(), qPrintable(b->objectName()));

    QStringList order;
    QWidget *w = s.c<QWidget>("lstAnswers");
    for (int i = 0; i < 9; ++i, w = w->nextInFocusChain()) {
        // Passes over widgets that cannot take the focus or that sit inside another control.
        // Disabled ones stay in the chain, so the list counts although loading is still going on.
        while (w->focusPolicy() == Qt::NoFocus || w->parentWidget() != s.form)
            w = w->nextInFocusChain();
        order << w->objectName();
    }
    QCOMPARE(order, (QStringList{"lstAnswers", "cmdStop", "cmdExport", "cmdCopy", "cmdHelp", "cmdClose",
                                 "cmdFindPrevious", "cmdFindNext", "txtRiddle"}));
}

void TestSelectByAnswer::openedWhileLoadingThenStoppedByEsc()
{
    TestDatabase db({MakeRiddle("b1", "b"), MakeRiddle("c1", "c"), MakeRiddle("a1", "a")});
    ScreenFixture fixture;
    AnswerScreen s;
    Forms::Show(ScreenName::SelectByAnswer);
    // One tick leaves two of the three answers listed, so the screen is caught halfway: the list
    // and the riddle box are held and Stop is the usable button.
    s.timer()->Fire();
    QCOMPARE(s.list()->ListCount(), 2);
    QCOMPARE(s.c<BoundLabel>("lblTotalListIndex")->Caption(), QStringLiteral("2"));
    QVERIFY(!s.list()->isEnabled());
    QVERIFY(!s.c<MemoBox>("txtRiddle")->isEnabled());
    QVERIFY(s.stop()->isEnabled());
    QVERIFY(!s.next()->isEnabled() && !s.previous()->isEnabled());
    QCOMPARE(s.figure(), QStringLiteral("No"));
    QCOMPARE(s.position(), QString());
    QCOMPARE(s.riddle(), FirstRiddleText);
    QCOMPARE(s.author(), QStringLiteral("The author will be displayed here."));

    // Escape presses the cancel button, which is Stop. The two answers already read stay, the
    // third is not added and the list becomes usable.
    PressKey(s.form, Qt::Key_Escape);
    QVERIFY(!s.form->Loader().IsLoading());
    QVERIFY(s.list()->isEnabled());
    QVERIFY(s.c<MemoBox>("txtRiddle")->isEnabled());
    QVERIFY(!s.stop()->isEnabled());
    // A stopped load selects nothing, unlike one that reaches the last row, so the first texts
    // remain.
    QCOMPARE(s.list()->ListIndex(), -1);
    QCOMPARE(s.riddle(), FirstRiddleText);
    QCOMPARE(s.list()->ListCount(), 2);
}

void TestSelectByAnswer::loadingEndedWhileHiddenShowsTheFirstAnswer()
{
    TestDatabase db({MakeRiddle("Sky body", "Sky", "Sol"), MakeRiddle("Arc body", "Arc", "Ada"),
                     MakeRiddle("Arc again", "Arc", "Abe")});
    ScreenFixture fixture;
    AnswerScreen s;
    s.TickToEnd();
    // The ticks do their work on a hidden form, and the selection made at their end has to be in
    // place when it is shown.
    QVERIFY(s.form->isHidden());
    s.Show();
    // Entry 0 is Arc, because the list is sorted although Sky was stored first. Of the two Arc
    // riddles the one stored first is shown, and the figure counts both.
    QCOMPARE(s.list()->ListIndex(), 0);
    QCOMPARE(s.riddle(), QStringLiteral("Arc body"));
    QCOMPARE(s.author(), QStringLiteral("Ada"));
    QCOMPARE(s.position(), QStringLiteral("1"));
    QCOMPARE(s.figure(), QStringLiteral("2"));
    QVERIFY(s.next()->isEnabled() && s.previous()->isEnabled());
    QVERIFY(!s.stop()->isEnabled());
}

// The figure is the number of riddles that share the answer, or No when there is just one. The
// position follows from the sorted list: Echo, Map, Time.
void TestSelectByAnswer::duplicatesFigureFitsTheAnswer_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("figure");
    QTest::addColumn<QString>("position");
    QTest::newRow("shared by three") << "Echo" << "3" << "1";
    QTest::newRow("one riddle") << "Time" << "No" << "3";
    // After a shared answer: the duplicate cursor stays on Echo's row.
    QTest::newRow("one riddle after a shared one") << "Map" << "No" << "2";
}

void TestSelectByAnswer::duplicatesFigureFitsTheAnswer()
{
    QFETCH(QString, entry);
    QFETCH(QString, figure);
    QFETCH(QString, position);
    TestDatabase db(SharedEcho());
    ScreenFixture fixture;
    AnswerScreen s;
    // The end of loading selects Echo, so the figure is already 3 before the entry of the row is
    // chosen; Time and Map show that it goes back to No.
    s.TickToEnd();
    QVERIFY(s.Select(entry));
    QCOMPARE(s.figure(), figure);
    QCOMPARE(s.position(), position);
    // The step buttons depend on the figure: with one riddle there is nowhere to step.
    QCOMPARE(s.next()->isEnabled(), figure != "No");
    QCOMPARE(s.previous()->isEnabled(), figure != "No");
}

void TestSelectByAnswer::stepsThroughSharedAnswerWithoutWrapping()
{
    TestDatabase db(SharedEcho());
    ScreenFixture fixture;
    AnswerScreen s;
    s.TickToEnd();
    s.Show();
    // Echo was already selected when loading ended. Going to Time first makes the next line a real
    // change of entry.
    QVERIFY(s.Select("Time"));
    QVERIFY(s.Select("Echo"));
    QCOMPARE(s.riddle(), QStringLiteral("Echo one"));

    PressKey(s.form, Qt::Key_Return); // the default button
    QCOMPARE(s.riddle(), QStringLiteral("Echo two"));
    QCOMPARE(s.author(), QStringLiteral("Bea"));
    s.next()->click();
    QCOMPARE(s.riddle(), QStringLiteral("Echo three"));
    // This click is made on the last riddle and leaves it there. The whole path is one, two,
    // three, three, two, one, one.
    s.next()->click();
    QCOMPARE(s.riddle(), QStringLiteral("Echo three"));
    QCOMPARE(s.author(), QStringLiteral("Cy"));
    s.previous()->click();
    QCOMPARE(s.riddle(), QStringLiteral("Echo two"));
    s.previous()->click();
    // The second of these clicks is made on the first riddle and must not wrap round to the last.
    s.previous()->click();
    QCOMPARE(s.riddle(), QStringLiteral("Echo one"));
    QCOMPARE(s.author(), QStringLiteral("Ann"));
    // Stepping changes neither the count nor the position, as both belong to the answer and not to
    // the riddle on show.
    QCOMPARE(s.figure(), QStringLiteral("3"));
    QCOMPARE(s.position(), QStringLiteral("1"));
    QCOMPARE(s.list()->ListCount(), 3);
    QVERIFY(fixture.messages.texts.isEmpty());
}

void TestSelectByAnswer::answerWithQuotesIsFoundAndStepped()
{
    // Holds both kinds of quote, so a lookup that put the text unescaped between quotes of either
    // kind would break on it.
    const QString quoted = QStringLiteral("O'Neil's \"ghost\"");
    // The riddle with the answer O is there to catch a lookup that cuts the text at the
    // apostrophe: that one would show "other" instead of "first".
    TestDatabase db({MakeRiddle("first", quoted, "A"), MakeRiddle("other", "O", "B"), MakeRiddle("second", quoted, "C")});
    ScreenFixture fixture;
    AnswerScreen s;
    s.TickToEnd();
    QVERIFY(s.Select(quoted));
    QCOMPARE(s.riddle(), QStringLiteral("first"));
    QCOMPARE(s.figure(), QStringLiteral("2"));
    s.next()->click();
    QCOMPARE(s.riddle(), QStringLiteral("second"));
    QVERIFY(fixture.messages.texts.isEmpty());
}

void TestSelectByAnswer::otherSpellingInTheDuplicateRowGivesNo()
{
    // The two spellings give two list entries, yet the riddle lookup ignores case, so both entries
    // lead to "first".
    TestDatabase db({MakeRiddle("first", "Sky"), MakeRiddle("second", "SKY")});
    // A duplicate source that spells a shared answer as its last riddle does.
    db.Execute(QStringLiteral("DROP VIEW riddleDuplicate"));
    // SQLite takes the plain column Answer from the row that MAX(ID) picks, so this view names the
    // pair SKY. The grouping ignores case and counts both riddles.
    db.Execute(QStringLiteral("CREATE VIEW riddleDuplicate AS SELECT AnswerField, NumberOfDups FROM "
                              "(SELECT Answer AS AnswerField, COUNT(*) AS NumberOfDups, MAX(ID) FROM crypticdb "
                              "WHERE Answer <> '' GROUP BY Answer COLLATE UNICODE_NOCASE HAVING COUNT(*) > 1)"));
    ScreenFixture fixture;
    AnswerScreen s;
    s.TickToEnd();
    QVERIFY(s.Select("Sky"));
    QCOMPARE(s.riddle(), QStringLiteral("first"));
    // The row of the view says SKY and the riddle on show says Sky. The count is used when the two
    // spellings agree, so the figure stays at No and stepping stays off.
    QCOMPARE(s.figure(), QStringLiteral("No"));
    QVERIFY(!s.next()->isEnabled());
    QVERIFY(!s.previous()->isEnabled());
    // The entry spelled as the row is: the first riddle found still spells it otherwise.
    QVERIFY(s.Select("SKY"));
    QCOMPARE(s.riddle(), QStringLiteral("first"));
    QCOMPARE(s.figure(), QStringLiteral("No"));
}

void TestSelectByAnswer::emptyTableLeavesEverythingAsLoaded()
{
    TestDatabase db;
    ScreenFixture fixture;
    AnswerScreen s;
    s.TickToEnd();
    s.Show();
    QCOMPARE(s.list()->ListCount(), 0);
    // Loading has ended, so the list is freed and Stop is held even though there was nothing to
    // add.
    QVERIFY(s.list()->isEnabled());
    QVERIFY(!s.stop()->isEnabled());
    QCOMPARE(s.list()->ListIndex(), -1);
    QCOMPARE(s.riddle(), FirstRiddleText);
    QCOMPARE(s.figure(), QStringLiteral("No"));
    // The total stays empty instead of showing 0, because no entry was added.
    QCOMPARE(s.c<BoundLabel>("lblTotalListIndex")->Caption(), QString());
    QVERIFY(fixture.messages.texts.isEmpty());
}

void TestSelectByAnswer::closeAndShowAgainKeepsEverything()
{
    TestDatabase db(SharedEcho());
    ScreenFixture fixture;
    AnswerScreen s;
    s.TickToEnd();
    s.Show();
    QVERIFY(s.Select("Echo"));
    // Moves off the first riddle, so that a selection started over by the reopening would show up
    // as "Echo one".
    s.next()->click();
    s.copy()->click();

    s.CloseAndShowAgain(ScreenName::SelectByAnswer);
    // The checks inside the helper return from the helper alone; after a failure there the rest
    // would report misleading results.
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(s.list()->ListCount(), 3);
    QCOMPARE(s.list()->ListIndex(), 0);
    QCOMPARE(s.riddle(), QStringLiteral("Echo two"));
    QCOMPARE(s.author(), QStringLiteral("Bea"));
    QCOMPARE(s.figure(), QStringLiteral("3"));
    QCOMPARE(s.position(), QStringLiteral("1"));
    QVERIFY(s.next()->isEnabled() && s.previous()->isEnabled());
    QVERIFY(!s.stop()->isEnabled());
    // The lock that the copy set belongs to the screen's kept state and outlasts the closing.
    QVERIFY(!s.exportButton()->isEnabled());
    QCOMPARE(s.form->Clipping().Accumulated(), CopyText("Echo two", "Echo", "Bea"));
    // Steps on from "Echo two", which shows that the place among the riddles was kept and not just
    // the text on show.
    s.next()->click();
    QCOMPARE(s.riddle(), QStringLiteral("Echo three"));
}

void TestSelectByAnswer::copyOrExportBeforeASelectionDoesNothing()
{
    TestDatabase db(SharedEcho());
    ScreenFixture fixture;
    AnswerScreen s;
    // Set after the screen is built, because the load empties the clipboard.
    Clipboard::SetText(QStringLiteral("held before"));
    // Loading is still going on and nothing is selected, so neither click has a riddle to take.
    // Such a click must not lock the other button either, as the checks below confirm.
    s.copy()->click();
    s.exportButton()->click();
    s.TickToEnd(); // the end of loading selects entry 0
    QCOMPARE(Clipboard::GetText(), QStringLiteral("held before"));
    QVERIFY(s.copy()->isEnabled());
    QVERIFY(s.exportButton()->isEnabled());
    QVERIFY(s.form->Clipping().Accumulated().isEmpty());

    // Once a riddle is on show the buttons work.
    s.exportButton()->click();
    // The text starts with this riddle: the two early clicks left nothing behind in what the
    // screen collects.
    QCOMPARE(Clipboard::GetText(), ExchangeText("Echo one", "Echo", "Ann"));
}

void TestSelectByAnswer::copiesAccumulateAndLockExport()
{
    TestDatabase db({MakeRiddle("What has keys but no locks?", "Piano", "Ann"),
                     MakeRiddle("Line one\nline two", "Piano", "")});
    ScreenFixture fixture;
    AnswerScreen s;
    QCOMPARE(Clipboard::GetText(), QString()); // the load empties it
    s.TickToEnd();

    s.copy()->click();
    // A copied riddle begins and ends with a line break, and the line breaks inside its body are
    // kept.
    const QString first = QStringLiteral("\nRiddle:\nWhat has keys but no locks?\n\nAnswer:   Piano\n\nAuthor:   Ann\n");
    QCOMPARE(Clipboard::GetText(), first);
    QVERIFY(!s.exportButton()->isEnabled());
    QVERIFY(s.copy()->isEnabled());

    s.next()->click();
    s.copy()->click();
    // With no author the label is still written, followed by nothing, so the layout is the same
    // for each riddle.
    const QString second = QStringLiteral("\nRiddle:\nLine one\nline two\n\nAnswer:   Piano\n\nAuthor:   \n");
    // The clipboard gets the whole collected text again, both riddles in the order they were
    // copied.
    QCOMPARE(Clipboard::GetText(), first + second);
    // The break that ends one riddle and the one that begins the next together make the blank line
    // between them.
    QVERIFY(Clipboard::GetText().contains(QStringLiteral("Ann\n\nRiddle:")));
    QVERIFY(!s.exportButton()->isEnabled());
    s.exportButton()->click(); // disabled: no click gets through
    QCOMPARE(s.form->Clipping().Accumulated(), first + second);
}

void TestSelectByAnswer::exportsAccumulateAndLockCopy()
{
    TestDatabase db(
        {MakeRiddle("Line one\nline two", "Echo", "Ann"), MakeRiddle("B2", "Echo", ""), MakeRiddle("B3", "Echo", "Cy")});
    ScreenFixture fixture;
    AnswerScreen s;
    s.TickToEnd();
    s.exportButton()->click();
    QVERIFY(!s.copy()->isEnabled());
    QVERIFY(s.exportButton()->isEnabled());
    s.next()->click();
    s.exportButton()->click();
    s.next()->click();
    s.exportButton()->click();
    // 0xC4 is Ä and ends the body and the answer; 0xC6 is Æ and ends the riddle. A line break in
    // the body is plain text here.
    const QString sep(QChar(0xC4));
    const QString end(QChar(0xC6));
    // The second riddle has no author, so its label is followed directly by the terminator.
    const QString expected = "Line one\nline two" + sep + "Answer:   Echo" + sep + "Author:   Ann" + end + "B2" + sep
                             + "Answer:   Echo" + sep + "Author:   " + end + "B3" + sep + "Answer:   Echo" + sep
                             + "Author:   Cy" + end;
    QCOMPARE(Clipboard::GetText(), expected);
    // 198 is 0xC6: the last riddle is closed by a terminator too, so a further export can be
    // appended as it is.
    QCOMPARE(Clipboard::GetText().back().unicode(), 198);
}

void TestSelectByAnswer::anotherScreensTextIsReplacedAtTheNextCopy()
{
    TestDatabase db(SharedEcho());
    ScreenFixture fixture;
    AnswerScreen s;
    s.TickToEnd();
    s.copy()->click();
    // What another screen's Copy does to the clipboard.
    Clipboard::Clear();
    Clipboard::SetText(QStringLiteral("\nRiddle:\nfrom the random screen\n"));
    s.next()->click();
    s.copy()->click();
    // The next copy writes the screen's own collected text and does not add to what it finds, so
    // the foreign text is gone and "Echo one" is back.
    QCOMPARE(Clipboard::GetText(), CopyText("Echo one", "Echo", "Ann") + CopyText("Echo two", "Echo", "Bea"));
}

void TestSelectByAnswer::exportRefusesWhatNoImportCouldSplit_data()
{
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("author");
    QTest::addColumn<QString>("message"); // empty: exported
    const QString copyWorks = QStringLiteral(" Copy still works for this riddle.");
    // Cut at each Ä, the exported text would give "Answer:   " and then "pfel" as a field of its
    // own, so the author would no longer be the third field.
    QTest::newRow("separator in the answer")
        << "Rund und rot" << QStringLiteral("Äpfel") << "Ann"
        << QStringLiteral("The riddle was not exported: its answer holds Ä, and in the exchange text Ä ends a field, "
                          "so the import could not read the riddle back.")
               + copyWorks;
    // The message names the fields in the order body, answer, author, and explains the two
    // characters that occur.
    QTest::newRow("terminator in the body, separator in the answer")
        << QStringLiteral("Æsop told it") << QStringLiteral("Äsop") << "Ann"
        << QStringLiteral("The riddle was not exported: its body holds Æ and its answer holds Ä, and in the exchange "
                          "text Ä ends a field and Æ ends a riddle, so the import could not read the riddle back.")
               + copyWorks;
    // Of the two characters Æ alone is a reason to refuse an author, because it would end the
    // riddle early.
    QTest::newRow("both in the body, terminator in the author")
        << QStringLiteral("Ä and Æ") << "A" << QStringLiteral("Ælfric")
        << QStringLiteral("The riddle was not exported: its body holds Ä and Æ and its author holds Æ, and in the "
                          "exchange text Ä ends a field and Æ ends a riddle, so the import could not read the riddle "
                          "back.")
               + copyWorks;
    // The author runs to the record's end: a separator there reads back.
    QTest::newRow("separator in the author") << "B" << "A" << QStringLiteral("Ärzte") << QString();
}

void TestSelectByAnswer::exportRefusesWhatNoImportCouldSplit()
{
    QFETCH(QString, body);
    QFETCH(QString, answer);
    QFETCH(QString, author);
    QFETCH(QString, message);
    TestDatabase db({MakeRiddle(body, answer, author)});
    ScreenFixture fixture;
    AnswerScreen s;
    s.TickToEnd();
    // The marker goes in after loading, which would have cleared it, and shows whether a refused
    // export touches the clipboard.
    Clipboard::SetText(QStringLiteral("held before"));
    s.exportButton()->click();
    // An empty message marks the row in which the export has to succeed; the checks for a refusal
    // do not apply to it.
    if (message.isEmpty()) {
        QVERIFY(fixture.messages.texts.isEmpty());
        QCOMPARE(Clipboard::GetText(), ExchangeText(body, answer, author));
        QVERIFY(!s.copy()->isEnabled());
        return;
    }
    QCOMPARE(fixture.messages.texts, QStringList{message});
    // A refusal leaves the clipboard and the collected text alone and locks neither button.
    QCOMPARE(Clipboard::GetText(), QStringLiteral("held before"));
    QVERIFY(s.form->Clipping().Accumulated().isEmpty());
    QVERIFY(s.copy()->isEnabled());
    QVERIFY(s.exportButton()->isEnabled());
    // As the message says, Copy takes the riddle.
    s.copy()->click();
    QCOMPARE(Clipboard::GetText(), CopyText(body, answer, author));
    QCOMPARE(fixture.messages.texts.size(), 1);
}

void TestSelectByAnswer::refusedExportAfterExportsKeepsTheLock()
{
    TestDatabase db({MakeRiddle("Fruit", "Apfel", "Ann"), MakeRiddle("Fruits", QStringLiteral("Äpfel"), "Bea")});
    ScreenFixture fixture;
    AnswerScreen s;
    s.TickToEnd();
    // Apfel sorts before Äpfel, so the end of loading has selected it and the first export below
    // takes the riddle that can be exported.
    QCOMPARE(s.list()->Text(), QStringLiteral("Apfel"));
    s.exportButton()->click();
    const QString first = ExchangeText("Fruit", "Apfel", "Ann");
    QVERIFY(s.Select(QStringLiteral("Äpfel")));
    s.exportButton()->click();
    // The refused riddle adds one message and no text; the first export stays on the clipboard and
    // Copy stays locked.
    QCOMPARE(fixture.messages.texts.size(), 1);
    QVERIFY(fixture.messages.texts[0].startsWith(QStringLiteral("The riddle was not exported: its answer holds Ä")));
    // Copy is locked since the first Export; the message does not offer it.
    QVERIFY(fixture.messages.texts[0].endsWith(
        QStringLiteral(" Copy would take it as it stands, but this screen keeps to Export since its first Export.")));
    QCOMPARE(Clipboard::GetText(), first);
    QCOMPARE(s.form->Clipping().Accumulated(), first);
    QVERIFY(!s.copy()->isEnabled());
    QVERIFY(s.exportButton()->isEnabled());
    // Exporting goes on after a refusal. The same riddle is taken a second time and appended.
    QVERIFY(s.Select(QStringLiteral("Apfel")));
    s.exportButton()->click();
    QCOMPARE(Clipboard::GetText(), first + first);
}

// Echo has one riddle, Shared three.
QVector<RiddleRecord> EchoAndShared()
{
    // Sorted, Echo is entry 0 and Shared entry 1, which the tests below use as list indexes.
    return {MakeRiddle(QStringLiteral("Echo body"), QStringLiteral("Echo"), QStringLiteral("Ed")),
            MakeRiddle(QStringLiteral("Shared one"), QStringLiteral("Shared"), QStringLiteral("Sam")),
            MakeRiddle(QStringLiteral("Shared two"), QStringLiteral("Shared"), QStringLiteral("Sue")),
            MakeRiddle(QStringLiteral("Shared three"), QStringLiteral("Shared"), QStringLiteral("Sid"))};
}

void TestSelectByAnswer::entryWhoseRiddlesAreGoneShowsNone()
{
    TestDatabase db(EchoAndShared());
    ScreenFixture fixture;
    AnswerScreen s;
    s.TickToEnd();
    s.Show();
    // Starts from an answer with three riddles, so that an old riddle, figure or enabled step
    // button would be noticed after the next selection.
    s.ClickEntry(QStringLiteral("Shared"));
    QCOMPARE(s.riddle(), QStringLiteral("Shared one"));
    QCOMPARE(s.figure(), QStringLiteral("3"));
    // Another program deletes Echo's only riddle after the list was built.
    db.Execute(QStringLiteral("DELETE FROM crypticdb WHERE Answer = 'Echo'"));
    s.ClickEntry(QStringLiteral("Echo"));
    // The entry remains in the list and is selected like any other, with its position shown. What
    // is missing is the riddle, so the texts go empty and the figure falls to No.
    QCOMPARE(s.list()->ListIndex(), 0);
    QCOMPARE(s.position(), QStringLiteral("1"));
    QCOMPARE(s.riddle(), QString());
    QCOMPARE(s.author(), QString());
    QCOMPARE(s.figure(), QStringLiteral("No"));
    QVERIFY(!s.next()->isEnabled() && !s.previous()->isEnabled());
    // With nothing on show both clicks do nothing, and neither locks the other button: the copy
    // further down still works.
    s.copy()->click();
    s.exportButton()->click();
    QCOMPARE(Clipboard::GetText(), QString());
    QVERIFY(s.form->Clipping().Accumulated().isEmpty());
    QVERIFY(fixture.messages.texts.isEmpty());

    // An entry that has its riddles shows them again.
    s.ClickEntry(QStringLiteral("Shared"));
    QCOMPARE(s.riddle(), QStringLiteral("Shared one"));
    QCOMPARE(s.author(), QStringLiteral("Sam"));
    QCOMPARE(s.figure(), QStringLiteral("3"));
    s.copy()->click();
    QCOMPARE(Clipboard::GetText(), CopyText("Shared one", "Shared", "Sam"));
}

void TestSelectByAnswer::clickOnTheSelectedEntryStartsAgain_data()
{
    // The statement run between the two clicks on the entry; when it is empty, none is run.
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("riddle");
    QTest::addColumn<QString>("author");
    QTest::addColumn<QString>("figure");
    QTest::newRow("nothing changed") << QString() << "Shared one" << "Sam" << "3";
    // The second click reads the riddle from the database again, so a changed body and author
    // appear without a reload of the list.
    QTest::newRow("the first riddle changed")
        << "UPDATE crypticdb SET Riddle = 'Shared anew', Author = 'Sal' WHERE Riddle = 'Shared one'"
        << "Shared anew" << "Sal" << "3";
    // The duplicate cursor keeps the count it first read for a shared answer.
    QTest::newRow("the first riddle deleted")
        << "DELETE FROM crypticdb WHERE Riddle = 'Shared one'" << "Shared two" << "Sue" << "3";
    // Without a riddle on show the figure is No, although the duplicate count had been read
    // before.
    QTest::newRow("all its riddles deleted") << "DELETE FROM crypticdb WHERE Answer = 'Shared'" << "" << "" << "No";
}

void TestSelectByAnswer::clickOnTheSelectedEntryStartsAgain()
{
    QFETCH(QString, change);
    QFETCH(QString, riddle);
    QFETCH(QString, author);
    QFETCH(QString, figure);
    TestDatabase db(EchoAndShared());
    ScreenFixture fixture;
    AnswerScreen s;
    s.TickToEnd();
    s.Show();
    s.ClickEntry(QStringLiteral("Shared"));
    // Moves to the second riddle, so that the click on the same entry has something to undo.
    s.next()->click();
    QCOMPARE(s.riddle(), QStringLiteral("Shared two"));
    if (!change.isEmpty())
        db.Execute(change);
    s.ClickEntry(QStringLiteral("Shared"));
    // The selected index does not change with this click, so the screen has to act on the click
    // itself and not on a change of selection.
    QCOMPARE(s.list()->ListIndex(), 1);
    QCOMPARE(s.riddle(), riddle);
    QCOMPARE(s.author(), author);
    QCOMPARE(s.figure(), figure);
    QCOMPARE(s.next()->isEnabled(), figure != "No");
    QVERIFY(fixture.messages.texts.isEmpty());
}

void TestSelectByAnswer::riddleDeletedElsewhereIsNeitherCopiedNorExported_data()
{
    QTest::addColumn<bool>("exports");
    QTest::newRow("copy") << false;
    QTest::newRow("export") << true;
}

void TestSelectByAnswer::riddleDeletedElsewhereIsNeitherCopiedNorExported()
{
    QFETCH(bool, exports);
    TestDatabase db(EchoAndShared());
    ScreenFixture fixture;
    AnswerScreen s;
    s.TickToEnd();
    QVERIFY(s.Select(QStringLiteral("Shared")));
    // One body tests both buttons: button is the one in use, other the one that its first success
    // locks.
    PictureButton *button = exports ? s.exportButton() : s.copy();
    PictureButton *other = exports ? s.copy() : s.exportButton();
    button->click();
    const QString first = exports ? ExchangeText("Shared one", "Shared", "Sam") : CopyText("Shared one", "Shared", "Sam");
    s.next()->click();
    // "Shared two" is on show when its row is deleted, so the screen still displays a riddle that
    // the file no longer has.
    db.Execute(QStringLiteral("DELETE FROM crypticdb WHERE Riddle = 'Shared two'"));
    button->click();
    QCOMPARE(fixture.messages.texts,
             QStringList{QStringLiteral("The riddle was not %1: it has been deleted from the file %2 since it was shown.")
                             .arg(exports ? "exported" : "copied", QDir::toNativeSeparators(db.path()))});
    // The refused riddle adds nothing, and the lock from the first success stays in force.
    QCOMPARE(Clipboard::GetText(), first);
    QCOMPARE(s.form->Clipping().Accumulated(), first);
    QVERIFY(!other->isEnabled());
    // The riddle after it is stored and goes as usual.
    s.next()->click();
    QCOMPARE(s.riddle(), QStringLiteral("Shared three"));
    button->click();
    QCOMPARE(Clipboard::GetText(), first + (exports ? ExchangeText("Shared three", "Shared", "Sid")
                                                    : CopyText("Shared three", "Shared", "Sid")));
}

void TestSelectByAnswer::fileHeldByAnotherProgramIsReported_data()
{
    // Which control is used while the file is held: "next" for a step, anything else for a click
    // on another entry.
    QTest::addColumn<QString>("action");
    // The first half of the message names what was not done; the reason that follows is the same
    // for both rows.
    QTest::addColumn<QString>("notDone");
    QTest::addColumn<QString>("riddle");
    // A failed step keeps the riddle on show, because it still belongs to the selected answer.
    QTest::newRow("next") << "next" << "The next riddle with this answer was not shown: " << "Shared one";
    // The riddle shown belongs to the entry before: it goes.
    QTest::newRow("list click") << "click" << "The riddle of this answer was not shown: " << "";
}

void TestSelectByAnswer::fileHeldByAnotherProgramIsReported()
{
    QFETCH(QString, action);
    QFETCH(QString, notDone);
    QFETCH(QString, riddle);
    TestDatabase db(EchoAndShared());
    ScreenFixture fixture;
    AnswerScreen s;
    s.TickToEnd();
    s.Show();
    s.ClickEntry(QStringLiteral("Shared"));
    {
        // The lock covers this block alone, and the check after it makes sure that the file is
        // really held before anything is clicked.
        FileLock lock(db.path());
        QVERIFY(lock.held());
        if (action == QLatin1String("next"))
            s.next()->click();
        else
            s.ClickEntry(QStringLiteral("Echo"));
    }
    QCOMPARE(fixture.messages.texts,
             QStringList{notDone + QStringLiteral("another program is using the file %1; try again when it has finished.")
                                       .arg(QDir::toNativeSeparators(db.path()))});
    QCOMPARE(s.riddle(), riddle);
    // Once the file is free the same action works.
    if (action == QLatin1String("next")) {
        s.next()->click();
        QCOMPARE(s.riddle(), QStringLiteral("Shared two"));
    } else {
        // Clicking the same entry again is enough to repeat the lookup that failed.
        s.ClickEntry(QStringLiteral("Echo"));
        QCOMPARE(s.riddle(), QStringLiteral("Echo body"));
    }
    // The successful second try leaves the one message from the failed try as it was.
    QCOMPARE(fixture.messages.texts.size(), 1);
}

void TestSelectByAnswer::duplicatesThatCannotBeReadAreReported()
{
    TestDatabase db(EchoAndShared());
    ScreenFixture fixture;
    AnswerScreen s;
    s.TickToEnd();
    // The duplicate cursor alone cannot reach its file; its own opening
    // reports that, and the lookup says what it did not do.
    s.form->Cursor(QStringLiteral("DataDups1")).SetDatabaseName(db.path() + QStringLiteral(".gone"));
    // The riddle comes from another cursor, which still reaches its file, so it is shown as usual.
    // Without a count the figure stays at No and the step buttons stay off.
    QVERIFY(s.Select(QStringLiteral("Shared")));
    QCOMPARE(s.riddle(), QStringLiteral("Shared one"));
    QCOMPARE(s.figure(), QStringLiteral("No"));
    QVERIFY(!s.next()->isEnabled() && !s.previous()->isEnabled());
    // At most two messages may appear, that of the opening and that of the lookup, and the one
    // from the lookup has to be the last.
    QVERIFY2(fixture.messages.texts.size() <= 2, qPrintable(fixture.messages.texts.join('|')));
    QVERIFY2(fixture.messages.texts.last().startsWith(
                 QStringLiteral("The riddles that share this answer were not counted: ")),
             qPrintable(fixture.messages.texts.join('|')));
}

// Another program holds the file while the screen loads. The duplicate
// cursor waits for it once and says so; the list cursor is left to the
// loader's ticks, without a second wait or message. Once the file is let
// go, the list fills and the lookups read it again.
void TestSelectByAnswer::fileHeldWhileTheScreenLoadsIsToldOnceThenWorks()
{
    TestDatabase db(EchoAndShared());
    ScreenFixture fixture;
    // Taken before the screen is built, so that the load itself runs into the held file.
    FileLock lock(db.path());
    QVERIFY(lock.held());
    AnswerScreen s;
    QCOMPARE(fixture.messages.texts.size(), 1);
    const QString inUse = QStringLiteral("another program is using the file %1").arg(QDir::toNativeSeparators(db.path()));
    // Checks for the reason inside the message and leaves the wording around it open.
    QVERIFY2(fixture.messages.texts.first().contains(inUse), qPrintable(fixture.messages.texts.first()));
    // The held file does not end the loading. The list is merely empty, and later ticks try again.
    QVERIFY(s.form->Loader().IsLoading());
    QCOMPARE(s.list()->ListCount(), 0);

    // The lock object lives until the end of the test, so it has to be let go by hand before the
    // ticks can read.
    lock.Release();
    s.TickToEnd();
    QCOMPARE(s.list()->ListCount(), 2);
    s.Show();
    s.ClickEntry(QStringLiteral("Shared"));
    QCOMPARE(s.riddle(), QStringLiteral("Shared one"));
    // The duplicate cursor failed during the load, yet the count is right: the lookup reads its
    // source again.
    QCOMPARE(s.figure(), QStringLiteral("3"));
    QVERIFY(s.next()->isEnabled());
    s.next()->click();
    QCOMPARE(s.riddle(), QStringLiteral("Shared two"));
    QCOMPARE(fixture.messages.texts.size(), 1);
}

// Loading that stops on damage selects the first entry it has; that
// selection, and every later read of the screen that meets the same damage,
// adds no second message to the one that says the list is incomplete.
void TestSelectByAnswer::damagedFileIsToldOnce()
{
    constexpr int Total = 2000;
    TestDatabase db(RiddlesWithLongAnswers(Total));
    ScreenFixture fixture;
    AnswerScreen s;
    // A first tick on the intact file gives the list something to hold before the damage is done.
    s.timer()->Fire();
    db.DamageTheAnswerIndex();
    // The limit of 2010 ticks is a little above the number of riddles. A loader that did not stop
    // would leave the loop there and fail the next check instead of hanging the test.
    for (int ticks = 0; s.form->Loader().IsLoading() && ticks < Total + 10; ++ticks)
        s.timer()->Fire();
    QVERIFY(!s.form->Loader().IsLoading());
    QVERIFY(s.list()->ListCount() > 0);
    // Stopping on damage selects entry 0, as a full load does and stopping by hand does not.
    QCOMPARE(s.list()->ListIndex(), 0);
    const QStringList told{QStringLiteral("The list of answers is incomplete: the file %1 is damaged.")
                               .arg(QDir::toNativeSeparators(db.path()))};
    QCOMPARE(fixture.messages.texts, told);

    s.Show();
    // Goes to the other end of the list and then tries both step buttons, so that further reads
    // take place after the first message.
    s.ClickEntry(s.entries().last());
    s.next()->click();
    s.previous()->click();
    QCOMPARE(fixture.messages.texts, told);
}

QTEST_MAIN(TestSelectByAnswer)
#include "tst_selectbyanswer.moc"
