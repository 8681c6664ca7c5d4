/*
 * Tests adding a riddle by working the add screen's boxes and buttons and then reading back the
 * database, the label and the collected messages. Each test builds a TestDatabase, then a
 * ScreenFixture, then an AddScreen, and the functions ending in _data supply the rows for the test
 * of the same name. Refusals show up in two places: an answer or body that is too long sets the
 * label on the screen, while a failure at the database arrives in screens.messages.texts. Setting
 * the answer only starts a row, and nothing is stored until Add is pressed.
 */
#include "tst_maintain.h"

#include "fixtures/ScreenFixture.h"
#include "fixtures/TestDatabase.h"
#include "platform/BoundLabel.h"
#include "platform/ComboBox.h"
#include "platform/MemoBox.h"
#include "platform/PictureButton.h"
#include "platform/TextBox.h"
#include "platform/Form.h"
#include "platform/Screens.h"

#include <QLineEdit>
#include <QtTest>

namespace {

// The combo shows this as long as no author is picked or typed, so comparing with it also proves
// that filling the list selects nothing.
const QString Prompt = QStringLiteral("Select a previously entered author here.");
// Compared whole with the label's caption, so a change of wording on the screen has to be made
// here too.
const QString AnswerMessage = QStringLiteral(
    "The riddle you are trying to add has an answer in excess of 255 characters, and will not fit in the "
    "database. Please email the riddle to me at enigmora@example.org. I will modify the program to accomodate it.");
const QString BodyMessage = QStringLiteral(
    "The riddle you are trying to add has a body in excess of 1530 characters, and will not fit in the "
    "database. Please email the riddle to me at enigmora@example.org. I will modify the program to accomodate it.");

// The tests put the database's path in place of %1. This text is expected among the messages, not
// in the label.
const QString AuthorMessage = QStringLiteral(
    "The riddle was not added: the author is too long; the file %1 holds at most 255 characters in the author field.");

// The add screen as the user meets it: loaded hidden at start-up, then shown.
struct AddScreen
{
    // LeftHidden leaves the first showing to the test, which can then lock the database before the
    // author list is built.
    enum Showing { Shown, LeftHidden };
    explicit AddScreen(Showing showing = Shown)
    {
        Forms::Load(ScreenName::Add);
        Forms::Hide(ScreenName::Add);
        if (showing == Shown)
            Forms::Show(ScreenName::Add);
        // The pointers are looked up once and used across later hides and shows. No test touches
        // them after Forms::Release or Forms::Unload.
        form = Forms::Find(ScreenName::Add);
        body = form->Control<MemoBox>(QStringLiteral("txtRiddleBody"));
        answer = form->Control<TextBox>(QStringLiteral("txtAnswer"));
        author = form->Control<TextBox>(QStringLiteral("txtAuthor"));
        authors = form->Control<ComboBox>(QStringLiteral("cmbAuthor"));
        tooLong = form->Control<BoundLabel>(QStringLiteral("lblTooLong"));
    }
    // Replaces the text of all three boxes without key events. This stores nothing by itself;
    // Add() has to follow.
    void Type(const QString &bodyText, const QString &answerText, const QString &authorText) const
    {
        body->SetText(bodyText);
        answer->SetText(answerText);
        author->SetText(authorText);
    }
    void Add() const { form->Control<PictureButton>(QStringLiteral("cmdAdd"))->click(); }
    // Keeps the combo's own order, so comparing the result checks the sorting as well as the
    // entries.
    QStringList Listed() const
    {
        QStringList entries;
        for (qsizetype i = 0; i < authors->ListCount(); ++i)
            entries << authors->List(i);
        return entries;
    }

    Form *form = nullptr;
    MemoBox *body = nullptr;
    TextBox *answer = nullptr;
    TextBox *author = nullptr;
    ComboBox *authors = nullptr;
    BoundLabel *tooLong = nullptr;
};

// The rows already in the file before a test adds its own. A new riddle is expected at index 2,
// and the first two must come back unchanged.
const QVector<RiddleRecord> TwoRiddles = {MakeRiddle(QStringLiteral("first body"), QStringLiteral("one")),
                                          MakeRiddle(QStringLiteral("second body"), QStringLiteral("two"))};

} // namespace

void TestMaintain::addTestsTheAnswerFirstThenTheBody_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("message"); // empty: stored

    // Both limits are inclusive. The body's 1530 is six parts of 255 characters each.
    QTest::newRow("255 and 1530 fit") << Repeated(u'a', 255) << Repeated(u'b', 1530) << QString();
    QTest::newRow("answer of 256") << Repeated(u'a', 256) << QStringLiteral("b") << AnswerMessage;
    QTest::newRow("body of 1531") << QStringLiteral("a") << Repeated(u'b', 1531) << BodyMessage;
    // Both texts are over their limits, 256 against 255 and 2000 against 1530, so expecting
    // AnswerMessage alone fixes the order of the two checks.
    QTest::newRow("both too long: the answer's message") << Repeated(u'a', 256) << Repeated(u'b', 2000) << AnswerMessage;
    // A character outside the basic plane takes two QChars, so 255 of them have a size() of 510. A
    // check on size() would refuse this text although it fits.
    QTest::newRow("characters, not UTF-16 units") << Astral(255) << Astral(1530) << QString();
    QTest::newRow("answer of 256 wide characters") << Astral(256) << QStringLiteral("b") << AnswerMessage;
}

void TestMaintain::addTestsTheAnswerFirstThenTheBody()
{
    QFETCH(QString, answer);
    QFETCH(QString, body);
    QFETCH(QString, message);
    // The database has to exist before the screen is shown, because the first showing reads the
    // authors. Locals are destroyed in reverse order, so the database also outlives the screen
    // fixture.
    TestDatabase db(TwoRiddles);
    ScreenFixture screens;
    AddScreen add;

    add.Type(body, answer, QStringLiteral("Me"));
    add.Add();

    // The label must be visible exactly when a message is expected. In the stored case its caption
    // has to be empty too, not merely hidden.
    QCOMPARE(add.tooLong->isVisible(), !message.isEmpty());
    QCOMPARE(add.tooLong->Caption(), message);
    const QVector<RiddleRecord> stored = db.Riddles();
    if (!message.isEmpty()) {
        QCOMPARE(stored.size(), 2);
        QVERIFY(SameRiddle(stored[0], TwoRiddles[0]));
        QVERIFY(SameRiddle(stored[1], TwoRiddles[1]));
        // Nothing is lost: the user can shorten the texts and try again.
        QCOMPARE(add.body->Text(), body);
        QCOMPARE(add.answer->Text(), answer);
        return;
    }
    QCOMPARE(stored.size(), 3);
    QCOMPARE(stored[2].answer, answer);
    // The body is stored in parts, so it is joined again before it is compared with what was
    // typed.
    QCOMPARE(JoinRiddleBody(stored[2].parts), body);
    QCOMPARE(stored[2].author, QStringLiteral("Me"));
}

void TestMaintain::addStoresTheBodyInParts_data()
{
    QTest::addColumn<QString>("body");
    // Lengths count characters, not QChars, and each row needs six of them. They add up to the
    // body's length, as in 255 + 45 = 300.
    QTest::addColumn<QList<int>>("partLengths");
    QTest::newRow("empty") << QString() << QList<int>{0, 0, 0, 0, 0, 0};
    QTest::newRow("300") << Repeated(u'x', 255) + Repeated(u'y', 45) << QList<int>{255, 45, 0, 0, 0, 0};
    QTest::newRow("1530") << Repeated(u'x', 1530) << QList<int>{255, 255, 255, 255, 255, 255};
    // The cut comes after 255 whole characters and leaves one for the second part. A cut after 255
    // QChars would fall inside a surrogate pair, since 255 is odd.
    QTest::newRow("wide characters at a cut") << Astral(256) << QList<int>{255, 1, 0, 0, 0, 0};
}

void TestMaintain::addStoresTheBodyInParts()
{
    QFETCH(QString, body);
    QFETCH(QList<int>, partLengths);
    TestDatabase db;
    ScreenFixture screens;
    AddScreen add;

    add.Type(body, QStringLiteral("answer"), QStringLiteral("author"));
    add.Add();

    const QVector<RiddleRecord> stored = db.Riddles();
    QCOMPARE(stored.size(), 1);
    // Counts characters and moves on by 255 even after a short part. For the body of 300 the
    // slices start at 0, 255 and 510 and hold 255, 45 and 0 characters, and the later ones stay
    // empty.
    qsizetype from = 0;
    for (int i = 0; i < 6; ++i) {
        QCOMPARE(CharacterCount(stored[0].parts[i]), partLengths[i]);
        QCOMPARE(stored[0].parts[i], CharacterSlice(body, from, 255));
        from += 255;
    }
    QVERIFY(!add.tooLong->isVisible());
}

void TestMaintain::addAppendsWithoutAChangeOfTheAnswer()
{
    TestDatabase db(TwoRiddles);
    ScreenFixture screens;
    AddScreen add;

    // No change of the answer box at all: Add still starts a row of its own.
    // The focus starts on Add, so Enter presses it.
    add.body->SetText(QStringLiteral("a body only"));
    // The focus widget is only set once the window is active, so the check of the focus and the
    // key press have to wait for it.
    QVERIFY(QTest::qWaitForWindowActive(add.form));
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("cmdAdd"));
    PressKey(add.form, Qt::Key_Return);
    QCOMPARE(db.RiddleCount(), 3);
    // An untouched answer box is stored as an empty answer, and the untouched author box supplies
    // its starting text, Unknown.
    QCOMPARE(db.Riddles()[2].answer, QString());
    QCOMPARE(db.Riddles()[2].author, QStringLiteral("Unknown"));

    // The answer changed before an activation: the row it started is gone
    // with the activation, and Add starts a new one again.
    add.answer->SetText(QStringLiteral("typed"));
    // Takes the activation to another screen and back, while the texts stay in the boxes.
    VisitOtherScreen();
    QCOMPARE(Forms::ActiveForm(), add.form);
    add.Add();

    const QVector<RiddleRecord> stored = db.Riddles();
    // Two rows at the start and one for each Add make four. A fifth would mean that the row
    // started before the activation had been stored as well.
    QCOMPARE(stored.size(), 4);
    QVERIFY(SameRiddle(stored[0], TwoRiddles[0]));
    QVERIFY(SameRiddle(stored[1], TwoRiddles[1]));
    QCOMPARE(stored[2].answer, QString());
    QCOMPARE(stored[3].answer, QStringLiteral("typed"));
    // The body was set only once, before the first Add, so an accepted add must leave it in its
    // box for the second.
    QCOMPARE(stored[3].parts[0], QStringLiteral("a body only"));
}

void TestMaintain::addStoresTheTextAsTyped()
{
    TestDatabase db(TwoRiddles);
    ScreenFixture screens;
    AddScreen add;
    add.body->setFocus();
    QTest::keyClicks(add.body->viewport(), QStringLiteral("no\u00A0break"));
    QTest::keyClick(add.body->viewport(), Qt::Key_Return);
    QTest::keyClicks(add.body->viewport(), QStringLiteral("line"));
    add.answer->setFocus();
    QTest::keyClicks(add.answer, QStringLiteral("typed"));
    // Enter in the combo's edit field picks nothing: only the author box counts.
    add.authors->lineEdit()->selectAll();
    // The typed text differs from the first entry in case only, so a combo that completes or
    // matches on Enter would have the best chance to pick it. This needs at least one author in
    // the list.
    QTest::keyClicks(add.authors->lineEdit(), add.authors->List(0).toLower());
    QTest::keyClick(add.authors->lineEdit(), Qt::Key_Return);
    add.Add();
    const RiddleRecord stored = db.Riddles().last();
    // The no-break space must come back as U+00A0 and not as a plain space, and Return as a single
    // line feed.
    QCOMPARE(stored.parts[0], QStringLiteral("no\u00A0break\nline"));
    QCOMPARE(stored.answer, QStringLiteral("typed"));
    QCOMPARE(stored.author, QStringLiteral("Unknown"));
}

void TestMaintain::twoAddsStoreTwoRiddles()
{
    TestDatabase db(TwoRiddles);
    ScreenFixture screens;
    AddScreen add;

    add.answer->setFocus();
    QTest::keyClicks(add.answer, QStringLiteral("echo"));
    add.body->SetText(QStringLiteral("I answer without a mouth"));
    add.Add();
    // No box changes between the two presses, so the second has to start its own row from the same
    // texts instead of writing over the first.
    add.Add();

    const QVector<RiddleRecord> stored = db.Riddles();
    QCOMPARE(stored.size(), 4);
    QVERIFY(SameRiddle(stored[0], TwoRiddles[0]));
    QVERIFY(SameRiddle(stored[1], TwoRiddles[1]));
    const RiddleRecord expected = MakeRiddle(QStringLiteral("I answer without a mouth"), QStringLiteral("echo"),
                                             QStringLiteral("Unknown"));
    QVERIFY(SameRiddle(stored[2], expected));
    QVERIFY(SameRiddle(stored[3], expected));
    // An accepted add changes nothing on the screen.
    QCOMPARE(add.answer->Text(), QStringLiteral("echo"));
    QCOMPARE(add.body->Text(), QStringLiteral("I answer without a mouth"));
    QVERIFY(!add.tooLong->isVisible());
}

void TestMaintain::refusalMessageStaysAfterAnAcceptedAdd()
{
    TestDatabase db;
    ScreenFixture screens;
    AddScreen add;

    // One character over the body's limit, with an answer that fits, so the refusal is the body's.
    add.Type(Repeated(u'b', 1531), QStringLiteral("long"), QStringLiteral("Me"));
    add.Add();
    QCOMPARE(db.RiddleCount(), 0);
    // Only the body is shortened; the answer and the author are still those of the refused
    // attempt.
    add.body->SetText(Repeated(u'b', 1530));
    add.Add();

    QCOMPARE(db.RiddleCount(), 1);
    QCOMPARE(JoinRiddleBody(db.Riddles()[0].parts), Repeated(u'b', 1530));
    // The label still shows the old refusal although the riddle was stored, so it does not tell
    // how the latest Add went.
    QVERIFY(add.tooLong->isVisible());
    QCOMPARE(add.tooLong->Caption(), BodyMessage);
}

void TestMaintain::addRefusedByTheDatabaseStoresNothing()
{
    TestDatabase db(TwoRiddles);
    ScreenFixture screens;
    AddScreen add;

    // The author box has no limit of its own, but the author field has.
    add.Type(QStringLiteral("body"), QStringLiteral("answer"), Repeated(u'w', 256));
    add.Add();
    // Comparing the whole list also proves that the refusal is reported once and not repeated.
    QCOMPARE(screens.messages.texts, QStringList{AuthorMessage.arg(db.path())});
    QCOMPARE(db.RiddleCount(), 2);
    QCOMPARE(add.author->Text(), Repeated(u'w', 256));

    // Neither an activation nor the next Add is held up by the refused row.
    VisitOtherScreen();
    // Only the author is replaced. The body and the answer of the refused riddle have to come from
    // their boxes again.
    add.author->SetText(QStringLiteral("Short"));
    add.Add();
    // Still the one message from the refusal: neither the visit nor the second Add reported
    // anything.
    QCOMPARE(screens.messages.texts.size(), 1);
    const QVector<RiddleRecord> stored = db.Riddles();
    QCOMPARE(stored.size(), 3);
    QVERIFY(SameRiddle(stored[0], TwoRiddles[0]));
    QVERIFY(SameRiddle(stored[1], TwoRiddles[1]));
    QVERIFY(SameRiddle(stored[2], MakeRiddle(QStringLiteral("body"), QStringLiteral("answer"), QStringLiteral("Short"))));
}

void TestMaintain::authorTooLongIsNamed_data()
{
    QTest::addColumn<QString>("author");
    QTest::addColumn<bool>("stored");
    QTest::newRow("255 fit") << Repeated(u'w', 255) << true;
    // These are 510 QChars, so the author field too is measured in characters.
    QTest::newRow("255 wide characters fit") << Astral(255) << true;
    QTest::newRow("256 wide characters") << Astral(256) << false;
}

void TestMaintain::authorTooLongIsNamed()
{
    QFETCH(QString, author);
    QFETCH(bool, stored);
    TestDatabase db(TwoRiddles);
    ScreenFixture screens;
    AddScreen add;

    add.Type(QStringLiteral("body"), QStringLiteral("answer"), author);
    add.Add();

    // A stored riddle must bring no message at all, a refused one exactly this one.
    QCOMPARE(screens.messages.texts, stored ? QStringList() : QStringList{AuthorMessage.arg(db.path())});
    QCOMPARE(db.RiddleCount(), stored ? 3 : 2);
    if (stored)
        QCOMPARE(db.Riddles().last().author, author);
    // The length messages belong to answer and body only.
    QVERIFY(!add.tooLong->isVisible());
    QCOMPARE(add.author->Text(), author);
}

void TestMaintain::addToALockedFileSaysWhatWasNotDone()
{
    TestDatabase db(TwoRiddles);
    ScreenFixture screens;
    AddScreen add;
    add.Type(QStringLiteral("body"), QStringLiteral("answer"), QStringLiteral("Ann"));
    {
        // The lock lives only for this block, so the count below and the second Add find the file
        // free again.
        FileLock lock(db.path());
        // Without the lock the Add would simply succeed, so the test first makes sure that it is
        // held.
        QVERIFY(lock.held());
        add.Add();
    }
    QCOMPARE(screens.messages.texts,
             QStringList{QStringLiteral("The riddle was not added: another program is using the file %1; try again "
                                        "when it has finished.")
                             .arg(db.path())});
    QCOMPARE(db.RiddleCount(), 2);
    // The boxes keep what was typed, and the next Add stores it.
    add.Add();
    QCOMPARE(db.RiddleCount(), 3);
    QVERIFY(SameRiddle(db.Riddles().last(), MakeRiddle(QStringLiteral("body"), QStringLiteral("answer"), QStringLiteral("Ann"))));
}

void TestMaintain::pendingRowIsNeverStored()
{
    TestDatabase db(TwoRiddles);
    {
        // Each block has its own fixture and screen over the same database, like two runs of the
        // program one after the other.
        ScreenFixture screens;
        AddScreen add;
        add.Type(QStringLiteral("never added"), QStringLiteral("started"), QStringLiteral("Me"));
        // The program's end gives the screen up without closing it.
        Forms::Release(ScreenName::Add);
        // Lets whatever the release has put off until the event loop happen before the rows are
        // counted.
        ProcessEvents();
    }
    // Setting the answer had started a third row. The count of two shows that it went away with
    // the screen.
    QCOMPARE(db.RiddleCount(), 2);
    {
        ScreenFixture screens;
        AddScreen add;
        add.Type(QStringLiteral("added once"), QStringLiteral("stored"), QStringLiteral("Me"));
        add.Add();
        // The fresh row that waits for the next Add is empty, so even an
        // unload, which writes whatever a row holds, stores nothing more.
        Forms::Unload(ScreenName::Add);
        ProcessEvents();
        QCOMPARE(screens.messages.texts, QStringList());
    }
    const QVector<RiddleRecord> stored = db.Riddles();
    // Two rows at the start, none from the first block and one from the second.
    QCOMPARE(stored.size(), 3);
    QCOMPARE(stored[2].answer, QStringLiteral("stored"));
    QVERIFY(SameRiddle(stored[0], TwoRiddles[0]));
}

void TestMaintain::authorListHoldsEachKnownAuthorOnce_data()
{
    QTest::addColumn<QStringList>("riddleAuthors");
    QTest::addColumn<QStringList>("listed");
    QTest::newRow("no riddles") << QStringList() << QStringList();
    // An empty author gives no entry, so riddles alone do not make the list non-empty.
    QTest::newRow("only empty authors") << QStringList{QString(), QString()} << QStringList();
    QTest::newRow("a single author") << QStringList{QStringLiteral("Solo")} << QStringList{QStringLiteral("Solo")};
    QTest::newRow("a single author, many riddles")
        << QStringList{QStringLiteral("Solo"), QStringLiteral("Solo"), QStringLiteral("Solo")}
        << QStringList{QStringLiteral("Solo")};
    // The order ignores case: by character code Bob would come before alice. Six riddles leave
    // three entries, because two names repeat and one author is empty.
    QTest::newRow("sorted, each once, empty left out")
        << QStringList{QStringLiteral("carol"), QStringLiteral("Bob"), QString(), QStringLiteral("alice"),
                       QStringLiteral("Bob"), QStringLiteral("carol")}
        << QStringList{QStringLiteral("alice"), QStringLiteral("Bob"), QStringLiteral("carol")};
}

void TestMaintain::authorListHoldsEachKnownAuthorOnce()
{
    QFETCH(QStringList, riddleAuthors);
    QFETCH(QStringList, listed);
    QVector<RiddleRecord> riddles;
    // The riddles differ in their authors only, so nothing else can affect the list.
    for (const QString &author : riddleAuthors)
        riddles << MakeRiddle(QStringLiteral("body"), QStringLiteral("answer"), author);
    TestDatabase db(riddles);
    ScreenFixture screens;
    AddScreen add;

    QCOMPARE(add.Listed(), listed);
    // Filling the list must neither select an entry nor touch the author box, even when there is
    // just one author to choose.
    QCOMPARE(add.authors->Text(), Prompt);
    QCOMPARE(add.author->Text(), QStringLiteral("Unknown"));
    QCOMPARE(screens.messages.texts, QStringList());
}

void TestMaintain::authorListIsBuiltOnceOnly()
{
    TestDatabase db({MakeRiddle(QStringLiteral("b"), QStringLiteral("a"), QStringLiteral("Known"))});
    ScreenFixture screens;
    AddScreen add;
    QCOMPARE(add.Listed(), QStringList{QStringLiteral("Known")});

    add.Type(QStringLiteral("b"), QStringLiteral("a"), QStringLiteral("Newcomer"));
    add.Add();
    // Proves that the newcomer's riddle was stored, so the name's absence from the list below is
    // not due to a failed add.
    QCOMPARE(db.RiddleCount(), 2);
    // Goes through both an activation and a hide with a new showing, as either could set off
    // another filling of the list.
    VisitOtherScreen();
    Forms::Hide(ScreenName::Add);
    Forms::Show(ScreenName::Add);

    // Riddles added in this run do not reach the list.
    QCOMPARE(add.Listed(), QStringList{QStringLiteral("Known")});
    QCOMPARE(add.authors->Text(), Prompt);
}

// The first showing builds the list. While another program holds the file
// it cannot: the user hears so, and a later showing builds it, instead of the
// list staying empty for the rest of the run.
void TestMaintain::authorListUnreadableIsBuiltLater()
{
    TestDatabase db({MakeRiddle(QStringLiteral("b"), QStringLiteral("a"), QStringLiteral("Known")),
                     MakeRiddle(QStringLiteral("b"), QStringLiteral("a"), QStringLiteral("Other"))});
    ScreenFixture screens;
    // Shown at once, the screen would fill its list before the lock is taken.
    AddScreen add(AddScreen::LeftHidden);
    {
        FileLock lock(db.path());
        QVERIFY(lock.held());
        Forms::Show(ScreenName::Add);
    }
    QCOMPARE(screens.messages.texts,
             QStringList{QStringLiteral("The list of authors was not filled: another program is using the file %1; "
                                        "try again when it has finished.")
                             .arg(db.path())});
    QCOMPARE(add.Listed(), QStringList());

    // The lock is gone by now, and coming back from another screen is enough to fill the list.
    VisitOtherScreen();
    QCOMPARE(add.Listed(), (QStringList{QStringLiteral("Known"), QStringLiteral("Other")}));
    QCOMPARE(add.authors->Text(), Prompt);
    // The count still stands at the message from the locked attempt; the later filling is silent.
    QCOMPARE(screens.messages.texts.size(), 1);
}

void TestMaintain::choosingAnAuthorFillsTheAuthorBox()
{
    // Sorted, Ann is entry 0 and Ben entry 1, which the key presses below rely on.
    TestDatabase db({MakeRiddle(QStringLiteral("b"), QStringLiteral("a"), QStringLiteral("Ann")),
                     MakeRiddle(QStringLiteral("b"), QStringLiteral("a"), QStringLiteral("Ben"))});
    ScreenFixture screens;
    AddScreen add;
    add.author->SetText(QStringLiteral("typed by hand"));

    // Typing into the combo's own field is never used.
    add.authors->setFocus();
    add.authors->lineEdit()->selectAll();
    QTest::keyClicks(add.authors->lineEdit(), QStringLiteral("Zed"));
    QCOMPARE(add.authors->Text(), QStringLiteral("Zed"));
    QCOMPARE(add.author->Text(), QStringLiteral("typed by hand"));

    // Choosing an entry replaces what was typed into the author box.
    add.authors->SetListIndex(0);
    QTest::keyClick(add.authors->lineEdit(), Qt::Key_Down);
    QCOMPARE(add.author->Text(), QStringLiteral("Ben"));
    QTest::keyClick(add.authors->lineEdit(), Qt::Key_Up);
    QCOMPARE(add.author->Text(), QStringLiteral("Ann"));

    // Passes the chosen author on unchanged, so the stored row shows that the choice reaches the
    // database.
    add.Type(QStringLiteral("b"), QStringLiteral("new"), add.author->Text());
    add.Add();
    QCOMPARE(db.Riddles().last().author, QStringLiteral("Ann"));
}

void TestMaintain::closeKeepsEveryState()
{
    TestDatabase db({MakeRiddle(QStringLiteral("b"), QStringLiteral("a"), QStringLiteral("Ann"))});
    ScreenFixture screens;
    AddScreen add;
    // The answer of 256 characters makes Add refuse, which puts the label and its caption among
    // the things closing must keep.
    add.Type(QStringLiteral("body kept"), Repeated(u'a', 256), QStringLiteral("author kept"));
    add.Add();

    add.form->Control<PictureButton>(QStringLiteral("cmdClose"))->click();
    QVERIFY(!add.form->isVisible());
    // Closing only hides the form. It stays loaded, so the next showing brings back its texts
    // instead of fresh boxes.
    QVERIFY(Forms::IsLoaded(ScreenName::Add));
    Forms::Show(ScreenName::Add);

    // The same form object comes back, which is why the control pointers taken at the start can
    // still be used below.
    QCOMPARE(Forms::Find(ScreenName::Add), add.form);
    QCOMPARE(add.body->Text(), QStringLiteral("body kept"));
    QCOMPARE(add.answer->Text(), Repeated(u'a', 256));
    QCOMPARE(add.author->Text(), QStringLiteral("author kept"));
    QVERIFY(add.tooLong->isVisible());
    QCOMPARE(add.tooLong->Caption(), AnswerMessage);
    QCOMPARE(add.Listed(), QStringList{QStringLiteral("Ann")});
    // Only the riddle from the start is there: neither the refused Add nor closing and showing
    // again stored a row.
    QCOMPARE(db.RiddleCount(), 1);
}
