/*
 * Tests LongTextMemo, a text control that cuts long text into display lines while keeping the text
 * itself unchanged. Some tests read the display lines of a bare memo; the others show it on a
 * small form and send keys, mouse clicks and clipboard data to it, then compare text, caret and
 * scroll position. The form must be registered before it can be shown, which is done once before
 * the first test. One test also binds the memo to a database field and follows a pasted text into
 * storage.
 */
#include "data/DatabasePath.h"
#include "data/RecordCursor.h"
#include "data/RecordSources.h"
#include "fixtures/ScreenFixture.h"
#include "fixtures/TestDatabase.h"
#include "platform/Form.h"
#include "platform/LongTextMemo.h"
#include "platform/PictureButton.h"
#include "platform/Screens.h"

#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QMimeData>
#include <QRandomGenerator>
#include <QScrollBar>
#include <QSignalSpy>
#include <QtTest>

namespace {

using namespace ControlStyle;
// Ends a display line but stays part of it, unlike CR and LF, which break a line and are left out
// of what DisplayLine returns.
const QString End = QString(QChar(0x00C6));
const QString Sep = QString(QChar(0x00C4));
const QString FormName = QStringLiteral("frmMemo");
// The length, in UTF-16 units, at which a line without a break is cut. Rows below with literal
// lengths such as 2500, 990 and 900 hold only while this is 1000.
constexpr qsizetype Run = DisplayLineIndex::LongestRun;

const ControlSpec MemoControls[] = {
    {.name = "txtMemo", .kind = ControlKind::LongTextMemo, .place = {60, 60, 3975, 2595}, .tab = 0,
     .style = ScrollBoth},
    {.name = "txtLine", .kind = ControlKind::TextBox, .place = {60, 2700, 3000, 300}, .tab = 1},
    {.name = "cmdGo", .kind = ControlKind::PictureButton, .place = {60, 3100, 900, 375}, .text = "Go", .tab = 2},
};

// A screen with the memo, a text box after it and a default button, as the
// screens have them.
class MemoForm : public Form
{
public:
    MemoForm()
        : Form(FormName)
    {
        SetInsideSize(4200, 3600);
        CreateControls(MemoControls);
        // With a default button on the form, an Enter that the memo does not take shows up as a
        // click.
        SetDefaultButton(Control<PictureButton>(QStringLiteral("cmdGo")));
        connect(Control<PictureButton>(QStringLiteral("cmdGo")), &PictureButton::Click, this, [this] { ++goes; });
    }
    // Counts clicks of the default button: 0 means Enter stayed in the memo, 1 that it reached the
    // form once.
    int goes = 0;
};

// Shows the form for the length of one test and unloads it at the end. Tests declare it after
// ScreenFixture, so it is destroyed first, while the fixture still stands.
struct Screen
{
    Screen()
    {
        Forms::Show(FormName);
        form = static_cast<MemoForm *>(Forms::Find(FormName));
        memo = form->Control<LongTextMemo>(QStringLiteral("txtMemo"));
        form->activateWindow();
        // Key events go to the focus widget, so the memo must hold the focus before a test sends
        // its first key.
        memo->setFocus();
        ProcessEvents();
    }
    ~Screen() { Forms::Unload(FormName); }
    // Keys go where a user's keys go: to the widget with the focus.
    static QWidget *Focused() { return QApplication::focusWidget(); }
    // The focus widget is looked up once per call, so all chords of one sequence go to the same
    // widget even if one of them moves the focus.
    static void Key(QKeySequence keys) { QTest::keySequence(Focused(), keys); }
    static void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(Focused(), key, modifiers);
    }
    // Where the memo shows a position of its text.
    QPoint PointOf(qsizetype line, bool atEnd) const
    {
        // The row is counted from TopLine and the point lies at half its height, so the result is
        // only useful for a line in view. With atEnd the point is near the right edge, past the
        // text of a short line.
        const int height = memo->fontMetrics().height();
        const int y = 3 + int(line - memo->TopLine()) * height + height / 2;
        return QPoint(atEnd ? memo->viewport()->width() - 2 : 4, y);
    }

    MemoForm *form = nullptr;
    LongTextMemo *memo = nullptr;
};

// Asks for every display line, so the whole text gets laid out; tests about lazy layout must not
// use it.
QStringList Shown(const LongTextMemo &memo)
{
    QStringList lines;
    for (qsizetype i = 0; i < memo.DisplayLineCount(); ++i)
        lines << memo.DisplayLine(i);
    return lines;
}

// Exchange text as an export writes it: every record on the one line.
QString ExchangeText(qsizetype atLeast)
{
    // Adds whole records until the length is reached, so the text may run over by part of a
    // record. It holds no CR or LF: only the terminators divide it into display lines.
    QString text;
    for (int i = 0; text.size() < atLeast; ++i)
        text += QStringLiteral("Riddle %1 goes on, and on, and on for a while%2Answer: Sky%2Author: Anon%3")
                    .arg(i)
                    .arg(Sep, End);
    return text;
}

} // namespace

// Each private slot is a test that QtTest runs; one ending in _data fills the rows for the test of
// the same name.
class TestLongTextMemo : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void displayLines_data();
    void displayLines();
    void editsKeepTheLinesOfAFreshLayout();
    void pasteKeepsTheClipboardTextExactly_data();
    void pasteKeepsTheClipboardTextExactly();
    void pasteWithoutClipboardTextDoesNothing_data();
    void pasteWithoutClipboardTextDoesNothing();
    void keysEditAsInATextBox_data();
    void keysEditAsInATextBox();
    void undoTakesBackTypingAndReplacing();
    void tabLeavesAndEnterStays();
    void mouseSelectionCopiesNoDisplayBreak();
    void onlyTheLinesInViewAreLaidOut();
    void theCaretIsKeptInView();
};

void TestLongTextMemo::initTestCase()
{
    // Runs once, before all tests. Screen shows the form by this name, so it fails without the
    // registration.
    Forms::Register(FormName, [] { return new MemoForm; });
}

void TestLongTextMemo::displayLines_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("lines");
    const QString x(Run, u'x');
    // An empty text still has one line, an empty one, so the caret has a place to stand.
    QTest::newRow("empty") << QString() << QStringList{""};
    // A terminator at the very end opens one more, empty line: two records give three lines.
    QTest::newRow("after each record terminator") << "aa" + End + "b" + End
                                                  << QStringList{"aa" + End, "b" + End, ""};
    QTest::newRow("CR LF, lone CR and LF") << "a\r\nb\rc\nd" << QStringList{"a", "b", "c", "d"};
    // The first CR breaks alone and the second pairs with the LF, which makes two breaks and one
    // empty line between them.
    QTest::newRow("CR before CR LF") << "a\r\r\nb" << QStringList{"a", "", "b"};
    // 2500 units are cut as 1000 + 1000 + 500.
    QTest::newRow("a long run is cut") << QString(2500, u'x') << QStringList{x, x, QString(500, u'x')};
    // The limit of 1000 falls among the y's, but the space at index 990 is close before it. The
    // cut moves back to just after that space, which stays on the first line with 991 units.
    QTest::newRow("the cut comes after a near space")
        << QString(990, u'x') + " " + QString(100, u'y') << QStringList{QString(990, u'x') + " ", QString(100, u'y')};
    // The space at index 900 is too far before the limit, so the cut falls at exactly 1000: 900 +
    // 1 + 99 units, with 101 left over.
    QTest::newRow("a space too far back is not used")
        << QString(900, u'x') + " " + QString(200, u'y')
        << QStringList{QString(900, u'x') + " " + QString(99, u'y'), QString(101, u'y')};
    // A cut at 1000 would part the two surrogates, which stand at 999 and 1000. The line takes
    // both and is 1001 units long.
    QTest::newRow("a character of two halves stays whole")
        << QString(Run - 1, u'x') + QStringLiteral("\U0001F600z")
        << QStringList{QString(Run - 1, u'x') + QStringLiteral("\U0001F600"), "z"};
    // The break directly follows a full run of 1000, where a cut and a break could each start a
    // line; only one new line may come of it.
    QTest::newRow("a run up to a break leaves no empty line") << x + "\nb" << QStringList{x, "b"};
    // The terminator joins the full line instead of starting a line of its own, so this line too
    // is 1001 units long.
    QTest::newRow("a run up to a terminator") << x + End + "b" << QStringList{x + End, "b"};
}

void TestLongTextMemo::displayLines()
{
    QFETCH(QString, text);
    QFETCH(QStringList, lines);
    LongTextMemo memo;
    memo.SetText(text);
    QCOMPARE(Shown(memo), lines);
    // Cuts exist only in the display; the text must come back unit for unit, with its CRs and LFs.
    QCOMPARE(memo.Text(), text);
}

void TestLongTextMemo::editsKeepTheLinesOfAFreshLayout()
{
    // After every edit, the lines the memo has worked out piece by piece
    // are those of the whole text laid out afresh.
    QRandomGenerator random(20261227);
    // CR, LF and terminators are common here, so edits often split a CR LF pair or join two halves
    // into one.
    const QString pool = QStringLiteral("xxxxxxxx  \r\n") + End;
    // Gives 0 to longest units. An empty piece turns the insertion into a plain deletion of the
    // selection.
    const auto piece = [&](int longest) {
        QString text;
        const int length = random.bounded(longest + 1);
        const bool run = random.bounded(4) == 0; // a long run without breaks
        for (int i = 0; i < length; ++i)
            text += run ? QChar(u'r') : pool.at(random.bounded(pool.size()));
        return text;
    };
    LongTextMemo memo;
    // The 2500 r's in the middle make sure that cut lines exist from the start, with mixed text on
    // both sides for the cuts to move against.
    memo.SetText(piece(3000) + QString(2500, u'r') + piece(3000));
    LongTextMemo fresh;
    for (int step = 0; step < 400; ++step) {
        const qsizetype size = memo.Text().size();
        const qsizetype from = random.bounded(int(size + 1));
        // Selects at most 7 units on most steps, but up to 1499 on every tenth, enough to remove
        // more than a full line at once. The end is held to the text's size.
        const qsizetype to = std::min(size, from + random.bounded(step % 10 == 0 ? 1500 : 8));
        memo.SetSelection(from, to);
        // Every seventh step undoes an edit, so lines restored by Undo are checked as well as
        // those changed by typing.
        if (step % 7 == 6)
            memo.Undo();
        else
            memo.insertPlainText(piece(step % 10 == 5 ? 1200 : 4));
        // SetText gives the second memo the whole text at once, so its lines owe nothing to the
        // edits before.
        fresh.SetText(memo.Text());
        QCOMPARE(Shown(memo), Shown(fresh));
    }
}

void TestLongTextMemo::pasteKeepsTheClipboardTextExactly_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("CR LF, lone CR and LF") << QStringLiteral("one\r\ntwo\rthree\nfour\r");
    QTest::newRow("characters of two halves") << QStringLiteral("\U0001F600") + Sep + QStringLiteral("\U0001F600") + End;
    // No CR or LF in the text, so an ordinary line-based editor would treat it as one single line.
    QTest::newRow("a million characters on one line") << ExchangeText(1'000'000);
    QTest::newRow("a long run without a space") << QString(5 * Run + 3, u'q');
}

void TestLongTextMemo::pasteKeepsTheClipboardTextExactly()
{
    QFETCH(QString, text);
    TestDatabase db;
    ScreenFixture screens;
    Screen screen;
    RecordCursor cursor;
    // Binds the memo to the field, so that Refresh fills it and UpdateRecord writes its text back.
    screen.memo->SetDataSource(&cursor);
    screen.memo->SetDataField(QStringLiteral("clipboard"));
    cursor.SetDatabaseName(DatabasePath());
    cursor.SetRecordSource(RecordSources::ImportClipboard);
    QVERIFY(cursor.Refresh().ok());
    // The stored text proves that the binding works before the paste; Ctrl+A then selects it, so
    // the paste replaces it instead of adding to it.
    QCOMPARE(screen.memo->Text(), QStringLiteral("Paste riddles to be imported here..."));

    QGuiApplication::clipboard()->setText(text);
    Screen::Key(Qt::Key_A, Qt::ControlModifier);
    Screen::Key(Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(screen.memo->Text(), text);
    QCOMPARE(screen.memo->CaretPosition(), text.size());

    // Out again, whole: no display break is part of the text.
    QGuiApplication::clipboard()->clear();
    Screen::Key(Qt::Key_A, Qt::ControlModifier);
    Screen::Key(Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), text);

    // Stored as pasted.
    QVERIFY(cursor.UpdateRecord().ok());
    // Reads the table with a query of its own, so the result does not depend on what the cursor
    // holds.
    QCOMPARE(db.QueryText(QStringLiteral("SELECT clipboard FROM crypticdbclipboard")), text);
}

void TestLongTextMemo::pasteWithoutClipboardTextDoesNothing_data()
{
    QTest::addColumn<QString>("way");
    QTest::addColumn<bool>("owned");
    // Gives six rows: each of the three ways to paste, once with an empty clipboard and once with
    // data that has no text.
    for (const char *way : {"Ctrl+V", "Shift+Insert", "menu"}) {
        QTest::addRow("%s, nothing on the clipboard", way) << way << false;
        QTest::addRow("%s, data that is no text", way) << way << true;
    }
}

void TestLongTextMemo::pasteWithoutClipboardTextDoesNothing()
{
    QFETCH(QString, way);
    QFETCH(bool, owned);
    ScreenFixture screens;
    Screen screen;
    screen.memo->SetText(QStringLiteral("kept"));
    // With everything selected, a paste that wrongly inserted an empty text would wipe out "kept"
    // and be noticed.
    screen.memo->selectAll();
    if (owned) {
        auto *data = new QMimeData;
        // The length is given because these are raw bytes, not a string. The clipboard takes
        // ownership of the data object, so it is not deleted here.
        data->setData(QStringLiteral("application/octet-stream"), QByteArray("\x01\x02", 2));
        QGuiApplication::clipboard()->setMimeData(data);
    } else {
        QGuiApplication::clipboard()->clear();
    }
    // Starts after SetText, so only changes made by the paste are counted.
    QSignalSpy changes(screen.memo, &LongTextMemo::Change);
    if (way == QLatin1String("Ctrl+V")) {
        Screen::Key(Qt::Key_V, Qt::ControlModifier);
    } else if (way == QLatin1String("Shift+Insert")) {
        Screen::Key(Qt::Key_Insert, Qt::ShiftModifier);
    } else {
        const std::unique_ptr<QMenu> menu = screen.memo->CreateContextMenu();
        const QList<QAction *> actions = menu->actions();
        const auto paste = std::find_if(actions.begin(), actions.end(),
                                        [](QAction *a) { return a->text() == QStringLiteral("&Paste"); });
        QVERIFY(paste != actions.end());
        // The entry must be there but greyed out; triggering a disabled action then does nothing.
        QVERIFY(!(*paste)->isEnabled());
        (*paste)->trigger();
    }
    QCOMPARE(screen.memo->Text(), QStringLiteral("kept"));
    QCOMPARE(changes.count(), 0);
}

// Each row gives a text and caret, the keys to press, then letters to type. Typing an "X" after a
// movement key shows in the text where the caret went.
void TestLongTextMemo::keysEditAsInATextBox_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("caret");
    QTest::addColumn<QKeySequence>("keys");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("caretAfter");
    const auto keys = [](std::initializer_list<QKeyCombination> combos) {
        std::vector<QKeyCombination> list(combos);
        // QKeySequence takes up to four chords, so shorter lists are filled up with empty ones; a
        // fifth chord would be dropped.
        list.resize(4, QKeyCombination::fromCombined(0));
        return QKeySequence(list[0], list[1], list[2], list[3]);
    };
    const auto ctrl = [](Qt::Key key) { return QKeyCombination(Qt::ControlModifier, key); };
    const auto shift = [](Qt::Key key) { return QKeyCombination(Qt::ShiftModifier, key); };

    QTest::newRow("typing at the caret") << "ac" << 1 << QKeySequence() << "b" << "abc" << 2;
    QTest::newRow("Alt with a letter types nothing")
        << "ab" << 1 << keys({QKeyCombination(Qt::AltModifier, Qt::Key_X)}) << "" << "ab" << 1;
    // The caret at 3 stands after the LF; one Backspace removes two units and leaves it at 1.
    QTest::newRow("Backspace takes a CR LF whole") << "a\r\nb" << 3 << keys({Qt::Key_Backspace}) << "" << "ab" << 1;
    QTest::newRow("Delete at a line's end takes its break") << "a\r\nb" << 1 << keys({Qt::Key_Delete}) << "" << "ab"
                                                            << 1;
    QTest::newRow("Backspace takes a character of two halves")
        << QStringLiteral("a\U0001F600") << 3 << keys({Qt::Key_Backspace}) << "" << "a" << 1;
    QTest::newRow("Enter types a line break, not the default button")
        << "ab" << 1 << keys({Qt::Key_Return}) << "" << "a\nb" << 2;
    QTest::newRow("Shift+Left selects, typing replaces") << "abc" << 3
                                                        << keys({shift(Qt::Key_Left), shift(Qt::Key_Left)}) << "X"
                                                        << "aX" << 2;
    QTest::newRow("Ctrl+A, Backspace empties") << "a\r\nb" << 0 << keys({ctrl(Qt::Key_A), Qt::Key_Backspace}) << ""
                                               << "" << 0;
    // From 1 the caret jumps to 3, never between CR and LF; the X goes in there and moves it to 4.
    QTest::newRow("Right steps over a CR LF") << "a\r\nb" << 1 << keys({Qt::Key_Right}) << "X" << "a\r\nXb" << 4;
    QTest::newRow("Left steps back over a CR LF") << "a\r\nb" << 3 << keys({Qt::Key_Left}) << "X" << "aX\r\nb" << 2;
    // The second line starts at 4, after the terminator. Column 1 is kept, so the caret lands on 5
    // and the Y moves it to 6.
    QTest::newRow("Down keeps the column past a record") << "xxx" + End + "xxx" << 1 << keys({Qt::Key_Down}) << "Y"
                                                        << "xxx" + End + "xYxx" << 6;
    QTest::newRow("Up on the first line goes to its start") << "ab" << 2 << keys({Qt::Key_Up}) << "X" << "Xab" << 1;
    // End stops at 2, before the CR. A record's terminator is different: there End goes past it.
    QTest::newRow("End stops before the line's break") << "ab\r\ncd" << 0 << keys({Qt::Key_End}) << "X"
                                                       << "abX\r\ncd" << 3;
    QTest::newRow("Ctrl+End goes to the text's end") << "a\nb" << 0 << keys({ctrl(Qt::Key_End)}) << "X" << "a\nbX"
                                                     << 4;
    // Cuts "c" from the end, goes Home and pastes: "ab" becomes "cab" with the caret after the
    // pasted letter.
    QTest::newRow("Ctrl+X, Ctrl+V puts the cut text elsewhere")
        << "abc" << 3 << keys({shift(Qt::Key_Left), ctrl(Qt::Key_X), Qt::Key_Home, ctrl(Qt::Key_V)}) << "" << "cab"
        << 1;
    QTest::newRow("Shift+Delete cuts, Shift+Insert pastes")
        << "abc" << 0 << keys({shift(Qt::Key_Right), shift(Qt::Key_Delete), Qt::Key_End, shift(Qt::Key_Insert)}) << ""
        << "bca" << 3;
}

void TestLongTextMemo::keysEditAsInATextBox()
{
    QFETCH(QString, text);
    QFETCH(int, caret);
    QFETCH(QKeySequence, keys);
    QFETCH(QString, typed);
    QFETCH(QString, expected);
    QFETCH(int, caretAfter);
    ScreenFixture screens;
    Screen screen;
    screen.memo->SetText(text);
    screen.memo->SetCaretPosition(caret);
    // Without this check, keys that went to another widget would look like an editing error.
    QCOMPARE(Screen::Focused(), screen.memo);
    if (!keys.isEmpty())
        Screen::Key(keys);
    QTest::keyClicks(Screen::Focused(), typed);
    QCOMPARE(screen.memo->Text(), expected);
    QCOMPARE(screen.memo->CaretPosition(), caretAfter);
    // Holds for every row, but matters for Enter: it must not also click the default button.
    QCOMPARE(screen.form->goes, 0);
}

void TestLongTextMemo::undoTakesBackTypingAndReplacing()
{
    ScreenFixture screens;
    Screen screen;
    screen.memo->SetText(QStringLiteral("start"));
    screen.memo->SetCaretPosition(5);
    QTest::keyClicks(Screen::Focused(), QStringLiteral(" typed"));
    // The Backspace is an undo step of its own, so the first Ctrl+Z brings back only the "d".
    Screen::Key(Qt::Key_Backspace);
    QCOMPARE(screen.memo->Text(), QStringLiteral("start type"));
    Screen::Key(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(screen.memo->Text(), QStringLiteral("start typed"));
    Screen::Key(Qt::Key_Z, Qt::ControlModifier); // the typing, at one go
    QCOMPARE(screen.memo->Text(), QStringLiteral("start"));
    // Redo brings back the whole run of typing in one step too, and sets up the text that the
    // replacement below must restore.
    Screen::Key(Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(screen.memo->Text(), QStringLiteral("start typed"));

    // A text that code puts in place of the user's comes back by Undo.
    screen.memo->ReplaceTextUndoably(QStringLiteral("a warning"));
    QCOMPARE(screen.memo->Text(), QStringLiteral("a warning"));
    Screen::Key(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(screen.memo->Text(), QStringLiteral("start typed"));
    // A text set by code starts afresh: nothing before it to undo.
    screen.memo->SetText(QStringLiteral("set"));
    Screen::Key(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(screen.memo->Text(), QStringLiteral("set"));
}

void TestLongTextMemo::tabLeavesAndEnterStays()
{
    ScreenFixture screens;
    Screen screen;
    screen.memo->SetText(QStringLiteral("text"));
    Screen::Key(Qt::Key_Tab);
    // Tab moves to the next control in tab order and must put no tab character into the text,
    // which is checked after the way back.
    QCOMPARE(Screen::Focused(), screen.form->Control<QWidget>(QStringLiteral("txtLine")));
    Screen::Key(Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(Screen::Focused(), screen.memo);
    QCOMPARE(screen.memo->Text(), QStringLiteral("text"));
    screen.memo->SetLocked(true);
    Screen::Key(Qt::Key_Return); // a locked memo leaves Enter to the screen
    QCOMPARE(screen.form->goes, 1);
    QCOMPARE(screen.memo->Text(), QStringLiteral("text"));
}

void TestLongTextMemo::mouseSelectionCopiesNoDisplayBreak()
{
    ScreenFixture screens;
    Screen screen;
    // Shown as three lines: two cut from one run, then a record's end.
    const QString text = QString(Run + 500, u'x') + End + QStringLiteral("abc");
    screen.memo->SetText(text);
    QCOMPARE(screen.memo->DisplayLineCount(), 3);
    QWidget *viewport = screen.memo->viewport();
    // A click at the start of the first line sets the anchor; the Shift+click past the end of the
    // third extends the selection over all 1504 units, across the cut at 1000.
    QTest::mouseClick(viewport, Qt::LeftButton, Qt::NoModifier, screen.PointOf(0, false));
    QCOMPARE(screen.memo->CaretPosition(), 0);
    QTest::mouseClick(viewport, Qt::LeftButton, Qt::ShiftModifier, screen.PointOf(2, true));
    QCOMPARE(screen.memo->SelectedText(), text);
    Screen::Key(Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), text);
}

void TestLongTextMemo::onlyTheLinesInViewAreLaidOut()
{
    ScreenFixture screens;
    Screen screen;
    const QString text = ExchangeText(4'000'000);
    QGuiApplication::clipboard()->setText(text);
    Screen::Key(Qt::Key_V, Qt::ControlModifier);
    (void)screen.memo->grab(); // a paint of what is in view
    // Edits at both ends of the text, so the memo has to handle a change in front of four million
    // characters as well as one at their end.
    Screen::Key(Qt::Key_Home, Qt::ControlModifier);
    QTest::keyClicks(Screen::Focused(), QStringLiteral("a"));
    Screen::Key(Qt::Key_End, Qt::ControlModifier);
    Screen::Key(Qt::Key_Backspace);
    (void)screen.memo->grab();
    // The Backspace took the last terminator, hence the text without its last unit.
    QCOMPARE(screen.memo->Text(), QStringLiteral("a") + text.chopped(1));
    // A record is about 70 to 74 units long, so there are over 54,000 lines, well above the 40,000
    // asked for here. This shows that the text really was divided.
    QVERIFY(screen.memo->DisplayLineCount() > text.size() / 100);
    // No line laid out was longer than a display line may be.
    QVERIFY2(screen.memo->LongestLaidOut() <= Run + 1, qPrintable(QString::number(screen.memo->LongestLaidOut())));
    // The caret's line, the last, is in view.
    const qsizetype last = screen.memo->DisplayLineCount() - 1;
    QVERIFY(screen.memo->TopLine() <= last && last < screen.memo->TopLine() + 20);
}

void TestLongTextMemo::theCaretIsKeptInView()
{
    ScreenFixture screens;
    Screen screen;
    QString text;
    // Each line has 301 units, short enough not to be cut but wider than the memo, and 40 of them
    // are higher than it. Both scroll bars are therefore needed.
    for (int i = 0; i < 40; ++i)
        text += QString(300, u'x') + End;
    screen.memo->SetText(text);
    QScrollBar *across = screen.memo->horizontalScrollBar();
    QScrollBar *down = screen.memo->verticalScrollBar();
    const QWidget *memo = screen.memo; // asked as an input method asks
    const auto caret = [memo] { return memo->inputMethodQuery(Qt::ImCursorRectangle).toRect(); };
    // The caret rectangle is in the memo's coordinates, so it is compared with the viewport's
    // geometry in the memo, not with its own rectangle.
    const auto inView = [&] { return screen.memo->viewport()->geometry().contains(caret().center()); };
    // End leaves the caret after the terminator, on its own line: the
    // position is also the next line's start.
    Screen::Key(Qt::Key_End);
    QCOMPARE(screen.memo->CaretPosition(), 301);
    QVERIFY(across->value() > 0);
    QVERIFY(inView());
    // Position 301 could be drawn on either line; the caret's top must lie within the first row.
    QVERIFY(caret().top() < screen.memo->viewport()->y() + screen.memo->fontMetrics().height());
    Screen::Key(Qt::Key_Home);
    // Home returns to the start of the first line, not the second, and scrolls all the way back to
    // the left.
    QCOMPARE(across->value(), 0);
    Screen::Key(Qt::Key_End, Qt::ControlModifier);
    QVERIFY(down->value() > 0);
    QVERIFY(inView());
    // Moving up while selecting must scroll like plain movement, so the moving end of the
    // selection stays in view.
    Screen::Key(Qt::Key_Up, Qt::ShiftModifier);
    QVERIFY(inView());
}

// The test class is declared in a source file, so the moc output for it has to be included here,
// after the class.
QTEST_MAIN(TestLongTextMemo)
#include "tst_longtextmemo.moc"
