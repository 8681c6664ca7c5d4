/*
 * Drives the help screen through its combo, text box and OK button and checks which text of the
 * Help table is shown when. Most tests fill the single Help record with texts that differ per
 * field, open the screen either from the started program's menu or directly with ShowHelp(), and
 * then act through the Help struct, which finds the form and its controls anew at each call. The
 * database is made and filled before the ScreenFixture and before any form is shown. The last test
 * opens the same screen from the other screens' Help buttons.
 */
#include "AllScreens.h"
#include "app/Main.h"
#include "fixtures/ScreenFixture.h"
#include "fixtures/TestDatabase.h"
#include "platform/ComboBox.h"
#include "platform/MemoBox.h"
#include "platform/PictureButton.h"
#include "platform/Form.h"
#include "platform/Screens.h"

#include <QAbstractItemView>
#include <QLineEdit>
#include <QtTest>

namespace {

// Stands in the combo's edit field only; it is no entry of the list, so while it shows,
// ListIndex() is -1.
const QString Prompt = QStringLiteral("Select your help topic here.");
// In the order of the list, which the arrow-key test relies on: the first Down must reach the
// first of them.
const QStringList Entries = {"Select by Answer", "Select by Author", "Random Riddle",
                             "Edit Riddle",      "Check Database",   "Import Riddle"};

// A Help record whose texts tell every field apart: two differ only in
// letter case, and one carries markup and a line break, which plain text
// shows as they stand.
const char GeneralText[] = "General text: <b>not bold</b>\r\nsecond line";
// The same array also gives the expected text in controlsStandAsDesigned_data(), so the stored and
// the expected text cannot drift apart.
const QString General = QString::fromUtf8(GeneralText);
const QHash<QString, QString> FieldTexts = {
    {"By Answer", "Text of By Answer"}, {"By Author", "Text of By Author"}, {"Random", "text of random"},
    {"Edit", "Text of Random"},         {"Check", "Check &amp; <i>see</i>"}, {"Import", "Import text"},
};

void FillHelp(TestDatabase &db)
{
    // Changes the record that is there and inserts none, so on an empty table it does nothing. The
    // texts go between single quotes unescaped and must not contain an apostrophe. All seven are
    // filled in by one arg() call, so a percent sign with a digit in one text is not replaced by
    // the next.
    db.Execute(QStringLiteral("UPDATE Help SET General = '%1', \"By Answer\" = '%2', \"By Author\" = '%3', "
                              "Random = '%4', Edit = '%5', \"Check\" = '%6', Import = '%7'")
                   .arg(General, FieldTexts["By Answer"], FieldTexts["By Author"], FieldTexts["Random"],
                        FieldTexts["Edit"], FieldTexts["Check"], FieldTexts["Import"]));
}

QString HelpRow(const TestDatabase &db)
{
    // Joins the whole record into one text, so a single comparison shows a change in any field. In
    // SQL, joining with NULL gives NULL, which would hide the other fields; call it after
    // FillHelp().
    return db.QueryText(QStringLiteral("SELECT General || '|' || \"By Answer\" || '|' || \"By Author\" || '|' || "
                                       "Random || '|' || Edit || '|' || \"Check\" || '|' || Import FROM Help"));
}

// The help screen as the user meets it.
struct Help
{
    // Since nothing is stored, one Help object stays usable when the screen is closed and opened
    // again. The functions below go through form() without a check, so they need an open help
    // screen.
    Form *form() const { return Forms::Find(ScreenName::Help); }
    ComboBox *combo() const { return form()->Control<ComboBox>(QStringLiteral("Combo1")); }
    MemoBox *text() const { return form()->Control<MemoBox>(QStringLiteral("Text1")); }
    PictureButton *ok() const { return form()->Control<PictureButton>(QStringLiteral("cmdClose")); }
    QString focused() const { return form()->focusWidget() ? form()->focusWidget()->objectName() : QString(); }

    // Opens the list and clicks the entry, as the user chooses.
    void Choose(const QString &entry) const
    {
        // Letter case counts here, so the row found is exactly the entry asked for. The checks in
        // this function return only from it: the test is marked as failed, but its next lines
        // still run.
        const int row = combo()->findText(entry, Qt::MatchExactly | Qt::MatchCaseSensitive);
        QVERIFY(row >= 0);
        combo()->showPopup();
        // The popup must be shown and laid out before the position of a row can be asked for.
        ProcessEvents();
        QAbstractItemView *view = combo()->view();
        const QModelIndex index = view->model()->index(row, 0);
        // A row outside the visible part would have its rectangle outside the viewport, and the
        // click would miss it.
        view->scrollTo(index);
        // Item views take their mouse events on the viewport, and visualRect() is in the
        // viewport's coordinates.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).center());
        ProcessEvents();
        QVERIFY(!view->isVisible());
        QCOMPARE(combo()->Text(), entry);
    }
    void Type(const QString &typed) const
    {
        text()->setFocus();
        // Typing at the end appends to the text shown; the tests expect the old text with the
        // typed one after it.
        text()->moveCursor(QTextCursor::End);
        QTest::keyClicks(text(), typed);
        ProcessEvents();
    }
};

Form *Menu()
{
    return Forms::Find(ScreenName::MainMenu);
}

// The start-up, and the window system's answers to it, before the user acts.
// Between two of the user's actions the program always handles its events;
// the tests do so too wherever an action shows a window.
void StartProgram()
{
    Main();
    ProcessEvents();
}

// The menu's F.A.Q., as the user presses it.
void PressFaq()
{
    Menu()->Control<PictureButton>(QStringLiteral("cmdFAQ"))->click();
    ProcessEvents();
}

// The program started, and its help opened from the menu.
void StartAndOpenHelp()
{
    StartProgram();
    PressFaq();
}

// The help screen opened as another screen's Help button opens it.
void OpenHelp()
{
    // Needs no menu, so tests that look at nothing but the help screen can leave out the start-up.
    ShowHelp();
    ProcessEvents();
}

} // namespace

// Qt Test calls init() before each data row, so each one begins with newly registered screens.
class TestHelp : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        Forms::ResetRegistrations();
        RegisterAllScreens();
    }
    void opensOnTheGeneralTextWithThePrompt();
    void controlsStandAsDesigned_data();
    void controlsStandAsDesigned();
    void choosingATopicShowsItsField_data();
    void choosingATopicShowsItsField();
    void typingInTheComboShowsNothing();
    void arrowKeysStepThroughTheTopicsFromThePrompt();
    void droppedListFromThePromptMarksNoTopic();
    void secondShowHelpKeepsTopicAndWindow();
    void okClosesAndTheNextOpeningShowsGeneral();
    void keysAtOpening();
    void typedTextIsNeverKept();
    void frameCloseActsAsOk();
    void helpTableWithoutARecord();
    void everyHelpButtonOpensTheOneHelpScreen_data();
    void everyHelpButtonOpensTheOneHelpScreen();
};

void TestHelp::opensOnTheGeneralTextWithThePrompt()
{
    TestDatabase db;
    FillHelp(db);
    ScreenFixture screens;
    StartAndOpenHelp();
    Help help;
    QVERIFY(help.form() && help.form()->isVisible());
    // Text() must give the stored carriage return and line feed back unchanged, while
    // toPlainText() has a bare line feed for the same line break.
    QCOMPARE(help.text()->Text(), General);
    QCOMPARE(help.text()->toPlainText(), QStringLiteral("General text: <b>not bold</b>\nsecond line"));
    QCOMPARE(help.combo()->Text(), Prompt);
    QStringList listed;
    for (qsizetype i = 0; i < help.combo()->ListCount(); ++i)
        listed << help.combo()->List(i);
    QCOMPARE(listed, Entries);
    QCOMPARE(help.focused(), QStringLiteral("cmdClose"));
    // The user may type here although nothing is saved; typedTextIsNeverKept() checks that.
    QVERIFY(!help.text()->isReadOnly());
    // The menu stays open beside it.
    QVERIFY(Menu()->isVisible());
    QCOMPARE(Forms::ActiveForm(), help.form());
    QVERIFY(screens.messages.texts.isEmpty());
}

void TestHelp::controlsStandAsDesigned_data()
{
    AddDesignedControlColumns();
    QTest::addColumn<QString>("next"); // in tab order
    // The rows follow the tab order from the button focused at opening: cmdClose, Text1, Combo1.
    // An empty "next" is not checked.
    AddDesignedControlRow("cmdClose", {1440, 5880, 2175, 375}, "OK", "") << "Text1";
    AddDesignedControlRow("Text1", {480, 1200, 4095, 4575}, GeneralText, "") << "Combo1";
    AddDesignedControlRow("Combo1", {480, 840, 4095, 315}, "", "") << "";
}

void TestHelp::controlsStandAsDesigned()
{
    QFETCH(QString, name);
    QFETCH(QRect, twips);
    QFETCH(QString, text);
    QFETCH(QString, toolTip);
    QFETCH(QString, next);
    TestDatabase db;
    FillHelp(db);
    ScreenFixture screens;
    OpenHelp();
    Help help;
    QCOMPARE(help.form()->windowTitle(), QStringLiteral("Help"));
    QCOMPARE(help.form()->size(), QSize(340, 438));
    // With neither button set, Esc does nothing here, and Enter closes the screen only while OK
    // has the focus; see keysAtOpening().
    QVERIFY(!help.form()->DefaultButton());
    QVERIFY(!help.form()->CancelButton());
    QCOMPARE(help.ok()->text(), QStringLiteral("OK"));
    CheckStandsAsDesigned(help.form(), name, twips, text, toolTip);
    // A check that fails inside the shared function returns only from that function, so the
    // failure has to be asked for here to stop the test.
    if (QTest::currentTestFailed())
        return;
    if (!next.isEmpty())
        QCOMPARE(NextInTabOrder(help.form()->ControlWidget(name)), next);
}

void TestHelp::choosingATopicShowsItsField_data()
{
    // No entry is spelled like its field: "Random Riddle" belongs to Random, "Select by Answer" to
    // By Answer. The pairs therefore have to be listed one by one.
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("field");
    QTest::newRow("Select by Answer") << "Select by Answer" << "By Answer";
    QTest::newRow("Select by Author") << "Select by Author" << "By Author";
    QTest::newRow("Random Riddle") << "Random Riddle" << "Random";
    QTest::newRow("Edit Riddle") << "Edit Riddle" << "Edit";
    QTest::newRow("Check Database") << "Check Database" << "Check";
    QTest::newRow("Import Riddle") << "Import Riddle" << "Import";
}

void TestHelp::choosingATopicShowsItsField()
{
    QFETCH(QString, entry);
    QFETCH(QString, field);
    TestDatabase db;
    FillHelp(db);
    ScreenFixture screens;
    OpenHelp();
    Help help;
    help.Choose(entry);
    QCOMPARE(help.text()->Text(), FieldTexts[field]);
    // Another topic after it, and the same one chosen again.
    help.Choose(QStringLiteral("Select by Author"));
    QCOMPARE(help.text()->Text(), FieldTexts["By Author"]);
    help.Choose(entry);
    QCOMPARE(help.text()->Text(), FieldTexts[field]);
}

void TestHelp::typingInTheComboShowsNothing()
{
    TestDatabase db;
    FillHelp(db);
    ScreenFixture screens;
    OpenHelp();
    Help help;
    QLineEdit *edit = help.combo()->lineEdit();
    // The first text equals an entry exactly, the second only apart from letter case. Neither
    // counts as a choice, not even when Enter or Tab finishes the typing.
    for (const QString &typed : {QStringLiteral("Check Database"), QStringLiteral("check database")}) {
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, typed);
        QCOMPARE(help.text()->Text(), General);
        QTest::keyClick(edit, Qt::Key_Return);
        QCOMPARE(help.text()->Text(), General);
        QTest::keyClick(edit, Qt::Key_Tab);
        QCOMPARE(help.text()->Text(), General);
        QVERIFY(help.form()->isVisible());
    }
    // A choice whose text matches no topic exactly leaves the text alone.
    help.Choose(QStringLiteral("Random Riddle"));
    help.combo()->SetText(QStringLiteral("check database"));
    // Emitted by hand, as no entry of the list has this text. "check database" differs from "Check
    // Database" in letter case only, so a comparison that ignored case would replace the text of
    // Random.
    emit help.combo()->Click();
    QCOMPARE(help.text()->Text(), FieldTexts["Random"]);
}

void TestHelp::arrowKeysStepThroughTheTopicsFromThePrompt()
{
    TestDatabase db;
    FillHelp(db);
    ScreenFixture screens;
    StartAndOpenHelp();
    Help help;
    QCOMPARE(help.combo()->ListIndex(), -1); // the prompt marks no entry
    // From OK past the text box into the combo, as the user goes.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    // The second Tab: the first leads from OK to the text box, this one on to the combo, so Tab
    // must not be typed into the text.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QVERIFY(help.combo()->hasFocus());
    const struct
    {
        Qt::Key key;
        const char *entry;
        const char *field;
    } steps[] = {{Qt::Key_Down, "Select by Answer", "By Answer"},
                 {Qt::Key_Down, "Select by Author", "By Author"},
                 {Qt::Key_Up, "Select by Answer", "By Answer"}};
    // From no entry (-1) the first Down leads to entry 0, the second to 1, and Up back to 0. Each
    // step must show its topic at once, without the list being opened and before further events
    // are run.
    for (const auto &step : steps) {
        QTest::keyClick(QApplication::focusWidget(), step.key);
        QCOMPARE(help.combo()->Text(), QString::fromLatin1(step.entry));
        QCOMPARE(help.text()->Text(), FieldTexts[QString::fromLatin1(step.field)]);
    }
}

void TestHelp::droppedListFromThePromptMarksNoTopic()
{
    TestDatabase db;
    FillHelp(db);
    ScreenFixture screens;
    StartAndOpenHelp();
    Help help;
    help.combo()->setFocus();
    // F4 opens the list of a combo box from the keyboard.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F4);
    ProcessEvents();
    QAbstractItemView *list = help.combo()->view();
    QVERIFY(list->isVisible());
    // If an entry were already marked, the first Down would move on from it and miss the first
    // topic.
    QVERIFY(list->selectionModel()->selectedIndexes().isEmpty());
    // The first Down marks the first topic; Enter chooses it.
    QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Return);
    ProcessEvents();
    QVERIFY(!list->isVisible());
    QCOMPARE(help.combo()->Text(), QStringLiteral("Select by Answer"));
    QCOMPARE(help.text()->Text(), FieldTexts["By Answer"]);
}

void TestHelp::secondShowHelpKeepsTopicAndWindow()
{
    TestDatabase db;
    FillHelp(db);
    ScreenFixture screens;
    StartAndOpenHelp();
    Help help;
    Form *first = help.form();
    help.Choose(QStringLiteral("Random Riddle"));
    help.Type(QStringLiteral(" and more"));

    // From another screen, which stays as it is.
    Forms::Show(ScreenName::Add);
    ProcessEvents();
    Form *add = Forms::Find(ScreenName::Add);
    add->Control<PictureButton>(QStringLiteral("cmdHelp"))->click();
    ProcessEvents();
    // The same form object, so the press neither closed the help screen nor loaded a second one.
    QCOMPARE(help.form(), first);
    QCOMPARE(VisibleWindows(ScreenName::Help), 1);
    QCOMPARE(help.combo()->Text(), QStringLiteral("Random Riddle"));
    // The typed addition is the mark here: showing the topic again from the table would have
    // removed it.
    QCOMPARE(help.text()->Text(), FieldTexts["Random"] + QStringLiteral(" and more"));
    QCOMPARE(Forms::ActiveForm(), first);
    QVERIFY(add->isVisible());
    QVERIFY(Menu()->isVisible());
}

void TestHelp::okClosesAndTheNextOpeningShowsGeneral()
{
    TestDatabase db;
    FillHelp(db);
    ScreenFixture screens;
    StartAndOpenHelp();
    Help help;
    help.Choose(QStringLiteral("Check Database"));
    // Takes the focus away from OK, so that finding it there after the next opening shows that it
    // is set anew. click() presses the button without moving the focus to it.
    help.text()->setFocus();
    help.ok()->click();
    ProcessEvents();
    QVERIFY(!Forms::IsLoaded(ScreenName::Help));
    QCOMPARE(VisibleWindows(ScreenName::Help), 0);
    QCOMPARE(Forms::ActiveForm(), Menu());

    PressFaq();
    // The topic chosen before closing must not carry over: text, prompt and focus are all back as
    // at a first opening.
    QCOMPARE(help.text()->Text(), General);
    QCOMPARE(help.combo()->Text(), Prompt);
    QCOMPARE(help.focused(), QStringLiteral("cmdClose"));
}

void TestHelp::keysAtOpening()
{
    TestDatabase db;
    // The Help record is left as the database has it, since only the keys matter in this test.
    ScreenFixture screens;
    StartAndOpenHelp();
    Help help;
    // Sent while OK has the focus. The menu behind ends the program on Esc, so the checks below
    // also make sure that the key did not get through to it.
    PressKey(help.form(), Qt::Key_Escape);
    QVERIFY(help.form() && help.form()->isVisible());
    QVERIFY(Menu()->isVisible());
    QVERIFY(!screens.ended());
    // Enter in the text box is a new line, not OK.
    help.text()->setFocus();
    // Sent to the viewport, the part of the text box that lies under the user's cursor.
    QTest::keyClick(help.text()->viewport(), Qt::Key_Return);
    QVERIFY(help.form());
    help.ok()->click();
    ProcessEvents();

    // Opened anew so that the focus is on OK again; that is what makes the following Enter close
    // the screen.
    OpenHelp();
    QCOMPARE(help.focused(), QStringLiteral("cmdClose"));
    PressKey(help.form(), Qt::Key_Return);
    ProcessEvents();
    QVERIFY(!Forms::IsLoaded(ScreenName::Help));
    QCOMPARE(Forms::ActiveForm(), Menu());
}

void TestHelp::typedTextIsNeverKept()
{
    TestDatabase db;
    FillHelp(db);
    // Read before the screen opens, so it is the state that no typing may have touched.
    const QString stored = HelpRow(db);
    ScreenFixture screens;
    OpenHelp();
    Help help;
    help.Type(QStringLiteral(" typed"));
    QVERIFY(help.text()->Text().endsWith(QStringLiteral("second line typed")));
    help.Choose(QStringLiteral("Edit Riddle"));
    QCOMPARE(help.text()->Text(), FieldTexts["Edit"]);
    help.text()->selectAll();
    QTest::keyClicks(help.text(), QStringLiteral("all new"));
    // The topic is already the current one, yet choosing it must bring the stored text back over
    // what was typed.
    help.Choose(QStringLiteral("Edit Riddle"));
    QCOMPARE(help.text()->Text(), FieldTexts["Edit"]);
    // Leaves unsaved text behind on purpose: closing the screen must not store it either.
    help.Type(QStringLiteral(" typed last"));
    help.ok()->click();
    ProcessEvents();
    QCOMPARE(HelpRow(db), stored);
    // No events are run before the next check, so the general text must be in place when
    // ShowHelp() returns.
    ShowHelp();
    QCOMPARE(help.text()->Text(), General);
}

void TestHelp::frameCloseActsAsOk()
{
    TestDatabase db;
    ScreenFixture screens;
    OpenHelp();
    Help help;
    const Qt::WindowFlags flags = help.form()->windowFlags();
    QVERIFY(flags & Qt::WindowTitleHint);
    // The frame has a title but no buttons and no system menu, which leaves the OK button as the
    // regular way out.
    for (Qt::WindowType absent : {Qt::WindowCloseButtonHint, Qt::WindowMinimizeButtonHint,
                                  Qt::WindowMaximizeButtonHint, Qt::WindowSystemMenuHint})
        QVERIFY(!(flags & absent));
    // A window manager that adds a close box anyway: it closes as OK does.
    QSignalSpy ok(help.ok(), &PictureButton::Click);
    help.form()->close();
    ProcessEvents();
    // Exactly one press: the close must go through OK, and the closing that OK itself causes must
    // not press it a second time.
    QCOMPARE(ok.count(), 1);
    QVERIFY(!Forms::IsLoaded(ScreenName::Help));
}

void TestHelp::helpTableWithoutARecord()
{
    TestDatabase db;
    // FillHelp() would be of no use after this, as it only updates a record that exists.
    db.Execute(QStringLiteral("DELETE FROM Help"));
    ScreenFixture screens;
    OpenHelp();
    Help help;
    QVERIFY(help.form()->isVisible());
    QCOMPARE(help.text()->Text(), QString());
    help.Choose(QStringLiteral("Import Riddle"));
    // A missing record means an empty text for a topic too, with no message, and OK still closes
    // the screen.
    QCOMPARE(help.text()->Text(), QString());
    QVERIFY(screens.messages.texts.isEmpty());
    help.ok()->click();
    ProcessEvents();
    QVERIFY(!Forms::IsLoaded(ScreenName::Help));
}

void TestHelp::everyHelpButtonOpensTheOneHelpScreen_data()
{
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QString>("button"); // empty: the Esc key
    // Each row names a screen and the control that opens the help from it. In the two Esc rows the
    // key must do the same as the screen's Help button.
    QTest::newRow("menu F.A.Q.") << ScreenName::MainMenu << "cmdFAQ";
    QTest::newRow("select by answer") << ScreenName::SelectByAnswer << "cmdHelp";
    QTest::newRow("select by author") << ScreenName::SelectByAuthor << "cmdHelp";
    QTest::newRow("random riddle") << ScreenName::RandomRiddle << "cmdHelp";
    QTest::newRow("edit") << ScreenName::Edit << "cmdHelp";
    QTest::newRow("edit, Esc") << ScreenName::Edit << "";
    QTest::newRow("duplicate check") << ScreenName::DuplicateCheck << "cmdHelp";
    QTest::newRow("duplicate check, Esc") << ScreenName::DuplicateCheck << "";
    QTest::newRow("add") << ScreenName::Add << "cmdHelp";
    QTest::newRow("import") << ScreenName::Import << "cmdHelp";
}

void TestHelp::everyHelpButtonOpensTheOneHelpScreen()
{
    QFETCH(QString, screen);
    QFETCH(QString, button);
    // init() has registered the program's screens by now; a row for one that is not among them is
    // skipped and not counted as a failure.
    if (!Forms::IsRegistered(screen))
        QSKIP("the program does not have this screen yet");
    TestDatabase db({MakeRiddle(QStringLiteral("body"), QStringLiteral("answer"))});
    FillHelp(db);
    ScreenFixture screens;
    StartProgram();
    // In the menu's row the start-up has already opened this form.
    Forms::Show(screen);
    ProcessEvents();
    Form *caller = Forms::Find(screen);
    // Used for both openings, so the second one goes the same way as the first.
    const auto press = [&] {
        if (button.isEmpty())
            PressKey(caller, Qt::Key_Escape);
        else
            caller->Control<PictureButton>(button)->click();
        ProcessEvents();
    };
    press();
    Help help;
    QVERIFY(help.form() && help.form()->isVisible());
    QCOMPARE(help.text()->Text(), General);
    QCOMPARE(Forms::ActiveForm(), help.form());
    QVERIFY(caller->isVisible());

    // Pressed again from its screen: the same window, its topic kept.
    Form *first = help.form();
    // Choosing a topic makes the two outcomes differ: if the second press loaded the screen again,
    // the general text would be back.
    help.Choose(QStringLiteral("Import Riddle"));
    // The help screen is the active one at this point; the user would have to go back to the
    // calling screen before pressing there.
    Forms::Activate(caller);
    ProcessEvents();
    press();
    QCOMPARE(help.form(), first);
    QCOMPARE(VisibleWindows(ScreenName::Help), 1);
    QCOMPARE(help.text()->Text(), FieldTexts["Import"]);
    QVERIFY(caller->isVisible());
    QVERIFY(screens.messages.texts.isEmpty());
}

// Supplies main() with the application object for the widgets. The moc output follows because
// TestHelp, with its Q_OBJECT, is defined in this source file.
QTEST_MAIN(TestHelp)
#include "tst_help.moc"
