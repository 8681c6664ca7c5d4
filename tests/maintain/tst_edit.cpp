#include "tst_maintain.h"

#include "AnswerListScreen.h"
#include "fixtures/ScreenFixture.h"
#include "fixtures/TestDatabase.h"
#include "platform/BoundLabel.h"
#include "platform/FormTimer.h"
#include "platform/MemoBox.h"
#include "platform/PictureButton.h"
#include "platform/SortedListBox.h"
#include "platform/TextBox.h"
#include "platform/Form.h"
#include "platform/Screens.h"

#include <QSignalSpy>
#include <QtTest>

namespace {

const QString BodyMessage = QStringLiteral(
    "The riddle you have modified has a length greater then 1530 characters, and will not fit in the database. "
    "Please email the riddle to me at enigmora@example.org, and I will adjust the program to accomodate it.");
const QString AnswerMessage = QStringLiteral(
    "The riddle you have modified has an answer greater then 255 characters, and will not fit in the database. "
    "Please email the riddle to me at enigmora@example.org, and I will adjust the program to accomodate it.");

// In the table's order.
const QVector<RiddleRecord> Riddles = {
    MakeRiddle(QStringLiteral("body one"), QStringLiteral("apple"), QStringLiteral("Ann")),
    MakeRiddle(QStringLiteral("body two"), QStringLiteral("it's"), QStringLiteral("Ben")),
    MakeRiddle(QStringLiteral("body three"), QStringLiteral("it's"), QStringLiteral("Cy")),
    MakeRiddle(QStringLiteral("body four"), QStringLiteral("zebra"), QStringLiteral("Di")),
    MakeRiddle(QStringLiteral("body five"), QStringLiteral("it's"), QStringLiteral("Ed")),
};
// The list of their answers, each spelling once.
const QStringList ByAnswer = {QStringLiteral("apple"), QStringLiteral("it's"), QStringLiteral("zebra")};

// The edit screen as the user meets it: loaded hidden at start-up, its list
// filled by the loader's ticks, then shown.
struct EditScreen : AnswerListScreen
{
    explicit EditScreen(Loading loading = Finished)
        : AnswerListScreen(ScreenName::Edit)
    {
        answer = form->Control<TextBox>(QStringLiteral("txtAnswer(0)"));
        author = form->Control<TextBox>(QStringLiteral("txtAuthor(1)"));
        if (loading == Finished)
            FinishLoading();
        Forms::Show(ScreenName::Edit);
    }
    // What the three boxes show, as a riddle.
    RiddleRecord Shown() const { return MakeRiddle(body->Text(), answer->Text(), author->Text()); }
    void TypeAtEndOfBody(const QString &text) const
    {
        body->setFocus();
        body->moveCursor(QTextCursor::End);
        QTest::keyClicks(body->viewport(), text);
    }
    void UpdateWithBodyEnding(const QString &text) const
    {
        TypeAtEndOfBody(text);
        Press("cmdUpdate");
    }

    TextBox *answer = nullptr;
    TextBox *author = nullptr;
};

// The stored riddles, with the one at `index` replaced (or removed when
// `changed` is null).
QVector<RiddleRecord> With(QVector<RiddleRecord> riddles, int index, const RiddleRecord *changed)
{
    if (changed)
        riddles[index] = *changed;
    else
        riddles.removeAt(index);
    return riddles;
}

} // namespace

void TestMaintain::updateTestsTheBodyFirstThenTheAnswer_data()
{
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("message"); // empty: stored

    QTest::newRow("1530 and 255 are stored") << Repeated(u'b', 1530) << Repeated(u'a', 255) << QString();
    QTest::newRow("body of 1531") << Repeated(u'b', 1531) << QStringLiteral("a") << BodyMessage;
    QTest::newRow("answer of 256") << QStringLiteral("b") << Repeated(u'a', 256) << AnswerMessage;
    QTest::newRow("both too long: the body's message") << Repeated(u'b', 1531) << Repeated(u'a', 256) << BodyMessage;
    QTest::newRow("characters, not UTF-16 units") << Astral(1530) << Astral(255) << QString();
    QTest::newRow("body of 1531 wide characters") << Astral(1531) << QStringLiteral("a") << BodyMessage;
}

void TestMaintain::updateTestsTheBodyFirstThenTheAnswer()
{
    QFETCH(QString, body);
    QFETCH(QString, answer);
    QFETCH(QString, message);
    TestDatabase db(Riddles);
    ScreenFixture screens;
    EditScreen edit;

    edit.body->SetText(body);
    edit.answer->SetText(answer);
    edit.Press("cmdUpdate");

    if (!message.isEmpty()) {
        QCOMPARE(edit.body->Text(), message);
        QCOMPARE(edit.answer->Text(), answer);
        QCOMPARE(edit.author->Text(), QStringLiteral("Ann"));
        QVERIFY(SameRiddles(db.Riddles(), Riddles));
        return;
    }
    const RiddleRecord stored = MakeRiddle(body, answer, QStringLiteral("Ann"));
    QVERIFY(SameRiddles(db.Riddles(), With(Riddles, 0, &stored)));
    QCOMPARE(edit.body->Text(), body);
    QCOMPARE(edit.answer->Text(), answer);
}

void TestMaintain::refusedUpdateCanBeUndone()
{
    TestDatabase db(Riddles);
    ScreenFixture screens;
    EditScreen edit;

    edit.body->SetText(Repeated(u'b', 1530));
    edit.UpdateWithBodyEnding(QStringLiteral("c"));
    QCOMPARE(edit.body->Text(), BodyMessage);
    QVERIFY(SameRiddles(db.Riddles(), Riddles));

    // The edited body is not lost: Undo in the body box brings it back.
    edit.body->setFocus();
    QTest::keyClick(edit.body->viewport(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(edit.body->Text(), Repeated(u'b', 1530) + u'c');
    edit.body->moveCursor(QTextCursor::End);
    QTest::keyClick(edit.body->viewport(), Qt::Key_Backspace);
    edit.Press("cmdUpdate");
    RiddleRecord stored = MakeRiddle(Repeated(u'b', 1530), QStringLiteral("apple"), QStringLiteral("Ann"));
    QVERIFY(SameRiddles(db.Riddles(), With(Riddles, 0, &stored)));

    // Without Undo, a further update stores whatever the body box holds.
    edit.answer->SetText(Repeated(u'a', 256));
    edit.Press("cmdUpdate");
    QCOMPARE(edit.body->Text(), AnswerMessage);
    edit.answer->SetText(QStringLiteral("apple"));
    edit.Press("cmdUpdate");
    stored = MakeRiddle(AnswerMessage, QStringLiteral("apple"), QStringLiteral("Ann"));
    QVERIFY(SameRiddles(db.Riddles(), With(Riddles, 0, &stored)));
}

void TestMaintain::updateRefusedByTheDatabaseStoresNothing()
{
    TestDatabase db(Riddles);
    ScreenFixture screens;
    EditScreen edit;

    // Only code can put more into the author box than its field holds.
    edit.author->SetText(Repeated(u'w', 256));
    edit.Press("cmdUpdate");
    QCOMPARE(screens.messages.texts.size(), 1);
    QCOMPARE(screens.messages.texts[0],
             QStringLiteral("The riddle was not changed: a value is too long; a field holds at most 255 characters."));
    QVERIFY(SameRiddles(db.Riddles(), Riddles));

    // The refused values went nowhere: they hold the cursor up neither at
    // the activation nor at the next selection.
    VisitOtherScreen();
    edit.Select(QStringLiteral("zebra"));
    QVERIFY(SameRiddle(edit.Shown(), Riddles[3]));
    edit.Select(QStringLiteral("apple"));
    edit.author->SetText(QStringLiteral("Anna"));
    edit.Press("cmdUpdate");
    const RiddleRecord stored = MakeRiddle(QStringLiteral("body one"), QStringLiteral("apple"), QStringLiteral("Anna"));
    QVERIFY(SameRiddles(db.Riddles(), With(Riddles, 0, &stored)));
    QCOMPARE(screens.messages.texts.size(), 1);
}

void TestMaintain::firstRiddleIsShownWhileTheCursorStandsOnTheLast()
{
    TestDatabase db(Riddles);
    ScreenFixture screens;
    EditScreen edit;

    QVERIFY(SameRiddle(edit.Shown(), Riddles[0]));
    QCOMPARE(edit.Listed(), ByAnswer);
    QCOMPARE(edit.list->ListIndex(), -1);
    QVERIFY(edit.list->isEnabled());
    QCOMPARE(edit.figure->Caption(), QStringLiteral("No"));
    QVERIFY(!edit.Button("cmdNext")->isEnabled());
    QVERIFY(!edit.Button("cmdPrevious")->isEnabled());

    edit.UpdateWithBodyEnding(QStringLiteral(" changed"));

    const RiddleRecord stored = MakeRiddle(QStringLiteral("body one changed"), QStringLiteral("apple"), QStringLiteral("Ann"));
    QVERIFY(SameRiddles(db.Riddles(), With(Riddles, 0, &stored)));
}

void TestMaintain::editsSurviveAnActivation()
{
    TestDatabase db(Riddles);
    ScreenFixture screens;
    EditScreen edit;
    edit.Select(QStringLiteral("it's"));
    QVERIFY(SameRiddle(edit.Shown(), Riddles[1]));

    edit.TypeAtEndOfBody(QStringLiteral(" edited"));
    edit.author->setFocus();
    edit.author->selectAll();
    QTest::keyClicks(edit.author, QStringLiteral("Bea"));

    // Away and back, once by activation alone and once by hiding and showing.
    VisitOtherScreen();
    QCOMPARE(Forms::ActiveForm(), edit.form);
    Forms::Hide(ScreenName::Edit);
    Forms::Show(OtherScreen);
    Forms::Show(ScreenName::Edit);
    QCOMPARE(Forms::ActiveForm(), edit.form);

    const RiddleRecord edited = MakeRiddle(QStringLiteral("body two edited"), QStringLiteral("it's"), QStringLiteral("Bea"));
    QVERIFY(SameRiddle(edit.Shown(), edited));
    edit.Press("cmdUpdate");
    // Into the riddle shown, not the last riddle on which the cursor stands.
    QVERIFY(SameRiddles(db.Riddles(), With(Riddles, 1, &edited)));
}

void TestMaintain::answersDifferingInCaseKeepTheButtons()
{
    const QVector<RiddleRecord> riddles = {MakeRiddle(QStringLiteral("b1"), QStringLiteral("Apple")),
                                           MakeRiddle(QStringLiteral("b2"), QStringLiteral("apple")),
                                           MakeRiddle(QStringLiteral("b3"), QStringLiteral("APPLE")),
                                           MakeRiddle(QStringLiteral("b4"), QStringLiteral("zed")),
                                           // A spelling that comes back after another is listed once.
                                           MakeRiddle(QStringLiteral("b5"), QStringLiteral("apple"))};
    TestDatabase db(riddles);
    ScreenFixture screens;
    EditScreen edit;
    QCOMPARE(edit.Listed(), (QStringList{QStringLiteral("APPLE"), QStringLiteral("Apple"), QStringLiteral("apple"),
                                         QStringLiteral("zed")}));
    edit.Select(QStringLiteral("Apple"));
    QVERIFY(SameRiddle(edit.Shown(), riddles[0]));
    QCOMPARE(edit.figure->Caption(), QStringLiteral("4"));
    edit.Press("cmdNext");
    QVERIFY(SameRiddle(edit.Shown(), riddles[1]));
    edit.Press("cmdNext");
    QVERIFY(SameRiddle(edit.Shown(), riddles[2]));
    QCOMPARE(edit.Listed().size(), 4);
    QVERIFY(edit.list->isEnabled());
    QVERIFY(edit.Button("cmdUpdate")->isEnabled());
    QVERIFY(edit.Button("cmdDelete")->isEnabled());
}

void TestMaintain::unchangedUpdateLeavesTheRiddleAsItWas()
{
    const QVector<RiddleRecord> riddles = {
        MakeRiddle(QStringLiteral("first line\r\nsecond\u00A0line"), QStringLiteral("crlf"))};
    TestDatabase db(riddles);
    ScreenFixture screens;
    EditScreen edit;
    edit.Press("cmdUpdate");
    QVERIFY(SameRiddles(db.Riddles(), riddles));
}

void TestMaintain::listClickAndArrowsStepThroughAnAnswer()
{
    TestDatabase db(Riddles);
    ScreenFixture screens;
    EditScreen edit;

    edit.Select(QStringLiteral("it's"));
    QVERIFY(SameRiddle(edit.Shown(), Riddles[1]));
    QCOMPARE(edit.figure->Caption(), QStringLiteral("3"));
    QVERIFY(edit.Button("cmdNext")->isEnabled());
    QVERIFY(edit.Button("cmdPrevious")->isEnabled());
    edit.Press("cmdNext");
    QVERIFY(SameRiddle(edit.Shown(), Riddles[2]));
    edit.Press("cmdNext");
    QVERIFY(SameRiddle(edit.Shown(), Riddles[4]));
    edit.Press("cmdNext"); // nothing further: the riddle stays
    QVERIFY(SameRiddle(edit.Shown(), Riddles[4]));
    edit.Press("cmdPrevious");
    QVERIFY(SameRiddle(edit.Shown(), Riddles[2]));
    QCOMPARE(screens.messages.texts, QStringList());

    // An activation puts the cursor on the last riddle; the arrows count
    // from there.
    edit.Select(QStringLiteral("it's"));
    VisitOtherScreen();
    edit.Press("cmdNext");
    QVERIFY(SameRiddle(edit.Shown(), Riddles[4]));
    VisitOtherScreen();
    edit.Press("cmdPrevious");
    QVERIFY(SameRiddle(edit.Shown(), Riddles[2]));
    edit.UpdateWithBodyEnding(QStringLiteral("!"));
    const RiddleRecord stored = MakeRiddle(QStringLiteral("body three!"), QStringLiteral("it's"), QStringLiteral("Cy"));
    QVERIFY(SameRiddles(db.Riddles(), With(Riddles, 2, &stored)));

    edit.Select(QStringLiteral("apple"));
    QVERIFY(SameRiddle(edit.Shown(), Riddles[0]));
    QCOMPARE(edit.figure->Caption(), QStringLiteral("No"));
    QVERIFY(!edit.Button("cmdNext")->isEnabled());
    QVERIFY(!edit.Button("cmdPrevious")->isEnabled());
}

void TestMaintain::deletedRiddleIsNoLongerShown()
{
    TestDatabase db(Riddles);
    ScreenFixture screens;
    EditScreen edit;

    edit.Select(QStringLiteral("zebra"));
    edit.Press("cmdDelete");
    const QVector<RiddleRecord> afterDelete = With(Riddles, 3, nullptr);
    QVERIFY(SameRiddles(db.Riddles(), afterDelete));
    QVERIFY(SameRiddle(edit.Shown(), Riddles[3])); // the boxes keep the deleted riddle

    // No riddle is shown now: neither button touches the riddle the cursor
    // reopened on, nor any other.
    edit.UpdateWithBodyEnding(QStringLiteral(" again"));
    edit.Press("cmdDelete");
    QVERIFY(SameRiddles(db.Riddles(), afterDelete));
    QCOMPARE(edit.Listed(), ByAnswer);

    // A selection shows a riddle again, and both work on it.
    edit.Select(QStringLiteral("it's"));
    edit.UpdateWithBodyEnding(QStringLiteral("?"));
    const RiddleRecord stored = MakeRiddle(QStringLiteral("body two?"), QStringLiteral("it's"), QStringLiteral("Ben"));
    QVERIFY(SameRiddles(db.Riddles(), With(afterDelete, 1, &stored)));
    edit.Press("cmdDelete");
    QVERIFY(SameRiddles(db.Riddles(), With(afterDelete, 1, nullptr)));
    QCOMPARE(screens.messages.texts, QStringList());
}

void TestMaintain::deletingTheOnlyRiddle()
{
    const RiddleRecord only = MakeRiddle(QStringLiteral("alone"), QStringLiteral("one"), QStringLiteral("Me"));
    TestDatabase db({only});
    ScreenFixture screens;
    EditScreen edit;
    QVERIFY(SameRiddle(edit.Shown(), only));

    edit.Press("cmdDelete");
    QCOMPARE(db.RiddleCount(), 0);
    QVERIFY(SameRiddle(edit.Shown(), only));
    VisitOtherScreen();
    QVERIFY(SameRiddle(edit.Shown(), only));
    edit.Press("cmdUpdate");
    edit.Press("cmdDelete");
    edit.Select(QStringLiteral("one")); // no riddle has it any more
    edit.Press("cmdUpdate");
    edit.Press("cmdDelete");

    QCOMPARE(db.RiddleCount(), 0);
    QCOMPARE(screens.messages.texts, QStringList());
}

void TestMaintain::riddleDeletedElsewhereIsReported_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("activated"); // the cursor then stands on the last riddle
    QTest::addColumn<QString>("message");
    const QString notChanged = QStringLiteral("The riddle was not changed: the riddle has been deleted meanwhile.");
    const QString notDeleted = QStringLiteral("The riddle was not deleted: the riddle has been deleted meanwhile.");
    QTest::newRow("update, cursor on the row") << "cmdUpdate" << false << notChanged;
    QTest::newRow("update, after an activation") << "cmdUpdate" << true << notChanged;
    QTest::newRow("delete, cursor on the row") << "cmdDelete" << false << notDeleted;
    QTest::newRow("delete, after an activation") << "cmdDelete" << true << notDeleted;
}

// Another copy of the program deletes the riddle this screen shows: the
// typed change cannot be stored, and the user must hear so instead of
// taking it for stored.
void TestMaintain::riddleDeletedElsewhereIsReported()
{
    QFETCH(QString, button);
    QFETCH(bool, activated);
    QFETCH(QString, message);
    TestDatabase db(Riddles);
    ScreenFixture screens;
    EditScreen edit;
    edit.Select(QStringLiteral("zebra"));
    db.Execute(QStringLiteral("DELETE FROM crypticdb WHERE Answer = 'zebra'"));
    const QVector<RiddleRecord> remaining = With(Riddles, 3, nullptr);

    edit.TypeAtEndOfBody(QStringLiteral(" lost?"));
    edit.author->setFocus();
    edit.author->selectAll();
    QTest::keyClicks(edit.author, QStringLiteral("Dora"));
    const RiddleRecord typed = MakeRiddle(QStringLiteral("body four lost?"), QStringLiteral("zebra"), QStringLiteral("Dora"));
    QVERIFY(SameRiddle(edit.Shown(), typed));
    if (activated)
        VisitOtherScreen();

    edit.Press(qPrintable(button));
    QCOMPARE(screens.messages.texts, QStringList{message});
    QVERIFY(SameRiddle(edit.Shown(), typed));
    QVERIFY(SameRiddles(db.Riddles(), remaining));

    // Pressed again, it says so again rather than falling silent.
    edit.Press(qPrintable(button));
    QCOMPARE(screens.messages.texts, (QStringList{message, message}));
    QVERIFY(SameRiddle(edit.Shown(), typed));
    QVERIFY(SameRiddles(db.Riddles(), remaining));
}

void TestMaintain::lockedFileIsReportedAndKeepsTheEdit_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("notDone");
    QTest::newRow("update") << "cmdUpdate" << "The riddle was not changed: ";
    QTest::newRow("delete") << "cmdDelete" << "The riddle was not deleted: ";
}

// A riddle that another program keeps from being read is no riddle that is
// gone: the user hears what was not done and why, and keeps the edit.
void TestMaintain::lockedFileIsReportedAndKeepsTheEdit()
{
    QFETCH(QString, button);
    QFETCH(QString, notDone);
    TestDatabase db(Riddles);
    ScreenFixture screens;
    EditScreen edit;
    edit.Select(QStringLiteral("zebra"));
    edit.TypeAtEndOfBody(QStringLiteral(" edited"));
    const QString typed = edit.body->Text();
    {
        FileLock lock(db.path());
        QVERIFY(lock.held());
        edit.Press(qPrintable(button));
    }
    QCOMPARE(screens.messages.texts.size(), 1);
    QVERIFY2(screens.messages.texts[0].startsWith(notDone), qPrintable(screens.messages.texts[0]));
    QVERIFY2(screens.messages.texts[0].contains(QStringLiteral("another program is using the file ") + db.path()),
             qPrintable(screens.messages.texts[0]));
    QCOMPARE(edit.body->Text(), typed);
    QVERIFY(SameRiddles(db.Riddles(), Riddles));

    // Once the file is free, the same button does its work on that riddle.
    edit.Press(qPrintable(button));
    QCOMPARE(screens.messages.texts.size(), 1);
    if (button == QLatin1String("cmdDelete")) {
        QVERIFY(SameRiddles(db.Riddles(), With(Riddles, 3, nullptr)));
    } else {
        RiddleRecord stored = Riddles[3];
        stored.parts = SplitRiddleBody(typed);
        QVERIFY(SameRiddles(db.Riddles(), With(Riddles, 3, &stored)));
    }
}

// A selection while another program holds the file finds nothing. The boxes
// must not then take whatever riddle the cursor stood on (the last one, after
// an activation): the user would edit, and store into, a riddle never asked for.
void TestMaintain::lockedFileLeavesTheShownRiddle()
{
    TestDatabase db(Riddles);
    ScreenFixture screens;
    EditScreen edit;
    edit.Select(QStringLiteral("apple"));
    VisitOtherScreen();
    edit.TypeAtEndOfBody(QStringLiteral(" mine"));
    const RiddleRecord typed = MakeRiddle(QStringLiteral("body one mine"), QStringLiteral("apple"), QStringLiteral("Ann"));
    {
        FileLock lock(db.path());
        QVERIFY(lock.held());
        edit.Select(QStringLiteral("zebra"));
    }
    QCOMPARE(screens.messages.texts,
             QStringList{QStringLiteral("The riddle was not shown: another program is using the file %1; try again "
                                        "when it has finished.")
                             .arg(db.path())});
    QVERIFY(SameRiddle(edit.Shown(), typed));

    // The riddle shown is still the one the edit belongs to.
    edit.Press("cmdUpdate");
    QVERIFY(SameRiddles(db.Riddles(), With(Riddles, 0, &typed)));
    edit.Select(QStringLiteral("zebra"));
    QVERIFY(SameRiddle(edit.Shown(), Riddles[3]));
    QCOMPARE(screens.messages.texts.size(), 1);
}

void TestMaintain::changedAnswerDoesNotEnterTheList()
{
    TestDatabase db(Riddles);
    ScreenFixture screens;
    EditScreen edit;
    const QStringList listed{QStringLiteral("apple"), QStringLiteral("it's"), QStringLiteral("zebra")};

    // Another riddle still has the old answer: selecting it shows that one.
    edit.Select(QStringLiteral("it's"));
    edit.answer->SetText(QStringLiteral("new"));
    edit.Press("cmdUpdate");
    RiddleRecord renamed = MakeRiddle(QStringLiteral("body two"), QStringLiteral("new"), QStringLiteral("Ben"));
    QVector<RiddleRecord> expected = With(Riddles, 1, &renamed);
    QVERIFY(SameRiddles(db.Riddles(), expected));
    QCOMPARE(edit.Listed(), listed);
    edit.Select(QStringLiteral("it's"));
    QVERIFY(SameRiddle(edit.Shown(), Riddles[2]));

    // No riddle has it: the cursor stays on the riddle just stored.
    edit.Select(QStringLiteral("zebra"));
    edit.answer->SetText(QStringLiteral("yak"));
    edit.Press("cmdUpdate");
    renamed = MakeRiddle(QStringLiteral("body four"), QStringLiteral("yak"), QStringLiteral("Di"));
    expected[3] = renamed;
    QVERIFY(SameRiddles(db.Riddles(), expected));
    QCOMPARE(edit.Listed(), listed);
    edit.Select(QStringLiteral("zebra"));
    QVERIFY(SameRiddle(edit.Shown(), renamed));
}

void TestMaintain::loadingHoldsTheListAndTheButtons()
{
    TestDatabase db(Riddles);
    ScreenFixture screens;
    EditScreen edit(EditScreen::Running);

    QVERIFY(!edit.list->isEnabled());
    QVERIFY(!edit.Button("cmdUpdate")->isEnabled());
    QVERIFY(!edit.Button("cmdDelete")->isEnabled());
    QCOMPARE(edit.figure->Caption(), QStringLiteral("No"));

    // Each step copies the riddle cursor's record, the last riddle since the
    // screen became active, over what was typed.
    edit.answer->setFocus();
    QTest::keyClicks(edit.answer, QStringLiteral("typed"));
    edit.timer->Fire();
    QVERIFY(SameRiddle(edit.Shown(), Riddles[4]));
    QVERIFY(!edit.list->isEnabled());

    edit.FinishLoading();
    QVERIFY(!edit.timer->Enabled());
    QCOMPARE(edit.Listed(), ByAnswer);
    QCOMPARE(edit.list->ListIndex(), -1);
    QVERIFY(edit.list->isEnabled());
    QVERIFY(edit.Button("cmdUpdate")->isEnabled());
    QVERIFY(edit.Button("cmdDelete")->isEnabled());
    QVERIFY(SameRiddle(edit.Shown(), Riddles[4]));

    edit.UpdateWithBodyEnding(QStringLiteral(" stored"));
    const RiddleRecord stored = MakeRiddle(QStringLiteral("body five stored"), QStringLiteral("it's"), QStringLiteral("Ed"));
    QVERIFY(SameRiddles(db.Riddles(), With(Riddles, 4, &stored)));
}

void TestMaintain::typingIsLimitedTo255Characters()
{
    TestDatabase db(Riddles);
    ScreenFixture screens;
    EditScreen edit;

    for (TextBox *box : {edit.answer, edit.author}) {
        box->setFocus();
        box->SetText(Repeated(u'a', 253));
        box->end(false);
        QTest::keyClicks(box, QStringLiteral("xyz"));
        QCOMPARE(box->Text(), Repeated(u'a', 253) + QStringLiteral("xy"));

        // A paste is cut to what fits, never inside a character.
        box->SetText(Repeated(u'a', 250));
        box->end(false);
        box->insert(Astral(10));
        QCOMPARE(box->Text(), Repeated(u'a', 250) + Astral(5));

        // Code is not limited, and a longer text can still be shortened.
        box->SetText(Repeated(u'a', 300));
        QCOMPARE(box->Text(), Repeated(u'a', 300));
        box->end(false);
        QTest::keyClick(box, Qt::Key_Backspace);
        QCOMPARE(box->Text(), Repeated(u'a', 299));
        QTest::keyClicks(box, QStringLiteral("b"));
        QCOMPARE(box->Text(), Repeated(u'a', 299));
    }
}

void TestMaintain::keysAndButtonsOfTheEditScreen()
{
    TestDatabase db(Riddles);
    ScreenFixture screens;
    EditScreen edit;
    QCOMPARE(edit.form->windowTitle(), QStringLiteral("Edit the Enigmora Database"));
    QCOMPARE(edit.form->size(), QSize(459, 575));

    QSignalSpy help(edit.Button("cmdHelp"), &PictureButton::Click);
    edit.answer->setFocus();
    QTest::keyClick(edit.answer, Qt::Key_Escape);
    QCOMPARE(help.count(), 1);
    QVERIFY(edit.form->isVisible());
    // The help screen comes up beside it; closing the help hands back.
    QVERIFY(Forms::Find(ScreenName::Help)->isVisible());
    Forms::Unload(ScreenName::Help);
    QCOMPARE(Forms::ActiveForm(), edit.form);
    edit.body->setFocus();
    edit.body->moveCursor(QTextCursor::End);
    QTest::keyClick(edit.body->viewport(), Qt::Key_Return);
    QCOMPARE(edit.body->Text(), QStringLiteral("body one\n"));

    // Check Database puts the duplicate check in its place; that screen's
    // Close brings this one back as it was.
    edit.Press("cmdCheck");
    Form *check = Forms::Find(ScreenName::DuplicateCheck);
    QVERIFY(check && check->isVisible());
    QVERIFY(!edit.form->isVisible());
    QCOMPARE(Forms::ActiveForm(), check);
    check->Control<PictureButton>(QStringLiteral("cmdClose"))->click();
    QVERIFY(!check->isVisible());
    QVERIFY(edit.form->isVisible());
    QCOMPARE(Forms::ActiveForm(), edit.form);
    QCOMPARE(edit.body->Text(), QStringLiteral("body one\n"));

    edit.Press("cmdClose");
    QVERIFY(!edit.form->isVisible());
    Forms::Show(ScreenName::Edit);
    QCOMPARE(Forms::Find(ScreenName::Edit), edit.form);
    QCOMPARE(edit.body->Text(), QStringLiteral("body one\n"));
    QCOMPARE(edit.list->ListCount(), 3);

    // The frame's close box acts as Close: with the menu hidden, the last
    // visible window closing must not end the program and lose the edit.
    edit.body->SetText(QStringLiteral("an edit not yet stored"));
    QVERIFY(!edit.form->close());
    ProcessEvents();
    QVERIFY(!screens.ended());
    QCOMPARE(Forms::Find(ScreenName::Edit), edit.form);
    QVERIFY(!edit.form->isVisible());
    QVERIFY(Forms::Find(ScreenName::MainMenu) && Forms::Find(ScreenName::MainMenu)->isVisible());
    Forms::Show(ScreenName::Edit);
    QCOMPARE(edit.body->Text(), QStringLiteral("an edit not yet stored"));
    QVERIFY(SameRiddles(db.Riddles(), Riddles));
}
