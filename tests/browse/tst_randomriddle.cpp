/*
 * Drives the random-riddle screen and checks its controls, the clipboard and the recorded
 * messages. A test builds its TestDatabase, then a ScreenFixture, then a RandomScreen, whose
 * constructor loads the form and seeds the generator; loading already reads the database, so this
 * order matters. The loader fills a hidden sorted list on timer ticks, and tests of drawing run
 * these to the end before they click. A draw picks a list entry, looks its answer up in the
 * database again and keeps the answer hidden until Reveal. Tests that change, lock or damage the
 * file rely on that second read.
 */
#include "browse/BrowseScreens.h"
#include "browse/RandomRiddleScreen.h"
#include "fixtures/BrowseScreenFixture.h"
#include "fixtures/ScreenFixture.h"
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

// The author label holds this text until the first draw. A draw that finds no riddle leaves the
// label empty instead, so the two cases can be told apart.
const QString FirstAuthorText = QStringLiteral("The author will be displayed here.");
constexpr quint32 Seed = 20240611;

// The random-riddle screen as its load leaves it: shown, its list loading.
// The generator is seeded, so every draw is known.
struct RandomScreen : BrowseScreenFixture
{
    // Loads the form once and hands the pointer to the private constructor, which needs it for the
    // base class as well as for the member.
    RandomScreen()
        : RandomScreen(static_cast<RandomRiddleScreen *>(Forms::Load(ScreenName::RandomRiddle)))
    {
        // The body runs after the delegated constructor, so the seed is set when the load is over
        // and the first click on the draw button starts from the same point in each run.
        RandomizeForTesting(Seed);
    }
    TextBox *answerBox() const { return c<TextBox>("txtAnswer"); }
    // isVisibleTo(form) asks whether the box would show if the form did, so the result does not
    // depend on the form itself being on screen.
    bool answerShown() const { return answerBox()->isVisibleTo(form); }
    QString author() const { return c<BoundLabel>("lblAuthor")->Caption(); }
    // The one-based position of the entry drawn, as text. Until the first draw it is "Label1",
    // which toInt() turns into 0.
    QString drawn() const { return c<BoundLabel>("lblRandom")->Caption(); }
    PictureButton *draw() const { return c<PictureButton>("cmdRandom"); }
    PictureButton *reveal() const { return c<PictureButton>("cmdReveal"); }
    // The qualified name is needed because this method hides the base one of the same name;
    // without it the call would find only this version, which takes no argument.
    void TickToEnd() { BrowseScreenFixture::TickToEnd(200000); }

    // Typed as the concrete screen so that tests reach Loader() and Clipping() without a cast.
    RandomRiddleScreen *form;

private:
    // The base class is built before the member form is set, so both of its arguments have to come
    // from the parameter.
    explicit RandomScreen(RandomRiddleScreen *screen)
        : BrowseScreenFixture(*screen, screen->Loader())
        , form(screen)
    {
    }
};

// Numbers bodies and authors from 1 by place, so riddles that share an answer still differ: {"A",
// "", "B"} gives Body 1 with A, Body 2 with an empty answer and Body 3 with B. An empty list gives
// no riddles.
QVector<RiddleRecord> RiddlesWithAnswers(const QStringList &answers)
{
    QVector<RiddleRecord> riddles;
    for (qsizetype i = 0; i < answers.size(); ++i)
        riddles << MakeRiddle(QStringLiteral("Body %1").arg(i + 1), answers[i], QStringLiteral("Author %1").arg(i + 1));
    return riddles;
}

} // namespace

// QtTest runs the private slots in the order declared. A slot with a partner ending in _data runs
// once per row that the partner adds.
class TestRandomRiddle : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void looksAsDesigned();
    void controlsStandAsDesigned_data();
    void controlsStandAsDesigned();
    void showsItselfInItsLoadAndHoldsTheDrawWhileLoading();
    void listHoldsOneEntryPerRunOfAnswers_data();
    void listHoldsOneEntryPerRunOfAnswers();
    void onlyTheFirstRiddleOfAnAnswerIsDrawn();
    void everyDrawHidesTheAnswerAgain();
    void emptyListDrawsNothing_data();
    void emptyListDrawsNothing();
    void seededDrawsReachTheFirstAndTheLastEntry_data();
    void seededDrawsReachTheFirstAndTheLastEntry();
    void drawsReachPastAShortCount();
    void drawWhoseAnswerIsGoneShowsNoRiddle_data();
    void drawWhoseAnswerIsGoneShowsNoRiddle();
    void drawWhileAnotherProgramHoldsTheFileIsReported();
    void drawFromADamagedFileAddsNoSecondMessage();
    void copyTakesTheAnswerWhileItIsHidden();
    void closeAndShowAgainKeepsEverything();
};

void TestRandomRiddle::initTestCase()
{
    // Runs once before the tests, each of which asks Forms::Load for the screen by its name.
    RegisterBrowseScreens();
}

void TestRandomRiddle::looksAsDesigned()
{
    TestDatabase db;
    ScreenFixture fixture;
    RandomScreen s;
    QCOMPARE(s.form->windowTitle(), QStringLiteral("Enigmora by Vellor  enigmora@example.org"));
    // The design measures are in twips, 15 to a pixel at 96 dots per inch: 4800 by 8970 twips are
    // 320 by 598 pixels.
    QCOMPARE(s.form->size(), QSize(4800 / 15, 8970 / 15));
    QCOMPARE(s.form->pos(), QPoint(3765 / 15, 1650 / 15));
    QVERIFY(!(s.form->windowFlags() & Qt::WindowMaximizeButtonHint));
    // With neither a default nor a cancel button set, Return and Escape have no button to press on
    // this screen.
    QVERIFY(!s.form->DefaultButton());
    QVERIFY(!s.form->CancelButton());
    // The draw button is on show while loading holds it disabled, so it needs a picture for that
    // state. The reveal button is hidden while the load has it disabled.
    QVERIFY(s.draw()->HasDisabledPicture());
    QVERIFY(!s.reveal()->HasDisabledPicture());
    QVERIFY(!s.copy()->HasDisabledPicture());
    // The list is part of the form but stays hidden: it stores the answers to draw from and would
    // give them away if shown.
    QVERIFY(!s.list()->isVisibleTo(s.form));
    QVERIFY(!s.c<QWidget>("lblAnswer")->isVisibleTo(s.form));
    QVERIFY(s.riddleBox()->isReadOnly());

    QStringList order;
    QWidget *w = s.draw();
    // Walks the focus chain from the draw button and records seven names. The chain is circular
    // and also holds disabled widgets, so the walk works although loading has the draw button
    // disabled; a missing control would make the walk wrap round and repeat a name.
    for (int i = 0; i < 7; ++i, w = w->nextInFocusChain()) {
        // Skips widgets that take no focus and those nested inside another control, since both
        // stand in the chain but are not tab stops of the form itself.
        while (w->focusPolicy() == Qt::NoFocus || w->parentWidget() != s.form)
            w = w->nextInFocusChain();
        order << w->objectName();
    }
    QCOMPARE(order, (QStringList{"cmdRandom", "cmdCopy", "cmdHelp", "cmdClose", "txtRiddle", "cmdReveal", "txtAnswer"}));
}

void TestRandomRiddle::controlsStandAsDesigned_data()
{
    AddDesignedControlColumns();
    AddDesignedControlRow("txtRiddle", {360, 960, 3975, 6015}, "The riddle will be displayed here.", "");
    AddDesignedControlRow("txtAnswer", {360, 7320, 3975, 285}, "", "");
    // This area overlaps that of txtAnswer: it covers 7200 to 7575 twips from the top, the box
    // 7320 to 7605. The two share the place, so the button is shown while the answer is hidden and
    // the other way round.
    AddDesignedControlRow("cmdReveal", {1680, 7200, 1455, 375}, "Reveal Answer", "");
    AddDesignedControlRow("lblAuthor", {360, 7920, 3975, 255}, "The author will be displayed here.", "");
    AddDesignedControlRow("cmdRandom", {600, 8280, 1335, 375}, "Random Riddle", "");
    AddDesignedControlRow("cmdCopy", {2040, 8280, 615, 375}, "Copy",
                          "Used to copy the currently displayed riddle to the clipboard.");
    AddDesignedControlRow("cmdHelp", {2760, 8280, 615, 375}, "Help", "Help with this screen");
    AddDesignedControlRow("cmdClose", {3480, 8280, 615, 375}, "Close", "Stop using Enigmora...Bye!");
    AddDesignedControlRow("lblAnswer", {3000, 5880, 375, 255}, "", "");
}

void TestRandomRiddle::controlsStandAsDesigned()
{
    QFETCH(QString, name);
    QFETCH(QRect, twips);
    QFETCH(QString, text);
    QFETCH(QString, toolTip);
    // The database is empty, so the texts compared are those the controls start with and not those
    // of some riddle.
    TestDatabase db;
    ScreenFixture fixture;
    RandomScreen s;
    CheckStandsAsDesigned(s.form, name, twips, text, toolTip);
}

void TestRandomRiddle::showsItselfInItsLoadAndHoldsTheDrawWhileLoading()
{
    TestDatabase db({MakeRiddle("b body", "Bee", "Bo"), MakeRiddle("a body", "Ant", "Al")});
    ScreenFixture fixture;
    // Put there before the load, so that the empty clipboard found below proves that loading the
    // screen clears it.
    Clipboard::SetText(QStringLiteral("held before"));
    RandomScreen s;
    // No test code shows the form; the load has done it.
    QVERIFY(s.form->isVisible());
    QCOMPARE(Forms::ActiveForm(), s.form);
    QCOMPARE(Clipboard::GetText(), QString());
    // The focus went to the first control that could take it: the draw is held.
    QCOMPARE(s.form->focusWidget(), s.copy());

    // The answers pass through the visible answer box, one row per tick.
    QCOMPARE(s.answerBox()->Text(), QStringLiteral("Bee"));
    QVERIFY(s.answerShown() && s.answerBox()->isReadOnly());
    QVERIFY(!s.reveal()->isVisibleTo(s.form) && !s.reveal()->isEnabled());
    QVERIFY(!s.draw()->isEnabled());
    QVERIFY(!s.riddleBox()->isEnabled());
    // The answers run through the answer box during loading, but the riddle and the author keep
    // their first texts.
    QCOMPARE(s.riddle(), FirstRiddleText);
    QCOMPARE(s.author(), FirstAuthorText);
    // Two riddles take three ticks. The load itself has read Bee; the first tick reads Ant, the
    // second finds no further row and frees the draw button, and the third ends the loading.
    s.timer()->Fire();
    QCOMPARE(s.answerBox()->Text(), QStringLiteral("Ant"));
    QVERIFY(!s.draw()->isEnabled());

    // Past the last row: the box goes empty and the draw is usable.
    s.timer()->Fire();
    QCOMPARE(s.answerBox()->Text(), QString());
    QVERIFY(s.draw()->isEnabled());
    QVERIFY(s.riddleBox()->isEnabled());
    QVERIFY(s.form->Loader().IsLoading());
    s.timer()->Fire();
    QVERIFY(!s.form->Loader().IsLoading());
    // The list sorts its entries, while the rows were read in stored order, Bee before Ant.
    QCOMPARE(s.entries(), (QStringList{"Ant", "Bee"}));
    // Nothing is drawn until the user asks.
    QCOMPARE(s.riddle(), FirstRiddleText);
    QCOMPARE(s.author(), FirstAuthorText);
    QCOMPARE(s.drawn(), QStringLiteral("Label1"));
    QVERIFY(s.answerShown());
    QVERIFY(!s.reveal()->isVisibleTo(s.form));
}

void TestRandomRiddle::listHoldsOneEntryPerRunOfAnswers_data()
{
    QTest::addColumn<QStringList>("answers");
    QTest::addColumn<QStringList>("listed");
    QTest::addColumn<QString>("often");
    QTest::addColumn<double>("share"); // how often `often` comes up
    // An answer equal to the one stored just before it adds no entry, so A, A, B lists A once and
    // A comes up in half of the draws.
    QTest::newRow("A, A, B") << QStringList{"A", "A", "B"} << QStringList{"A", "B"} << "A" << 0.5;
    // Here B stands between the two A riddles, so A is listed twice and comes up in two draws out
    // of three.
    QTest::newRow("A, B, A") << QStringList{"A", "B", "A"} << QStringList{"A", "A", "B"} << "A" << 2.0 / 3;
    QTest::newRow("an empty answer is never listed") << QStringList{"A", "", "B", ""} << QStringList{"A", "B"} << "B"
                                                     << 0.5;
}

void TestRandomRiddle::listHoldsOneEntryPerRunOfAnswers()
{
    QFETCH(QStringList, answers);
    QFETCH(QStringList, listed);
    QFETCH(QString, often);
    QFETCH(double, share);
    TestDatabase db(RiddlesWithAnswers(answers));
    ScreenFixture fixture;
    RandomScreen s;
    s.TickToEnd();
    QCOMPARE(s.entries(), listed);
    QCOMPARE(s.form->Loader().Count(), listed.size());

    // Enough draws to tell the shares apart: with a share of one half the hits must lie between
    // 1350 and 1650, with two thirds between 1850 and 2150. The standard deviation is about 0.009,
    // so the tolerance of 0.05 is more than five times that.
    constexpr int Draws = 3000;
    int hits = 0;
    for (int i = 0; i < Draws; ++i) {
        s.draw()->click();
        QVERIFY(!s.riddle().isEmpty());
        // The answer can be read from the box although the draw has just hidden it.
        if (s.answerBox()->Text() == often)
            ++hits;
    }
    QVERIFY2(qAbs(double(hits) / Draws - share) < 0.05, qPrintable(QString::number(hits)));
}

void TestRandomRiddle::onlyTheFirstRiddleOfAnAnswerIsDrawn()
{
    TestDatabase db({MakeRiddle("A first", "A", "Ann"), MakeRiddle("B only", "B", "Bea"),
                     MakeRiddle("A second", "A", "Abe")});
    ScreenFixture fixture;
    RandomScreen s;
    s.TickToEnd();
    QCOMPARE(s.entries(), (QStringList{"A", "A", "B"}));
    // Joins the riddle, author and answer of a draw into one string, so a mix of parts from two
    // riddles would appear as an extra member of the set.
    QSet<QString> shown;
    for (int i = 0; i < 200; ++i) {
        s.draw()->click();
        shown.insert(s.riddle() + QLatin1Char('/') + s.author() + QLatin1Char('/') + s.answerBox()->Text());
    }
    // Both entries for A lead to the first riddle stored with that answer. "A second" gives A a
    // second entry in the list but is not itself shown.
    QCOMPARE(shown, (QSet<QString>{"A first/Ann/A", "B only/Bea/B"}));
}

void TestRandomRiddle::everyDrawHidesTheAnswerAgain()
{
    TestDatabase db({MakeRiddle("Only body", "Only", "Me")});
    ScreenFixture fixture;
    RandomScreen s;
    s.TickToEnd();
    // With one entry, position 1 is sure to be drawn. Round 0 reveals, round 1 draws over a
    // revealed answer and skips the reveal, and round 2 draws over an answer that is still hidden.
    for (int round = 0; round < 3; ++round) {
        s.draw()->click();
        QCOMPARE(s.drawn(), QStringLiteral("1"));
        QCOMPARE(s.riddle(), QStringLiteral("Only body"));
        QCOMPARE(s.author(), QStringLiteral("Me")); // at once; only the answer waits
        QVERIFY(!s.answerShown());
        QVERIFY(s.reveal()->isVisibleTo(s.form) && s.reveal()->isEnabled());
        QVERIFY(s.riddleBox()->isEnabled() && s.riddleBox()->isReadOnly());
        QVERIFY(s.draw()->isEnabled());
        if (round == 1)
            continue; // drawn again without a reveal
        s.reveal()->click();
        QVERIFY(s.answerShown());
        QCOMPARE(s.answerBox()->Text(), QStringLiteral("Only"));
        QVERIFY(!s.reveal()->isVisibleTo(s.form));
        QCOMPARE(s.riddle(), QStringLiteral("Only body"));
    }
}

void TestRandomRiddle::emptyListDrawsNothing_data()
{
    QTest::addColumn<QStringList>("answers");
    QTest::newRow("no riddle") << QStringList{};
    // Riddles are stored here, but an empty answer gives no list entry, so the draw has as little
    // to pick from as with an empty table.
    QTest::newRow("only empty answers") << QStringList{"", ""};
}

void TestRandomRiddle::emptyListDrawsNothing()
{
    QFETCH(QStringList, answers);
    TestDatabase db(RiddlesWithAnswers(answers));
    ScreenFixture fixture;
    RandomScreen s;
    s.TickToEnd();
    QCOMPARE(s.list()->ListCount(), 0);
    QVERIFY(s.draw()->isEnabled());
    // The button is usable once loading has ended, even with nothing listed; a click then has to
    // leave the screen as loaded.
    s.draw()->click();
    s.draw()->click();
    QCOMPARE(s.drawn(), QStringLiteral("Label1"));
    QCOMPARE(s.riddle(), FirstRiddleText);
    QCOMPARE(s.author(), FirstAuthorText);
    QVERIFY(s.answerShown());
    QVERIFY(!s.reveal()->isVisibleTo(s.form));
    s.copy()->click();
    QVERIFY(s.form->Clipping().Accumulated().isEmpty());
    QVERIFY(fixture.messages.texts.isEmpty());
}

void TestRandomRiddle::seededDrawsReachTheFirstAndTheLastEntry_data()
{
    QTest::addColumn<int>("entries");
    QTest::newRow("one") << 1;
    QTest::newRow("two") << 2;
    QTest::newRow("seven") << 7;
}

void TestRandomRiddle::seededDrawsReachTheFirstAndTheLastEntry()
{
    QFETCH(int, entries);
    // The answers all differ, so there is one list entry per riddle.
    QStringList answers;
    for (int i = 0; i < entries; ++i)
        answers << QStringLiteral("Answer %1").arg(i + 1);
    TestDatabase db(RiddlesWithAnswers(answers));
    ScreenFixture fixture;
    RandomScreen s;
    s.TickToEnd();
    QSet<int> drawn;
    // Seven entries get 280 draws, which makes it very unlikely that one of them is missed; the
    // fixed seed also makes the outcome the same in each run.
    for (int i = 0; i < 40 * entries; ++i) {
        s.draw()->click();
        // The label counts from 1 and the list from 0, so position 7 is List(6). A caption that is
        // not a number gives 0 and fails the range check.
        const int position = s.drawn().toInt();
        QVERIFY2(position >= 1 && position <= entries, qPrintable(s.drawn()));
        // The riddle shown is that of the entry drawn.
        QCOMPARE(s.answerBox()->Text(), s.list()->List(position - 1));
        drawn.insert(position);
    }
    QVERIFY(drawn.contains(1));
    QVERIFY(drawn.contains(entries));
    // Together with the range check this proves that every position came up, not just the two
    // ends.
    QCOMPARE(drawn.size(), entries);
}

void TestRandomRiddle::drawsReachPastAShortCount()
{
    // More entries than a 16-bit count holds: every one can come up.
    constexpr int Entries = 40000;
    TestDatabase db;
    // One statement fills the table. The recursion adds i + 1 while i is below 40000, so the last
    // row is 40000. The zero padding makes text order equal number order: A00002 sorts before
    // A00010, so the entry at position n belongs to Body n, as the loop below expects.
    db.Execute(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                              "INSERT INTO crypticdb (Riddle, Answer, Author) "
                              "SELECT 'Body ' || i, printf('A%05d', i), 'Anon' FROM n")
                   .arg(Entries));
    ScreenFixture fixture;
    RandomScreen s;
    s.TickToEnd();
    QCOMPARE(s.list()->ListCount(), Entries);
    int highest = 0;
    for (int i = 0; i < 50; ++i) {
        s.draw()->click();
        const int position = s.drawn().toInt();
        QVERIFY(position >= 1 && position <= Entries);
        QCOMPARE(s.riddle(), QStringLiteral("Body %1").arg(position));
        highest = std::max(highest, position);
    }
    // About 82 percent of the positions lie at or below 32767, so fifty even draws would all stay
    // there about once in twenty thousand times.
    QVERIFY2(highest > 32767, qPrintable(QString::number(highest)));
}

void TestRandomRiddle::drawWhoseAnswerIsGoneShowsNoRiddle_data()
{
    QTest::addColumn<bool>("drawnBefore");
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("undo");
    // The cursor stays on the riddle drawn before, which no longer has the
    // answer drawn now.
    QTest::newRow("a riddle on show, its answer changed")
        << true << "UPDATE crypticdb SET Answer = 'Cloud'" << "UPDATE crypticdb SET Answer = 'Sky'";
    QTest::newRow("a riddle on show, deleted")
        << true << "DELETE FROM crypticdb" << "INSERT INTO crypticdb (Riddle, Answer, Author) VALUES ('Sky body', 'Sky', 'Sol')";
    QTest::newRow("the first draw, the answer changed")
        << false << "UPDATE crypticdb SET Answer = 'Cloud'" << "UPDATE crypticdb SET Answer = 'Sky'";
}

void TestRandomRiddle::drawWhoseAnswerIsGoneShowsNoRiddle()
{
    QFETCH(bool, drawnBefore);
    QFETCH(QString, change);
    QFETCH(QString, undo);
    TestDatabase db({MakeRiddle("Sky body", "Sky", "Sol")});
    ScreenFixture fixture;
    RandomScreen s;
    s.TickToEnd();
    // Leaves a riddle on show, revealed and copied, so that the failing draw has old content to
    // remove. Without it the screen still holds its first texts.
    if (drawnBefore) {
        s.draw()->click();
        s.reveal()->click();
        s.copy()->click();
    }
    const QString copied = s.form->Clipping().Accumulated();
    // On another screen, after the list was built.
    db.Execute(change);
    // The list still has the entry, because it was filled before the change; the lookup of its
    // answer is what finds nothing.
    s.draw()->click();
    QVERIFY(fixture.messages.texts.isEmpty());
    // The position is shown although no riddle was found. The answer box comes back empty, as
    // there is nothing to reveal, and no message appears.
    QCOMPARE(s.drawn(), QStringLiteral("1"));
    QCOMPARE(s.riddle(), QString());
    QCOMPARE(s.author(), QString());
    QVERIFY(s.answerShown());
    QCOMPARE(s.answerBox()->Text(), QString());
    QVERIFY(!s.reveal()->isVisibleTo(s.form));
    QVERIFY(s.draw()->isEnabled());
    // With no riddle on show a copy adds nothing, so the collected text is the same as before the
    // draw.
    s.copy()->click();
    QCOMPARE(s.form->Clipping().Accumulated(), copied);

    // Once the answer has its riddle again, a draw shows it whole.
    db.Execute(undo);
    // Draws from the same list as before, without a reload; the answer is looked up anew and
    // found.
    s.draw()->click();
    QCOMPARE(s.riddle(), QStringLiteral("Sky body"));
    QCOMPARE(s.author(), QStringLiteral("Sol"));
    QVERIFY(!s.answerShown());
    s.reveal()->click();
    QCOMPARE(s.answerBox()->Text(), QStringLiteral("Sky"));
    QVERIFY(fixture.messages.texts.isEmpty());
}

void TestRandomRiddle::copyTakesTheAnswerWhileItIsHidden()
{
    TestDatabase db({MakeRiddle("Line one\nline two", "Piano", "Ann")});
    ScreenFixture fixture;
    RandomScreen s;
    s.TickToEnd();
    s.copy()->click(); // before the first draw: nothing on show
    QCOMPARE(Clipboard::GetText(), QString());

    s.draw()->click();
    QVERIFY(!s.answerShown());
    s.copy()->click();
    // The answer is part of the copied text although it is hidden on the screen, and copying does
    // not reveal it.
    const QString one = QStringLiteral("\nRiddle:\nLine one\nline two\n\nAnswer:   Piano\n\nAuthor:   Ann\n");
    QCOMPARE(Clipboard::GetText(), one);
    QVERIFY(s.copy()->isEnabled());
    QVERIFY(!s.answerShown());
    // A second copy of the same riddle is appended, not dropped as a repeat.
    s.copy()->click();
    QCOMPARE(Clipboard::GetText(), one + one);
    QCOMPARE(s.form->Clipping().Accumulated(), one + one);
}

void TestRandomRiddle::closeAndShowAgainKeepsEverything()
{
    TestDatabase db(RiddlesWithAnswers({"A", "B", "C"}));
    ScreenFixture fixture;
    RandomScreen s;
    s.TickToEnd();
    s.draw()->click();
    s.reveal()->click();
    s.copy()->click();
    // Which of the three riddles came up depends on the seed, so what is on show is noted rather
    // than spelled out.
    const QString riddle = s.riddle();
    const QString answer = s.answerBox()->Text();

    s.CloseAndShowAgain(ScreenName::RandomRiddle);
    // A failed check inside the helper returns from the helper alone, so the test has to ask
    // before it goes on.
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(s.riddle(), riddle);
    QVERIFY(s.answerShown());
    QCOMPARE(s.answerBox()->Text(), answer);
    QVERIFY(!s.reveal()->isVisibleTo(s.form));
    QCOMPARE(s.entries(), (QStringList{"A", "B", "C"}));
    QCOMPARE(s.form->Clipping().Accumulated(), CopyText(riddle, answer, s.author()));
}

void TestRandomRiddle::drawWhileAnotherProgramHoldsTheFileIsReported()
{
    TestDatabase db({MakeRiddle("Sky body", "Sky", "Sol")});
    ScreenFixture fixture;
    RandomScreen s;
    s.TickToEnd();
    s.draw()->click();
    s.reveal()->click();
    {
        // The lock lasts until the end of this block, so the draw inside it meets a held file and
        // the later one a free file.
        FileLock lock(db.path());
        // Without a lock in place the draw would succeed and the missing message would point to
        // the wrong cause.
        QVERIFY(lock.held());
        s.draw()->click();
    }
    QCOMPARE(fixture.messages.texts,
             QStringList{QStringLiteral("No riddle was drawn: another program is using the file %1; try again when "
                                        "it has finished.")
                             .arg(QDir::toNativeSeparators(db.path()))});
    // What was shown belongs to the draw before: it goes, and the next
    // draw shows the riddle again.
    QCOMPARE(s.riddle(), QString());
    QCOMPARE(s.answerBox()->Text(), QString());
    QVERIFY(s.draw()->isEnabled());
    s.draw()->click();
    QCOMPARE(s.riddle(), QStringLiteral("Sky body"));
    QVERIFY(!s.answerShown());
    QCOMPARE(fixture.messages.texts.size(), 1);
}

// The list that stopped on damage has told the user that the file is
// damaged; draws that meet the same damage show no riddle and say nothing
// more.
void TestRandomRiddle::drawFromADamagedFileAddsNoSecondMessage()
{
    constexpr int Total = 2000;
    TestDatabase db(RiddlesWithLongAnswers(Total));
    ScreenFixture fixture;
    RandomScreen s;
    // Lets the loader take in part of the list before the damage is done, so that it stops on the
    // way and not at the start.
    s.timer()->Fire();
    db.DamageTheAnswerIndex();
    s.TickToEnd();
    QCOMPARE(s.form->Loader().LoaderState(), IncrementalListLoader::State::Ended);
    const QStringList told{QStringLiteral("The list of answers is incomplete: the file %1 is damaged.")
                               .arg(QDir::toNativeSeparators(db.path()))};
    QCOMPARE(fixture.messages.texts, told);
    // An incomplete list can still be drawn from, so the button is freed just as after a full
    // load.
    QVERIFY(s.draw()->isEnabled());

    for (int draws = 0; draws < 5; ++draws) {
        s.draw()->click();
        QCOMPARE(s.riddle(), QString());
        QVERIFY(!s.reveal()->isVisibleTo(s.form));
    }
    QCOMPARE(fixture.messages.texts, told);
}

// Supplies main() with the application object that widgets need. The include after it is required
// because the Q_OBJECT class is defined in a .cpp file and not in a header.
QTEST_MAIN(TestRandomRiddle)
#include "tst_randomriddle.moc"
