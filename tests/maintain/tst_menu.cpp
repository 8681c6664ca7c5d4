/*
 * Runs the program from its start with two stored riddles, adds one and deletes one through the
 * screens' own buttons, and follows the count on the main menu from 2 to 3 and back to 2. The
 * database is read directly as well, so a caption that is right by chance does not pass.
 */
#include "tst_maintain.h"

#include "app/Main.h"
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

#include <QtTest>

namespace {
// Looks the menu up on each call, because it is unloaded while the add screen is open and an
// earlier pointer would not last.
QString MenuCount()
{
    return Forms::Find(ScreenName::MainMenu)->Control<BoundLabel>(QStringLiteral("lblCount"))->Caption();
}

void PressOn(const QString &screen, const char *button)
{
    Forms::Find(screen)->Control<PictureButton>(QString::fromLatin1(button))->click();
    ProcessEvents();
}
} // namespace

void TestMaintain::menuCountFollowsAddAndDelete()
{
    TestDatabase db({MakeRiddle(QStringLiteral("body one"), QStringLiteral("apple")),
                     MakeRiddle(QStringLiteral("body two"), QStringLiteral("pear"))});
    ScreenFixture screens;
    Main();
    QCOMPARE(MenuCount(), QStringLiteral("2"));

    PressOn(ScreenName::MainMenu, "cmdAddNew");
    QVERIFY(!Forms::IsLoaded(ScreenName::MainMenu));
    Form *add = Forms::Find(ScreenName::Add);
    QVERIFY(add->isVisible());
    add->Control<TextBox>(QStringLiteral("txtAnswer"))->SetText(QStringLiteral("plum"));
    add->Control<MemoBox>(QStringLiteral("txtRiddleBody"))->SetText(QStringLiteral("body three"));
    PressOn(ScreenName::Add, "cmdAdd");
    PressOn(ScreenName::Add, "cmdClose");
    QCOMPARE(MenuCount(), QStringLiteral("3"));
    QCOMPARE(db.RiddleCount(), 3);

    PressOn(ScreenName::MainMenu, "cmdEdit");
    Form *edit = Forms::Find(ScreenName::Edit);
    QVERIFY(edit->isVisible());
    auto *timer = edit->findChild<FormTimer *>(QStringLiteral("TimerEdit1"));
    // Fires the loading timer by hand until it switches itself off; the limit of 1000 ticks keeps
    // a timer that never stops from hanging the test.
    for (int tick = 0; tick < 1000 && timer->Enabled(); ++tick)
        timer->Fire();
    auto *list = edit->Control<SortedListBox>(QStringLiteral("lstAnswers2"));
    QCOMPARE(list->List(0), QStringLiteral("apple"));
    list->SetListIndex(0);
    PressOn(ScreenName::Edit, "cmdDelete");
    PressOn(ScreenName::Edit, "cmdClose");
    QCOMPARE(MenuCount(), QStringLiteral("2"));

    const QVector<RiddleRecord> stored = db.Riddles();
    QCOMPARE(stored.size(), 2);
    // Index 0 was "apple", so "pear" and the added "plum" remain, in that order.
    QCOMPARE(stored[0].answer, QStringLiteral("pear"));
    QCOMPARE(stored[1].answer, QStringLiteral("plum"));
    QCOMPARE(screens.messages.texts, QStringList());
}
