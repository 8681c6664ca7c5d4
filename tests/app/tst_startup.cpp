/*
 * Runs the start-up through Main() on a test database and checks what the user then meets: the
 * splash screen, the main menu with its riddle count, the messages and the exit status. Before
 * each test, init() puts StandIn forms in place of the six working screens and the help screen;
 * they write their loads and activations to the shared Log(), so the order of events can be
 * compared as a list of strings. A start-up test makes its TestDatabase, then its ScreenFixture,
 * then calls Main() and reads the outcome from Forms, the menu's controls and the fixture's
 * messages. Through DuringLoad() a test can act in the middle of the start-up.
 */
#include "AllScreens.h"
#include "app/HelpScreen.h"
#include "app/Main.h"
#include "data/DatabasePath.h"
#include "data/RecordCursor.h"
#include "data/RecordSources.h"
#include "fixtures/ScreenFixture.h"
#include "fixtures/TestDatabase.h"
#include "platform/BoundLabel.h"
#include "platform/PictureButton.h"
#include "platform/CursorEvents.h"
#include "platform/Form.h"
#include "platform/Program.h"
#include "platform/Screens.h"

#include <QFile>
#include <QThreadPool>
#include <QtTest>
#include <functional>
#include <sqlite3.h>

namespace {

QStringList &Log()
{
    static QStringList log;
    return log;
}

// What a test has happen while a stand-in loads, with the screen's name.
std::function<void(const QString &)> &DuringLoad()
{
    // Empty until a test sets it. Calling an empty std::function throws, so StandIn::OnLoad()
    // tests it before the call.
    static std::function<void(const QString &)> during;
    return during;
}

// Stands in for a working screen or the help screen: it logs its load and
// activations; the random-riddle and duplicate-check screens show themselves
// inside their load, as the real ones do.
class StandIn : public Form
{
public:
    explicit StandIn(const QString &name)
        : Form(name)
    {
        SetInsideSize(3000, 2000);
    }

protected:
    void OnLoad() override
    {
        // The splash screen stands while every working screen loads.
        Form *splash = Forms::Find(ScreenName::Splash);
        // A load without a visible splash screen gets a longer entry, such as "load frmAdd without
        // splash", so the plain list a test expects no longer matches.
        Log() << QStringLiteral("load ") + Name() + (splash && splash->isVisible() ? QString() : QStringLiteral(" without splash"));
        // The hook runs after the load is logged and before the form can show itself. It gets the
        // name so that a test can pick out one load.
        if (DuringLoad())
            DuringLoad()(Name());
        // Showing the form here makes it active at once, so its "activate" entry directly follows
        // its "load" entry in the log.
        if (Name() == ScreenName::RandomRiddle || Name() == ScreenName::DuplicateCheck)
            show();
    }
    void OnActivate() override { Log() << QStringLiteral("activate ") + Name(); }
};

// The six working screens that the start-up loads, in the order it loads them.
const QStringList WorkingScreens = {QStringLiteral("frmRiddlebyAuthor"), QStringLiteral("frmEnigmoraMain"),
                                    QStringLiteral("frmEnigmora"),       QStringLiteral("frmRandom"),
                                    QStringLiteral("frmDupSearch"),      QStringLiteral("frmAdd")};

// Looks the menu up afresh at each call, because opening a working screen unloads it and a pointer
// kept from before would be stale. Where the menu may be gone, the tests check the result for null
// first.
Form *Menu()
{
    return Forms::Find(ScreenName::MainMenu);
}

// The caption as the user sees it. An empty string means that no count is shown, which is not the
// same as "0". The menu must be loaded, since the result of Menu() is used unchecked.
QString Count()
{
    return Menu()->Control<BoundLabel>(QStringLiteral("lblCount"))->Caption();
}

} // namespace

// Qt Test runs the private slots as tests, with init() before each test and before each data row.
// A slot whose name ends in _data supplies the rows for the slot of the same name without that
// ending.
class TestStartup : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void startsWithTheSplashAndEndsOnTheMenu();
    void menuCountsAtEveryActivation();
    void menuCountsWhatAnotherProgramAddedDuringStartUp();
    void emptyTableShowsZero();
    void unreadableTableShowsNoCount();
    void endsWithoutAQuestion_data();
    void endsWithoutAQuestion();
    void oneMenuOnly();
    void screenButtonsShowTheirScreenAndCloseTheMenu();
    void missingDatabaseIsNamedAndNothingIsMade_data();
    void missingDatabaseIsNamedAndNothingIsMade();
    void splashShowsTheVersionAndCannotBeClosed();
    void splashLabelsStandAsDesigned_data();
    void splashLabelsStandAsDesigned();
    void menuControlsStandAsDesigned_data();
    void menuControlsStandAsDesigned();
    void damageStartUpDoesNotReadIsToldOnce_data();
    void damageStartUpDoesNotReadIsToldOnce();
    void helpTextsThatCannotBeReadAreNamed();
};

// Puts back the state that outlives a test: the log, the load hook and the registered screens.
void TestStartup::init()
{
    Log().clear();
    // A test that fails midway returns before it clears its own hook. The hook would then still
    // refer to that test's database, which is gone.
    DuringLoad() = nullptr;
    Forms::ResetRegistrations();
    RegisterAllScreens();
    // These come after RegisterAllScreens() so that they take the place of the real screens under
    // the same names. The name is captured by value because the factory runs later, when the
    // screen is loaded.
    for (const QString &name : WorkingScreens)
        Forms::Register(name, [name] { return new StandIn(name); });
    Forms::Register(ScreenName::Help, [] { return new StandIn(ScreenName::Help); });
}

// Follows one undisturbed start-up on an empty riddle table, from the first load to the menu with
// its focus set.
void TestStartup::startsWithTheSplashAndEndsOnTheMenu()
{
    // Declared before the fixture, so it is destroyed after it: locals go in reverse order.
    TestDatabase db;
    ScreenFixture screens;
    Main();
    // In the table's order, the splash screen up all the while; the two that
    // show themselves in their load are hidden again before anything else
    // runs, and no other working screen ever becomes active.
    const QStringList loads = {QStringLiteral("load frmRiddlebyAuthor"), QStringLiteral("load frmEnigmoraMain"),
                               QStringLiteral("load frmEnigmora"),       QStringLiteral("load frmRandom"),
                               QStringLiteral("activate frmRandom"),     QStringLiteral("load frmDupSearch"),
                               QStringLiteral("activate frmDupSearch"),  QStringLiteral("load frmAdd")};
    // Comparing the whole list also catches what should not happen, such as an "activate frmAdd"
    // or a second load of the same screen.
    QCOMPARE(Log(), loads);
    for (const QString &name : WorkingScreens) {
        QVERIFY2(Forms::IsLoaded(name), qPrintable(name));
        QVERIFY2(!Forms::Find(name)->isVisible(), qPrintable(name));
    }
    QVERIFY(!Forms::IsLoaded(ScreenName::Splash));
    QVERIFY(Menu() && Menu()->isVisible());
    QCOMPARE(Forms::ActiveForm(), Menu());
    QVERIFY(Menu()->focusWidget());
    // The button that also comes first in the menu's tab order.
    QCOMPARE(Menu()->focusWidget()->objectName(), QStringLiteral("cmdSelectAnswer"));
    QVERIFY(screens.messages.texts.isEmpty());
    QVERIFY(!screens.ended());
    // The other outcome is 1, checked where the database cannot be used.
    QCOMPARE(StartUpExitStatus(), 0);
}

// Changes the table behind the menu's back, once by adding and once by deleting, and checks that
// the label follows only when the menu becomes active again.
void TestStartup::menuCountsAtEveryActivation()
{
    TestDatabase db({MakeRiddle(QStringLiteral("a"), QStringLiteral("1")), MakeRiddle(QStringLiteral("b"), QStringLiteral("2"))});
    ScreenFixture screens;
    Main();
    QCOMPARE(Count(), QStringLiteral("2"));

    // A riddle added meanwhile shows when the help screen closes over the menu.
    db.Insert(MakeRiddle(QStringLiteral("c"), QStringLiteral("3")));
    Menu()->Control<PictureButton>(QStringLiteral("cmdFAQ"))->click();
    QVERIFY(Forms::Find(ScreenName::Help)->isVisible());
    // Still the old number: the riddle is in the table already, but the menu has not been
    // activated since.
    QCOMPARE(Count(), QStringLiteral("2"));
    Forms::Unload(ScreenName::Help);
    QCOMPARE(Forms::ActiveForm(), Menu());
    QCOMPARE(Count(), QStringLiteral("3"));

    // A riddle deleted through another cursor, then the menu shown again.
    RecordCursor cursor;
    // Delete() is called without a move, so it takes the record the cursor stands on after
    // opening. Which one that is does not matter, as only the number is checked: 3 - 1 = 2.
    cursor.SetDatabaseName(DatabasePath());
    cursor.SetRecordSource(RecordSources::Riddles);
    QVERIFY(cursor.Recordset().Delete().ok());
    // The help screen has to take the activation away first, so that showing the menu activates it
    // anew.
    Forms::Show(ScreenName::Help);
    ShowMainMenu();
    QCOMPARE(Count(), QStringLiteral("2"));
}

// The start-up check counts the riddles before the working screens load;
// a riddle that another program adds meanwhile is in the menu's first count.
void TestStartup::menuCountsWhatAnotherProgramAddedDuringStartUp()
{
    TestDatabase db({MakeRiddle(QStringLiteral("a"), QStringLiteral("1"))});
    ScreenFixture screens;
    // frmAdd is the last of the six to load, so the riddle arrives after the start-up check has
    // counted 1 and before the menu first counts: 1 + 1 = 2.
    DuringLoad() = [&db](const QString &name) {
        if (name == QLatin1String("frmAdd"))
            db.Insert(MakeRiddle(QStringLiteral("b"), QStringLiteral("2")));
    };
    Main();
    QCOMPARE(Count(), QStringLiteral("2"));
    DuringLoad() = nullptr;

    // The next activation must read the table again and not stay with the number from the
    // start-up: 2 + 1 = 3.
    db.Insert(MakeRiddle(QStringLiteral("c"), QStringLiteral("3")));
    Forms::Show(ScreenName::Help);
    Forms::Unload(ScreenName::Help);
    QCOMPARE(Forms::ActiveForm(), Menu());
    QCOMPARE(Count(), QStringLiteral("3"));
}

// Another program holding the file past the busy wait: the menu must not
// claim an empty collection, and the user hears why, with the file's name.
void TestStartup::unreadableTableShowsNoCount()
{
    TestDatabase db({MakeRiddle(QStringLiteral("a"), QStringLiteral("1")), MakeRiddle(QStringLiteral("b"), QStringLiteral("2"))});
    ScreenFixture screens;
    Main();
    QCOMPARE(Count(), QStringLiteral("2"));
    {
        // The block limits the lock to one activation of the menu; the closing brace releases the
        // file before the label and messages are checked.
        FileLock lock(db.path());
        // If the lock were not held, the menu would simply count 2 and the checks below would say
        // nothing about a busy file.
        QVERIFY(lock.held());
        Forms::Show(ScreenName::Help);
        Forms::Unload(ScreenName::Help);
        QCOMPARE(Forms::ActiveForm(), Menu());
    }
    // Neither the earlier "2" nor a "0" may stand here: the label is emptied when the count fails.
    QCOMPARE(Count(), QString());
    QCOMPARE(screens.messages.texts.size(), 1);
    QCOMPARE(screens.messages.texts[0], QStringLiteral("The number of riddles could not be shown: another program is "
                                                       "using the file %1; try again when it has finished.")
                                            .arg(db.path()));
    // Once the file is free again, the next activation counts.
    Forms::Show(ScreenName::Help);
    // This activation counts successfully, so the label is filled again and the number of messages
    // stays at 1.
    Forms::Unload(ScreenName::Help);
    QCOMPARE(Count(), QStringLiteral("2"));
    QCOMPARE(screens.messages.texts.size(), 1);
}

// An empty table is a valid result and gives "0", unlike a table that cannot be read, which gives
// an empty label.
void TestStartup::emptyTableShowsZero()
{
    TestDatabase db;
    ScreenFixture screens;
    Main();
    QCOMPARE(Count(), QStringLiteral("0"));
    Forms::Show(ScreenName::Help);
    // The help screen leaves by Hide() here, where the other counting tests unload it.
    Forms::Hide(ScreenName::Help);
    QCOMPARE(Count(), QStringLiteral("0"));
}

// Each row is one way to leave the program; the value of "how" picks the branch in the test. "box"
// has no comparison of its own and takes the last branch.
void TestStartup::endsWithoutAQuestion_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("Esc") << QStringLiteral("esc");
    QTest::newRow("close button") << QStringLiteral("button");
    QTest::newRow("Enter on the focused close button") << QStringLiteral("enter");
    QTest::newRow("close box") << QStringLiteral("box");
}

// Whichever way the menu is closed, the program must end without a message, with the menu and all
// working screens unloaded and the riddle still in the table.
void TestStartup::endsWithoutAQuestion()
{
    QFETCH(QString, how);
    TestDatabase db({MakeRiddle(QStringLiteral("a"), QStringLiteral("1"))});
    ScreenFixture screens;
    Main();
    auto *close = Menu()->Control<PictureButton>(QStringLiteral("cmdClose"));
    if (how == QLatin1String("esc")) {
        // The key goes to the menu and not to a button; it reaches cmdClose because that is the
        // form's cancel button.
        PressKey(Menu(), Qt::Key_Escape);
    } else if (how == QLatin1String("button")) {
        close->click();
    } else if (how == QLatin1String("enter")) {
        // The menu has no default button, so Return closes it only while cmdClose has the focus.
        close->setFocus();
        QTest::keyClick(close, Qt::Key_Return);
    } else {
        Menu()->close();
    }
    QVERIFY(screens.ended());
    QVERIFY(screens.messages.texts.isEmpty());
    for (const QString &name : WorkingScreens)
        QVERIFY2(!Forms::IsLoaded(name), qPrintable(name));
    QVERIFY(!Forms::IsLoaded(ScreenName::MainMenu));
    // Ending the program leaves the data alone: the one riddle is still there.
    QCOMPARE(db.RiddleCount(), 1);
}

// Showing the menu while it is loaded must reuse the same form. The pointer shows that it was not
// replaced, and the window count that no second one stands beside it.
void TestStartup::oneMenuOnly()
{
    TestDatabase db;
    ScreenFixture screens;
    Main();
    Form *menu = Menu();
    ShowMainMenu();
    ShowMainMenu();
    QCOMPARE(Menu(), menu);
    QCOMPARE(VisibleWindows(ScreenName::MainMenu), 1);
}

void TestStartup::screenButtonsShowTheirScreenAndCloseTheMenu()
{
    TestDatabase db;
    ScreenFixture screens;
    Main();
    // The click unloads the menu, so the menu has to be shown again before the second half of the
    // test can use it.
    Menu()->Control<PictureButton>(QStringLiteral("cmdEdit"))->click();
    QVERIFY(Forms::Find(ScreenName::Edit)->isVisible());
    QCOMPARE(Forms::ActiveForm(), Forms::Find(ScreenName::Edit));
    QVERIFY(!Forms::IsLoaded(ScreenName::MainMenu));
    ShowMainMenu();
    // With the edit screen hidden, the activation must fall to the menu that stands behind it.
    Forms::Hide(ScreenName::Edit);
    QCOMPARE(Forms::ActiveForm(), Menu());
    // A screen the program does not have: nothing happens, nothing is disabled.
    Forms::ResetRegistrations();
    // All registrations are gone by now, so the button finds no screen to open. The menu itself is
    // already loaded and stays.
    auto *import = Menu()->Control<PictureButton>(QStringLiteral("cmdImport"));
    import->click();
    // Checked before the button is used again: had the click closed the menu, the pointer to its
    // button could no longer be relied on.
    QVERIFY(Menu() && Menu()->isVisible());
    QVERIFY(import->isEnabled());
}

// "problem" picks the way the database is spoiled, and "reason" is a piece of text that the
// message must contain. "no table" has no comparison in the test and takes the last branch.
void TestStartup::missingDatabaseIsNamedAndNothingIsMade_data()
{
    QTest::addColumn<QString>("problem");
    QTest::addColumn<QString>("reason");
    QTest::newRow("missing") << QStringLiteral("missing") << QStringLiteral("does not exist");
    QTest::newRow("not a database") << QStringLiteral("garbage") << QStringLiteral("not an SQLite database");
    QTest::newRow("no riddle table") << QStringLiteral("no table") << QStringLiteral("crypticdb");
    QTest::newRow("journal cannot be made") << QStringLiteral("journal") << QStringLiteral("cannot be written");
    QTest::newRow("riddle table lacks a field") << QStringLiteral("field") << QStringLiteral("no field named Author");
    QTest::newRow("damaged") << QStringLiteral("damaged") << QStringLiteral("damaged");
}

// Spoils the database in one way per row, then expects exactly one message with path and reason,
// exit status 1, and no screen loaded.
void TestStartup::missingDatabaseIsNamedAndNothingIsMade()
{
    QFETCH(QString, problem);
    QFETCH(QString, reason);
    TestDatabase db({MakeRiddle(QStringLiteral("a"), QStringLiteral("1"))});
    ScreenFixture screens;
    QString path = db.path();
    const QString journal = path + QStringLiteral("-journal");
    if (problem == QLatin1String("missing")) {
        // Only the path changes. The test database stays where it is, and the program is pointed
        // at a name that has no file.
        path += QStringLiteral(".gone");
    } else if (problem == QLatin1String("garbage")) {
        QFile f(path);
        // Truncating drops the old content, so nothing of the former database is left behind the
        // text.
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("this is no database at all, only text");
    } else if (problem == QLatin1String("journal")) {
        // A link where the journal would go, leading nowhere: the engine
        // cannot make its journal, whoever runs the program.
        QVERIFY(QFile::link(path + QStringLiteral(".no such folder/journal"), journal));
    } else if (problem == QLatin1String("field")) {
        // The table and its riddle stay, so only a check of the single fields can notice the
        // difference.
        db.Execute(QStringLiteral("ALTER TABLE crypticdb RENAME COLUMN Author TO Writer"));
    } else if (problem == QLatin1String("damaged")) {
        db.DamagePagesFrom(2);
    } else {
        db.Execute(QStringLiteral("DROP TABLE crypticdb"));
    }
    // Has to come before Main(), which must meet the spoiled file under this path.
    SetDatabasePathForTesting(path);
    Main();
    // The link goes before the checks, because a failing check returns from the test at once. In
    // the other rows there is nothing to remove and the call just returns false.
    QFile::remove(journal);
    QCOMPARE(screens.messages.texts.size(), 1);
    QVERIFY2(screens.messages.texts.first().contains(path), qPrintable(screens.messages.texts.first()));
    QVERIFY2(screens.messages.texts.first().contains(reason), qPrintable(screens.messages.texts.first()));
    QVERIFY(screens.ended());
    QCOMPARE(StartUpExitStatus(), 1);
    // SQLite can create a missing file when it opens it, so the path must still be free in the
    // "missing" row. In the other rows the file must not have been deleted.
    QCOMPARE(QFile::exists(path), problem != QLatin1String("missing"));
    // No working screen has loaded, so the database is checked before the first of them.
    QVERIFY(Log().isEmpty());
    QVERIFY(!Forms::IsLoaded(ScreenName::Splash));
    QVERIFY(!Forms::IsLoaded(ScreenName::MainMenu));
}

// Shows the splash screen by itself, without Main() and without a test database.
void TestStartup::splashShowsTheVersionAndCannotBeClosed()
{
    ScreenFixture screens;
    QCOMPARE(VersionText(), QStringLiteral("Version 1.6.9"));
    RegisterAllScreens();
    Forms::Show(ScreenName::Splash);
    Form *splash = Forms::Find(ScreenName::Splash);
    QCOMPARE(splash->Control<BoundLabel>(QStringLiteral("lblVersion"))->Caption(), QStringLiteral("Version 1.6.9"));
    // A single space, not an empty caption.
    QCOMPARE(splash->Control<BoundLabel>(QStringLiteral("lblWarning"))->Caption(), QStringLiteral(" "));
    // QWidget::close() returns false when the widget refuses the close event.
    QVERIFY(!splash->close());
    QTest::keyClick(splash, Qt::Key_Escape);
    QTest::keyClick(splash, Qt::Key_Return);
    QVERIFY(Forms::IsLoaded(ScreenName::Splash));
    QVERIFY(splash->isVisible());
}

// Positions are in twips and font sizes in points; "right" tells whether the text is aligned to
// the right.
void TestStartup::splashLabelsStandAsDesigned_data()
{
    // Qt Test turns a plain literal into a QString for such a column. Other values must have
    // exactly the column's type, which is why the sizes are written 18.0 and not 18.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QPoint>("twips");
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("points");
    QTest::addColumn<bool>("right");
    QTest::newRow("lblCompanyProduct") << "lblCompanyProduct" << QPoint(240, 480) << "Vellorhold Presents:" << 18.0 << true;
    QTest::newRow("lblProductName") << "lblProductName" << QPoint(840, 960) << "Enigmora" << 32.25 << false;
    QTest::newRow("lblPlatform") << "lblPlatform" << QPoint(600, 1680) << "Platform: win 98" << 15.75 << true;
    QTest::newRow("lblVersion") << "lblVersion" << QPoint(600, 2040) << "Version 1.6.9" << 12.0 << true;
    QTest::newRow("lblCompany") << "lblCompany" << QPoint(360, 2550) << "Vellorhold" << 8.25 << false;
    QTest::newRow("lblWarning") << "lblWarning" << QPoint(240, 2760) << " " << 8.25 << false;
}

void TestStartup::splashLabelsStandAsDesigned()
{
    QFETCH(QString, name);
    QFETCH(QPoint, twips);
    QFETCH(QString, text);
    QFETCH(double, points);
    QFETCH(bool, right);
    ScreenFixture screens;
    RegisterAllScreens();
    Forms::Show(ScreenName::Splash);
    Form *splash = Forms::Find(ScreenName::Splash);
    // Does not depend on the row, so it is simply checked again for each label.
    QCOMPARE(splash->size(), QSize(492, 228));
    auto *label = splash->Control<BoundLabel>(name);
    // 15 twips make one pixel, at 1440 twips and 96 pixels to the inch. lblCompany at (360, 2550)
    // must therefore stand at (24, 170).
    QCOMPARE(label->pos(), QPoint(twips.x() / 15, twips.y() / 15));
    QCOMPARE(label->Caption(), text);
    QCOMPARE(label->font().pointSizeF(), points);
    QVERIFY(label->font().bold() && label->font().italic());
    // The alignment is a set of flags; the cast reduces the one bit to a bool that can be compared
    // with the column.
    QCOMPARE(bool(label->alignment() & Qt::AlignRight), right);
}

// Each rectangle is left, top, width and height in twips. The left buttons end at 720 + 2535 =
// 3255 and the right ones begin at 3480, which leaves 225 twips or 15 pixels between them. An
// empty last value stands for no tool tip.
void TestStartup::menuControlsStandAsDesigned_data()
{
    AddDesignedControlColumns();
    AddDesignedControlRow("Label1", {2640, 2040, 2415, 615}, "Riddles are known to the Enigmora", "");
    AddDesignedControlRow("cmdSelectAnswer", {720, 2760, 2535, 495}, "Select by Answer",
                          "Select your riddles by the Answer only.");
    AddDesignedControlRow("cmdSelectAuthor", {3480, 2760, 2535, 495}, "Select by Author", "");
    AddDesignedControlRow("cmdRandom", {720, 3360, 2535, 495}, "Random Riddle", "");
    AddDesignedControlRow("cmdEdit", {3480, 3360, 2535, 495}, "Edit Riddles", "");
    AddDesignedControlRow("cmdAddNew", {720, 3960, 2535, 495}, "Add New Riddles", "");
    AddDesignedControlRow("cmdImport", {3480, 3960, 2535, 495}, "Import Riddles",
                          "Import riddles from formatted text files into Enigmora.");
    AddDesignedControlRow("cmdFAQ", {720, 5520, 5295, 375}, "F.A.Q.", "");
    AddDesignedControlRow("cmdAbout", {720, 6000, 5295, 375}, "About", "Some information about Enigmora.");
    AddDesignedControlRow("cmdClose", {720, 6480, 5295, 375}, "Close", "Close Enigmora....Bye!");
}

// Starts the whole program for each row and checks one control, along with the properties of the
// menu itself.
void TestStartup::menuControlsStandAsDesigned()
{
    QFETCH(QString, name);
    QFETCH(QRect, twips);
    QFETCH(QString, text);
    QFETCH(QString, toolTip);
    TestDatabase db;
    ScreenFixture screens;
    Main();
    QWidget *control = Menu()->ControlWidget(name);
    QVERIFY(control);
    CheckStandsAsDesigned(Menu(), name, twips, text, toolTip);
    // A failed check inside a helper function returns only from the helper, so the test has to ask
    // and stop by itself.
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(Menu()->windowTitle(), QStringLiteral("Enigmora"));
    QCOMPARE(Menu()->size(), QSize(450, 532));
    // This is what makes Esc close the menu. Without a default button, Enter acts only on the
    // button that has the focus.
    QCOMPARE(Menu()->CancelButton(), Menu()->Control<PictureButton>(QStringLiteral("cmdClose")));
    QVERIFY(!Menu()->DefaultButton());
    if (qobject_cast<PictureButton *>(control)) {
        // Tab order: the buttons in the order of the table.
        const QStringList order = {"cmdSelectAnswer", "cmdSelectAuthor", "cmdRandom", "cmdEdit", "cmdAddNew",
                                   "cmdImport", "cmdFAQ", "cmdAbout", "cmdClose"};
        // cmdClose is at index 8 of 9, so 8 + 1 is not below the size and the last button is not
        // checked for a successor.
        const qsizetype at = order.indexOf(name);
        if (at + 1 < order.size())
            QCOMPARE(NextInTabOrder(control), order.at(at + 1));
    }
}

namespace {
// Lets the check of the whole file finish and hand its result over.
void WaitForTheFileCheck()
{
    // The order matters: first the worker threads finish, then the events are processed, so that a
    // result they posted to this thread is delivered before the function returns.
    QThreadPool::globalInstance()->waitForDone();
    ProcessEvents();
}
} // namespace

// The sound row is the counterpart: the same large file without damage must bring no message.
void TestStartup::damageStartUpDoesNotReadIsToldOnce_data()
{
    QTest::addColumn<bool>("damaged");
    QTest::newRow("sound") << false;
    QTest::newRow("zeroed in its middle") << true;
}

// Pages in the middle of the file that the start-up does not read: the menu
// comes up at once, and then one message names the file; a screen meeting
// the same damage later says nothing more.
void TestStartup::damageStartUpDoesNotReadIsToldOnce()
{
    QFETCH(bool, damaged);
    QVector<RiddleRecord> riddles;
    // Makes the file large enough to have a middle that the start-up does not touch. Bodies differ
    // in length, 1 to 9 repeats (i = 10 gives 2), and answers recur after 700 riddles, so 0, 700
    // and 1400 share "Answer 0".
    for (int i = 0; i < 1500; ++i)
        riddles << MakeRiddle(QStringLiteral("riddle body number %1 ").arg(i).repeated(1 + i % 9),
                              QStringLiteral("Answer %1").arg(i % 700));
    TestDatabase db(riddles);
    if (damaged) {
        const int pageSize = db.QueryText(QStringLiteral("PRAGMA page_size")).toInt();
        QFile file(db.path());
        QVERIFY(file.open(QIODevice::ReadWrite));
        // Rounds down to the start of a page. With pages of 4096 bytes and 101 of them, 101 / 2 =
        // 50 and the offset is 50 * 4096 = 204800.
        const qint64 middle = file.size() / pageSize / 2 * pageSize;
        QVERIFY(file.seek(middle));
        // Three whole pages are overwritten and the file keeps its size. The QFile closes at the
        // end of this block, which writes out its buffer before Main() opens the database.
        QCOMPARE(file.write(QByteArray(3 * pageSize, '\0')), 3 * pageSize);
    }
    ScreenFixture screens;
    Main();
    QVERIFY(Menu() && Menu()->isVisible());
    // The count succeeds in both rows, so the damage does not lie where counting reads.
    QCOMPARE(Count(), QStringLiteral("1500"));
    QVERIFY(screens.messages.texts.isEmpty());
    WaitForTheFileCheck();
    if (!damaged) {
        QVERIFY(screens.messages.texts.isEmpty());
        return;
    }
    QCOMPARE(screens.messages.texts, QStringList{QStringLiteral("Some riddles, lists or help texts cannot be shown: the "
                                                                "file %1 is damaged.")
                                                     .arg(db.path())});
    // Plays the part of a screen that meets the damage later. The corruption code must be
    // recognised as already told, so the list of messages stays at one.
    ReportFailedRead(QStringLiteral("The riddles could not be shown"),
                     DataStatus::EngineFailure(SQLITE_CORRUPT, QStringLiteral("database disk image is malformed"),
                                               db.path()));
    QCOMPARE(screens.messages.texts.size(), 1);
}

// The help screen's record lost after the start-up: one message says what
// could not be shown and why, naming the file, and the next opening says it
// again, since it is no damage.
void TestStartup::helpTextsThatCannotBeReadAreNamed()
{
    TestDatabase db;
    Forms::Register(ScreenName::Help, [] { return new HelpScreen; });
    ScreenFixture screens;
    Main();
    // The check of the whole file must be over before the table is dropped, so that the two do not
    // overlap.
    WaitForTheFileCheck();
    db.Execute(QStringLiteral("DROP TABLE Help"));
    const QString text = QStringLiteral("The help texts could not be shown: the file %1 has no table or query named "
                                        "Help.")
                             .arg(db.path());
    Menu()->Control<PictureButton>(QStringLiteral("cmdFAQ"))->click();
    ProcessEvents();
    QCOMPARE(screens.messages.texts, QStringList{text});
    QVERIFY(Forms::Find(ScreenName::Help)->isVisible());
    // Unloading makes the next click load the screen anew, and with it read the help texts again.
    Forms::Unload(ScreenName::Help);
    Menu()->Control<PictureButton>(QStringLiteral("cmdFAQ"))->click();
    ProcessEvents();
    QCOMPARE(screens.messages.texts.size(), 2);
    // The second message is matched by its beginning with the path and by a part of the reason,
    // not word for word like the first.
    const QString again = screens.messages.texts.at(1);
    QVERIFY2(again.startsWith(QStringLiteral("The help texts could not be shown: the file %1 ").arg(db.path()))
                 && again.contains(QStringLiteral("no table or query named")),
             qPrintable(again));
}

// Creates the QApplication that widgets need and runs the slots. As the Q_OBJECT class stands in a
// .cpp file, its moc code has to be included after it.
QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
