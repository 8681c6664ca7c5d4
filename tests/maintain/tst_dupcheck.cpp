/*
 * Drives the duplicate-check screen as a user would and compares what it shows with what is left
 * in a real SQLite file. A test first creates its TestDatabase, then the ScreenFixture, and only
 * then loads the screen, mostly through CheckScreen, which adds the author label, step scripts and
 * a checked delete to AnswerListScreen. Expected riddles are given as indices into a fixture
 * vector, which stands for the table's order. Two pieces of state recur and move separately: the
 * riddle shown, which deletes and activations change, and the selected answer with its figure and
 * arrows, which they leave alone. The loader's timer is fired by hand, so a test can stop at an
 * exact tick.
 */
#include "tst_maintain.h"

#include "AnswerListScreen.h"
#include "app/Main.h"
#include "data/RecordCursor.h"
#include "fixtures/ScreenFixture.h"
#include "fixtures/TestDatabase.h"
#include "maintain/DuplicateCheckScreen.h"
#include "platform/BoundLabel.h"
#include "platform/FormTimer.h"
#include "platform/MemoBox.h"
#include "platform/PictureButton.h"
#include "platform/SortedListBox.h"
#include "platform/Form.h"
#include "platform/Screens.h"

#include <QFile>
#include <QtTest>
#include <optional>
#include <sqlite3.h>

namespace {

// What the riddle box still holds while the list cursor opens and the riddle cursor is closed;
// checkShowsItselfWhileItsListOpens compares against it.
const QString Prompt = QStringLiteral("Here the riddle will be displayed.");

// In the table's order. Shared are apple (0, 4 spelled "Apple", 5) and it's
// (1, 3, 6), three riddles each; pear is one riddle's alone.
const QVector<RiddleRecord> Shared = {
    MakeRiddle(QStringLiteral("body one"), QStringLiteral("apple"), QStringLiteral("Ann")),
    MakeRiddle(QStringLiteral("body two"), QStringLiteral("it's"), QStringLiteral("Ben")),
    MakeRiddle(QStringLiteral("body three"), QStringLiteral("pear"), QStringLiteral("Cy")),
    MakeRiddle(QStringLiteral("body four"), QStringLiteral("it's"), QStringLiteral("Di")),
    MakeRiddle(QStringLiteral("body five"), QStringLiteral("Apple"), QStringLiteral("Ed")),
    MakeRiddle(QStringLiteral("body six"), QStringLiteral("apple"), QStringLiteral("Flo")),
    MakeRiddle(QStringLiteral("body seven"), QStringLiteral("it's"), QStringLiteral("Gus")),
};
// One row per shared answer, however its riddles spell it: the three riddles with "apple", "Apple"
// and "apple" give a single row. The order matters too, since tests expect ListIndex 0 for apple
// and 1 for it's.
const QStringList SharedListed = {QStringLiteral("apple"), QStringLiteral("it's")};

// No answer occurs twice, so the list stays empty, while the screen still shows a riddle that
// Delete can remove.
const QVector<RiddleRecord> Unique = {
    MakeRiddle(QStringLiteral("u one"), QStringLiteral("one"), QStringLiteral("Ann")),
    MakeRiddle(QStringLiteral("u two"), QStringLiteral("two"), QStringLiteral("Ben")),
    MakeRiddle(QStringLiteral("u three"), QStringLiteral("three"), QStringLiteral("Cy")),
};

// The smallest shared answer. Two deletes empty the table while "x" stays listed, which lets a
// test go on pressing buttons with no riddle left.
const QVector<RiddleRecord> Pair = {
    MakeRiddle(QStringLiteral("x one"), QStringLiteral("x"), QStringLiteral("Ann")),
    MakeRiddle(QStringLiteral("x two"), QStringLiteral("x"), QStringLiteral("Ben")),
};

// Maps the fixture column of a data row to its riddles. A name other than "unique" or "pair" gives
// Shared, so a misspelt name shows up as wrong riddles and not as an error.
QVector<RiddleRecord> Fixture(const QString &name)
{
    return name == QLatin1String("unique") ? Unique : name == QLatin1String("pair") ? Pair : Shared;
}

// Builds the expected table from indices into the untouched fixture, so rows need no renumbering
// after a delete: {0, 2} of Unique gives "u one" and "u three". The result has the order of
// `kept`, and an index must lie inside `riddles`.
QVector<RiddleRecord> Keeping(const QVector<RiddleRecord> &riddles, const QList<int> &kept)
{
    QVector<RiddleRecord> result;
    for (int index : kept)
        result << riddles[index];
    return result;
}

// Stands in for the help screen, which ShowHelp shows.
class HelpStandIn : public Form
{
public:
    // Takes the help screen's name, under which the tests look it up and unload it again.
    HelpStandIn()
        : Form(ScreenName::Help)
    {
        SetInsideSize(1500, 1500);
    }
};

// The duplicate-check screen as the user meets it: loaded hidden at
// start-up, its list filled by the loader's ticks, then shown.
struct CheckScreen : AnswerListScreen
{
    // LeftHidden is for a test that brings the screen up through another screen's button, so that
    // the click causes the first activation.
    enum Showing { Shown, LeftHidden };
    explicit CheckScreen(Loading loading = Finished, Showing showing = Shown)
        : AnswerListScreen(ScreenName::DuplicateCheck)
    {
        author = form->Control<BoundLabel>(QStringLiteral("lblAuthor"));
        // Loading ends before the screen is shown, so the activation meets a complete list. With
        // Running this step is skipped and Show activates the screen in the middle of loading,
        // with the timer still to be fired by the test.
        if (loading == Finished)
            FinishLoading();
        if (showing == Shown)
            Forms::Show(ScreenName::DuplicateCheck);
    }
    // Body and author must both match. The body is compared in its joined form, because a record
    // stores it in parts while the box holds one text.
    bool Shows(const RiddleRecord &riddle) const
    {
        return body->Text() == JoinRiddleBody(riddle.parts) && author->Caption() == riddle.author;
    }
    bool ShowsNothing() const { return body->Text().isEmpty() && author->Caption().isEmpty(); }
    // The riddle of `riddles` that the screen shows, -1 for none of them.
    int ShownIndex(const QVector<RiddleRecord> &riddles) const
    {
        // The first match wins. That is unambiguous because the bodies within a fixture all
        // differ; a fixture with two equal riddles would make Delete expect the wrong one to go.
        for (int i = 0; i < riddles.size(); ++i)
            if (Shows(riddles[i]))
                return i;
        return -1;
    }
    // Both arrows are expected to change together. If they differ, the text returned equals
    // neither expected value, so the comparison fails and its output says what was found.
    QString Arrows() const
    {
        const bool next = Button("cmdNext")->isEnabled();
        if (next != Button("cmdPrevious")->isEnabled())
            return QStringLiteral("one enabled, one disabled");
        return next ? QStringLiteral("enabled") : QStringLiteral("disabled");
    }
    // Delete, checked against the file itself: the riddle shown is gone
    // from it and every other riddle is still there.
    void Delete(const TestDatabase &db) const
    {
        // Both the table and the riddle on screen have to be read before the press, since a
        // successful delete moves the screen on to another riddle.
        QVector<RiddleRecord> expected = db.Riddles();
        const int shown = ShownIndex(expected);
        Press("cmdDelete");
        // With no riddle shown, the expectation stays the full table: pressing Delete must then
        // remove nothing.
        if (shown >= 0)
            expected.removeAt(shown);
        // A failure here returns from this helper only. The calling test is marked as failed but
        // carries on with its next step.
        QVERIFY(SameRiddles(db.Riddles(), expected));
    }
    // Steps as a user takes them: an entry to select, ">" Next, "<"
    // Previous, "delete".
    void Run(const TestDatabase &db, const QStringList &steps) const
    {
        // Anything that is not one of the three command words is taken as a list entry, so an
        // answer spelled "delete", ">" or "<" could not be selected through a script.
        for (const QString &step : steps) {
            if (step == QLatin1String("delete"))
                Delete(db);
            else if (step == QLatin1String(">"))
                Press("cmdNext");
            else if (step == QLatin1String("<"))
                Press("cmdPrevious");
            else
                Select(step);
        }
    }

    BoundLabel *author = nullptr;
};

} // namespace

void TestMaintain::checkControlsStandAsDesigned_data()
{
    // The last column is compared only for controls that are a PictureButton; for the others its
    // value has no effect.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("twips");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("toolTip");
    QTest::addColumn<bool>("disabledPicture");
    const auto row = [](const char *name, QRect twips, const char *text, const char *tip, bool disabledPicture) {
        QTest::newRow(name) << QString::fromLatin1(name) << twips << QString::fromUtf8(text) << QString::fromUtf8(tip)
                            << disabledPicture;
    };
    // Rectangles are left, top, width and height in twips, at 15 twips to the pixel: the 375 by
    // 375 arrow buttons measure 25 by 25 pixels.
    row("lstAnswers2", {360, 840, 1815, 3960}, "",
        "List of Answers to Chose from. Feel free to enter Riddles with answers not on this list!", false);
    row("cmdPrevious", {360, 4920, 375, 375}, "", "Find Previous Riddle", true);
    row("lblDups1", {1080, 5040, 375, 255}, "No", "", false);
    row("cmdNext", {1800, 4920, 375, 375}, "", "Find Next Riddle", true);
    row("cmdHelp", {360, 6120, 1815, 345}, "Help", "Help with this screen", false);
    row("cmdDelete", {360, 6600, 855, 420}, "Delete", "WARNING-Deletes selected Riddle! Can NOT be UNDONE!", true);
    row("cmdClose", {1320, 6600, 855, 420}, "Close", "", false);
    row("txtRiddle", {2280, 840, 4215, 5295}, "", "", false);
    row("lblAuthor", {2280, 6720, 4215, 255}, "", "", false);
}

void TestMaintain::checkControlsStandAsDesigned()
{
    QFETCH(QString, name);
    QFETCH(QRect, twips);
    QFETCH(QString, text);
    QFETCH(QString, toolTip);
    QFETCH(bool, disabledPicture);
    TestDatabase db; // no riddles: the labels keep what the load gave them
    ScreenFixture screens;
    CheckScreen s;
    CheckStandsAsDesigned(s.form, name, twips, text, toolTip);
    // A failed check inside the helper leaves only the helper. Without this return the test would
    // go on to use a control that may not have been found.
    if (QTest::currentTestFailed())
        return;
    QWidget *control = s.form->ControlWidget(name);
    QVERIFY(control->isVisible());
    if (auto *button = qobject_cast<PictureButton *>(control))
        QCOMPARE(button->HasDisabledPicture(), disabledPicture);
}

void TestMaintain::checkWindowKeysAndTabOrder()
{
    TestDatabase db(Shared);
    ScreenFixture screens;
    Forms::Register(ScreenName::Help, [] { return new HelpStandIn; });
    CheckScreen s;
    QCOMPARE(s.form->windowTitle(), QStringLiteral("Check the Enigmora Database for Duplicate Riddles"));
    // The design size in twips divided by 15 gives 461 by 492 pixels.
    QCOMPARE(s.form->size(), QSize(6915 / 15, 7380 / 15));
    QVERIFY(!(s.form->windowFlags() & Qt::WindowMaximizeButtonHint));
    // With Enter bound to no button and Esc bound to Help, neither key can set off a delete, which
    // cannot be undone.
    QVERIFY(!s.form->DefaultButton());
    QCOMPARE(s.form->CancelButton(), s.Button("cmdHelp"));
    QVERIFY(s.body->isReadOnly());
    QVERIFY(s.figure->font().bold() && s.figure->font().italic());
    QCOMPARE(s.figure->font().pointSizeF(), 12.0);

    QStringList order;
    QWidget *w = s.list;
    // Seven steps for six controls: the last one has to arrive at the list again, which proves
    // that the tab order closes and holds no further stop.
    for (int i = 0; i < 7; ++i, w = w->nextInFocusChain()) {
        // The focus chain also runs through widgets that Tab does not stop at, inner parts of
        // composite controls and hidden controls. Only visible direct children of the form that
        // accept Tab count as stops.
        while (!(w->focusPolicy() & Qt::TabFocus) || w->parentWidget() != s.form || !w->isVisible())
            w = w->nextInFocusChain();
        order << w->objectName();
    }
    QCOMPARE(order, (QStringList{"lstAnswers2", "cmdDelete", "cmdClose", "cmdHelp", "cmdNext", "cmdPrevious",
                                 "lstAnswers2"}));

    // No default button: Enter on the list deletes nothing and shows nothing.
    s.Select(QStringLiteral("it's"));
    s.list->setFocus();
    PressKey(s.form, Qt::Key_Return);
    QVERIFY(SameRiddles(db.Riddles(), Shared));
    QVERIFY(s.Shows(Shared[1]));

    // Esc is Help: the help screen over this one, which stays as it was.
    PressKey(s.form, Qt::Key_Escape);
    Form *help = Forms::Find(ScreenName::Help);
    QVERIFY(help && help->isVisible());
    QVERIFY(s.form->isVisible());
    QVERIFY(s.Shows(Shared[1]));
    // Selecting it's gave index 1, and opening Help must not disturb that selection.
    QCOMPARE(s.list->ListIndex(), 1);
    QVERIFY(SameRiddles(db.Riddles(), Shared));
    QCOMPARE(screens.messages.texts, QStringList());
}

void TestMaintain::checkShowsItselfWhileItsListOpens()
{
    TestDatabase db(Shared);
    ScreenFixture screens;
    // What the screen looks like when its list cursor opens, inside its load.
    struct Seen
    {
        bool visible;
        bool splashUp;
        QStringList listed;
        bool listEnabled;
        bool deleteEnabled;
        QString body;
        bool riddleCursorOpen;
    };
    // Empty until the first change of lblHidden, so it also tells whether the probe ran at all.
    std::optional<Seen> seen;
    // Has to be registered before Main(), so that the screen Main() loads is built here with the
    // probe already connected. Connecting afterwards would be too late, as the state of interest
    // exists only during the load.
    Forms::Register(ScreenName::DuplicateCheck, [&seen] {
        auto *screen = new DuplicateCheckScreen;
        auto *list = screen->Control<SortedListBox>(QStringLiteral("lstAnswers2"));
        QObject::connect(screen->Control<BoundLabel>(QStringLiteral("lblHidden")), &BoundLabel::Change, screen,
                         [&seen, screen, list] {
                             // The label changes again as the list cursor moves on. Only the first
                             // change belongs to the opening, so later ones must not overwrite the
                             // snapshot.
                             if (seen)
                                 return;
                             Form *splash = Forms::Find(ScreenName::Splash);
                             // Values are copied out at this moment because the load goes on to
                             // change them; reading the controls after Main() would show the
                             // finished state instead.
                             seen = Seen{screen->isVisible(),
                                         splash && splash->isVisible(),
                                         {list->List(0)},
                                         list->isEnabled(),
                                         screen->Control<PictureButton>(QStringLiteral("cmdDelete"))->isEnabled(),
                                         screen->Control<MemoBox>(QStringLiteral("txtRiddle"))->Text(),
                                         screen->Cursor(QStringLiteral("DataEdit1")).IsOpen()};
                         });
        return screen;
    });
    Main();

    QVERIFY(seen);
    QVERIFY(seen->visible);
    QVERIFY(seen->splashUp);
    // The first shared answer is already in the list at this point, although list and Delete are
    // still disabled; the remaining answers come with the timer's ticks.
    QCOMPARE(seen->listed, QStringList{QStringLiteral("apple")});
    QVERIFY(!seen->listEnabled);
    QVERIFY(!seen->deleteEnabled);
    QCOMPARE(seen->body, Prompt);
    QVERIFY(!seen->riddleCursorOpen);

    // The start-up hid it again; the edit screen's Check Database shows it.
    Form *check = Forms::Find(ScreenName::DuplicateCheck);
    QVERIFY(check && !check->isVisible());
    QCOMPARE(Forms::ActiveForm(), Forms::Find(ScreenName::MainMenu));
    Forms::Find(ScreenName::MainMenu)->Control<PictureButton>(QStringLiteral("cmdEdit"))->click();
    ProcessEvents();
    Form *edit = Forms::Find(ScreenName::Edit);
    edit->Control<PictureButton>(QStringLiteral("cmdCheck"))->click();
    QVERIFY(check->isVisible());
    QVERIFY(!edit->isVisible());
    QCOMPARE(Forms::ActiveForm(), check);
    auto *timer = check->Control<FormTimer>(QStringLiteral("TimerEdit1"));
    // The limit turns a timer that never stops into failed comparisons below instead of a test
    // that hangs. Two shared answers need only a few ticks.
    for (int tick = 0; tick < 1000 && timer->Enabled(); ++tick)
        timer->Fire();
    auto *list = check->Control<SortedListBox>(QStringLiteral("lstAnswers2"));
    QCOMPARE(list->ListCount(), 2);
    QCOMPARE(list->List(1), QStringLiteral("it's"));
    // Nothing was selected, so the activation's choice stands: the last riddle of the table,
    // Shared[6].
    QCOMPARE(check->Control<MemoBox>(QStringLiteral("txtRiddle"))->Text(), QStringLiteral("body seven"));
    QCOMPARE(check->Control<BoundLabel>(QStringLiteral("lblAuthor"))->Caption(), QStringLiteral("Gus"));
    QCOMPARE(screens.messages.texts, QStringList());
}

void TestMaintain::checkHoldsListAndDeleteWhileLoading()
{
    TestDatabase db(Shared);
    ScreenFixture screens;
    CheckScreen s(CheckScreen::Running);

    // Opened while the list loads: the activation shows the last riddle,
    // and neither the list nor Delete can be used yet.
    QVERIFY(s.Shows(Shared[6]));
    QCOMPARE(s.Listed(), QStringList{QStringLiteral("apple")});
    QVERIFY(!s.list->isEnabled());
    QVERIFY(!s.Button("cmdDelete")->isEnabled());
    QCOMPARE(s.figure->Caption(), QStringLiteral("No"));
    QCOMPARE(s.Arrows(), QStringLiteral("disabled"));
    // Pressed although disabled, to show that the early press has no effect on the file.
    s.Press("cmdDelete");
    QVERIFY(SameRiddles(db.Riddles(), Shared));

    // The load itself delivered apple, so three ticks remain for two answers: one adds it's, one
    // runs past the last row and enables the controls, and one stops the timer.
    s.timer->Fire(); // the second shared answer
    QCOMPARE(s.Listed(), SharedListed);
    QVERIFY(!s.list->isEnabled());
    QVERIFY(!s.Button("cmdDelete")->isEnabled());
    s.timer->Fire(); // past the last row: usable, though the timer still runs
    QVERIFY(s.list->isEnabled());
    QVERIFY(s.Button("cmdDelete")->isEnabled());
    QVERIFY(s.timer->Enabled());
    s.timer->Fire(); // loading ends, with nothing selected
    QVERIFY(!s.timer->Enabled());
    // The tag changes along with the timer's end, so both are checked as the mark of finished
    // loading.
    QCOMPARE(s.timer->Tag(), QStringLiteral("!"));
    QCOMPARE(s.Listed(), SharedListed);
    QCOMPARE(s.list->ListIndex(), -1);
    QVERIFY(s.list->isEnabled());
    QVERIFY(s.Button("cmdDelete")->isEnabled());
    QCOMPARE(s.figure->Caption(), QStringLiteral("No"));
    QCOMPARE(s.Arrows(), QStringLiteral("disabled"));
    QVERIFY(s.Shows(Shared[6]));

    // The list is built once: answers shared later in the run never enter it.
    db.Insert(MakeRiddle(QStringLiteral("plum one"), QStringLiteral("plum")));
    db.Insert(MakeRiddle(QStringLiteral("plum two"), QStringLiteral("plum")));
    Forms::Hide(ScreenName::DuplicateCheck);
    Forms::Show(ScreenName::DuplicateCheck);
    QCOMPARE(s.Listed(), SharedListed);
    QCOMPARE(screens.messages.texts, QStringList());
}

void TestMaintain::checkClickInTheLastTickEndsLoading()
{
    TestDatabase db(Shared);
    ScreenFixture screens;
    CheckScreen s(CheckScreen::Running);
    s.timer->Fire();
    s.timer->Fire(); // past the last row: the list is usable for one tick

    // The lookup moves the list cursor back onto a row; no tick may go on
    // from there and list its answers again.
    s.Select(QStringLiteral("apple"));
    QVERIFY(s.Shows(Shared[0]));
    QCOMPARE(s.figure->Caption(), QStringLiteral("3"));
    QCOMPARE(s.Arrows(), QStringLiteral("enabled"));
    // One tick would be enough to end the loading. The extra ones show that the click has not set
    // it going again: the list keeps its two rows and the selection stays on apple.
    for (int tick = 0; tick < 3; ++tick)
        s.timer->Fire();
    QVERIFY(!s.timer->Enabled());
    QCOMPARE(s.timer->Tag(), QStringLiteral("!"));
    QCOMPARE(s.Listed(), SharedListed);
    QCOMPARE(s.list->ListIndex(), 0);
    QVERIFY(s.list->isEnabled());
    QVERIFY(s.Button("cmdDelete")->isEnabled());
    // Stepping still works from the riddle found by the click: apple goes from index 0 to 4, the
    // one spelled "Apple".
    s.Press("cmdNext");
    QVERIFY(s.Shows(Shared[4]));
}

void TestMaintain::checkStepsThroughAnAnswer()
{
    TestDatabase db(Shared);
    ScreenFixture screens;
    CheckScreen s;

    // An answer with a quote in it is listed, found and stepped through.
    s.Select(QStringLiteral("it's"));
    QVERIFY(s.Shows(Shared[1]));
    QCOMPARE(s.figure->Caption(), QStringLiteral("3"));
    QCOMPARE(s.Arrows(), QStringLiteral("enabled"));
    // The caption counts from one, so the riddle at index 1 reads 2. It shows that the riddle
    // cursor itself moved, not just the text in the box.
    QCOMPARE(s.form->Cursor(QStringLiteral("DataEdit1")).Caption(), QStringLiteral("Riddle: 2"));
    // From index 1, Next skips pear at 2 to reach 3, then skips both apple riddles at 4 and 5 to
    // reach 6. The third press finds no further it's.
    const QVector<int> forward = {3, 6, 6}; // nothing after the last: the same riddle again
    for (int expected : forward) {
        s.Press("cmdNext");
        QVERIFY2(s.Shows(Shared[expected]), qPrintable(s.body->Text()));
    }
    // The way back mirrors this from index 6: 3, then 1, then 1 again because no it's comes before
    // it.
    const QVector<int> back = {3, 1, 1};
    for (int expected : back) {
        s.Press("cmdPrevious");
        QVERIFY2(s.Shows(Shared[expected]), qPrintable(s.body->Text()));
    }
    QCOMPARE(s.figure->Caption(), QStringLiteral("3"));
    QCOMPARE(s.Arrows(), QStringLiteral("enabled"));
    QCOMPARE(s.list->ListIndex(), 1);

    // The steps find the answer without regard to case.
    s.Select(QStringLiteral("apple"));
    QVERIFY(s.Shows(Shared[0]));
    s.Press("cmdNext");
    QVERIFY(s.Shows(Shared[4]));
    s.Press("cmdNext");
    QVERIFY(s.Shows(Shared[5]));
    QCOMPARE(s.figure->Caption(), QStringLiteral("3"));
    QVERIFY(SameRiddles(db.Riddles(), Shared));
    QCOMPARE(screens.messages.texts, QStringList());
}

void TestMaintain::checkDeletesTheRiddleShown_data()
{
    // The steps are those of CheckScreen::Run. Figure and arrows are the state after the last
    // step, and "No" with disabled arrows means that no listed answer is in effect.
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QList<int>>("remaining"); // of the fixture's riddles
    QTest::addColumn<int>("shown");            // -1: nothing
    QTest::addColumn<QString>("figure");
    QTest::addColumn<QString>("arrows");

    // Index 6 is shown by the activation and deleted. No riddle follows it, so the screen falls
    // back to the new last one, 5.
    QTest::newRow("before any selection: the last riddle, then the new last")
        << "shared" << QStringList{"delete"} << QList<int>{0, 1, 2, 3, 4, 5} << 5 << "No" << "disabled";
    // Index 1 goes and 2 is shown, which is pear and not an it's. The figure still reads 3, since
    // a delete does not count again.
    QTest::newRow("the selected riddle, then the next in table order whatever its answer")
        << "shared" << QStringList{"it's", "delete"} << QList<int>{0, 2, 3, 4, 5, 6} << 2 << "3" << "enabled";
    // Next leads from 1 over 3 to 6. Deleting 6 leaves nothing behind it, so 5 is shown although
    // its answer is apple.
    QTest::newRow("the last in table order, reached by Next")
        << "shared" << QStringList{"it's", ">", ">", "delete"} << QList<int>{0, 1, 2, 3, 4, 5} << 5 << "3"
        << "enabled";
    // The path is 0, 4, 5 and back to 4, which is deleted. Next in the table is 5.
    QTest::newRow("reached by Previous")
        << "shared" << QStringList{"apple", ">", ">", "<", "delete"} << QList<int>{0, 1, 2, 3, 5, 6} << 5 << "3"
        << "enabled";
    // From 4 the deletes take 4, 5 and 6 in turn, as each one moves on to the following riddle.
    // After 6 the last one left is 3.
    QTest::newRow("one after the other, past the end")
        << "shared" << QStringList{"apple", ">", "delete", "delete", "delete"} << QList<int>{0, 1, 2, 3} << 3 << "3"
        << "enabled";
    QTest::newRow("no shared answers") << "unique" << QStringList{"delete"} << QList<int>{0, 1} << 1 << "No"
                                       << "disabled";
    // The first two deletes empty the table and the third has nothing to remove. The final
    // selection of x finds no riddle, so the figure reads "No" and the arrows are disabled.
    QTest::newRow("the only riddle left, then nothing does anything")
        << "pair" << QStringList{"x", "delete", "delete", "delete", ">", "<", "x"} << QList<int>{} << -1 << "No"
        << "disabled";
}

void TestMaintain::checkDeletesTheRiddleShown()
{
    QFETCH(QString, fixture);
    QFETCH(QStringList, steps);
    QFETCH(QList<int>, remaining);
    QFETCH(int, shown);
    QFETCH(QString, figure);
    QFETCH(QString, arrows);
    const QVector<RiddleRecord> riddles = Fixture(fixture);
    TestDatabase db(riddles);
    ScreenFixture screens;
    CheckScreen s;
    const QStringList listed = s.Listed();
    // Guards the fixtures themselves: only "unique" may start with an empty list, otherwise the
    // rows would not test what their names say.
    QCOMPARE(listed.isEmpty(), fixture == QLatin1String("unique"));

    // Each delete within the script is already checked against the file; the comparisons below
    // judge the end state, with indices that still refer to the full fixture.
    s.Run(db, steps);

    QVERIFY(SameRiddles(db.Riddles(), Keeping(riddles, remaining)));
    if (shown < 0)
        QVERIFY2(s.ShowsNothing(), qPrintable(s.body->Text() + u'/' + s.author->Caption()));
    else
        QVERIFY2(s.Shows(riddles[shown]), qPrintable(s.body->Text()));
    QCOMPARE(s.figure->Caption(), figure);
    QCOMPARE(s.Arrows(), arrows);
    // Deletes touch neither the list nor the usable controls.
    QCOMPARE(s.Listed(), listed);
    QVERIFY(s.list->isEnabled());
    QVERIFY(s.Button("cmdDelete")->isEnabled());
    QCOMPARE(screens.messages.texts, QStringList());
}

void TestMaintain::checkListOutlivesDeletedRiddles()
{
    TestDatabase db(Shared);
    ScreenFixture screens;
    CheckScreen s;
    // The first selection finds index 1. After its delete the second finds 3, as the lookup goes
    // to the first it's still stored.
    s.Run(db, {"it's", "delete", "it's", "delete"});
    QVERIFY(SameRiddles(db.Riddles(), Keeping(Shared, {0, 2, 4, 5, 6})));

    // Left with one riddle: the count is still the one the list delivered.
    s.Select(QStringLiteral("it's"));
    QVERIFY(s.Shows(Shared[6]));
    QCOMPARE(s.figure->Caption(), QStringLiteral("3"));
    QCOMPARE(s.Arrows(), QStringLiteral("enabled"));
    s.Press("cmdNext");
    QVERIFY(s.Shows(Shared[6]));
    s.Press("cmdPrevious");
    QVERIFY(s.Shows(Shared[6]));

    // None left: still listed; selecting it leaves the riddle shown.
    s.Delete(db);
    QVERIFY(s.Shows(Shared[5]));
    // The lookup finds nothing. The riddle on screen stays, but figure and arrows reset, because
    // there is no answer left to step through.
    s.Select(QStringLiteral("it's"));
    QVERIFY(s.Shows(Shared[5]));
    QCOMPARE(s.figure->Caption(), QStringLiteral("No"));
    QCOMPARE(s.Arrows(), QStringLiteral("disabled"));
    QCOMPARE(s.Listed(), SharedListed);
    QVERIFY(SameRiddles(db.Riddles(), Keeping(Shared, {0, 2, 4, 5})));

    // Delete still deletes the riddle shown.
    s.Delete(db);
    QVERIFY(s.Shows(Shared[4]));
    QCOMPARE(screens.messages.texts, QStringList());
}

void TestMaintain::checkFirstRiddleInOtherCaseReadsNo()
{
    TestDatabase db(Shared);
    ScreenFixture screens;
    CheckScreen s;
    // Deletes index 0, the only "apple" that comes before "Apple" in the table.
    s.Run(db, {"apple", "delete"});
    QVERIFY(s.Shows(Shared[1]));

    // The first riddle found now spells it "Apple"; the listed row "apple".
    s.Select(QStringLiteral("apple"));
    // The lookup ignores case and so reaches index 4, but the figure is filled in only when the
    // spelling equals that of the listed row. Delete does not depend on this and stays enabled.
    QVERIFY(s.Shows(Shared[4]));
    QCOMPARE(s.figure->Caption(), QStringLiteral("No"));
    QCOMPARE(s.Arrows(), QStringLiteral("disabled"));
    QVERIFY(s.Button("cmdDelete")->isEnabled());
}

void TestMaintain::checkComesBackFromHelpOnTheLastRiddle()
{
    TestDatabase db(Shared);
    ScreenFixture screens;
    Forms::Register(ScreenName::Help, [] { return new HelpStandIn; });
    CheckScreen s;
    s.Run(db, {"it's", ">"});
    QVERIFY(s.Shows(Shared[3]));

    // Both ways into Help must come back alike. Each round ends on Shared[3], where the next one
    // needs to start.
    for (const char *way : {"Esc", "cmdHelp"}) {
        if (qstrcmp(way, "Esc") == 0)
            PressKey(s.form, Qt::Key_Escape);
        else
            s.Press(way);
        QVERIFY2(Forms::Find(ScreenName::Help) && Forms::Find(ScreenName::Help)->isVisible(), way);
        // Unloading Help makes this screen active again, and that activation moves it to the last
        // riddle.
        Forms::Unload(ScreenName::Help);
        QCOMPARE(Forms::ActiveForm(), s.form);
        // The last riddle, while the figure and the arrows still belong to
        // the selected answer.
        QVERIFY2(s.Shows(Shared[6]), way);
        QCOMPARE(s.figure->Caption(), QStringLiteral("3"));
        QCOMPARE(s.Arrows(), QStringLiteral("enabled"));
        QCOMPARE(s.list->ListIndex(), 1);
        s.Press("cmdNext"); // none after the last
        QVERIFY(s.Shows(Shared[6]));
        // The search runs back from index 6, where the return from Help left the screen, and so
        // finds 3 for the answer still selected.
        s.Press("cmdPrevious");
        QVERIFY(s.Shows(Shared[3]));
    }

    // The riddle shown after coming back is the one Delete deletes.
    PressKey(s.form, Qt::Key_Escape);
    Forms::Unload(ScreenName::Help);
    // Before Help the screen stood on index 3. The file must lose 6, the riddle now visible, and
    // keep 3.
    s.Delete(db);
    QVERIFY(SameRiddles(db.Riddles(), Keeping(Shared, {0, 1, 2, 3, 4, 5})));
    QCOMPARE(screens.messages.texts, QStringList());
}

void TestMaintain::checkAndBackKeepEveryState()
{
    TestDatabase db(Shared);
    ScreenFixture screens;
    // The edit screen is loaded and hidden before the check screen exists, so both are present
    // when a button leads from one to the other.
    Forms::Load(ScreenName::Edit);
    Forms::Hide(ScreenName::Edit);
    Form *edit = Forms::Find(ScreenName::Edit);
    CheckScreen s(CheckScreen::Finished, CheckScreen::LeftHidden);
    auto *editTimer = edit->Control<FormTimer>(QStringLiteral("TimerEdit1"));
    // Runs the edit screen's own loader to its end, under the same limit against a timer that
    // never stops.
    for (int tick = 0; tick < 1000 && editTimer->Enabled(); ++tick)
        editTimer->Fire();
    Forms::Show(ScreenName::Edit);
    auto *editList = edit->Control<SortedListBox>(QStringLiteral("lstAnswers2"));
    auto *editBody = edit->Control<MemoBox>(QStringLiteral("txtRiddle"));
    // The row is looked up by its text, so the test does not depend on what else the edit screen
    // lists or in which order.
    for (qsizetype i = 0; i < editList->ListCount(); ++i)
        if (editList->List(i) == QLatin1String("it's"))
            editList->SetListIndex(i);
    // Kept to prove later that the visit to the check screen leaves the edit screen's selection as
    // it was.
    const qsizetype editSelection = editList->ListIndex();
    QCOMPARE(editBody->Text(), QStringLiteral("body two"));

    // Check Database: this screen in front, the edit screen hidden.
    edit->Control<PictureButton>(QStringLiteral("cmdCheck"))->click();
    QVERIFY(s.form->isVisible());
    QVERIFY(!edit->isVisible());
    QCOMPARE(Forms::ActiveForm(), s.form);
    QVERIFY(s.Shows(Shared[6]));
    s.Run(db, {"apple", ">"});
    QVERIFY(s.Shows(Shared[4]));

    // Close: back to the edit screen as it was left.
    s.Press("cmdClose");
    QVERIFY(!s.form->isVisible());
    QVERIFY(edit->isVisible());
    QCOMPARE(Forms::ActiveForm(), edit);
    QCOMPARE(editBody->Text(), QStringLiteral("body two"));
    QCOMPARE(editList->ListIndex(), editSelection);

    // And here again: everything kept but the riddle, which is the last.
    edit->Control<PictureButton>(QStringLiteral("cmdCheck"))->click();
    QCOMPARE(Forms::ActiveForm(), s.form);
    // The same form object has to come back. A newly loaded one would have lost the selection, the
    // figure and the pointers that CheckScreen holds.
    QCOMPARE(Forms::Find(ScreenName::DuplicateCheck), s.form);
    QCOMPARE(s.Listed(), SharedListed);
    QCOMPARE(s.list->ListIndex(), 0);
    QCOMPARE(s.figure->Caption(), QStringLiteral("3"));
    QCOMPARE(s.Arrows(), QStringLiteral("enabled"));
    QVERIFY(s.Button("cmdDelete")->isEnabled());
    QVERIFY(s.Shows(Shared[6]));

    // Delete here the riddle that the edit screen shows; the close box goes
    // back as Close does.
    s.Run(db, {"it's", "delete"});
    QVERIFY(SameRiddles(db.Riddles(), Keeping(Shared, {0, 2, 3, 4, 5, 6})));
    // close() returns false because the form refuses to close. It is hidden instead, and the
    // program must not end over it.
    QVERIFY(!s.form->close());
    ProcessEvents();
    QVERIFY(!screens.ended());
    QVERIFY(!s.form->isVisible());
    QCOMPARE(Forms::Find(ScreenName::DuplicateCheck), s.form);
    QVERIFY(edit->isVisible());
    QCOMPARE(Forms::ActiveForm(), edit);

    // There that riddle is gone: its update and delete touch nothing, and
    // say so, so that the edit is not taken for stored.
    editBody->SetText(QStringLiteral("body two, edited"));
    edit->Control<PictureButton>(QStringLiteral("cmdUpdate"))->click();
    edit->Control<PictureButton>(QStringLiteral("cmdDelete"))->click();
    QVERIFY(SameRiddles(db.Riddles(), Keeping(Shared, {0, 2, 3, 4, 5, 6})));
    // The typed text stays in the box after the refusal, so the user's work is not lost with the
    // riddle.
    QCOMPARE(editBody->Text(), QStringLiteral("body two, edited"));
    // The list is compared as a whole, so it also proves that none of the earlier steps reported
    // anything.
    QCOMPARE(screens.messages.texts,
             (QStringList{QStringLiteral("The riddle was not changed: the riddle has been deleted meanwhile."),
                          QStringLiteral("The riddle was not deleted: the riddle has been deleted meanwhile.")}));
}

void TestMaintain::checkRefusedDeleteKeepsTheRiddle_data()
{
    QTest::addColumn<bool>("locked"); // else refused by the file's own rule
    QTest::newRow("refused by the file") << false;
    QTest::newRow("locked by another program past the wait") << true;
}

void TestMaintain::checkRefusedDeleteKeepsTheRiddle()
{
    QFETCH(bool, locked);
    TestDatabase db(Shared);
    ScreenFixture screens;
    CheckScreen s;
    s.Select(QStringLiteral("it's"));
    QVERIFY(s.Shows(Shared[1]));

    if (locked) {
        FileLock lock(db.path());
        // Without the lock the delete would succeed and the test would judge the wrong case, so it
        // stops here if the lock was not obtained.
        QVERIFY(lock.held());
        s.Press("cmdDelete");
    } else {
        // RAISE(ABORT) makes SQLite fail the DELETE statement and undo its changes, which gives a
        // refusal without any lock.
        db.Execute(QStringLiteral("CREATE TRIGGER keep BEFORE DELETE ON crypticdb "
                                  "BEGIN SELECT RAISE(ABORT, 'riddles are kept'); END"));
        s.Press("cmdDelete");
        // The trigger must be gone before the last part of the test, where the same delete has to
        // succeed. In the other case the lock ends with its block.
        db.Execute(QStringLiteral("DROP TRIGGER keep"));
    }

    // Reported, and the riddle stays shown and stored: nothing looks deleted.
    QCOMPARE(screens.messages.texts.size(), 1);
    // What was not done and why, in words a user reads.
    QVERIFY2(screens.messages.texts[0].startsWith(QStringLiteral("The riddle was not deleted: ")),
             qPrintable(screens.messages.texts[0]));
    // The path tells the user which file is in use; the refusal by a trigger has no such cause to
    // name.
    if (locked)
        QVERIFY2(screens.messages.texts[0].contains(QStringLiteral("another program is using the file ") + db.path()),
                 qPrintable(screens.messages.texts[0]));
    QVERIFY(SameRiddles(db.Riddles(), Shared));
    QVERIFY(s.Shows(Shared[1]));
    QCOMPARE(s.figure->Caption(), QStringLiteral("3"));

    // Once the file lets go, Delete deletes that same riddle.
    s.Delete(db);
    QVERIFY(SameRiddles(db.Riddles(), Keeping(Shared, {0, 2, 3, 4, 5, 6})));
    // After the delete the screen moves to the next riddle in the table, index 2, as it does when
    // nothing was refused before.
    QVERIFY(s.Shows(Shared[2]));
    // Still the single message from the refusal: a delete that succeeds reports nothing.
    QCOMPARE(screens.messages.texts.size(), 1);
}
