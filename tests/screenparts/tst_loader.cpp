#include "browse/BrowseScreens.h"
#include "browse/SelectScreen.h"
#include "data/RecordCursor.h"
#include "data/RecordSources.h"
#include "fixtures/ScreenFixture.h"
#include "fixtures/TestDatabase.h"
#include "platform/BoundLabel.h"
#include "platform/FormTimer.h"
#include "platform/MemoBox.h"
#include "platform/PictureButton.h"
#include "platform/SortedListBox.h"
#include "platform/Form.h"
#include "platform/Screens.h"
#include "screenparts/IncrementalListLoader.h"

#include <QtTest>

namespace {

using State = IncrementalListLoader::State;

QStringList Entries(const SortedListBox *list)
{
    QStringList entries;
    for (qsizetype i = 0; i < list->ListCount(); ++i)
        entries << list->List(i);
    return entries;
}

QVector<RiddleRecord> RiddlesWithAnswers(const QStringList &answers)
{
    QVector<RiddleRecord> riddles;
    for (qsizetype i = 0; i < answers.size(); ++i)
        riddles << MakeRiddle(QStringLiteral("Body %1").arg(i + 1), answers[i], QStringLiteral("Author %1").arg(i + 1));
    return riddles;
}

// The select-by-answer screen as its load leaves it, with the parts that the
// loader works on at hand. Ticks are given by hand: nothing here runs the
// event loop, so the real timer never fires.
struct AnswerScreen
{
    AnswerScreen()
        : form(static_cast<SelectScreen *>(Forms::Load(ScreenName::SelectByAnswer)))
        , list(form->Control<SortedListBox>(QStringLiteral("lstAnswers")))
        , riddle(form->Control<MemoBox>(QStringLiteral("txtRiddle")))
        , stop(form->Control<PictureButton>(QStringLiteral("cmdStop")))
        , count(form->Control<BoundLabel>(QStringLiteral("lblTotalListIndex")))
        , timer(form->Loader().Parts().timer)
    {
    }
    const IncrementalListLoader &loader() const { return form->Loader(); }
    // Ticks until loading ends; the number of ticks it took.
    int TickToEnd(int limit = 1000)
    {
        int ticks = 0;
        while (loader().IsLoading() && ticks < limit) {
            timer->Fire();
            ++ticks;
        }
        return ticks;
    }
    bool Loading() const { return !list->isEnabled() && !riddle->isEnabled() && stop->isEnabled(); }
    bool Finished() const { return list->isEnabled() && riddle->isEnabled() && !stop->isEnabled(); }

    SelectScreen *form;
    SortedListBox *list;
    MemoBox *riddle;
    PictureButton *stop;
    BoundLabel *count;
    FormTimer *timer;
};

// A screen of its own with a loader over crypticdb, read in its stored
// order, as the random-riddle screen has it: held controls, a count not
// shown, no stop button, the end selecting entry 0.
const ControlSpec StoredOrderControls[] = {
    {.name = "lstAnswers", .kind = ControlKind::SortedList, .place = {0, 0, 1500, 1500}},
    {.name = "txtRiddle", .kind = ControlKind::MemoBox, .place = {1500, 0, 1500, 1500}},
    {.name = "cmdRandom", .kind = ControlKind::PictureButton, .place = {0, 1500, 1500, 375}},
    {.name = "lblAnswer", .kind = ControlKind::Label, .place = {0, 0, 15, 15}, .text = "label1",
     .style = ControlStyle::Hidden},
};
const CursorSpec StoredOrderCursors[] = {{.name = "DataDisplay1", .recordSource = "crypticdb"}};
const TimerSpec StoredOrderTimers[] = {{.name = "TimerDisplay1", .interval = 1}};
const BindingSpec StoredOrderBindings[] = {{.control = "lblAnswer", .cursor = "DataDisplay1", .field = "Answer"}};
const ListLoaderRow StoredOrderRow = {.cursor = "DataDisplay1",
                                      .listKey = "Answer",
                                      .label = "lblAnswer",
                                      .list = "lstAnswers",
                                      .timer = "TimerDisplay1",
                                      .keepsCount = true,
                                      .held = {"lstAnswers", "txtRiddle", "cmdRandom"},
                                      .atEnd = ListLoaderRow::End::SelectsFirstEntry};

class StoredOrderForm : public Form
{
public:
    StoredOrderForm()
        : Form(QStringLiteral("frmStoredOrder"))
    {
        Build({.controls = StoredOrderControls,
               .cursors = StoredOrderCursors,
               .timers = StoredOrderTimers,
               .bindings = StoredOrderBindings});
    }
};

struct StoredOrderLoader
{
    StoredOrderLoader()
        : loader(window, StoredOrderRow, [this] { ++extraWork; })
    {
        QObject::connect(list, &SortedListBox::Click, list, [this] { ++clicks; });
    }
    int TickToEnd()
    {
        int ticks = 0;
        while (loader.IsLoading() && ticks < 1000) {
            timer->Fire();
            ++ticks;
        }
        return ticks;
    }

    StoredOrderForm window;
    RecordCursor &cursor = window.Cursor(QStringLiteral("DataDisplay1"));
    BoundLabel *label = window.Control<BoundLabel>(QStringLiteral("lblAnswer"));
    SortedListBox *list = window.Control<SortedListBox>(QStringLiteral("lstAnswers"));
    MemoBox *box = window.Control<MemoBox>(QStringLiteral("txtRiddle"));
    PictureButton *button = window.Control<PictureButton>(QStringLiteral("cmdRandom"));
    FormTimer *timer = window.Control<FormTimer>(QStringLiteral("TimerDisplay1"));
    int extraWork = 0;
    int clicks = 0;
    IncrementalListLoader loader;
};

} // namespace

class TestLoader : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void emptySourceEndsAtTheFirstTick();
    void oneRecordEndsAtTheSecondTickAndIsSelected();
    void eachRecordTakesOneTick_data();
    void eachRecordTakesOneTick();
    void firstEmptyKeyIsSkippedAndLoadingGoesOn();
    void storedOrderListHoldsEachRunOnce_data();
    void storedOrderListHoldsEachRunOnce();
    void stopKeepsWhatWasLoadedForGood();
    void caseOnlyChangeAfterTheEndTouchesNothing();
    void clickBetweenTheLastMoveAndTheEndLosesAndRepeatsNothing_data();
    void clickBetweenTheLastMoveAndTheEndLosesAndRepeatsNothing();
    void extraWorkRunsAtEveryChangeAlsoAfterTheEnd();
    void realTimerFinishesASmallTable();
    void heldFileDelaysLoadingWithoutEndingIt_data();
    void heldFileDelaysLoadingWithoutEndingIt();
    void fileHeldBeforeTheFirstOpenIsOpenedByALaterTick();
    void damageEndsLoadingWithOneMessage();
};

void TestLoader::initTestCase()
{
    RegisterBrowseScreens();
}

void TestLoader::emptySourceEndsAtTheFirstTick()
{
    TestDatabase db;
    ScreenFixture fixture;
    AnswerScreen s;
    QCOMPARE(s.loader().LoaderState(), State::Loading);
    QCOMPARE(s.list->ListCount(), 0);
    QVERIFY(s.Finished());
    QVERIFY(s.timer->Enabled());

    QCOMPARE(s.TickToEnd(), 1);
    QVERIFY(!s.timer->Enabled());
    QCOMPARE(s.timer->Tag(), QStringLiteral("!"));
    QCOMPARE(s.list->ListCount(), 0);
    QCOMPARE(s.list->ListIndex(), -1);
    QVERIFY(s.Finished());
    QCOMPARE(s.riddle->Text(), QStringLiteral("The riddle will be displayed here."));
    QVERIFY(fixture.messages.texts.isEmpty());
}

void TestLoader::oneRecordEndsAtTheSecondTickAndIsSelected()
{
    TestDatabase db({MakeRiddle(QStringLiteral("Only body"), QStringLiteral("Only"), QStringLiteral("Me"))});
    ScreenFixture fixture;
    AnswerScreen s;
    QCOMPARE(Entries(s.list), QStringList{QStringLiteral("Only")});
    QCOMPARE(s.loader().Count(), 1);
    QCOMPARE(s.count->Caption(), QStringLiteral("1"));
    QVERIFY(s.Loading());
    QCOMPARE(s.timer->Tag(), QString());

    s.timer->Fire();
    QCOMPARE(s.loader().LoaderState(), State::Loading);
    QVERIFY(s.Finished());
    QCOMPARE(s.list->ListIndex(), -1);

    s.timer->Fire();
    QCOMPARE(s.loader().LoaderState(), State::Ended);
    QCOMPARE(s.list->ListIndex(), 0);
    QCOMPARE(s.riddle->Text(), QStringLiteral("Only body"));
    QCOMPARE(Entries(s.list), QStringList{QStringLiteral("Only")});
    QVERIFY(s.Finished());
}

void TestLoader::eachRecordTakesOneTick_data()
{
    QTest::addColumn<QStringList>("answers");
    QTest::addColumn<QStringList>("listed");
    QTest::newRow("distinct") << QStringList{"c", "a", "b"} << QStringList{"a", "b", "c"};
    QTest::newRow("shared answers listed once") << QStringList{"b", "a", "b", "a", "b"} << QStringList{"a", "b"};
    // The source orders case variants by key, so a spelling comes back after
    // another one; each spelling is still listed once, beside its variants.
    QTest::newRow("case variants interleaved") << QStringList{"Sky", "SKY", "Sky", "sky", "SKY"}
                                                << QStringList{"SKY", "Sky", "sky"};
    QTest::newRow("variants across a page") << [] {
        QStringList answers;
        for (int i = 0; i < 700; ++i)
            answers << (i % 2 ? QStringLiteral("Echo") : QStringLiteral("ECHO"));
        return answers;
    }() << QStringList{"ECHO", "Echo"};
}

void TestLoader::eachRecordTakesOneTick()
{
    QFETCH(QStringList, answers);
    QFETCH(QStringList, listed);
    TestDatabase db(RiddlesWithAnswers(answers));
    ScreenFixture fixture;
    AnswerScreen s;
    QCOMPARE(s.TickToEnd(), answers.size() + 1);
    QCOMPARE(Entries(s.list), listed);
    QCOMPARE(s.loader().Count(), listed.size());
    QCOMPARE(s.count->Caption(), QString::number(listed.size()));
}

void TestLoader::firstEmptyKeyIsSkippedAndLoadingGoesOn()
{
    // riddleQuery puts the riddle without an answer first.
    TestDatabase db(RiddlesWithAnswers({"b", "", "a"}));
    ScreenFixture fixture;
    AnswerScreen s;
    QCOMPARE(s.list->ListCount(), 0);
    QVERIFY(s.Loading());
    QCOMPARE(s.timer->Tag(), QString());
    QCOMPARE(s.count->Caption(), QString());

    s.timer->Fire();
    QCOMPARE(Entries(s.list), QStringList{"a"});
    QCOMPARE(s.TickToEnd(), 3);
    QCOMPARE(Entries(s.list), (QStringList{"a", "b"}));
}

void TestLoader::storedOrderListHoldsEachRunOnce_data()
{
    QTest::addColumn<QStringList>("answers");
    QTest::addColumn<QStringList>("listed");
    QTest::newRow("a, a, empty, b") << QStringList{"a", "a", "", "b"} << QStringList{"a", "b"};
    // An empty key between two equal keys ends the run.
    QTest::newRow("a, empty, a") << QStringList{"a", "", "a"} << QStringList{"a", "a"};
    // The random screen's list: an answer spread over the table is listed
    // once for each place it has.
    QTest::newRow("x at the first and the last riddle") << QStringList{"x", "m", "n", "m", "x"}
                                                         << QStringList{"m", "m", "n", "x", "x"};
    // The move past the end leaves the empty label unchanged, so no step
    // ends the loading setting; the end of loading must.
    QTest::newRow("empty key last") << QStringList{"a", "b", ""} << QStringList{"a", "b"};
    QTest::newRow("only empty keys") << QStringList{"", ""} << QStringList{};
}

void TestLoader::storedOrderListHoldsEachRunOnce()
{
    QFETCH(QStringList, answers);
    QFETCH(QStringList, listed);
    TestDatabase db(RiddlesWithAnswers(answers));
    StoredOrderLoader l;
    ListLoaderStart start;
    start.cursors = {&l.cursor};
    l.loader.Start(start);
    QCOMPARE(l.TickToEnd(), answers.size() + 1);
    QCOMPARE(Entries(l.list), listed);
    QCOMPARE(l.loader.Count(), listed.size());
    QCOMPARE(l.list->ListIndex(), listed.isEmpty() ? -1 : 0);
    QCOMPARE(l.clicks, listed.isEmpty() ? 0 : 1);
    for (QWidget *held : std::initializer_list<QWidget *>{l.list, l.box, l.button})
        QVERIFY(held->isEnabled());
    QCOMPARE(l.timer->Tag(), QStringLiteral("!"));
    QVERIFY(!l.timer->Enabled());
}

void TestLoader::stopKeepsWhatWasLoadedForGood()
{
    TestDatabase db(RiddlesWithAnswers({"a", "b", "c", "d", "e"}));
    ScreenFixture fixture;
    AnswerScreen s;
    s.timer->Fire();
    QCOMPARE(Entries(s.list), (QStringList{"a", "b"}));

    s.stop->click();
    QCOMPARE(s.loader().LoaderState(), State::Ended);
    QVERIFY(!s.timer->Enabled());
    QCOMPARE(s.timer->Tag(), QStringLiteral("!"));
    QVERIFY(s.Finished());
    QCOMPARE(s.list->ListIndex(), -1);
    QCOMPARE(s.riddle->Text(), QStringLiteral("The riddle will be displayed here."));

    // A stray tick and the user's own selection and steps add nothing, and
    // the stop button never comes back.
    for (int i = 0; i < 10; ++i)
        s.timer->Fire();
    s.list->SetListIndex(1);
    QCOMPARE(s.riddle->Text(), QStringLiteral("Body 2"));
    QCOMPARE(Entries(s.list), (QStringList{"a", "b"}));
    QCOMPARE(s.loader().Count(), 2);
    QCOMPARE(s.count->Caption(), QStringLiteral("2"));
    QVERIFY(s.Finished());
}

void TestLoader::caseOnlyChangeAfterTheEndTouchesNothing()
{
    TestDatabase db(RiddlesWithAnswers({"Sky", "moon", "sky"}));
    ScreenFixture fixture;
    AnswerScreen s;
    s.TickToEnd();
    // The label's change from "Sky" to "sky" is a change, so both spellings
    // are listed, the exact order placing capitals first.
    const QStringList listed{"moon", "Sky", "sky"};
    QCOMPARE(Entries(s.list), listed);
    s.list->SetListIndex(1);
    auto *next = s.form->Control<PictureButton>(QStringLiteral("cmdFindNext"));
    QVERIFY(next->isEnabled());

    next->click();
    QCOMPARE(s.riddle->Text(), QStringLiteral("Body 3"));
    QCOMPARE(s.form->Control<BoundLabel>(QStringLiteral("lblAnswer"))->Caption(), QStringLiteral("sky"));
    QCOMPARE(Entries(s.list), listed);
    QCOMPARE(s.count->Caption(), QStringLiteral("3"));
    QCOMPARE(s.timer->Tag(), QStringLiteral("!"));
    QVERIFY(s.Finished());
    QVERIFY(next->isEnabled());
    QCOMPARE(s.list->ListIndex(), 1);
}

void TestLoader::clickBetweenTheLastMoveAndTheEndLosesAndRepeatsNothing_data()
{
    QTest::addColumn<int>("clicked");
    QTest::newRow("first entry") << 0;
    QTest::newRow("middle entry") << 1;
    QTest::newRow("last entry") << 2;
}

void TestLoader::clickBetweenTheLastMoveAndTheEndLosesAndRepeatsNothing()
{
    QFETCH(int, clicked);
    TestDatabase db(RiddlesWithAnswers({"a", "b", "c"}));
    ScreenFixture fixture;
    AnswerScreen s;
    s.timer->Fire();
    s.timer->Fire();
    s.timer->Fire(); // past the last record: the list is complete and usable
    QVERIFY(s.Finished());
    QCOMPARE(s.loader().LoaderState(), State::Loading);

    s.list->SetListIndex(clicked);
    const QString shown = QStringLiteral("Body %1").arg(clicked + 1);
    QCOMPARE(s.riddle->Text(), shown);
    for (int i = 0; i < 10; ++i)
        s.timer->Fire();
    QCOMPARE(s.loader().LoaderState(), State::Ended);
    QCOMPARE(Entries(s.list), (QStringList{"a", "b", "c"}));
    QCOMPARE(s.count->Caption(), QStringLiteral("3"));
    // The user's selection stands; the end of loading does not replace it.
    QCOMPARE(s.list->ListIndex(), clicked);
    QCOMPARE(s.riddle->Text(), shown);
    QVERIFY(s.Finished());
    QVERIFY(!s.timer->Enabled());
    QCOMPARE(s.timer->Tag(), QStringLiteral("!"));
}

void TestLoader::extraWorkRunsAtEveryChangeAlsoAfterTheEnd()
{
    TestDatabase db(RiddlesWithAnswers({"a", "b"}));
    StoredOrderLoader l;
    ListLoaderStart start;
    QStringList order;
    start.afterTimerOff = [&] { order << (l.timer->Enabled() ? "timer on" : "timer off"); };
    start.cursors = {&l.cursor};
    start.repaint = [&] { order << (l.cursor.DatabaseName() == db.path() ? "named" : "unnamed"); };
    l.loader.Start(start);
    QCOMPARE(order, (QStringList{"timer off", "named"}));
    QVERIFY(l.timer->Enabled());
    QCOMPARE(l.extraWork, 1); // the opening: "a"
    l.TickToEnd();
    QCOMPARE(l.extraWork, 3); // "b", then past the end
    // The end selected "a": the find is the screen's, so only the extra
    // work runs.
    QVERIFY(l.cursor.Recordset().FindFirst(QStringLiteral("Answer"), QStringLiteral("b")).ok());
    QCOMPARE(l.extraWork, 4);
    QCOMPARE(Entries(l.list), (QStringList{"a", "b"}));
}

void TestLoader::realTimerFinishesASmallTable()
{
    TestDatabase db(RiddlesWithAnswers({"e", "d", "c", "b", "a", "c"}));
    ScreenFixture fixture;
    AnswerScreen s;
    QTRY_VERIFY_WITH_TIMEOUT(!s.loader().IsLoading(), 5000);
    QCOMPARE(Entries(s.list), (QStringList{"a", "b", "c", "d", "e"}));
    QCOMPARE(s.list->ListIndex(), 0);
    QCOMPARE(s.riddle->Text(), QStringLiteral("Body 5"));
    QVERIFY(!s.timer->Enabled());
    QVERIFY(s.Finished());
}

void TestLoader::heldFileDelaysLoadingWithoutEndingIt_data()
{
    QTest::addColumn<bool>("realTimer");
    QTest::newRow("ticks by hand") << false;
    // The event loop runs, so the reads share a read transaction.
    QTest::newRow("real timer") << true;
}

// Another program holding the file is no end of the data, and no tick
// stalls the screen for the busy timeout while it holds it.
void TestLoader::heldFileDelaysLoadingWithoutEndingIt()
{
    QFETCH(bool, realTimer);
    const QStringList answers{"e", "d", "c", "b", "a", "f", "g"};
    TestDatabase db(RiddlesWithAnswers(answers));
    ScreenFixture fixture;
    AnswerScreen s;
    s.timer->Fire();
    QCOMPARE(Entries(s.list), (QStringList{"a", "b"}));

    FileLock lock(db.path());
    QVERIFY(lock.held());
    QElapsedTimer held;
    held.start();
    if (realTimer) {
        QTest::qWait(300);
    } else {
        for (int i = 0; i < 5; ++i)
            s.timer->Fire();
    }
    QVERIFY2(held.elapsed() < 2000, "a tick waited on the held file");
    QCOMPARE(s.loader().LoaderState(), State::Loading);
    QCOMPARE(Entries(s.list), (QStringList{"a", "b"}));
    QVERIFY(s.Loading());
    lock.Release();

    if (realTimer)
        QTRY_VERIFY_WITH_TIMEOUT(!s.loader().IsLoading(), 5000);
    else
        s.TickToEnd();
    QCOMPARE(s.loader().LoaderState(), State::Ended);
    QCOMPARE(Entries(s.list), (QStringList{"a", "b", "c", "d", "e", "f", "g"}));
    QCOMPARE(s.count->Caption(), QStringLiteral("7"));
    QCOMPARE(s.list->ListIndex(), 0);
    QVERIFY(s.Finished());
    QVERIFY(fixture.messages.texts.isEmpty());
}

// Held before the loader first opens its source, and before any cursor has
// made the connection: neither the start nor a tick waits out the busy
// timeout (the connection's own first read of the file included), and once
// the file is let go a tick opens the source and loading runs to its end.
void TestLoader::fileHeldBeforeTheFirstOpenIsOpenedByALaterTick()
{
    TestDatabase db(RiddlesWithAnswers({"b", "a", "c"}));
    ScreenFixture fixture;
    StoredOrderLoader l;
    FileLock lock(db.path());
    QVERIFY(lock.held());
    QElapsedTimer held;
    held.start();
    ListLoaderStart start;
    start.cursors = {&l.cursor};
    l.loader.Start(start);
    for (int i = 0; i < 3; ++i)
        l.timer->Fire();
    QVERIFY2(held.elapsed() < 2000, "the start or a tick waited on the held file");
    QVERIFY(l.loader.IsLoading());
    QVERIFY(!l.cursor.IsOpen());
    QVERIFY(l.cursor.OpenFailure().IsBusy());
    QCOMPARE(l.list->ListCount(), 0);
    // The open after a load leaves the cursor to the loader's ticks.
    QVERIFY(l.cursor.OpenAfterLoad().ok());
    QVERIFY2(held.elapsed() < 2000, "the open after the load waited on the held file");
    QVERIFY(!l.cursor.IsOpen());

    lock.Release();
    l.TickToEnd();
    QCOMPARE(l.loader.LoaderState(), State::Ended);
    QCOMPARE(Entries(l.list), (QStringList{"a", "b", "c"}));
    QVERIFY(fixture.messages.texts.isEmpty());
}

// Pages that cannot be read part way through the file end loading with the
// entries read so far and one message that says the list is incomplete.
void TestLoader::damageEndsLoadingWithOneMessage()
{
    constexpr int Total = 2000;
    TestDatabase db(RiddlesWithLongAnswers(Total));
    ScreenFixture fixture;
    AnswerScreen s;
    s.timer->Fire();
    QCOMPARE(s.list->ListCount(), 2);
    // Another program's write makes the program read the file afresh rather
    // than the pages it holds from its load.
    db.Execute(QStringLiteral("UPDATE crypticdbclipboard SET clipboard = 'changed'"));
    db.DamagePagesFrom(db.QueryText(QStringLiteral("PRAGMA page_count")).toInt() / 2);

    s.TickToEnd(Total + 10);
    QCOMPARE(s.loader().LoaderState(), State::Ended);
    QVERIFY(s.list->ListCount() > 2);
    QVERIFY(s.list->ListCount() < Total);
    QCOMPARE(s.count->Caption(), QString::number(s.list->ListCount()));
    QVERIFY(s.Finished());
    QVERIFY(!s.timer->Enabled());
    const QString file = QDir::toNativeSeparators(db.path());
    const QStringList told{QStringLiteral("The list of answers is incomplete: the file %1 is damaged.").arg(file)};
    QCOMPARE(fixture.messages.texts, told);

    // Another list that stops on the same damage adds no second message:
    // the user has been told that the file is damaged.
    StoredOrderLoader other;
    ListLoaderStart start;
    start.cursors = {&other.cursor};
    other.loader.Start(start);
    for (int ticks = 0; other.loader.IsLoading() && ticks < Total + 10; ++ticks)
        other.timer->Fire();
    QVERIFY(!other.loader.IsLoading());
    QVERIFY(other.list->ListCount() < Total);
    QCOMPARE(fixture.messages.texts, told);
}

QTEST_MAIN(TestLoader)
#include "tst_loader.moc"
