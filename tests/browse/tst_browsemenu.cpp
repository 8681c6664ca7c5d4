/*
 * Runs the program's start-up with its real screens and checks the way between the main menu and
 * the three browsing screens. Each test makes a database and a ScreenFixture, calls Main(), and
 * then clicks buttons and asks Forms which screen is loaded, visible and active. ShowLog listens
 * to the whole application, so that a screen which appears only briefly during start-up is noticed
 * too.
 */
#include "AllScreens.h"
#include "app/Main.h"
#include "fixtures/ScreenFixture.h"
#include "fixtures/TestDatabase.h"
#include "platform/PictureButton.h"
#include "platform/Form.h"
#include "platform/Screens.h"

#include <QtTest>

namespace {

// Records which screens became visible, in order.
class ShowLog : public QObject
{
public:
    // Installed on the application object, the filter sees the events of every widget, including
    // forms created later. It must therefore exist before Main() runs.
    ShowLog() { qApp->installEventFilter(this); }
    ~ShowLog() override { qApp->removeEventFilter(this); }
    QStringList shown;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Child widgets get show events as well; the cast lets only forms through. A form shown
        // twice is listed twice.
        if (event->type() == QEvent::Show && qobject_cast<Form *>(watched))
            shown << watched->objectName();
        // False passes the event on, so that listening does not change what the screens do.
        return false;
    }
};

// Looked up at each call, since the menu is unloaded when it opens a screen and loaded again
// afterwards.
Form *Menu()
{
    return Forms::Find(ScreenName::MainMenu);
}

} // namespace

// The browsing screens among the program's own: loaded at start-up, shown
// by the menu, and back to it.
class TestBrowseMenu : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void startUpShowsOnlyTheRandomScreenInItsLoad();
    void menuButtonShowsTheScreenAndCloseComesBack_data();
    void menuButtonShowsTheScreenAndCloseComesBack();
    void helpOpensOverTheScreen_data();
    void helpOpensOverTheScreen();
};

void TestBrowseMenu::init()
{
    Forms::ResetRegistrations();
    RegisterAllScreens();
}

void TestBrowseMenu::startUpShowsOnlyTheRandomScreenInItsLoad()
{
    TestDatabase db({MakeRiddle(QStringLiteral("body"), QStringLiteral("answer"), QStringLiteral("Ann"))});
    ScreenFixture screens;
    // Created just before Main(), so the list holds only what the start-up shows.
    ShowLog log;
    Main();
    QVERIFY(log.shown.contains(ScreenName::RandomRiddle));
    for (const QString &name : {ScreenName::SelectByAuthor, ScreenName::SelectByAnswer}) {
        QVERIFY2(Forms::IsLoaded(name), qPrintable(name));
        QVERIFY2(!log.shown.contains(name), qPrintable(name));
    }
    QVERIFY(Forms::IsLoaded(ScreenName::RandomRiddle));
    // It was shown during its load, as the log proves, but must be hidden again by now.
    QVERIFY(!Forms::Find(ScreenName::RandomRiddle)->isVisible());
    QCOMPARE(log.shown.last(), ScreenName::MainMenu);
    QCOMPARE(Forms::ActiveForm(), Menu());
    QVERIFY(screens.messages.texts.isEmpty());
}

// Pairs each menu button with the name of the screen it must open; the help test uses the same
// rows.
void TestBrowseMenu::menuButtonShowsTheScreenAndCloseComesBack_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("screen");
    QTest::newRow("Select by Author") << "cmdSelectAuthor" << ScreenName::SelectByAuthor;
    QTest::newRow("Random Riddle") << "cmdRandom" << ScreenName::RandomRiddle;
    QTest::newRow("Select by Answer") << "cmdSelectAnswer" << ScreenName::SelectByAnswer;
}

void TestBrowseMenu::menuButtonShowsTheScreenAndCloseComesBack()
{
    QFETCH(QString, button);
    QFETCH(QString, screen);
    TestDatabase db;
    ScreenFixture screens;
    Main();
    // Taken before the click, to prove below that the button shows this very form and does not
    // load a second one.
    Form *form = Forms::Find(screen);
    Menu()->Control<PictureButton>(button)->click();
    ProcessEvents();
    QVERIFY(form->isVisible());
    QCOMPARE(Forms::ActiveForm(), form);
    QVERIFY(!Forms::IsLoaded(ScreenName::MainMenu));
    QCOMPARE(Forms::Find(screen), form); // shown as loaded at start-up

    form->Control<PictureButton>(QStringLiteral("cmdClose"))->click();
    ProcessEvents();
    QVERIFY(!form->isVisible());
    QVERIFY(Menu() && Menu()->isVisible());
    QCOMPARE(Forms::ActiveForm(), Menu());
    // Closing only hides the screen: the same form stays loaded for the next time.
    QCOMPARE(Forms::Find(screen), form);
}

void TestBrowseMenu::helpOpensOverTheScreen_data()
{
    // Adds the same columns and rows, so both tests cover the same three screens.
    menuButtonShowsTheScreenAndCloseComesBack_data();
}

// Opens help from a browsing screen: that screen must stay visible, and the menu must not come
// back.
void TestBrowseMenu::helpOpensOverTheScreen()
{
    QFETCH(QString, button);
    QFETCH(QString, screen);
    TestDatabase db;
    ScreenFixture screens;
    Main();
    Menu()->Control<PictureButton>(button)->click();
    Form *form = Forms::Find(screen);
    form->Control<PictureButton>(QStringLiteral("cmdHelp"))->click();
    ProcessEvents();
    Form *help = Forms::Find(ScreenName::Help);
    QVERIFY(help && help->isVisible());
    QVERIFY(form->isVisible());
    QVERIFY(!Forms::IsLoaded(ScreenName::MainMenu));
}

QTEST_MAIN(TestBrowseMenu)
#include "tst_browsemenu.moc"
