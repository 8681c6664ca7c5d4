#include "data/DatabasePath.h"
#include "data/RecordCursor.h"
#include "data/RecordSources.h"
#include "fixtures/ScreenFixture.h"
#include "fixtures/TestDatabase.h"
#include "platform/Controls.h"
#include "platform/CursorEvents.h"
#include "platform/Form.h"

#include <QElapsedTimer>
#include <QLineEdit>
#include <QProcess>
#include <QSignalSpy>
#include <QtTest>

namespace {

using namespace ControlStyle;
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

class TestForm : public Form
{
public:
    explicit TestForm(const QString &name)
        : Form(name)
    {
        SetInsideSize(3300, 3000);
        CreateControls(TestControls);
        SetDefaultButton(Control<PictureButton>(QStringLiteral("cmdGo")));
        SetCancelButton(Control<PictureButton>(QStringLiteral("cmdClose")));
        for (const char *name : {"cmdOther", "cmdGo", "cmdClose"})
            connect(Control<PictureButton>(QString::fromLatin1(name)), &PictureButton::Click, this,
                    [this, name] { pressed << QString::fromLatin1(name); });
    }
    QStringList pressed;
    int activations = 0;

protected:
    void OnActivate() override { ++activations; }
};

TestForm *ShowTestForm(const QString &name)
{
    Forms::Show(name);
    return static_cast<TestForm *>(Forms::Find(name));
}

} // namespace

class TestPlatform : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void sortedListPlacesEachEntryInOrder_data();
    void sortedListPlacesEachEntryInOrder();
    void settingListIndexRunsClick();
    void focusIsNoSelection();
    void memoKeepsItsTextExactly_data();
    void memoKeepsItsTextExactly();
    void enterInTheComboIsNoChoice();
    void labelChangesOnlyOnARealChange();
    void typingIntoABoundBoxIsAPendingValue();
    void undoableReplacementKeepsTheOldText();
    void enterAndEscPressTheScreensButtons();
    void disabledPictureLooksDifferent();
    void activationReturnsToTheLastActiveWindow();
    void staleActivationReportsChangeNothing();
    void closeBoxActsAsTheCloseButton();
    void timerTicksByHandAndKeepsItsTag();
    void standardAnswersToCursorEvents();
    void unknownNameStopsTheProgram_data();
    void unknownNameStopsTheProgram();
};

void TestPlatform::initTestCase()
{
    for (const char *name : {"frmA", "frmB"})
        Forms::Register(QString::fromLatin1(name), [name] { return new TestForm(QString::fromLatin1(name)); });
}

void TestPlatform::sortedListPlacesEachEntryInOrder_data()
{
    QTest::addColumn<QStringList>("added");
    QTest::addColumn<QStringList>("listed");
    QTest::newRow("as a person reads") << QStringList{"cherry", "Banana", "apple"} << QStringList{"apple", "Banana", "cherry"};
    QTest::newRow("case ties stay in one order") << QStringList{"apple", "Apple", "APPLE", "apple"}
                                                 << QStringList{"APPLE", "Apple", "apple", "apple"};
    QTest::newRow("umlauts fold") << QStringList{"äpfel", "Äpfel", "zebra"} << QStringList{"zebra", "Äpfel", "äpfel"};
    QStringList many;
    for (int i = 999; i >= 0; --i)
        many << QStringLiteral("k%1").arg(i, 4, 10, QLatin1Char('0'));
    QStringList sorted = many;
    std::sort(sorted.begin(), sorted.end());
    QTest::newRow("a thousand backwards") << many << sorted;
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
    QCOMPARE(list.ListIndex(), -1);
}

void TestPlatform::settingListIndexRunsClick()
{
    SortedListBox list;
    QSignalSpy clicks(&list, &SortedListBox::Click);
    QVERIFY(!list.SetListIndex(0)); // an empty list has no entry 0
    QCOMPARE(clicks.count(), 0);
    list.AddItem(QStringLiteral("b"));
    list.AddItem(QStringLiteral("a"));
    QVERIFY(list.SetListIndex(1));
    QCOMPARE(clicks.count(), 1);
    QCOMPARE(list.Text(), QStringLiteral("b"));
    QVERIFY(list.SetListIndex(1));
    QCOMPARE(clicks.count(), 2);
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
    QApplication::sendEvent(list, &focusIn);
    QCOMPARE(clicks.count(), 0);
    QCOMPARE(list->ListIndex(), -1);
    // A click on an entry is a choice, also on the one already current.
    const QRect first = list->visualRect(list->model()->index(list->currentIndex().isValid() ? list->currentIndex().row() : 0, 0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, first.center());
    QCOMPARE(clicks.count(), 1);
    QVERIFY(list->ListIndex() >= 0);
    QTest::keyClick(list, Qt::Key_Down);
    QCOMPARE(clicks.count(), 2);
    QCOMPARE(list->ListIndex(), 1);
    // Nothing the user does leaves the list without a selection.
    const QRect second = list->visualRect(list->model()->index(1, 0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier, second.center());
    QCOMPARE(list->ListIndex(), 1);
}

void TestPlatform::memoKeepsItsTextExactly_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("carriage returns") << QStringLiteral("one\r\ntwo");
    QTest::newRow("no-break space") << QStringLiteral("a\u00A0b");
    QTest::newRow("line separator") << QStringLiteral("c\u2028d");
    QTest::newRow("tab") << QStringLiteral("e\tf");
}

void TestPlatform::memoKeepsItsTextExactly()
{
    QFETCH(QString, text);
    TestDatabase db({MakeRiddle(text, QStringLiteral("answer"))});
    ScreenFixture screens;
    MemoBox memo;
    memo.SetText(text);
    QCOMPARE(memo.Text(), text);
    memo.SetText(QString());
    memo.ReplaceTextUndoably(text);
    QCOMPARE(memo.Text(), text);

    // Shown from a cursor and written back untouched: the row is unchanged.
    RecordCursor cursor;
    MemoBox bound;
    bound.SetDataSource(&cursor);
    bound.SetDataField(QStringLiteral("Riddle"));
    cursor.SetDatabaseName(DatabasePath());
    cursor.SetRecordSource(RecordSources::Riddles);
    QVERIFY(cursor.Refresh().ok());
    QCOMPARE(bound.Text(), text);
    bound.SetText(bound.Text());
    QVERIFY(cursor.UpdateRecord().ok());
    QCOMPARE(db.Riddles().first().parts[0], text);

    // Typed, a no-break space stays one.
    MemoBox typed;
    typed.show();
    QTest::keyClicks(typed.viewport(), QStringLiteral("x\u00A0y"));
    QCOMPARE(typed.Text(), QStringLiteral("x\u00A0y"));
}

void TestPlatform::enterInTheComboIsNoChoice()
{
    ScreenFixture screens;
    ComboBox combo;
    combo.AddItem(QStringLiteral("Ben"));
    combo.AddItem(QStringLiteral("Ann"));
    combo.show();
    QSignalSpy clicks(&combo, &ComboBox::Click);
    for (const QString &typed : {QStringLiteral("Ben"), QStringLiteral("ben")}) {
        combo.lineEdit()->selectAll();
        QTest::keyClicks(combo.lineEdit(), typed);
        QTest::keyClick(combo.lineEdit(), Qt::Key_Return);
    }
    QCOMPARE(clicks.count(), 0);
    combo.SetListIndex(0);
    QCOMPARE(combo.Text(), QStringLiteral("Ann")); // sorted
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
    QCOMPARE(answerChanges.count(), 1);
    QCOMPARE(bodyChanges.count(), 1);
    answer.selectAll();
    QTest::keyClicks(&answer, QStringLiteral("new"));
    body.moveCursor(QTextCursor::End);
    QTest::keyClicks(body.viewport(), QStringLiteral(" typed"));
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
    QTest::keyClick(body.viewport(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(body.Text(), QStringLiteral("my long riddle"));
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
    QTest::keyClick(line, Qt::Key_Return);
    QCOMPARE(form->pressed, QStringList{QStringLiteral("cmdGo")});
    memo->setFocus();
    QTest::keyClick(memo->viewport(), Qt::Key_Return); // a new line in an editable memo
    QCOMPARE(memo->Text(), QStringLiteral("\n"));
    other->setFocus();
    QTest::keyClick(other, Qt::Key_Return); // Enter presses the button with the focus
    QCOMPARE(form->pressed.last(), QStringLiteral("cmdOther"));
    QTest::keyClick(line, Qt::Key_Escape);
    QCOMPARE(form->pressed.last(), QStringLiteral("cmdClose"));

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
    Forms::Hide(QStringLiteral("frmB"));
    QCOMPARE(Forms::ActiveForm(), a);
    QCOMPARE(a->activations, 2);
    ShowTestForm(QStringLiteral("frmB"));
    Forms::Unload(QStringLiteral("frmB"));
    QCOMPARE(Forms::ActiveForm(), a);
    QCOMPARE(a->activations, 3);
    ProcessEvents(); // whatever the window system says later changes nothing
    QCOMPARE(a->activations, 3);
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
    for (int i = 0; i < 20 && clock.elapsed() < 2000; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    QCOMPARE(Forms::ActiveForm(), b);
    QCOMPARE(a->activations, 1);
    QCOMPARE(b->activations, 1);

    // An activation the program did not ask for is the user's own choice.
    a->activateWindow();
    ProcessEvents();
    QCOMPARE(Forms::ActiveForm(), a);
    QCOMPARE(a->activations, 2);
}

void TestPlatform::closeBoxActsAsTheCloseButton()
{
    ScreenFixture screens;
    TestForm *a = ShowTestForm(QStringLiteral("frmA"));
    QVERIFY(!a->close()); // the screen decides; here its close button runs
    QCOMPARE(a->pressed, QStringList{QStringLiteral("cmdClose")});
    QVERIFY(Forms::IsLoaded(QStringLiteral("frmA")));
}

void TestPlatform::timerTicksByHandAndKeepsItsTag()
{
    FormTimer timer;
    QSignalSpy ticks(&timer, &FormTimer::Timer);
    timer.SetInterval(1);
    QVERIFY(!timer.Enabled());
    timer.SetTag(QStringLiteral("!"));
    timer.Fire();
    QCOMPARE(ticks.count(), 1);
    QCOMPARE(timer.Tag(), QStringLiteral("!"));
    timer.SetEnabled(true);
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
    QCOMPARE(screens.messages.texts, QStringList{QStringLiteral("Data error event hit err:No current record.")});

    RecordCursor cursor(QStringLiteral("DataTest"));
    cursor.SetDatabaseName(DatabasePath());
    cursor.SetRecordSource(RecordSources::Riddles);
    cursor.SetRepositionHandler([&] { ShowRecordPosition(cursor, QStringLiteral("Riddle: ")); });
    QVERIFY(cursor.Refresh().ok());
    QCOMPARE(cursor.Caption(), QStringLiteral("Riddle: 1"));
    QVERIFY(cursor.Recordset().MoveLast().ok());
    QCOMPARE(cursor.Caption(), QStringLiteral("Riddle: 3"));
    QVERIFY(cursor.Recordset().MoveNext().ok());
    QCOMPARE(cursor.Caption(), QStringLiteral("Riddle: 0"));
}

void TestPlatform::unknownNameStopsTheProgram_data()
{
    QTest::addColumn<QString>("message");
    QTest::newRow("control") << "Screen frmA has no control named cmdNone";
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
                    static const BindingSpec bindings[] = {{.control = "lblNone", .cursor = "DataOne"}};
                    Build({.controls = TestControls, .cursors = cursors, .bindings = bindings});
                }
            };
            BadBinding bad;
        }
        QFAIL("the unknown name went through");
    }
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("ENIGMORA_CHILD"), QString::fromLatin1(row));
    child.setProcessEnvironment(environment);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("unknownNameStopsTheProgram:") + QString::fromLatin1(row)});
    QVERIFY(child.waitForFinished(30000));
    const QString output = QString::fromLocal8Bit(child.readAllStandardError() + child.readAllStandardOutput());
    QVERIFY2(child.exitStatus() == QProcess::CrashExit || child.exitCode() != 0, qPrintable(output));
    QVERIFY2(output.contains(message), qPrintable(output));
    QVERIFY2(!output.contains(QStringLiteral("the unknown name went through")), qPrintable(output));
}

QTEST_MAIN(TestPlatform)
#include "tst_platform.moc"
