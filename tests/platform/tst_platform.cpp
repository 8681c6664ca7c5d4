/*
 * Drives the platform controls, forms and record cursor from outside and compares what they store,
 * show, paint and signal with expected values. The anonymous namespace holds small forms built
 * from control tables, plus helpers that render widgets to images, activate windows and rerun a
 * test row in a child process. The QtTest class uses them: its data slots supply rows, and each
 * test slot builds its own widgets, sends them keys, mouse clicks or cursor moves, and checks the
 * result. Tests that touch records first create a temporary set of riddles and then point a cursor
 * at it. The forms shown by name depend on the factories registered once before the first test.
 */
#include "data/DatabasePath.h"
#include "data/RecordCursor.h"
#include "data/RecordSources.h"
#include "fixtures/ScreenFixture.h"
#include "fixtures/TestDatabase.h"
#include "platform/BoundLabel.h"
#include "platform/ComboBox.h"
#include "platform/CursorEvents.h"
#include "platform/Form.h"
#include "platform/FormTimer.h"
#include "platform/MemoBox.h"
#include "platform/PictureButton.h"
#include "platform/SortedListBox.h"
#include "platform/SortedListModel.h"
#include "platform/TextBox.h"

#include <QClipboard>
#include <QElapsedTimer>
#include <QMenu>
#include <QMimeData>
#include <QLineEdit>
#include <QProcess>
#include <QScrollBar>
#include <QSignalSpy>
#include <QtTest>
#include <memory>
#include <string_view>

namespace {

using namespace ControlStyle;
// The tab numbers are part of the tests: the memo at 0 and the line at 1 are neighbours, and
// cmdClose at 4 is the last stop, which going backwards from the memo must reach. Only cmdGo
// carries DisabledPicture, so it can be compared with cmdClose, which lacks it. The label takes no
// tab number.
const ControlSpec TestControls[] = {
    {.name = "txtMemo", .kind = ControlKind::MemoBox, .place = {60, 60, 3000, 1500}, .tab = 0},
    {.name = "txtLine", .kind = ControlKind::TextBox, .place = {60, 1700, 3000, 300}, .tab = 1},
    {.name = "cmdOther", .kind = ControlKind::PictureButton, .place = {60, 2100, 900, 375}, .text = "Other", .tab = 2},
    {.name = "cmdGo", .kind = ControlKind::PictureButton, .place = {1000, 2100, 900, 375}, .text = "Go", .tab = 3,
     .style = DisabledPicture},
    {.name = "cmdClose", .kind = ControlKind::PictureButton, .place = {2000, 2100, 900, 375}, .text = "Close",
     .tab = 4},
    {.name = "lblShown", .kind = ControlKind::Label, .place = {60, 2600, 3000, 255}, .text = "label1"},
};

// Records what reaches the screen, so that tests can check the order of button presses and the
// number of activations. It does nothing in answer to a press, so a press of cmdClose leaves it
// loaded.
class TestForm : public Form
{
public:
    explicit TestForm(const QString &name)
        : Form(name)
    {
        SetInsideSize(3300, 3000);
        CreateControls(TestControls);
        // The default and cancel buttons are looked up by name, so they can be set only after
        // CreateControls has made them. A name that is not there would stop the program.
        SetDefaultButton(Control<PictureButton>(QStringLiteral("cmdGo")));
        SetCancelButton(Control<PictureButton>(QStringLiteral("cmdClose")));
        // The lambda copies the pointer, not the text. That holds because the names are string
        // literals, which outlive both the loop and the form.
        for (const char *name : {"cmdOther", "cmdGo", "cmdClose"})
            connect(Control<PictureButton>(QString::fromLatin1(name)), &PictureButton::Click, this,
                    [this, name] { pressed << QString::fromLatin1(name); });
    }
    // Names of the buttons clicked, oldest first. A test may clear it before checking that nothing
    // more is pressed.
    QStringList pressed;
    // Counts OnActivate calls since the form was made. Tests compare exact totals, so one
    // activation too many fails as surely as a missing one.
    int activations = 0;

protected:
    void OnActivate() override { ++activations; }
};

// Works only for names that initTestCase registered with a TestForm factory, since the cast is not
// checked at run time. The pointer must not be used after the form of that name is unloaded.
TestForm *ShowTestForm(const QString &name)
{
    Forms::Show(name);
    return static_cast<TestForm *>(Forms::Find(name));
}

// A screen of the add screen's size with the kinds of controls whose look
// the tests below read: figures, a growing message label, a list, a combo.
const ControlSpec LookControls[] = {
    {.name = "lblFigureRight", .kind = ControlKind::Label, .place = {600, 600, 375, 255}, .style = Chancery | AlignRight,
     .points = 12},
    {.name = "lblFigureLeft", .kind = ControlKind::Label, .place = {1320, 600, 375, 255}, .style = Chancery, .points = 12},
    {.name = "lblFigureBold", .kind = ControlKind::Label, .place = {4080, 600, 495, 255},
     .style = Chancery | Bold | Italic | AlignRight, .points = 12},
    // Just below the figures, meeting them by a pixel, as the lists of the
    // select screens do.
    {.name = "txtBelow", .kind = ControlKind::TextBox, .place = {360, 840, 2940, 150}},
    // Close on the left of the bold figure, which must then grow rightwards.
    {.name = "cmdArrow", .kind = ControlKind::PictureButton, .place = {3690, 480, 375, 375}, .style = LeftArrow},
    {.name = "lblFigureWide", .kind = ControlKind::Label, .place = {1080, 1000, 1335, 255},
     .style = Chancery | Bold | Italic | AlignRight, .points = 12},
    {.name = "lblMessage", .kind = ControlKind::Label, .place = {4320, 3000, 3255, 1095}, .style = WordWrap | GrowDown},
    {.name = "lblLowMessage", .kind = ControlKind::Label, .place = {4320, 5400, 3255, 300}, .style = WordWrap | GrowDown},
    {.name = "lstEntries", .kind = ControlKind::SortedList, .place = {360, 1500, 3195, 2000}, .tab = 0},
    {.name = "cmbPrompt", .kind = ControlKind::ComboBox, .place = {360, 3700, 3255, 315},
     .text = "Select a previously entered author here.", .tab = 1},
    {.name = "cmbShort", .kind = ControlKind::ComboBox, .place = {360, 4200, 3255, 315}, .text = "Select a", .tab = 2},
};

// Tests make this form directly on the stack instead of showing it by name through Forms, so it
// needs no registered factory and goes away with the test's scope.
class LookForm : public Form
{
public:
    LookForm()
        : Form(QStringLiteral("frmLook"))
    {
        SetInsideSize(8025, 6255);
        // The words beside the figures, as on the select screens.
        Background background;
        // Each word starts shortly after the figure it belongs to, in the same units as the
        // control places. The right-aligned figure ends at 600 + 375 = 975 and "of" starts at
        // 1035; the left one ends at 1320 + 375 = 1695 and "Answers" starts at 1755. A figure that
        // grows to the right must therefore push its word along.
        background.words = {{QStringLiteral("of"), 1035, 600},
                            {QStringLiteral("Answers"), 1755, 600},
                            {QStringLiteral("Duplicates Found"), 4650, 600}};
        SetBackground(background);
        CreateControls(LookControls);
    }
};

// The message the add screen shows for an answer too long: about 260
// characters in 9 points.
const QString LongMessage = QStringLiteral(
    "The riddle you are trying to add has an answer in excess of 255 characters, and will not fit in the "
    "database. Please email the riddle to me at enigmora@example.org. I will modify the program to accomodate it.");

// The part of an image that is not transparent.
QRect InkBounds(const QImage &image)
{
    // Starts as a null rectangle, and uniting a null rectangle with a pixel gives just that pixel.
    // The bounds thus grow from the first inked pixel and not from the corner at 0, 0.
    QRect ink;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) > 0)
                ink |= QRect(x, y, 1, 1);
    // Still null when every pixel is transparent, so a caller must test for an empty result before
    // it compares positions.
    return ink;
}

// Paints a widget into an image of its own size that starts out transparent, so whatever is opaque
// afterwards was drawn by the widget itself.
QImage RenderAlone(QWidget *widget)
{
    QImage image(widget->size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    // The empty flags replace Qt's default, which would draw the window background and the
    // children too. With a background filled in, each pixel would count as ink and InkBounds would
    // return the whole widget.
    widget->render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
    return image;
}

// The darkest pixel's lightness: how black the ink is.
int DarkestInk(const QImage &image)
{
    // Starts at the lightest grey, so any darker pixel replaces it. An image without pixels would
    // give 255.
    int darkest = 255;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            darkest = qMin(darkest, qGray(image.pixel(x, y)));
    return darkest;
}

// A screen built from the tables given.
class TableForm : public Form
{
public:
    // Builds within the constructor, so a faulty table stops the program before a caller gets a
    // finished object.
    explicit TableForm(const ScreenTables &tables)
        : Form(QStringLiteral("frmBad"))
    {
        Build(tables);
    }
};

// Runs the current row of the test function again in a child process, which
// must stop with the message and not reach the line that reports failure.
void CheckChildStops(const char *function, const QString &message, const QString &failure)
{
    // The row's tag serves twice: as part of the argument that selects the row in the child, and
    // as the environment value by which the test function knows that it is the child. Without that
    // value the child would start a child of its own.
    const QByteArray row = QTest::currentDataTag();
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("ENIGMORA_CHILD"), QString::fromLatin1(row));
    child.setProcessEnvironment(environment);
    // QtTest takes "function:row" to run a single row. The tag may contain spaces, as in "control
    // of another kind", and still arrives whole because the arguments go as a list and not through
    // a shell.
    child.start(QCoreApplication::applicationFilePath(),
                {QString::fromLatin1(function) + QLatin1Char(':') + QString::fromLatin1(row)});
    // Gives the child 30 seconds, so that one which hangs fails the row instead of blocking the
    // whole run. A failed check returns from this helper only; both callers call it as their last
    // statement, so nothing runs on after it.
    QVERIFY(child.waitForFinished(30000));
    // Both streams are joined, since the message and the test log need not come out on the same
    // one.
    const QString output = QString::fromLocal8Bit(child.readAllStandardError() + child.readAllStandardOutput());
    // An abort counts as a crash, an orderly stop as a non-zero exit code. A failed QtTest run
    // also exits with a non-zero code, so this check alone does not prove that the program stopped
    // where it should.
    QVERIFY2(child.exitStatus() == QProcess::CrashExit || child.exitCode() != 0, qPrintable(output));
    QVERIFY2(output.contains(message), qPrintable(output));
    // Tells a real stop from a child that ran on to its QFAIL: both end badly, but only the second
    // prints this text. The string must match the one given to QFAIL.
    QVERIFY2(!output.contains(failure), qPrintable(output));
}

// Makes the window active and waits until the window system agrees. Tests that send keys to
// QApplication::focusWidget() need this, as that pointer is null while no window of the program
// has the focus.
void ActivateWindow(QWidget *window)
{
    window->show();
    window->activateWindow();
    QApplication::setActiveWindow(window);
    QVERIFY(QTest::qWaitForWindowActive(window));
}

} // namespace

// QtTest runs the private slots in the order declared, with initTestCase once before the others. A
// slot whose name ends in _data fills the rows of its namesake, which then runs once for each row,
// so renaming one of a pair means renaming both.
class TestPlatform : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void sortedListPlacesEachEntryInOrder_data();
    void sortedListPlacesEachEntryInOrder();
    void sortedListFindsRowsOutOfOrder_data();
    void sortedListFindsRowsOutOfOrder();
    void settingListIndexRunsClick();
    void focusIsNoSelection();
    void memoKeepsItsTextExactly_data();
    void memoKeepsItsTextExactly();
    void typedBreaksBesideALoneCarriageReturnStay_data();
    void typedBreaksBesideALoneCarriageReturnStay();
    void pasteKeepsTheClipboardTextExactly_data();
    void pasteKeepsTheClipboardTextExactly();
    void pasteWithoutTextDoesNothing_data();
    void pasteWithoutTextDoesNothing();
    void textBoxShowsTheStartOfAGivenText_data();
    void textBoxShowsTheStartOfAGivenText();
    void hiddenTextBoxKeepsItsValue_data();
    void hiddenTextBoxKeepsItsValue();
    void typingIntoAHiddenBoxEditsItsValue();
    void enterInTheComboIsNoChoice();
    void leavingTheComboIsNoChoice();
    void choosingFromTheDroppedListIsAChoice();
    void comboShowsTheStartOfItsPrompt();
    void tabInAMemoMovesTheFocus();
    void figuresFitTheirWidth_data();
    void figuresFitTheirWidth();
    void aCountStandsStillUntilItGainsADigit();
    void messageLabelGrowsToShowItsWholeText_data();
    void messageLabelGrowsToShowItsWholeText();
    void disabledBoxesLookDisabled();
    void longListScrollsByWholeEntries();
    void shownListFollowsEntriesAddedWhileShown();
    void windowBorderIsPainted();
    void labelChangesOnlyOnARealChange();
    void typingIntoABoundBoxIsAPendingValue();
    void undoableReplacementKeepsTheOldText();
    void undoingAReplacementBringsTheTextBackExactly_data();
    void undoingAReplacementBringsTheTextBackExactly();
    void enterAndEscPressTheScreensButtons();
    void disabledPictureLooksDifferent();
    void activationReturnsToTheLastActiveWindow();
    void staleActivationReportsChangeNothing();
    void closeBoxActsAsTheCloseButton();
    void timerTicksByHandAndKeepsItsTag();
    void standardAnswersToCursorEvents();
    void unknownNameStopsTheProgram_data();
    void unknownNameStopsTheProgram();
    void faultyTableStopsTheProgram_data();
    void faultyTableStopsTheProgram();
};

void TestPlatform::initTestCase()
{
    // Both names lead to the same class, so the activation tests have two like windows to switch
    // between. The factory runs only when a form is wanted, long after this loop, and so must hold
    // the name by value.
    for (const char *name : {"frmA", "frmB"})
        Forms::Register(QString::fromLatin1(name), [name] { return new TestForm(QString::fromLatin1(name)); });
}

void TestPlatform::sortedListPlacesEachEntryInOrder_data()
{
    QTest::addColumn<QStringList>("added");
    QTest::addColumn<QStringList>("listed");
    // Sorting by character code would put "Banana" first, since capitals come before small letters
    // there. The expected order ignores case between different words.
    QTest::newRow("as a person reads") << QStringList{"cherry", "Banana", "apple"} << QStringList{"apple", "Banana", "cherry"};
    // Equal words are ordered by case, with capitals first, and a true duplicate is kept: four
    // entries go in and four come out, "apple" twice.
    QTest::newRow("case ties stay in one order") << QStringList{"apple", "Apple", "APPLE", "apple"}
                                                 << QStringList{"APPLE", "Apple", "apple", "apple"};
    QTest::newRow("umlauts fold") << QStringList{"äpfel", "Äpfel", "zebra"} << QStringList{"Äpfel", "äpfel", "zebra"};
    // An accent counts for less than the next letter but still decides a tie: "Äpfel" comes
    // straight after "Apfel" and before "Banana", not after "zulu" as its character code would
    // have it.
    QTest::newRow("accents beside their base") << QStringList{"zulu", "Banana", "Äpfel", "Apfel"}
                                               << QStringList{"Apfel", "Äpfel", "Banana", "zulu"};
    QStringList many;
    // Counts down, so each entry belongs in front of all those before it, which is the worst case
    // for a list that expects entries in order.
    for (int i = 999; i >= 0; --i)
        many << QStringLiteral("k%1").arg(i, 4, 10, QLatin1Char('0'));
    QStringList sorted = many;
    // Plain sorting by character code can serve as the expected order here because all keys have
    // the same prefix and four digits padded with zeros. Without the padding "k10" would come
    // before "k9".
    std::sort(sorted.begin(), sorted.end());
    QTest::newRow("a thousand backwards") << many << sorted;
    // Mostly in order, as a loader adds them, now and then one anywhere and
    // one again: more than ten blocks' worth, split where they fill.
    QRandomGenerator random(7);
    // Keys repeat wherever a random one equals another, so the expected list holds duplicates and
    // must have the same length as the input. The fixed seed gives the same list on each run, so
    // that a failure can be repeated.
    QStringList mixed;
    for (int i = 0; i < 6000; ++i) {
        // One entry in five, starting with the very first, takes a random key from 0 to 5999,
        // which makes 1200 of the 6000; the other 4800 take their own number and arrive in rising
        // order.
        const int key = i % 5 == 0 ? int(random.bounded(6000)) : i;
        mixed << QStringLiteral("k%1").arg(key, 5, 10, QLatin1Char('0'));
    }
    QStringList mixedSorted = mixed;
    std::sort(mixedSorted.begin(), mixedSorted.end());
    QTest::newRow("six thousand, some anywhere") << mixed << mixedSorted;
}

void TestPlatform::sortedListPlacesEachEntryInOrder()
{
    QFETCH(QStringList, added);
    QFETCH(QStringList, listed);
    SortedListBox list;
    for (const QString &entry : added)
        list.AddItem(entry);
    QCOMPARE(list.ListCount(), listed.size());
    for (int i = 0; i < listed.size(); ++i)
        QCOMPARE(list.List(i), listed.at(i));
    // A row outside the list gives a null string instead of failing. Rows count from 0, so the
    // entry count itself is the first row past the end, and -1 is the value ListIndex gives for no
    // selection.
    QCOMPARE(list.List(listed.size()), QString());
    QCOMPARE(list.List(-1), QString());
    // The same order must come out by each way in: the list's own calls, the model's whole list,
    // and the row and index interface that a Qt view uses.
    QCOMPARE(static_cast<SortedListModel *>(list.model())->Entries(), listed);
    QCOMPARE(list.model()->rowCount(), listed.size());
    QCOMPARE(list.model()->index(int(listed.size()) - 1, 0).data().toString(), listed.last());
    // Adding entries selects nothing, however many there are.
    QCOMPARE(list.ListIndex(), -1);
}

void TestPlatform::sortedListFindsRowsOutOfOrder_data()
{
    // Uses the rows of the sorting test, so a new row there is tested here too. The test that
    // shares them steps through the rows by a stride of 613, and a list whose length is a multiple
    // of 613 would not be covered fully.
    sortedListPlacesEachEntryInOrder_data();
}

// A view asks for rows in order, a screen for any row at all: each entry
// at the row its adding reported, then every row backwards and jumping.
void TestPlatform::sortedListFindsRowsOutOfOrder()
{
    QFETCH(QStringList, added);
    QFETCH(QStringList, listed);
    SortedListModel model;
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    for (const QString &entry : added) {
        // Checked after each single addition, while the list is still changing, so a remembered
        // position that goes stale when an entry is put in front of it shows up at once.
        const int row = model.Add(entry);
        QCOMPARE(model.At(row), entry);
        // The second argument of rowsInserted is the first new row. A view updates itself by the
        // signal and a caller by the return value, so the two must agree.
        QCOMPARE(inserted.last().at(1).toInt(), row);
    }
    for (qsizetype row = listed.size() - 1; row >= 0; --row)
        QCOMPARE(model.At(row), listed.at(row));
    const qsizetype stride = 613; // prime: every row once, from block to block
    // Wraps round at the end of the list. With 1000 entries the rows asked for are 0, 613, 226,
    // 839, 452 and so on, each far from the one before, so an answer that leans on the previous
    // row is put to the test both forwards and backwards.
    for (qsizetype i = 0, row = 0; i < listed.size(); ++i, row = (row + stride) % listed.size())
        QCOMPARE(model.At(row), listed.at(row));
    // Clearing must also drop whatever the model remembers about rows. Row 0 is empty right
    // afterwards, and then holds the next entry added, not the old first one.
    model.Clear();
    QCOMPARE(model.At(0), QString());
    model.Add(QStringLiteral("again"));
    QCOMPARE(model.At(0), QStringLiteral("again"));
}

// Setting the index from code counts as a click, even when the entry is already selected. An index
// without an entry is refused with false, leaves the selection alone and signals nothing.
void TestPlatform::settingListIndexRunsClick()
{
    SortedListBox list;
    QSignalSpy clicks(&list, &SortedListBox::Click);
    QVERIFY(!list.SetListIndex(0)); // an empty list has no entry 0
    QCOMPARE(clicks.count(), 0);
    list.AddItem(QStringLiteral("b"));
    list.AddItem(QStringLiteral("a"));
    // Row 1 is "b" although it was added first, since the list sorts itself.
    QVERIFY(list.SetListIndex(1));
    QCOMPARE(clicks.count(), 1);
    QCOMPARE(list.Text(), QStringLiteral("b"));
    QVERIFY(list.SetListIndex(1));
    QCOMPARE(clicks.count(), 2);
    // Two entries have the rows 0 and 1, so 2 is the first one refused. The selection stays on row
    // 1 and is not cleared.
    QVERIFY(!list.SetListIndex(2));
    QCOMPARE(list.ListIndex(), 1);
}

void TestPlatform::focusIsNoSelection()
{
    ScreenFixture screens;
    QWidget window;
    auto *list = new SortedListBox(&window);
    auto *other = new QLineEdit(&window);
    list->AddItem(QStringLiteral("a"));
    list->AddItem(QStringLiteral("b"));
    QSignalSpy clicks(list, &SortedListBox::Click);
    window.show();
    other->setFocus();
    // Taking the focus makes an entry current, but the user chose nothing.
    QFocusEvent focusIn(QEvent::FocusIn, Qt::TabFocusReason);
    // The event is sent straight to the list, so the test does not depend on the window system
    // giving the window the focus.
    QApplication::sendEvent(list, &focusIn);
    QCOMPARE(clicks.count(), 0);
    QCOMPARE(list->ListIndex(), -1);
    // A click on an entry is a choice, also on the one already current.
    const QRect first = list->visualRect(list->model()->index(list->currentIndex().isValid() ? list->currentIndex().row() : 0, 0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, first.center());
    QCOMPARE(clicks.count(), 1);
    QVERIFY(list->ListIndex() >= 0);
    // Moving by key is a choice as well: from row 0 the selection goes to row 1 and Click comes a
    // second time.
    QTest::keyClick(list, Qt::Key_Down);
    QCOMPARE(clicks.count(), 2);
    QCOMPARE(list->ListIndex(), 1);
    // Nothing the user does leaves the list without a selection.
    const QRect second = list->visualRect(list->model()->index(1, 0));
    // In an ordinary Qt list that allows it, a click with Ctrl held takes the selection off the
    // entry. Here row 1 must stay selected.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier, second.center());
    QCOMPARE(list->ListIndex(), 1);
}

void TestPlatform::memoKeepsItsTextExactly_data()
{
    // Each row holds something Qt's text document does not give back as it was put in: toPlainText
    // turns a no-break space into a plain space and a line separator into a line feed, and a
    // carriage return becomes a bare block break.
    QTest::addColumn<QString>("text");
    QTest::newRow("carriage returns") << QStringLiteral("one\r\ntwo");
    QTest::newRow("no-break space") << QStringLiteral("a\u00A0b");
    QTest::newRow("line separator") << QStringLiteral("c\u2028d");
    QTest::newRow("tab") << QStringLiteral("e\tf");
}

void TestPlatform::typedBreaksBesideALoneCarriageReturnStay_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("position"); // where the caret stands, in shown characters
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("stored");
    // The caret stands after "a", "b" and the break. Storing a bare line feed there would give
    // "ab", CR, LF, "cd", which reads as one CR LF break and loses the line the user made. The
    // break typed is therefore stored as CR LF, which keeps two breaks.
    QTest::newRow("Enter after a lone CR") << QStringLiteral("ab\rcd") << 3 << int(Qt::Key_Return)
                                           << QStringLiteral("ab\r\r\ncd");
    // Position 2 lies between the break and X. Deleting X brings a lone CR and an LF together,
    // which would merge into one break, so the LF is stored as CR LF instead.
    QTest::newRow("Delete between a lone CR and a line feed") << QStringLiteral("a\rX\nb") << 2 << int(Qt::Key_Delete)
                                                              << QStringLiteral("a\r\r\nb");
    // A CR LF counts as one shown character, so position 3 is just before "c". A line feed after a
    // complete CR LF cannot be mistaken for part of it and is stored as it is.
    QTest::newRow("Enter after a CR LF") << QStringLiteral("ab\r\ncd") << 3 << int(Qt::Key_Return)
                                         << QStringLiteral("ab\r\n\ncd");
}

// What the box shows after a key is what it stores: shown again, the text
// has the same lines, and no break the user typed is lost.
void TestPlatform::typedBreaksBesideALoneCarriageReturnStay()
{
    QFETCH(QString, text);
    QFETCH(int, position);
    QFETCH(int, key);
    QFETCH(QString, stored);
    ScreenFixture screens;
    MemoBox memo;
    memo.show();
    memo.SetText(text);
    memo.setFocus();
    QTextCursor caret = memo.textCursor();
    caret.setPosition(position);
    memo.setTextCursor(caret);
    QTest::keyClick(memo.viewport(), Qt::Key(key));
    QCOMPARE(memo.Text(), stored);
    // In the first row the box shows the lines "ab", an empty one and "cd", so 3 blocks. Had the
    // two breaks run together in the stored text, the second box would show only 2.
    const int lines = memo.document()->blockCount();
    MemoBox again;
    again.SetText(memo.Text());
    QCOMPARE(again.document()->blockCount(), lines);
}

void TestPlatform::memoKeepsItsTextExactly()
{
    QFETCH(QString, text);
    TestDatabase db({MakeRiddle(text, QStringLiteral("answer"))});
    ScreenFixture screens;
    MemoBox memo;
    memo.SetText(text);
    QCOMPARE(memo.Text(), text);
    // Emptied in between, so that ReplaceTextUndoably really has to bring the text in and does not
    // find it there already.
    memo.SetText(QString());
    memo.ReplaceTextUndoably(text);
    QCOMPARE(memo.Text(), text);

    // Shown from a cursor and written back untouched: the row is unchanged.
    RecordCursor cursor;
    MemoBox bound;
    // The box is bound before the cursor has read anything. Refresh then delivers the first row's
    // field to it.
    bound.SetDataSource(&cursor);
    bound.SetDataField(QStringLiteral("Riddle"));
    cursor.SetDatabaseName(DatabasePath());
    cursor.SetRecordSource(RecordSources::Riddles);
    QVERIFY(cursor.Refresh().ok());
    QCOMPARE(bound.Text(), text);
    // Giving the box its own text must not alter a character. UpdateRecord then writes the row,
    // and the database is read again to see what actually arrived there.
    bound.SetText(bound.Text());
    QVERIFY(cursor.UpdateRecord().ok());
    QCOMPARE(db.Riddles().first().parts[0], text);

    // Typed, a no-break space stays one.
    MemoBox typed;
    typed.show();
    QTest::keyClicks(typed.viewport(), QStringLiteral("x\u00A0y"));
    QCOMPARE(typed.Text(), QStringLiteral("x\u00A0y"));
}

void TestPlatform::pasteKeepsTheClipboardTextExactly_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("from"); // the selection, in places of the box's text
    // A negative start of the selection means the caret is put at the end with nothing selected;
    // the second value is then not used.
    QTest::addColumn<int>("to");   // -1: the end
    QTest::addColumn<QKeySequence>("keys");
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("expected");
    const QKeySequence ctrlV(QKeySequence::Paste);
    const QKeySequence shiftInsert(Qt::SHIFT | Qt::Key_Insert);
    QTest::newRow("CR LF at the end, Ctrl+V")
        << QStringLiteral("one\r\ntwo") << -1 << -1 << ctrlV << QStringLiteral("\r\nthree\r\n")
        << QStringLiteral("one\r\ntwo\r\nthree\r\n");
    QTest::newRow("lone CR, Shift+Insert")
        << QStringLiteral("a\rb") << -1 << -1 << shiftInsert << QStringLiteral("x\ry") << QStringLiteral("a\rbx\ry");
    // A CR LF takes up one place, so the places are o 0, n 1, e 2, break 3, t 4, w 5, o 6. The
    // selection from 2 to 6 covers "e", the break and "tw"; what stays is "on" and "o", with the
    // pasted lone CR between them and the later CR LF untouched.
    QTest::newRow("over a selection across a line break")
        << QStringLiteral("one\r\ntwo\r\nthree") << 2 << 6 << ctrlV << QStringLiteral("\r")
        << QStringLiteral("on\ro\r\nthree");
    QTest::newRow("at the start, before a CR LF")
        << QStringLiteral("b\r\n") << 0 << 0 << shiftInsert << QStringLiteral("a\r\n") << QStringLiteral("a\r\nb\r\n");
}

void TestPlatform::pasteKeepsTheClipboardTextExactly()
{
    QFETCH(QString, stored);
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(QKeySequence, keys);
    QFETCH(QString, pasted);
    QFETCH(QString, expected);
    TestDatabase db({MakeRiddle(stored, QStringLiteral("answer"))});
    ScreenFixture screens;
    RecordCursor cursor;
    MemoBox body;
    body.SetDataSource(&cursor);
    body.SetDataField(QStringLiteral("Riddle"));
    cursor.SetDatabaseName(DatabasePath());
    cursor.SetRecordSource(RecordSources::Riddles);
    QVERIFY(cursor.Refresh().ok());
    // The keys below go to the focus widget, as real ones would, and not to a widget picked by the
    // test. That takes an active window.
    ActivateWindow(&body);
    body.setFocus();
    QTextCursor selection = body.textCursor();
    if (from < 0) {
        selection.movePosition(QTextCursor::End);
    } else {
        selection.setPosition(from);
        // KeepAnchor leaves the anchor at the first place and moves only the caret, which makes
        // the selection. A second plain setPosition would just move the caret.
        selection.setPosition(to, QTextCursor::KeepAnchor);
    }
    body.setTextCursor(selection);

    QGuiApplication::clipboard()->setText(pasted);
    QTest::keySequence(QApplication::focusWidget(), keys);
    QCOMPARE(body.Text(), expected);
    // Compared in the box first and then in the database, so a failure tells whether the paste or
    // the writing changed the text.
    QVERIFY(cursor.UpdateRecord().ok());
    QCOMPARE(db.Riddles().first().parts[0], expected);

    // Typing before the pasted text, and taking it back, leaves every line
    // break after it as it stood.
    body.moveCursor(QTextCursor::Start);
    // Without Shift this key types a small x. It moves all later text by one place and Backspace
    // moves it back, so the kind of each break has to travel with its place.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_X);
    QCOMPARE(body.Text(), QLatin1Char('x') + expected);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
    QCOMPARE(body.Text(), expected);
}

void TestPlatform::pasteWithoutTextDoesNothing_data()
{
    QTest::addColumn<QString>("clipboard");
    // What X hands over while no program owns the clipboard: an object
    // without a single format.
    QTest::newRow("owned by nobody") << QStringLiteral("no format");
    QTest::newRow("emptied") << QStringLiteral("cleared");
    QTest::newRow("a picture only") << QStringLiteral("image");
}

void TestPlatform::pasteWithoutTextDoesNothing()
{
    QFETCH(QString, clipboard);
    ScreenFixture screens;
    MemoBox body;
    ActivateWindow(&body);
    body.setFocus();
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("typed"));
    // Clearing the clipboard is its own case. For the other two rows a data object is put there,
    // which stays without any format unless the row asks for an image.
    if (clipboard == QLatin1String("cleared")) {
        QGuiApplication::clipboard()->clear();
    } else {
        auto *data = new QMimeData;
        if (clipboard == QLatin1String("image"))
            data->setImageData(QImage(4, 4, QImage::Format_RGB32));
        // The clipboard takes over the object, so the test must not delete it.
        QGuiApplication::clipboard()->setMimeData(data);
    }
    QTest::keySequence(QApplication::focusWidget(), QKeySequence::Paste);
    QTest::keySequence(QApplication::focusWidget(), QKeySequence(Qt::SHIFT | Qt::Key_Insert));
    // The context menu offers no paste then.
    std::unique_ptr<QMenu> menu(body.createStandardContextMenu());
    // Qt gives its standard paste action this object name. The null check makes a missing action
    // fail as such, before it is asked whether it is enabled.
    QAction *paste = menu->findChild<QAction *>(QStringLiteral("edit-paste"));
    QVERIFY(paste);
    QVERIFY(!paste->isEnabled());
    // Calls the slot directly as well, since a program can reach it without a key or a menu. All
    // three ways must leave the text alone.
    body.paste();
    QCOMPARE(body.Text(), QStringLiteral("typed"));
    // Text() is the value the box stores and toPlainText() what Qt shows. Both are checked so that
    // neither can change without the other.
    QCOMPARE(body.toPlainText(), QStringLiteral("typed"));
}

void TestPlatform::textBoxShowsTheStartOfAGivenText_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("set by code") << QStringLiteral("code");
    QTest::newRow("from its cursor") << QStringLiteral("cursor");
    QTest::newRow("from its cursor while hidden, then shown") << QStringLiteral("hidden");
}

void TestPlatform::textBoxShowsTheStartOfAGivenText()
{
    QFETCH(QString, how);
    // 9 + 240 + 6 = 255 characters, far wider than the box of 265 pixels, so it matters which end
    // of the text is in view.
    const QString answer = QStringLiteral("Beginning") + QString(240, QLatin1Char('m')) + QStringLiteral("ending");
    TestDatabase db({MakeRiddle(QStringLiteral("body"), answer)});
    ScreenFixture screens;
    QWidget window;
    window.resize(300, 60);
    auto *box = new TextBox(&window);
    box->setGeometry(10, 10, 265, 19);
    box->SetLocked(true);
    window.show();
    RecordCursor cursor;
    if (how == QLatin1String("code")) {
        box->SetText(answer);
    } else {
        box->SetDataSource(&cursor);
        box->SetDataField(QStringLiteral("Answer"));
        // Hidden before the cursor is refreshed, so the text arrives while the box is out of view
        // and must still start at its beginning when shown.
        if (how == QLatin1String("hidden"))
            box->hide();
        cursor.SetDatabaseName(DatabasePath());
        cursor.SetRecordSource(RecordSources::Riddles);
        QVERIFY(cursor.Refresh().ok());
        box->show();
    }
    QCOMPARE(box->Text(), answer);
    QCOMPARE(box->cursorPosition(), 0);
    // Scrolled to its start: the cursor stands at the left of the box.
    const int cursorLeft = box->inputMethodQuery(Qt::ImCursorRectangle).toRect().left();
    // A cursor position of 0 does not prove that the box is scrolled to its start, so the place
    // where the cursor is drawn is checked too. It must be less than 10 pixels from the left.
    QVERIFY2(cursorLeft < 10, qPrintable(QString::number(cursorLeft)));
}

void TestPlatform::hiddenTextBoxKeepsItsValue_data()
{
    QTest::addColumn<QString>("hiddenBy");
    QTest::newRow("shown") << QString();
    QTest::newRow("hidden by code") << QStringLiteral("box");
    QTest::newRow("in a window hidden again") << QStringLiteral("window");
}

// A hidden box lays its text out only once shown; its value, its binding
// and its Change behave as a shown box's do.
void TestPlatform::hiddenTextBoxKeepsItsValue()
{
    QFETCH(QString, hiddenBy);
    TestDatabase db({MakeRiddle(QStringLiteral("body one"), QStringLiteral("first")),
                     MakeRiddle(QStringLiteral("body two"), QStringLiteral("second"))});
    ScreenFixture screens;
    QWidget window;
    window.resize(300, 60);
    auto *box = new TextBox(&window);
    box->setGeometry(10, 10, 265, 19);
    window.show();
    if (hiddenBy == QLatin1String("window"))
        window.hide();
    if (hiddenBy == QLatin1String("box"))
        box->setVisible(false);
    // The spy starts before the box is bound, so the first value from the cursor counts as change
    // 1, the move to the next row as 2, the long text set by code as 3 and the typed character as
    // 4.
    QSignalSpy changes(box, &TextBox::Change);
    RecordCursor cursor;
    box->SetDataSource(&cursor);
    box->SetDataField(QStringLiteral("Answer"));
    cursor.SetDatabaseName(DatabasePath());
    cursor.SetRecordSource(RecordSources::Riddles);
    QVERIFY(cursor.Refresh().ok());
    QCOMPARE(box->Text(), QStringLiteral("first"));
    QCOMPARE(changes.count(), 1);
    QVERIFY(cursor.Recordset().MoveNext().ok());
    QCOMPARE(box->Text(), QStringLiteral("second"));
    QCOMPARE(changes.count(), 2);
    box->SetText(QStringLiteral("second")); // the same text again is no change
    QCOMPARE(changes.count(), 2);
    const QString edited = QStringLiteral("Beginning") + QString(200, QLatin1Char('m')) + QStringLiteral("ending");
    box->SetText(edited);
    QCOMPARE(box->Text(), edited);
    QCOMPARE(changes.count(), 3);
    // The cursor stands on the second record after MoveNext, so the edited answer must land at
    // index 1 of the riddles.
    QVERIFY(cursor.UpdateRecord().ok());
    QCOMPARE(db.Riddles().at(1).answer, edited);

    box->setVisible(true);
    window.show();
    QCOMPARE(changes.count(), 3); // showing it changes no value
    // Text() is the box's value, while text() is what Qt's line edit holds. They may differ while
    // the box is hidden, but once it is shown they must agree.
    QCOMPARE(box->text(), edited);
    QCOMPARE(box->cursorPosition(), 0);
    QVERIFY(box->inputMethodQuery(Qt::ImCursorRectangle).toRect().left() < 10);
    box->setFocus();
    // The box shows the start of a given text, so the caret stands at 0. Without this step the
    // exclamation mark would be put in front of the text.
    box->end(false);
    QTest::keyClicks(box, QStringLiteral("!"));
    QCOMPARE(box->Text(), edited + QLatin1Char('!'));
    QCOMPARE(changes.count(), 4);
    QVERIFY(cursor.UpdateRecord().ok());
    QCOMPARE(db.Riddles().at(1).answer, edited + QLatin1Char('!'));
}

// Keys sent to a box out of view edit the text it was given.
void TestPlatform::typingIntoAHiddenBoxEditsItsValue()
{
    ScreenFixture screens;
    QWidget window;
    auto *box = new TextBox(&window);
    window.show();
    // Shown once and hidden again, so the box has already been laid out when its text arrives.
    window.hide();
    QSignalSpy changes(box, &TextBox::Change);
    box->SetText(QStringLiteral("given"));
    QCOMPARE(changes.count(), 1);
    QTest::keyClicks(box, QStringLiteral("x"));
    // The caret of a text set by code stands at its start, so the typed letter comes before
    // "given". A box that had not yet taken its text in would end up with "x" alone.
    QCOMPARE(box->Text(), QStringLiteral("xgiven"));
    QCOMPARE(box->text(), QStringLiteral("xgiven"));
    QCOMPARE(changes.count(), 2);
}

void TestPlatform::enterInTheComboIsNoChoice()
{
    ScreenFixture screens;
    ComboBox combo;
    combo.AddItem(QStringLiteral("Ben"));
    combo.AddItem(QStringLiteral("Ann"));
    combo.show();
    QSignalSpy clicks(&combo, &ComboBox::Click);
    // One entry typed exactly and once in another case. Qt's combo box would take a typed match as
    // a choice on Enter; here neither may run Click.
    for (const QString &typed : {QStringLiteral("Ben"), QStringLiteral("ben")}) {
        combo.lineEdit()->selectAll();
        QTest::keyClicks(combo.lineEdit(), typed);
        QTest::keyClick(combo.lineEdit(), Qt::Key_Return);
    }
    QCOMPARE(clicks.count(), 0);
    // "Ann" was added second but sorts first, so it has index 0.
    combo.SetListIndex(0);
    QCOMPARE(combo.Text(), QStringLiteral("Ann")); // sorted
}

void TestPlatform::leavingTheComboIsNoChoice()
{
    ScreenFixture screens;
    QWidget window;
    auto *combo = new ComboBox(&window);
    auto *other = new QLineEdit(&window);
    combo->setGeometry(0, 0, 200, 24);
    other->setGeometry(0, 40, 200, 24);
    combo->AddItem(QStringLiteral("Ben"));
    combo->AddItem(QStringLiteral("Ann"));
    combo->SetText(QStringLiteral("Select one"));
    ActivateWindow(&window);
    QSignalSpy clicks(combo, &ComboBox::Click);
    // Taken before any typing. The test asks only that the index does not change, not what value
    // it has.
    const qsizetype before = combo->ListIndex();

    // Typed "B", which Qt completes to "Ben", and left with Tab.
    combo->lineEdit()->setFocus(Qt::TabFocusReason);
    combo->lineEdit()->selectAll();
    // The completed text must appear in the field, so that leaving is tested with a text that
    // matches an entry in full.
    QTest::keyClicks(combo->lineEdit(), QStringLiteral("B"));
    QCOMPARE(combo->Text(), QStringLiteral("Ben"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), other);
    QCOMPARE(clicks.count(), 0);
    QCOMPARE(combo->ListIndex(), before);

    // Typed in full and left by a click elsewhere.
    combo->lineEdit()->setFocus(Qt::MouseFocusReason);
    combo->lineEdit()->selectAll();
    QTest::keyClicks(combo->lineEdit(), QStringLiteral("Ann"));
    // A line edit takes the focus when clicked, so the combo loses it by the mouse instead of by
    // Tab, and the text typed is again a full match.
    QTest::mouseClick(other, Qt::LeftButton);
    QCOMPARE(QApplication::focusWidget(), other);
    QCOMPARE(clicks.count(), 0);
    QCOMPARE(combo->ListIndex(), before);
}

void TestPlatform::choosingFromTheDroppedListIsAChoice()
{
    ScreenFixture screens;
    QWidget window;
    auto *combo = new ComboBox(&window);
    combo->setGeometry(0, 0, 200, 24);
    // Added out of order on purpose: the dropped list shows Ann, Ben and Cy at rows 0, 1 and 2,
    // and the expected names below follow from that.
    for (const char *name : {"Cy", "Ann", "Ben"})
        combo->AddItem(QString::fromLatin1(name));
    combo->SetText(QStringLiteral("Select one"));
    ActivateWindow(&window);
    QSignalSpy clicks(combo, &ComboBox::Click);

    // By keys in the dropped list.
    combo->showPopup();
    QAbstractItemView *list = combo->view();
    // Waits for the list to be visible, since keys sent to it before then could miss it.
    QTRY_VERIFY(list->isVisible());
    // Starts from a known row. Down goes from Ann to Ben at row 1 and Return chooses it, which
    // makes one Click for the two keys together.
    list->setCurrentIndex(list->model()->index(0, 0));
    QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Return);
    QCOMPARE(clicks.count(), 1);
    QCOMPARE(combo->List(combo->ListIndex()), QStringLiteral("Ben"));
    QVERIFY(!list->isVisible());

    // By the mouse.
    combo->showPopup();
    QTRY_VERIFY(list->isVisible());
    const QRect third = list->visualRect(list->model()->index(2, 0));
    // The pointer moves over the entry before the button is pressed, as a user's would, so the
    // list has seen it there.
    QTest::mouseMove(list->viewport(), third.center());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, third.center());
    QCOMPARE(clicks.count(), 2);
    QCOMPARE(combo->List(combo->ListIndex()), QStringLiteral("Cy"));

    // Closing the list with Esc chooses nothing.
    combo->showPopup();
    QTRY_VERIFY(list->isVisible());
    // The count stays at the two real choices, though the list was opened a third time.
    QTest::keyClick(list, Qt::Key_Escape);
    QCOMPARE(clicks.count(), 2);
}

void TestPlatform::comboShowsTheStartOfItsPrompt()
{
    ScreenFixture screens;
    LookForm form;
    form.show();
    auto *prompt = form.Control<ComboBox>(QStringLiteral("cmbPrompt"));
    auto *start = form.Control<ComboBox>(QStringLiteral("cmbShort"));
    // Makes sure the test means something: if the prompt fitted its field, its start would be in
    // view whatever the scroll position.
    QVERIFY(QFontMetrics(prompt->font()).horizontalAdvance(prompt->Text()) > prompt->lineEdit()->width());
    prompt->AddItem(QStringLiteral("Ann")); // adding keeps the prompt as it stands
    QCOMPARE(prompt->Text(), QStringLiteral("Select a previously entered author here."));
    // The prompt's field shows what a field holding only its first words shows.
    const QImage shown = RenderAlone(prompt->lineEdit());
    const QImage first = RenderAlone(start->lineEdit());
    // Only the width of the shared first words is compared. To the right of them the prompt goes
    // on while the short field is blank.
    const QRect words(0, 0, QFontMetrics(start->font()).horizontalAdvance(QStringLiteral("Select a")), shown.height());
    QCOMPARE(shown.copy(words), first.copy(words));
}

void TestPlatform::tabInAMemoMovesTheFocus()
{
    ScreenFixture screens;
    TestForm *form = ShowTestForm(QStringLiteral("frmA"));
    ActivateWindow(form);
    auto *memo = form->Control<MemoBox>(QStringLiteral("txtMemo"));
    auto *line = form->Control<TextBox>(QStringLiteral("txtLine"));
    auto *close = form->Control<PictureButton>(QStringLiteral("cmdClose"));
    memo->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("riddle"));
    // Tab must move to the control with the next tab number and put no tab character into the
    // memo, which the last comparison confirms.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), line);
    // Going backwards is sent in both forms: Tab with Shift held, and the Backtab key that Qt
    // makes of it. The controls must take either.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), memo);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), close); // round to the end of the tab order
    QCOMPARE(memo->Text(), QStringLiteral("riddle"));
}

void TestPlatform::figuresFitTheirWidth_data()
{
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("figure");
    QTest::addColumn<bool>("plainly"); // set as a plain label's text, not as a caption
    for (const char *name : {"lblFigureRight", "lblFigureLeft", "lblFigureBold", "lblFigureWide"}) {
        // Four labels with three figures each, and one more row for each label set plainly, make
        // 16 rows. The single digit is the easy case; the longer ones press on the neighbouring
        // words and controls.
        for (const char *figure : {"7", "99999", "999999"})
            QTest::addRow("%s %s", name, figure) << QString::fromLatin1(name) << QString::fromLatin1(figure) << false;
        QTest::addRow("%s 999999 set plainly", name) << QString::fromLatin1(name) << QStringLiteral("999999") << true;
    }
}

void TestPlatform::figuresFitTheirWidth()
{
    QFETCH(QString, label);
    QFETCH(QString, figure);
    QFETCH(bool, plainly);
    ScreenFixture screens;
    LookForm form;
    form.show();
    auto *figureLabel = form.Control<BoundLabel>(label);
    const QRect given = figureLabel->geometry();
    const QFont font = figureLabel->font();
    // The words are noted before the figure is set. They are paired by index with the pushed ones
    // below, so both calls must give the words in the same order.
    const QVector<QRect> words = form.PaintedWordRects();
    if (plainly) {
        // Plain setText belongs to QLabel, and events are processed before the label is measured.
        // SetCaption gets no such pause, so its layout must be complete when it returns.
        figureLabel->setText(figure);
        ProcessEvents();
    } else {
        figureLabel->SetCaption(figure);
    }

    // The figure keeps its font and shows whole, neither smaller nor narrower.
    QCOMPARE(figureLabel->font(), font);
    const QRectF caption = figureLabel->CaptionRect();
    QVERIFY2(QRectF(figureLabel->rect()).contains(caption),
             qPrintable(QStringLiteral("%1 wide at %2 in %3").arg(caption.width()).arg(caption.left()).arg(figureLabel->width())));
    // The size the figure takes in its unchanged font. The width may fall short by 1 pixel for
    // rounding, so a caption squeezed to fit fails here even if it lies inside the label.
    const QRectF natural = QFontMetricsF(font).tightBoundingRect(figure);
    QVERIFY(caption.width() >= natural.width() - 1);
    QVERIFY(qFuzzyCompare(caption.height(), natural.height()));
    QCOMPARE(figureLabel->y(), given.y());
    QCOMPARE(figureLabel->height(), given.height());
    // The ink stays where the caption is said to be, and all of it is drawn.
    const QRect ink = InkBounds(RenderAlone(figureLabel));
    QVERIFY(!ink.isEmpty());
    // One pixel of margin on each side allows for smoothed edges of the glyphs. The check after it
    // wants the ink to fill at least 80 per cent of the caption, so a figure that is cut off is
    // caught as well.
    QVERIFY(caption.adjusted(-1, -1, 1, 1).contains(QRectF(ink)));
    QVERIFY(ink.width() >= 0.8 * caption.width());
    // In its alignment; where there is room, from its aligned edge.
    if (figureLabel->alignment() & Qt::AlignRight) {
        QVERIFY(caption.right() >= figureLabel->width() - 3);
        // The bold figure is left out because the arrow button ends at 3690 + 375 = 4065, only 15
        // units before the label's left edge at 4080. It cannot grow to the left, so its right
        // edge moves.
        if (label != QLatin1String("lblFigureBold"))
            QCOMPARE(figureLabel->geometry().right(), given.right());
    } else {
        QVERIFY(caption.left() <= 2);
        QCOMPARE(figureLabel->x(), given.x());
    }

    // It runs over no other control nor painted word, and the words it
    // pushed aside run over no control either; everything stays inside.
    const QVector<QRect> pushed = form.PaintedWordRects();
    for (const QRect &word : pushed) {
        QVERIFY2(!word.intersects(figureLabel->geometry()), qPrintable(label));
        QVERIFY(form.rect().contains(word));
    }
    // Places in twips may meet by a pixel.
    const auto overlap = [](const QRect &a, const QRect &b) {
        // A strip one pixel high or wide is a touch and not an overlap. The figures at 600 with
        // height 255 end at 855 while txtBelow starts at 840, so without this allowance the design
        // itself would fail.
        const QRect both = a.intersected(b);
        return both.width() > 1 && both.height() > 1;
    };
    for (const QString &name : form.ControlNames()) {
        QWidget *other = form.ControlWidget(name);
        if (other == figureLabel || other->isHidden())
            continue;
        QVERIFY2(!overlap(other->geometry(), figureLabel->geometry()), qPrintable(name));
        // A word's line reaches a little below its ink, as over the list
        // below it at design.
        for (qsizetype i = 0; i < pushed.size(); ++i)
            if (pushed[i] != words[i] && !overlap(other->geometry(), words[i]))
                QVERIFY2(!overlap(other->geometry(), pushed[i]), qPrintable(name));
    }
    QVERIFY(form.rect().contains(figureLabel->geometry()));
    // The label takes what it needs but is never narrower than its design width, so a small figure
    // leaves it as it was.
    QCOMPARE(figureLabel->width(), qMax(given.width(), figureLabel->WantedWidth()));

    // A short figure again: its given place, and the words at theirs.
    figureLabel->SetCaption(QStringLiteral("3"));
    // Growth is worked out anew from the given place for each caption. If it built up, the label
    // and the words would creep along with each change.
    QCOMPARE(figureLabel->geometry(), given);
    QCOMPARE(form.PaintedWordRects(), words);
}

// A loader's count changes at every tick. The figure and the words beside
// it stay where they are until it gains a digit: they neither jitter nor
// make the screen paint its parchment anew at each tick.
void TestPlatform::aCountStandsStillUntilItGainsADigit()
{
    ScreenFixture screens;
    LookForm form;
    form.show();
    for (const char *name : {"lblFigureLeft", "lblFigureRight", "lblFigureBold"}) {
        auto *figure = form.Control<BoundLabel>(QString::fromLatin1(name));
        // Sets the place for five digits. The counts that follow have the same length but digits
        // of quite different widths, from ones to eights, so a label sized by its ink would move.
        figure->SetCaption(QStringLiteral("10000"));
        const QRect place = figure->geometry();
        const QVector<QRect> words = form.PaintedWordRects();
        for (const char *count : {"11111", "47474", "88888", "99999"}) {
            figure->SetCaption(QString::fromLatin1(count));
            QVERIFY2(figure->geometry() == place, qPrintable(QStringLiteral("%1 at %2").arg(name, count)));
            QVERIFY2(form.PaintedWordRects() == words, qPrintable(QStringLiteral("%1 at %2").arg(name, count)));
        }
        // Back to one digit before the next label's turn, so that its words are noted while this
        // figure no longer pushes anything aside.
        figure->SetCaption(QStringLiteral("3"));
    }
}

void TestPlatform::messageLabelGrowsToShowItsWholeText_data()
{
    QTest::addColumn<QString>("label");
    QTest::addColumn<bool>("keepsItsFont");
    QTest::newRow("room below") << QStringLiteral("lblMessage") << true;
    // This label starts at 5400 in a form 6255 high, which leaves 855 units, against 3255 below
    // the other one that starts at 3000. The long message cannot fit there in its own font, so the
    // font has to change.
    QTest::newRow("little room below") << QStringLiteral("lblLowMessage") << false;
}

void TestPlatform::messageLabelGrowsToShowItsWholeText()
{
    QFETCH(QString, label);
    QFETCH(bool, keepsItsFont);
    ScreenFixture screens;
    LookForm form;
    auto *message = form.Control<BoundLabel>(label);
    const QRect given = message->geometry();
    const QFont font = message->font();
    // The label may grow only downwards: position and width stay fixed, the height never falls
    // below the given one, and the bottom stays inside the form. If that leaves too little room,
    // the font gives way.
    message->SetCaption(LongMessage);
    QCOMPARE(message->pos(), given.topLeft());
    QCOMPARE(message->width(), given.width());
    QVERIFY(message->height() >= given.height());
    QVERIFY(message->geometry().bottom() < form.height());
    QVERIFY2(message->CaptionRect().bottom() <= message->height(),
             qPrintable(QStringLiteral("%1 of %2").arg(message->CaptionRect().bottom()).arg(message->height())));
    QCOMPARE(message->font() == font, keepsItsFont);
    // A short message again: the given place and font.
    message->SetCaption(QStringLiteral("Short."));
    // The way back matters as much: a height or font kept from the long message would spoil the
    // next short one.
    QCOMPARE(message->geometry(), given);
    QCOMPARE(message->font(), font);
}

void TestPlatform::disabledBoxesLookDisabled()
{
    ScreenFixture screens;
    LookForm form;
    form.show();
    auto *list = form.Control<SortedListBox>(QStringLiteral("lstEntries"));
    for (const char *entry : {"Apfel", "Banana", "cherry"})
        list->AddItem(QString::fromLatin1(entry));
    // One entry is selected, so the pictures cover both the look of a selected entry and that of
    // plain ones.
    list->SetListIndex(1);
    const QImage enabled = list->viewport()->grab().toImage();
    list->setEnabled(false);
    const QImage disabled = list->viewport()->grab().toImage();
    QVERIFY(enabled != disabled);
    // Differing pictures alone would be a weak test. The darkest pixel must become lighter by more
    // than 40 of 255 grey levels, a difference that can be seen.
    QVERIFY2(DarkestInk(disabled) > DarkestInk(enabled) + 40,
             qPrintable(QStringLiteral("%1 against %2").arg(DarkestInk(disabled)).arg(DarkestInk(enabled))));
}

void TestPlatform::longListScrollsByWholeEntries()
{
    ScreenFixture screens;
    LookForm form;
    ActivateWindow(&form);
    auto *list = form.Control<SortedListBox>(QStringLiteral("lstEntries"));
    // With the zeros in front, sorted order is number order, so row 500 holds "k0500" and the rows
    // below can be worked out from the numbers.
    for (int i = 0; i < 1000; ++i)
        list->AddItem(QStringLiteral("k%1").arg(i, 4, 10, QLatin1Char('0')));
    // True only if the whole entry lies in the visible part; one cut off at an edge does not count
    // as shown.
    const auto shown = [list](int row) {
        return list->viewport()->rect().contains(list->visualRect(list->model()->index(row, 0)));
    };
    QVERIFY(list->SetListIndex(500));
    QVERIFY(shown(500));
    // The top entry must start exactly at the upper edge. Scrolling by pixels could leave it
    // partly cut off.
    QCOMPARE(list->visualRect(list->model()->index(list->TopIndex(), 0)).top(), 0);
    // A click on the entry below the selected one selects it.
    const QRect below = list->visualRect(list->model()->index(501, 0));
    // Made after SetListIndex, so that call is not counted. The click on 501, End, Home and Page
    // Down then make the 4 clicks expected at the end.
    QSignalSpy clicks(list, &SortedListBox::Click);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, below.center());
    QCOMPARE(list->ListIndex(), 501);
    QCOMPARE(clicks.count(), 1);
    QTest::keyClick(list, Qt::Key_End);
    QCOMPARE(list->ListIndex(), 999);
    QVERIFY(shown(999));
    QTest::keyClick(list, Qt::Key_Home);
    QCOMPARE(list->ListIndex(), 0);
    QCOMPARE(list->TopIndex(), 0);
    QTest::keyClick(list, Qt::Key_PageDown);
    QVERIFY(list->ListIndex() > 1);
    QVERIFY(shown(int(list->ListIndex())));
    QCOMPARE(clicks.count(), 4);
    // A point 5 pixels below the visible part must hit no entry, although the list has more
    // entries further down.
    QCOMPARE(list->indexAt(QPoint(5, list->viewport()->height() + 5)).isValid(), false);
}

void TestPlatform::shownListFollowsEntriesAddedWhileShown()
{
    ScreenFixture screens;
    LookForm form;
    ActivateWindow(&form);
    auto *list = form.Control<SortedListBox>(QStringLiteral("lstEntries"));
    // In order, as a loader adds them, and now and then one out of order.
    for (int i = 0; i < 300; ++i) {
        list->AddItem(QStringLiteral("m%1").arg(i, 4, 10, QLatin1Char('0')));
        if (i % 50 == 0)
            list->AddItem(QStringLiteral("a%1").arg(i, 4, 10, QLatin1Char('0')));
    }
    // 300 entries with "m", and 6 with "a" at 0, 50, 100, 150, 200 and 250. The "a" ones take rows
    // 0 to 5, so "m0000" is at row 6 and "m0299" at row 305.
    QCOMPARE(list->ListCount(), 306);
    QCOMPARE(list->List(0), QStringLiteral("a0000"));
    QCOMPARE(list->List(6), QStringLiteral("m0000"));
    QCOMPARE(list->List(305), QStringLiteral("m0299"));
    // The scroll bar catches up by itself, and at once when the user moves.
    QScrollBar *bar = list->verticalScrollBar();
    QTRY_VERIFY(bar->maximum() > 0);
    // The bar counts entries and not pixels: its maximum is the last possible top row and its page
    // step the number of rows in view. With 10 in view the maximum would be 296.
    QCOMPARE(bar->maximum() + bar->pageStep(), 306);
    list->AddItem(QStringLiteral("z"));
    list->setFocus();
    // Pressed straight after the addition, without waiting. End must reach row 306, the new last
    // one, and bring it fully into view even if the bar has not yet caught up.
    QTest::keyClick(list, Qt::Key_End);
    QCOMPARE(list->Text(), QStringLiteral("z"));
    QVERIFY(list->viewport()->rect().contains(list->visualRect(list->model()->index(306, 0))));
    // An entry placed above the shown ones moves them down with it.
    QTest::keyClick(list, Qt::Key_Home);
    list->AddItem(QStringLiteral("0"));
    // "0" sorts before "a0000", so the selected entry moves from row 0 to row 1. The selection
    // follows the entry and not the row number.
    QCOMPARE(list->Text(), QStringLiteral("a0000"));
    QCOMPARE(list->ListIndex(), 1);
}

void TestPlatform::windowBorderIsPainted()
{
    Background bordered;
    bordered.singleBorder = true;
    bordered.darkEdges = false;
    Background plain = bordered;
    plain.singleBorder = false;
    // The two backgrounds differ only in singleBorder, with the dark edges off in both, so any
    // difference at the edge comes from the border.
    const QImage with = PaintBackground(QSize(120, 60), bordered).toImage();
    const QImage without = PaintBackground(QSize(120, 60), plain).toImage();
    // One corner and the middle of each side. The last column and row of a 120 by 60 picture are
    // 119 and 59, so a border drawn one pixel too far out would be missed at the right or the
    // bottom.
    for (const QPoint edge : {QPoint(0, 0), QPoint(60, 0), QPoint(119, 30), QPoint(60, 59), QPoint(0, 30)}) {
        QVERIFY(qGray(with.pixel(edge)) < 60);
        QVERIFY(qGray(without.pixel(edge)) > 150);
    }
    QCOMPARE(with.pixel(60, 30), without.pixel(60, 30)); // only the edge
}

void TestPlatform::labelChangesOnlyOnARealChange()
{
    TestDatabase db({MakeRiddle(QStringLiteral("1"), QStringLiteral("same")), MakeRiddle(QStringLiteral("2"), QStringLiteral("same")),
                     MakeRiddle(QStringLiteral("3"), QStringLiteral("Same"))});
    RecordCursor cursor;
    BoundLabel label;
    QSignalSpy changes(&label, &BoundLabel::Change);
    label.SetCaption(QStringLiteral("x"));
    label.SetCaption(QStringLiteral("x"));
    // The first "x" is a change and the second is not. Values that come from the cursor follow the
    // same rule, and the count goes on from here.
    QCOMPARE(changes.count(), 1);
    label.SetDataSource(&cursor);
    label.SetDataField(QStringLiteral("Answer"));
    cursor.SetDatabaseName(DatabasePath());
    cursor.SetRecordSource(RecordSources::Riddles);
    QVERIFY(cursor.Refresh().ok());
    QCOMPARE(changes.count(), 2);
    QVERIFY(cursor.Recordset().MoveNext().ok()); // same text again
    QCOMPARE(changes.count(), 2);
    QVERIFY(cursor.Recordset().MoveNext().ok()); // other letter case is a change
    // The running total is 1 for "x", 2 for the first record, still 2 for the second with the same
    // answer, and 3 for "Same". A comparison that ignored case would stop at 2.
    QCOMPARE(changes.count(), 3);
    QCOMPARE(label.Caption(), QStringLiteral("Same"));
}

void TestPlatform::typingIntoABoundBoxIsAPendingValue()
{
    TestDatabase db({MakeRiddle(QStringLiteral("body"), QStringLiteral("old"))});
    ScreenFixture screens;
    RecordCursor cursor;
    TextBox answer;
    MemoBox body;
    QSignalSpy answerChanges(&answer, &TextBox::Change);
    QSignalSpy bodyChanges(&body, &MemoBox::Change);
    answer.SetDataSource(&cursor);
    answer.SetDataField(QStringLiteral("Answer"));
    body.SetDataSource(&cursor);
    body.SetDataField(QStringLiteral("Riddle"));
    cursor.SetDatabaseName(DatabasePath());
    cursor.SetRecordSource(RecordSources::Riddles);
    QVERIFY(cursor.Refresh().ok());
    QCOMPARE(answer.Text(), QStringLiteral("old"));
    QCOMPARE(body.Text(), QStringLiteral("body"));
    // Loading a record counts as one change in each bound box. The values are not set by code
    // again; only typing follows.
    QCOMPARE(answerChanges.count(), 1);
    QCOMPARE(bodyChanges.count(), 1);
    answer.selectAll();
    QTest::keyClicks(&answer, QStringLiteral("new"));
    // The caret is moved to the end first, so that the typed words are added after the loaded
    // text.
    body.moveCursor(QTextCursor::End);
    QTest::keyClicks(body.viewport(), QStringLiteral(" typed"));
    // Neither box writes by itself. UpdateRecord gathers the pending text of both, so one call
    // must store the answer and the body together.
    QVERIFY(cursor.UpdateRecord().ok());
    QCOMPARE(db.Riddles().first().answer, QStringLiteral("new"));
    QCOMPARE(db.Riddles().first().parts[0], QStringLiteral("body typed"));
}

void TestPlatform::undoableReplacementKeepsTheOldText()
{
    ScreenFixture screens;
    MemoBox body;
    body.show();
    QTest::keyClicks(body.viewport(), QStringLiteral("my long riddle"));
    body.ReplaceTextUndoably(QStringLiteral("a message"));
    QCOMPARE(body.Text(), QStringLiteral("a message"));
    // A single Undo has to bring back the whole text. If the replacement were several steps, such
    // as a deletion and an insertion, one press would stop halfway.
    QTest::keyClick(body.viewport(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(body.Text(), QStringLiteral("my long riddle"));
}

void TestPlatform::undoingAReplacementBringsTheTextBackExactly_data()
{
    QTest::addColumn<QString>("given");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("replacement");
    QTest::newRow("CR LF") << QStringLiteral("line one\r\nline two") << QString() << QStringLiteral("a message");
    QTest::newRow("lone CR") << QStringLiteral("line one\rline two") << QString() << QStringLiteral("a message");
    // Three kinds of break in one text, with more typed behind them. The kind of each break must
    // survive both the typing and the replacement.
    QTest::newRow("both, then typed") << QStringLiteral("one\r\ntwo\rthree\n") << QStringLiteral(" four")
                                      << QStringLiteral("a message");
    QTest::newRow("replacement with CR LF") << QStringLiteral("one\rtwo") << QString()
                                            << QStringLiteral("first\r\nsecond");
}

// The edit screen puts its message into the body undoably: Undo must give
// the user's body back as it was, its line breaks included, and Redo the
// message as it was put in.
void TestPlatform::undoingAReplacementBringsTheTextBackExactly()
{
    QFETCH(QString, given);
    QFETCH(QString, typed);
    QFETCH(QString, replacement);
    ScreenFixture screens;
    MemoBox body;
    body.show();
    body.SetText(given);
    body.setFocus();
    body.moveCursor(QTextCursor::End);
    // Sends no key at all for the rows with nothing typed, so there the text to come back is just
    // the one given.
    QTest::keyClicks(body.viewport(), typed);
    const QString before = given + typed;
    QCOMPARE(body.Text(), before);
    // Made after the text is set up, so it counts four steps: the replacement, Undo, Redo and the
    // last Undo, with one Change for each.
    QSignalSpy changes(&body, &MemoBox::Change);
    body.ReplaceTextUndoably(replacement);
    QCOMPARE(body.Text(), replacement);
    QTest::keyClick(body.viewport(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(body.Text(), before);
    // Ctrl+Shift+Z is Redo. A replacement with its own CR LF must come back with it, just as the
    // user's text does.
    QTest::keyClick(body.viewport(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(body.Text(), replacement);
    QTest::keyClick(body.viewport(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(body.Text(), before);
    QCOMPARE(changes.count(), 4);
}

void TestPlatform::enterAndEscPressTheScreensButtons()
{
    ScreenFixture screens;
    TestForm *form = ShowTestForm(QStringLiteral("frmA"));
    auto *line = form->Control<TextBox>(QStringLiteral("txtLine"));
    auto *memo = form->Control<MemoBox>(QStringLiteral("txtMemo"));
    auto *other = form->Control<PictureButton>(QStringLiteral("cmdOther"));
    auto *go = form->Control<PictureButton>(QStringLiteral("cmdGo"));
    auto *close = form->Control<PictureButton>(QStringLiteral("cmdClose"));

    line->setFocus();
    // A text box has no use for Enter, so the key goes on to the form, which presses its default
    // button.
    QTest::keyClick(line, Qt::Key_Return);
    QCOMPARE(form->pressed, QStringList{QStringLiteral("cmdGo")});
    memo->setFocus();
    QTest::keyClick(memo->viewport(), Qt::Key_Return); // a new line in an editable memo
    // The memo keeps the key for itself and stores a bare line feed, as there was no CR in the
    // text before.
    QCOMPARE(memo->Text(), QStringLiteral("\n"));
    other->setFocus();
    // The button with the focus comes before the default one, so this Enter runs cmdOther and not
    // cmdGo.
    QTest::keyClick(other, Qt::Key_Return); // Enter presses the button with the focus
    QCOMPARE(form->pressed.last(), QStringLiteral("cmdOther"));
    QTest::keyClick(line, Qt::Key_Escape);
    QCOMPARE(form->pressed.last(), QStringLiteral("cmdClose"));

    // The list of presses is cleared after the buttons are disabled, so that anything in it at the
    // end comes from the two keys below.
    go->setEnabled(false);
    close->setEnabled(false);
    form->pressed.clear();
    QTest::keyClick(line, Qt::Key_Return);
    QTest::keyClick(line, Qt::Key_Escape);
    QVERIFY(form->pressed.isEmpty()); // disabled default and cancel buttons take no keys
}

void TestPlatform::disabledPictureLooksDifferent()
{
    ScreenFixture screens;
    TestForm *form = ShowTestForm(QStringLiteral("frmA"));
    auto *go = form->Control<PictureButton>(QStringLiteral("cmdGo"));
    auto *close = form->Control<PictureButton>(QStringLiteral("cmdClose"));
    // The focus is taken off both buttons before the first pictures, since a disabled button loses
    // it. Otherwise a focus mark that vanishes could pass for a changed picture.
    go->clearFocus();
    close->clearFocus();
    const QImage goEnabled = go->Render();
    const QImage closeEnabled = close->Render();
    go->setEnabled(false);
    close->setEnabled(false);
    QVERIFY(go->Render() != goEnabled);
    QVERIFY(close->Render() == closeEnabled); // a button without a disabled picture keeps its one
}

void TestPlatform::activationReturnsToTheLastActiveWindow()
{
    ScreenFixture screens;
    TestForm *a = ShowTestForm(QStringLiteral("frmA"));
    QCOMPARE(a->activations, 1);
    TestForm *b = ShowTestForm(QStringLiteral("frmB"));
    QCOMPARE(Forms::ActiveForm(), b);
    // Hiding the active form hands the activation back to frmA, and so does unloading it below.
    // Each return runs OnActivate once, which gives the counts 1, 2 and 3.
    Forms::Hide(QStringLiteral("frmB"));
    QCOMPARE(Forms::ActiveForm(), a);
    QCOMPARE(a->activations, 2);
    ShowTestForm(QStringLiteral("frmB"));
    Forms::Unload(QStringLiteral("frmB"));
    QCOMPARE(Forms::ActiveForm(), a);
    QCOMPARE(a->activations, 3);
    ProcessEvents(); // whatever the window system says later changes nothing
    QCOMPARE(a->activations, 3);
    // Unload removes the form from the loaded ones. The pointer to it must not be used after that.
    QVERIFY(!Forms::IsLoaded(QStringLiteral("frmB")));
}

// Two windows shown one after the other before the window system answers:
// its late reports of the first must neither take the activation back nor
// start the two windows asking for it in turn for ever.
void TestPlatform::staleActivationReportsChangeNothing()
{
    ScreenFixture screens;
    TestForm *a = ShowTestForm(QStringLiteral("frmA"));
    TestForm *b = ShowTestForm(QStringLiteral("frmB"));
    QCOMPARE(Forms::ActiveForm(), b);
    QElapsedTimer clock;
    clock.start();
    // Stops after 20 rounds or 2 seconds, whichever comes first, so two windows that kept asking
    // for the activation in turn would fail the counts below instead of hanging the test.
    for (int i = 0; i < 20 && clock.elapsed() < 2000; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    QCOMPARE(Forms::ActiveForm(), b);
    QCOMPARE(a->activations, 1);
    QCOMPARE(b->activations, 1);

    // An activation the program did not ask for is the user's own choice.
    a->activateWindow();
    // The window system's report has to be processed before the form counts as active, since this
    // activation did not go through Forms.
    ProcessEvents();
    QCOMPARE(Forms::ActiveForm(), a);
    QCOMPARE(a->activations, 2);
}

void TestPlatform::closeBoxActsAsTheCloseButton()
{
    ScreenFixture screens;
    TestForm *a = ShowTestForm(QStringLiteral("frmA"));
    // close() returns false because the form refuses the close event. The event is turned into a
    // press of the cancel button, and as TestForm only notes the press, the form stays loaded.
    QVERIFY(!a->close()); // the screen decides; here its close button runs
    QCOMPARE(a->pressed, QStringList{QStringLiteral("cmdClose")});
    QVERIFY(Forms::IsLoaded(QStringLiteral("frmA")));
}

void TestPlatform::timerTicksByHandAndKeepsItsTag()
{
    FormTimer timer;
    QSignalSpy ticks(&timer, &FormTimer::Timer);
    // Setting an interval does not start the timer; only SetEnabled does.
    timer.SetInterval(1);
    QVERIFY(!timer.Enabled());
    timer.SetTag(QStringLiteral("!"));
    // Fire gives one tick at once, even while the timer is disabled, and leaves the tag as it was.
    timer.Fire();
    QCOMPARE(ticks.count(), 1);
    QCOMPARE(timer.Tag(), QStringLiteral("!"));
    timer.SetEnabled(true);
    // Now a real tick is awaited, for at most a second at an interval of 1.
    QVERIFY(ticks.wait(1000));
    timer.SetEnabled(false);
    QVERIFY(!timer.Enabled());
}

void TestPlatform::standardAnswersToCursorEvents()
{
    TestDatabase db({MakeRiddle(QStringLiteral("Body one"), QStringLiteral("Sky")),
                     MakeRiddle(QStringLiteral("Body two"), QStringLiteral("Moon")),
                     MakeRiddle(QStringLiteral("Body three"), QStringLiteral("Sun"))});
    ScreenFixture screens;
    QVERIFY(ReportDataError(DataStatus::NoCurrentRecord()));
    // The fixture collects the texts shown to the user, so the test can read the message without
    // anyone closing a box.
    QCOMPARE(screens.messages.texts, QStringList{QStringLiteral("Data error event hit err:No current record.")});

    RecordCursor cursor(QStringLiteral("DataTest"));
    cursor.SetDatabaseName(DatabasePath());
    cursor.SetRecordSource(RecordSources::Riddles);
    // Runs when the cursor moves to another record and writes the position into the cursor's
    // caption. It must be set before Refresh, which makes the first move. The cursor is held by
    // reference, which holds because the handler belongs to that same cursor.
    cursor.SetRepositionHandler([&] { ShowRecordPosition(cursor, QStringLiteral("Riddle: ")); });
    QVERIFY(cursor.Refresh().ok());
    QCOMPARE(cursor.Caption(), QStringLiteral("Riddle: 1"));
    QVERIFY(cursor.Recordset().MoveLast().ok());
    QCOMPARE(cursor.Caption(), QStringLiteral("Riddle: 3"));
    // Moving past the last record is no error. There is then no current record, which the caption
    // shows as 0, while real records count from 1.
    QVERIFY(cursor.Recordset().MoveNext().ok());
    QCOMPARE(cursor.Caption(), QStringLiteral("Riddle: 0"));
}

void TestPlatform::unknownNameStopsTheProgram_data()
{
    QTest::addColumn<QString>("message");
    QTest::newRow("control") << "Screen frmA has no control named cmdNone";
    // The control exists but is a memo box, while the test asks for a button. A wrong kind gives
    // the same message as a missing name.
    QTest::newRow("control of another kind") << "Screen frmA has no control named txtMemo";
    QTest::newRow("cursor") << "Screen frmA has no cursor named DataNone";
    QTest::newRow("binding") << "Screen frmB has no control named lblNone";
}

// A misspelt name in a screen's wiring must not pass as a null pointer that
// a connect only logs: the program stops at once, naming the screen and the
// name. The stop is seen from outside, in a child run of this very test.
void TestPlatform::unknownNameStopsTheProgram()
{
    QFETCH(QString, message);
    const QByteArray row = QTest::currentDataTag();
    // True only in the child started by CheckChildStops for this row. The normal run skips the
    // block and starts that child instead.
    if (qEnvironmentVariable("ENIGMORA_CHILD") == QLatin1String(row)) {
        ScreenFixture screens;
        TestForm *form = ShowTestForm(QStringLiteral("frmA"));
        if (row == "control")
            form->Control<PictureButton>(QStringLiteral("cmdNone"));
        else if (row == "control of another kind")
            form->Control<PictureButton>(QStringLiteral("txtMemo"));
        else if (row == "cursor")
            form->Cursor(QStringLiteral("DataNone"));
        else {
            class BadBinding : public Form
            {
            public:
                BadBinding()
                    : Form(QStringLiteral("frmB"))
                {
                    static const CursorSpec cursors[] = {{.name = "DataOne", .recordSource = "crypticdb"}};
                    // The cursor it names does exist, so the missing control is the only fault in
                    // the table, and the message must name that control.
                    static const BindingSpec bindings[] = {{.control = "lblNone", .cursor = "DataOne"}};
                    Build({.controls = TestControls, .cursors = cursors, .bindings = bindings});
                }
            };
            BadBinding bad;
        }
        // Reached only if no lookup stopped the program. CheckChildStops searches the child's
        // output for this text, so the string here and the one passed below must stay the same.
        QFAIL("the unknown name went through");
    }
    CheckChildStops("unknownNameStopsTheProgram", message, QStringLiteral("the unknown name went through"));
}

void TestPlatform::faultyTableStopsTheProgram_data()
{
    QTest::addColumn<QString>("message");
    QTest::newRow("two controls of one name") << "Screen frmBad has two controls named txtOne";
    QTest::newRow("a timer named as a control") << "Screen frmBad has two controls named txtOne";
    QTest::newRow("two controls of one tab index") << "Screen frmBad gives tab index 1 to both txtOne and txtTwo";
}

// A table that names a control twice, or gives two controls one place in
// the tab order, stops the program when the screen is built, naming both.
void TestPlatform::faultyTableStopsTheProgram()
{
    QFETCH(QString, message);
    const QByteArray row = QTest::currentDataTag();
    if (qEnvironmentVariable("ENIGMORA_CHILD") == QLatin1String(row)) {
        ScreenFixture screens;
        // The two differ in kind, and only the first has a tab number, so nothing but the shared
        // name can be at fault. Names must be unique across all kinds of control.
        static const ControlSpec twice[] = {
            {.name = "txtOne", .kind = ControlKind::TextBox, .place = {60, 60, 900, 300}, .tab = 0},
            {.name = "txtOne", .kind = ControlKind::Label, .place = {60, 400, 900, 300}},
        };
        // txtOne and txtTwo both claim tab index 1, while all three names differ. The message
        // names the pair in table order.
        static const ControlSpec oneTab[] = {
            {.name = "txtZero", .kind = ControlKind::TextBox, .place = {60, 60, 900, 300}, .tab = 0},
            {.name = "txtOne", .kind = ControlKind::TextBox, .place = {60, 400, 900, 300}, .tab = 1},
            {.name = "txtTwo", .kind = ControlKind::TextBox, .place = {60, 800, 900, 300}, .tab = 1},
        };
        // Bears the name of a text box in the table above. Timers share one set of names with the
        // controls, so this counts as a duplicate.
        static const TimerSpec timers[] = {{.name = "txtOne", .interval = 100}};
        ScreenTables tables;
        // The timer row takes only the first two controls. Their tab numbers are 0 and 1, so the
        // doubled tab index stays out of it and the name is the only fault.
        if (row == "two controls of one name")
            tables.controls = twice;
        else if (row == "a timer named as a control")
            tables = {.controls = std::span(oneTab).first(2), .timers = timers};
        else
            tables.controls = oneTab;
        // Construction must not return: building the form checks the table. The QFAIL after it is
        // what the parent looks for if the check lets the table pass.
        TableForm bad(tables);
        QFAIL("the faulty table went through");
    }
    CheckChildStops("faultyTableStopsTheProgram", message, QStringLiteral("the faulty table went through"));
}

// Supplies main with a QApplication, which the widgets need. As a class with Q_OBJECT is defined
// in this source file, the generated moc code has to be included after it.
QTEST_MAIN(TestPlatform)
#include "tst_platform.moc"
