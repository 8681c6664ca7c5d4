/*
 * Drives the about screen as a user would and checks its layout, texts, credits, ways of closing
 * and System Info button. init() gives each test freshly registered screens and an empty registry;
 * a test then makes its database, if it needs one, before the ScreenFixture, and only then shows a
 * form or runs the start-up. For System Info the registry is filled with names of small shell
 * scripts, the button is pressed, and the record that the scripts write tells which one ran.
 * GetKeyValue is also called directly with raw bytes, and the start-up is run under a replaced
 * PATH to see which tool it records.
 */
#include "AllScreens.h"
#include "app/AboutScreen.h"
#include "app/Main.h"
#include "data/RiddleRecord.h"
#include "fixtures/ScreenFixture.h"
#include "fixtures/TestDatabase.h"
#include "platform/BoundLabel.h"
#include "platform/ComboBox.h"
#include "platform/MemoBox.h"
#include "platform/PictureButton.h"
#include "platform/Form.h"
#include "platform/Registry.h"
#include "platform/Screens.h"

#include <QDir>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The tests compare it with the whole list of messages shown, so a second message would fail them
// as well as a wrong one.
const QString Unavailable = QStringLiteral("System Information Is Unavailable At This Time");

// Programs that stand in for the system-information tool: each one, when
// started, adds its own file name to a record.
class StandInTools
{
public:
    // Only the record's name is fixed here. The file itself appears when a script first runs,
    // which is why Started() takes a record that cannot be opened as "nothing started".
    StandInTools() : m_record(m_dir.filePath(QStringLiteral("started.txt"))) {}

    // A program at the given place under the folder; its full file name.
    QString Make(const QString &relative, bool executable = true) const
    {
        const QString path = m_dir.filePath(relative);
        // The place may lie in folders that do not exist yet, such as "my tools", and opening a
        // QFile for writing creates no folders.
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return QString();
        // $0 is the name the script was started under, so a test can compare the full path and not
        // just see that something ran. It is passed to printf as an argument, which keeps blanks
        // and quotes in it as they are. The record's own path stands between single quotes and
        // must not contain one. Appending makes two starts show up as two lines.
        file.write("#!/bin/sh\nprintf '%s\\n' \"$0\" >> '" + QFile::encodeName(m_record) + "'\n");
        // The script must be written out completely before a test can start it.
        file.close();
        // setPermissions replaces the whole set, so a file made with executable = false has no
        // execute bit at all, whatever the defaults for new files are.
        QFile::Permissions permissions = QFile::ReadOwner | QFile::WriteOwner;
        if (executable)
            permissions |= QFile::ExeOwner;
        file.setPermissions(permissions);
        return path;
    }
    QString Folder(const QString &relative) const
    {
        // The folder is made even if no program is ever put into it; the tests need that for a
        // named folder without its file and for an empty folder on the search path.
        const QString path = m_dir.filePath(relative);
        QDir().mkpath(path);
        return path;
    }
    QStringList Started() const
    {
        QFile file(m_record);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        // Each start leaves one line with its newline. Without SkipEmptyParts the piece after the
        // last newline would count as an extra, empty start.
        return QString::fromLocal8Bit(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    QString Path() const { return m_dir.path(); }

private:
    // Must stay declared before m_record: members are initialised in the order of declaration, and
    // the record's name is built from this folder. The folder is deleted with the object, so the
    // object has to live until the started tool has written its line.
    QTemporaryDir m_dir;
    QString m_record;
};

void SetString(const QString &key, const QString &name, const QString &text)
{
    // For strings in their regular form. Tests that want a string without its trailing zero, or
    // another type, call SetValue with the raw type and bytes.
    Registry::SetValue(Registry::LocalMachine, key, name, Registry::StringValue(text));
}

Form *Menu()
{
    // Looked up at each call, because the menu can be closed and opened as a new form within one
    // test.
    return Forms::Find(ScreenName::MainMenu);
}

Form *About()
{
    return Forms::Find(ScreenName::About);
}

template <class T>
T *Of(Form *form, const char *name)
{
    // Callers use the result without testing it for null, so the name must be that of a control on
    // the form and T must fit it.
    return form->Control<T>(QString::fromLatin1(name));
}

// The start-up, then the window system's answers, before the user acts;
// every action of the user below is followed by the events it causes.
void StartProgram()
{
    Main();
    ProcessEvents();
}

void PressAbout()
{
    // Needs an open menu, so StartProgram() has to come first.
    Of<PictureButton>(Menu(), "cmdAbout")->click();
    ProcessEvents();
}

QString Focused(Form *form)
{
    // This is the form's own focus widget, which is known even when the window is not the active
    // one. A form without one gives an empty name, so a comparison fails instead of the test
    // crashing.
    return form->focusWidget() ? form->focusWidget()->objectName() : QString();
}

// The path of the search for programs, put back after a test.
class SearchPath
{
public:
    explicit SearchPath(const QStringList &folders) : m_saved(qgetenv("PATH"))
    {
        // The whole PATH is replaced, not extended, so a tool that happens to be installed on the
        // machine cannot change the result.
        qputenv("PATH", QFile::encodeName(folders.join(QLatin1Char(':'))));
    }
    // Done in the destructor because a failing QCOMPARE or QVERIFY returns from the test function
    // at once; the old path comes back on that way out too.
    ~SearchPath() { qputenv("PATH", m_saved); }

private:
    // Kept as the raw bytes from the environment, so no conversion to text and back can alter
    // them.
    QByteArray m_saved;
};

} // namespace

// Qt Test runs init() and cleanup() around each data row, not just around each function, so no row
// sees the registry values or registrations of the row before it.
class TestAbout : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // Old registrations are dropped before the screens are registered again, so each row
        // starts from the same set.
        Forms::ResetRegistrations();
        RegisterAllScreens();
        Registry::Clear();
    }
    void cleanup() { Registry::Clear(); }

    void controlsStandAsDesigned_data();
    void controlsStandAsDesigned();
    void creditsListTheirLinesUnderTheEditField();
    void textsAreSetAnewAtEachOpening();
    void okReturnsToTheMenu_data();
    void okReturnsToTheMenu();
    void menuGetsTheKeysBackAfterAnotherScreenOpenedMeanwhile();
    void sysInfoStartsTheToolOrSaysItCannot_data();
    void sysInfoStartsTheToolOrSaysItCannot();
    void getKeyValueReadsTheBytes_data();
    void getKeyValueReadsTheBytes();
    void getKeyValueWithoutKeyOrValue();
    void startUpRecordsTheFirstToolOnTheSearchPath_data();
    void startUpRecordsTheFirstToolOnTheSearchPath();
};

void TestAbout::controlsStandAsDesigned_data()
{
    // Adds the columns that the shared rows fill. "next" has to be added after them, because each
    // row streams its value last. An empty "next" means that the tab order is not checked from
    // that control.
    AddDesignedControlColumns();
    QTest::addColumn<QString>("next"); // in tab order
    AddDesignedControlRow("lblVersion", {1290, 1080, 3885, 225}, "Version 1.6.9", "") << "";
    AddDesignedControlRow("lblDescription", {1320, 1320, 4095, 495},
                          "  This program is a search-by-answer riddle database. The database is editable, please "
                          "give credit where it is due.",
                          "")
        << "";
    AddDesignedControlRow("txtDescription2", {1320, 1920, 2895, 495},
                          "Questions? Looking for updates? Go to https://example.org/enigmora.", "")
        << "Combo1";
    AddDesignedControlRow("Line1", {465, 2520, 5225, 15}, "", "") << "";
    AddDesignedControlRow("lblDisclaimer", {480, 2640, 3870, 585}, "  ", "") << "";
    AddDesignedControlRow("Combo1", {600, 3360, 4935, 315}, "", "") << "";
    AddDesignedControlRow("cmdSysInfo", {1680, 3840, 1245, 345}, "System Info", "") << "txtDescription2";
    // Read from here upwards, the rows give the tab order from the button focused at opening:
    // cmdOK, cmdSysInfo, txtDescription2, Combo1.
    AddDesignedControlRow("cmdOK", {3120, 3840, 1260, 345}, "OK", "") << "cmdSysInfo";
}

void TestAbout::controlsStandAsDesigned()
{
    QFETCH(QString, name);
    QFETCH(QRect, twips);
    QFETCH(QString, text);
    QFETCH(QString, toolTip);
    QFETCH(QString, next);
    ScreenFixture screens;
    // Shown directly, without menu or database: nothing checked here depends on them.
    Forms::Show(ScreenName::About);
    ProcessEvents();
    Form *about = About();
    QCOMPARE(about->windowTitle(), QStringLiteral("About Enigmora"));
    QCOMPARE(about->size(), QSize(406, 310));
    QVERIFY(about->windowFlags() & Qt::WindowMinimizeButtonHint);
    QVERIFY(!(about->windowFlags() & Qt::WindowMaximizeButtonHint));
    // One button is both default and cancel button, so Enter and Esc both end in OK;
    // okReturnsToTheMenu() tests the two keys.
    QCOMPARE(about->DefaultButton(), Of<PictureButton>(about, "cmdOK"));
    QCOMPARE(about->CancelButton(), Of<PictureButton>(about, "cmdOK"));
    QCOMPARE(Focused(about), QStringLiteral("cmdOK"));

    // Not the shared exact check: a text may need more height than it is
    // given, never less, so the box checks the height as a floor.
    QWidget *control = about->ControlWidget(name);
    // The design is in twips, 15 to a pixel. All positions in the table are multiples of 15, so
    // whole division loses nothing there; a size may need rounding. Line1 with {465, 2520, 5225,
    // 15} must stand at 31, 168 with a width of 5225 / 15 = 348.33, so 348, and a height of at
    // least 1.
    const QRect pixels(twips.x() / 15, twips.y() / 15, qRound(twips.width() / 15.0), qRound(twips.height() / 15.0));
    QCOMPARE(control->pos(), pixels.topLeft());
    QCOMPARE(control->width(), pixels.width());
    QVERIFY(control->height() >= pixels.height());
    // A wrapped label needs more lines the narrower it is. Asking for the height at its actual
    // width shows whether the last line would be cut off.
    if (auto *label = qobject_cast<BoundLabel *>(control); label && label->wordWrap())
        QVERIFY(label->heightForWidth(label->width()) <= label->height());
    QCOMPARE(control->toolTip(), toolTip);
    QCOMPARE(ShownText(control), text);
    if (!next.isEmpty())
        QCOMPARE(NextInTabOrder(control), next);
    // From here on the checks do not depend on the row and are repeated for each one.
    const QFont version = Of<BoundLabel>(about, "lblVersion")->font();
    QCOMPARE(version.pointSizeF(), 12.0);
    QVERIFY(version.bold() && version.italic());
    // The design gives this label 225 twips, 15 pixels. One line of its 12-point type must fit
    // whatever height the font has on this machine, so the label may have to be taller than
    // designed.
    QVERIFY(Of<BoundLabel>(about, "lblVersion")->fontMetrics().height() <= Of<BoundLabel>(about, "lblVersion")->height());
    QVERIFY(Of<MemoBox>(about, "txtDescription2")->isReadOnly());
}

void TestAbout::creditsListTheirLinesUnderTheEditField()
{
    ScreenFixture screens;
    // No events are run after this: the text and the list must be complete as soon as Show()
    // returns.
    Forms::Show(ScreenName::About);
    auto *credits = Of<ComboBox>(About(), "Combo1");
    QCOMPARE(credits->Text(), QStringLiteral("Credits"));
    QCOMPARE(credits->ListCount(), 25);
    int contact = 0;
    int empty = 0;
    for (qsizetype i = 0; i < credits->ListCount(); ++i) {
        const QString line = credits->List(i);
        // The bool adds 0 or 1, so this counts lines that hold the address, not occurrences of it.
        contact += line.contains(ContactAddress);
        empty += line.isEmpty();
        // An address has to be the last thing on its line, and in the one permitted domain. The
        // message prints the offending line, since the loop index would not be reported.
        if (line.contains(QLatin1Char('@')))
            QVERIFY2(line.endsWith(QStringLiteral("@example.org")), qPrintable(line));
    }
    QCOMPARE(contact, 2);
    QVERIFY(empty > 0);
    // In the order they are told, not sorted: the makers come first.
    QVERIFY(credits->List(0).startsWith(QStringLiteral("Creator")));
    // Index 24 is the last of the 25 lines. The other of the two lines with this address may stand
    // anywhere.
    QVERIFY(credits->List(24).contains(ContactAddress));
}

void TestAbout::textsAreSetAnewAtEachOpening()
{
    // Made before the fixture and the start-up, and therefore destroyed after the fixture, as
    // locals go in reverse order.
    TestDatabase db;
    ScreenFixture screens;
    StartProgram();
    PressAbout();
    Form *about = About();
    QVERIFY(about && about->isVisible());
    QCOMPARE(Forms::ActiveForm(), about);
    QVERIFY(Menu()->isVisible());
    auto *version = Of<BoundLabel>(about, "lblVersion");
    auto *description = Of<BoundLabel>(about, "lblDescription");
    auto *disclaimer = Of<BoundLabel>(about, "lblDisclaimer");
    auto *updates = Of<MemoBox>(about, "txtDescription2");
    // Captures by reference, so after the second opening it reads the new controls through the
    // reassigned pointers. A QCOMPARE that fails in here leaves only the lambda; the test is
    // marked as failed but runs on.
    const auto textsAsLoaded = [&] {
        QCOMPARE(version->Caption(), QStringLiteral("Version 1.6.9"));
        QCOMPARE(description->Caption(), QStringLiteral("  This program is a search-by-answer riddle database. The "
                                                         "database is editable, please give credit where it is due."));
        QCOMPARE(disclaimer->Caption(), QStringLiteral("  "));
        QCOMPARE(updates->Text(),
                 QStringLiteral("Questions? Looking for updates? Go to https://example.org/enigmora."));
    };
    textsAsLoaded();

    // About over the open box only brings it to the front: no new load.
    version->SetCaption(QStringLiteral("changed"));
    updates->SetText(QStringLiteral("changed too"));
    Forms::Activate(Menu());
    ProcessEvents();
    PressAbout();
    QCOMPARE(About(), about);
    QCOMPARE(Forms::ActiveForm(), about);
    // The changed caption serves as a mark: loading the form again would have put the version
    // back.
    QCOMPARE(version->Caption(), QStringLiteral("changed"));
    QCOMPARE(VisibleWindows(ScreenName::About), 1);

    Of<PictureButton>(about, "cmdOK")->click();
    ProcessEvents();
    QVERIFY(!Forms::IsLoaded(ScreenName::About));
    PressAbout();
    // The pointers from the first opening belong to a form that is gone, so each one is fetched
    // again before textsAsLoaded() uses it.
    about = About();
    version = Of<BoundLabel>(about, "lblVersion");
    description = Of<BoundLabel>(about, "lblDescription");
    disclaimer = Of<BoundLabel>(about, "lblDisclaimer");
    updates = Of<MemoBox>(about, "txtDescription2");
    textsAsLoaded();
    QCOMPARE(Focused(about), QStringLiteral("cmdOK"));
}

void TestAbout::okReturnsToTheMenu_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("OK clicked") << "click";
    QTest::newRow("Esc") << "esc";
    QTest::newRow("Enter on OK, focused at opening") << "enter";
    QTest::newRow("Enter in the credits' edit field") << "enter in combo";
    QTest::newRow("Esc in the credits' edit field") << "esc in combo";
    QTest::newRow("close box") << "close box";
}

void TestAbout::okReturnsToTheMenu()
{
    QFETCH(QString, how);
    TestDatabase db({MakeRiddle(QStringLiteral("body"), QStringLiteral("answer"))});
    ScreenFixture screens;
    StartProgram();
    Form *menu = Menu();
    QCOMPARE(Of<BoundLabel>(menu, "lblCount")->Caption(), QStringLiteral("1"));
    PressAbout();
    Form *about = About();
    // Added behind the open about box. The menu showed 1 before, so a 2 at the end proves that it
    // counted again on its return.
    db.Insert(MakeRiddle(QStringLiteral("another"), QStringLiteral("riddle")));

    QLineEdit *credits = Of<ComboBox>(about, "Combo1")->lineEdit();
    if (how == QLatin1String("click")) {
        Of<PictureButton>(about, "cmdOK")->click();
    } else if (how == QLatin1String("esc")) {
        PressKey(about, Qt::Key_Escape);
    } else if (how == QLatin1String("enter")) {
        PressKey(about, Qt::Key_Return);
    } else if (how == QLatin1String("close box")) {
        about->close();
    } else {
        // Only the two combo rows get here, as the comparisons above are for whole strings. "enter
        // in combo" begins with "enter" and sends Return, "esc in combo" sends Escape. The key
        // goes to the edit field itself, to show that the combo does not keep it from the form.
        credits->setFocus();
        QTest::keyClick(credits, how.startsWith(QLatin1String("enter")) ? Qt::Key_Return : Qt::Key_Escape);
    }
    ProcessEvents();
    QVERIFY(!Forms::IsLoaded(ScreenName::About));
    // The same object as before: the menu stayed open behind the box and was not loaded anew.
    QCOMPARE(Menu(), menu);
    QVERIFY(menu->isVisible());
    QCOMPARE(Forms::ActiveForm(), menu);
    QCOMPARE(Of<BoundLabel>(menu, "lblCount")->Caption(), QStringLiteral("2"));
    QVERIFY(screens.messages.texts.isEmpty());
    // Closing the about box, even by its close box, must not end the program.
    QVERIFY(!screens.ended());
}

void TestAbout::menuGetsTheKeysBackAfterAnotherScreenOpenedMeanwhile()
{
    TestDatabase db({MakeRiddle(QStringLiteral("body"), QStringLiteral("answer"))});
    ScreenFixture screens;
    StartProgram();
    PressAbout();
    // The menu's Edit Riddles closes the menu under the open about box; the
    // about box's OK opens a new menu, the edit screen's Close returns to it.
    Forms::Activate(Menu());
    ProcessEvents();
    Of<PictureButton>(Menu(), "cmdEdit")->click();
    ProcessEvents();
    // With the menu gone and the about box still open, OK has no old menu to return to.
    QVERIFY(!Forms::IsLoaded(ScreenName::MainMenu));
    Of<PictureButton>(About(), "cmdOK")->click();
    ProcessEvents();
    // A mouse press on a window that is not the active one asks the window
    // system to activate it, as Qt does on X without a window manager; the
    // answer comes after the edit screen has closed.
    Form *edit = Forms::Find(ScreenName::Edit);
    edit->activateWindow();
    Of<PictureButton>(edit, "cmdClose")->click();
    ProcessEvents();

    Form *menu = Menu();
    QVERIFY(menu && menu->isVisible());
    QCOMPARE(Forms::ActiveForm(), menu);
    // Asked of the application, not of the form as Focused() does: what counts is which window
    // really receives the keys.
    QWidget *focused = QApplication::focusWidget();
    // On failure the message names the window that has the focus; the test for null keeps that
    // message from crashing when no widget has it.
    QVERIFY2(focused && focused->window() == menu, focused ? qPrintable(focused->window()->objectName()) : "no focus");
    // Esc presses the menu's Close, which ends the program.
    QTest::keyClick(focused, Qt::Key_Escape);
    QVERIFY(screens.ended());
}

void TestAbout::sysInfoStartsTheToolOrSaysItCannot_data()
{
    // How the two values are set: the first names the tool's file, the
    // second the folder that is to hold MSINFO32.EXE.
    QTest::addColumn<QString>("pathValue");   // "tool", "tool with blanks", "unterminated", "missing file", "double word" or ""
    QTest::addColumn<QString>("folderValue"); // "with file", "without file" or ""
    QTest::addColumn<QString>("started");     // "tool", "msinfo" or ""
    QTest::newRow("PATH names a program") << "tool" << "" << "tool";
    QTest::newRow("PATH with blanks and quotes in it") << "tool with blanks" << "" << "tool";
    QTest::newRow("PATH without its trailing zero") << "unterminated" << "" << "tool";
    QTest::newRow("PATH first, the folder not consulted") << "tool" << "with file" << "tool";
    QTest::newRow("no PATH, the folder holds the file") << "" << "with file" << "msinfo";
    QTest::newRow("no PATH, the folder without the file") << "" << "without file" << "";
    // In this row and the next two the folder does hold a program that could run, yet nothing may
    // start. A PATH value that is present decides alone; the folder is consulted only when there
    // is none.
    QTest::newRow("PATH names a missing file") << "missing file" << "with file" << "";
    QTest::newRow("PATH names a program that cannot run") << "not executable" << "with file" << "";
    QTest::newRow("PATH of another type") << "double word" << "with file" << "";
    QTest::newRow("no value at all") << "" << "" << "";
}

void TestAbout::sysInfoStartsTheToolOrSaysItCannot()
{
    QFETCH(QString, pathValue);
    QFETCH(QString, folderValue);
    QFETCH(QString, started);
    StandInTools tools;
    // Made in each row, even where nothing is to start, so that a wrong start would find a working
    // program and leave its record.
    QString tool = tools.Make(QStringLiteral("tools/sysinfo"));
    // Blanks and both kinds of quotes: the tool can start only if the value is taken as one file
    // name and not split up like a command line.
    if (pathValue == QLatin1String("tool with blanks"))
        tool = tools.Make(QStringLiteral("my tools/sys 'info\" tool"));
    const QString folder = tools.Folder(QStringLiteral("Shared Tools"));
    // The script records the name it was started by, so this must match the name joined from
    // folder and file character for character.
    const QString msinfo = folder + QDir::separator() + QStringLiteral("MSINFO32.EXE");
    if (folderValue == QLatin1String("with file"))
        tools.Make(QStringLiteral("Shared Tools/MSINFO32.EXE"));
    // Also set for "without file": that row is about a folder that is named and exists but lacks
    // the program.
    if (!folderValue.isEmpty())
        SetString(SysInfoFolderKey, SysInfoFolderValue, folder);

    // The registry is filled before the form is shown, so the values are there whether they are
    // read at loading or at the press. "unterminated" stores the bare bytes of the name with no
    // zero after them. The bytes of "double word" are those that GetKeyValue turns into the text
    // &h000105, which names no program.
    if (pathValue == QLatin1String("tool") || pathValue == QLatin1String("tool with blanks"))
        SetString(SysInfoPathKey, SysInfoPathValue, tool);
    else if (pathValue == QLatin1String("unterminated"))
        Registry::SetValue(Registry::LocalMachine, SysInfoPathKey, SysInfoPathValue,
                           {Registry::StringType, QFile::encodeName(tool)});
    else if (pathValue == QLatin1String("missing file"))
        SetString(SysInfoPathKey, SysInfoPathValue, tool + QStringLiteral(".gone"));
    else if (pathValue == QLatin1String("not executable"))
        SetString(SysInfoPathKey, SysInfoPathValue, tools.Make(QStringLiteral("plain file"), false));
    else if (pathValue == QLatin1String("double word"))
        Registry::SetValue(Registry::LocalMachine, SysInfoPathKey, SysInfoPathValue,
                           {Registry::DoubleWordType, QByteArray("\x05\x01\x00\x00", 4)});

    ScreenFixture screens;
    Forms::Show(ScreenName::About);
    ProcessEvents();
    Of<PictureButton>(About(), "cmdSysInfo")->click();
    if (started.isEmpty()) {
        QCOMPARE(screens.messages.texts, QStringList{Unavailable});
        // Long enough for a wrongly started tool to leave its record.
        QTest::qWait(300);
        QCOMPARE(tools.Started(), QStringList());
    } else {
        QVERIFY(screens.messages.texts.isEmpty());
        const QString expected = started == QLatin1String("tool") ? tool : msinfo;
        // The tool is a process of its own and writes its line some time after the click, so the
        // comparison is retried for up to ten seconds.
        QTRY_COMPARE_WITH_TIMEOUT(tools.Started(), QStringList{expected}, 10000);
    }
    // The box stays open whatever came of it.
    QVERIFY(About() && About()->isVisible());
}

void TestAbout::getKeyValueReadsTheBytes_data()
{
    // Going by the row names, type 1 is a string and 4 a double word; 3 serves as a type that is
    // not converted.
    QTest::addColumn<uint>("type");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("read");
    QTest::addColumn<QString>("value");
    const QString before = QStringLiteral("as passed");
    // The length is given because QByteArray would otherwise stop at the first zero: the path has
    // 14 characters, and the 15th byte is the zero to be dropped.
    QTest::newRow("string with its zero") << 1u << QByteArray("C:\\Tools\\x.exe\0", 15) << true << "C:\\Tools\\x.exe";
    QTest::newRow("string without its zero") << 1u << QByteArray("C:\\Tools\\x.exe") << true << "C:\\Tools\\x.exe";
    // Only the last zero goes. The four bytes become a text of three characters, the third of them
    // a zero, so the expected value needs its length as well.
    QTest::newRow("two zeros: one dropped") << 1u << QByteArray("ab\0\0", 4) << true << QString::fromLatin1("ab\0", 3);
    QTest::newRow("empty string") << 1u << QByteArray(1, '\0') << true << "";
    QTest::newRow("no bytes at all") << 1u << QByteArray() << true << "";
    QTest::newRow("letters beyond ASCII") << 1u << Registry::StringValue(QStringLiteral("Äpfel/ß")).bytes << true
                                         << QStringLiteral("Äpfel/ß");
    QTest::newRow("1024 bytes fill the buffer") << 1u << QByteArray(1023, 'a') + QByteArray(1, '\0') << true
                                                << QString(1023, u'a');
    // One byte beyond the limit: 1024 letters and the zero make 1025. The call then reports
    // failure and leaves an empty text, not a shortened one.
    QTest::newRow("1025 bytes do not fit") << 1u << QByteArray(1024, 'a') + QByteArray(1, '\0') << false << "";
    // The lowest byte is stored first and written last: 05 01 00 00 is 0x105 = 261. With two zero
    // bytes the text has six digits, &h000105, while the next row, with none, has all eight.
    QTest::newRow("double word 261") << 4u << QByteArray("\x05\x01\x00\x00", 4) << true << "&h000105";
    QTest::newRow("double word without a zero byte") << 4u << QByteArray("\x78\x56\x34\xAB", 4) << true << "&hAB345678";
    QTest::newRow("another type leaves the text") << 3u << QByteArray("\x01\x02", 2) << true << before;
}

void TestAbout::getKeyValueReadsTheBytes()
{
    QFETCH(uint, type);
    QFETCH(QByteArray, bytes);
    QFETCH(bool, read);
    QFETCH(QString, value);
    Registry::SetValue(Registry::LocalMachine, QStringLiteral("SOFTWARE\\Test"), QStringLiteral("Value"), {type, bytes});
    // A recognisable start value, so that a text left untouched can be told from one set to empty.
    QString keyVal = QStringLiteral("as passed");
    // The result and the text are checked separately, because success does not imply a new text:
    // type 3 returns true and leaves the text as it was.
    QCOMPARE(AboutScreen::GetKeyValue(Registry::LocalMachine, QStringLiteral("SOFTWARE\\Test"), QStringLiteral("Value"),
                                      keyVal),
             read);
    QCOMPARE(keyVal, value);
}

void TestAbout::getKeyValueWithoutKeyOrValue()
{
    // The only value in the registry. The lookups that must fail change first the key, then the
    // value's name, then the hive.
    SetString(QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools\\MSINFO"), QStringLiteral("PATH"),
              QStringLiteral("/usr/bin/tool"));
    QString keyVal = QStringLiteral("as passed");
    QVERIFY(!AboutScreen::GetKeyValue(Registry::LocalMachine, QStringLiteral("SOFTWARE\\Nothing"),
                                      QStringLiteral("PATH"), keyVal));
    // A failed lookup empties the text, so a caller cannot count on its old content as a default.
    QCOMPARE(keyVal, QString());
    // Set again because the call before has emptied it; otherwise the next check for an empty text
    // would prove nothing.
    keyVal = QStringLiteral("as passed");
    QVERIFY(!AboutScreen::GetKeyValue(Registry::LocalMachine, SysInfoPathKey, QStringLiteral("Other"), keyVal));
    QCOMPARE(keyVal, QString());
    // Another hive holds nothing.
    QVERIFY(!AboutScreen::GetKeyValue(0x80000001u, SysInfoPathKey, SysInfoPathValue, keyVal));
    // As in the registry, letter case does not matter in key paths and names.
    QVERIFY(AboutScreen::GetKeyValue(Registry::LocalMachine, QStringLiteral("software\\microsoft\\shared tools\\msinfo"),
                                     QStringLiteral("Path"), keyVal));
    QCOMPARE(keyVal, QStringLiteral("/usr/bin/tool"));
}

void TestAbout::startUpRecordsTheFirstToolOnTheSearchPath_data()
{
    QTest::addColumn<QStringList>("first");  // programs in the first folder of the search path
    QTest::addColumn<QStringList>("second"); // and in the second
    QTest::addColumn<QString>("recorded");   // "first/…", "second/…" or "" for no value
    QTest::newRow("kinfocenter only") << QStringList{"kinfocenter"} << QStringList{} << "first/kinfocenter";
    // The name outranks the folder: hardinfo in the second folder wins over kinfocenter in the
    // first, so the whole path must be searched for the one before the other counts.
    QTest::newRow("hardinfo before kinfocenter, wherever it stands")
        << QStringList{"kinfocenter"} << QStringList{"hardinfo"} << "second/hardinfo";
    // The part after the blank is no part of the name; it tells the test to make the file without
    // its execute bit.
    QTest::newRow("a hardinfo that cannot run is passed over")
        << QStringList{"hardinfo (not executable)"} << QStringList{"kinfocenter"} << "second/kinfocenter";
    QTest::newRow("neither") << QStringList{"other"} << QStringList{} << "";
}

void TestAbout::startUpRecordsTheFirstToolOnTheSearchPath()
{
    QFETCH(QStringList, first);
    QFETCH(QStringList, second);
    QFETCH(QString, recorded);
    StandInTools tools;
    // Both pairs have the same type, QString with QStringList, as the elements of a braced list in
    // a range-for must.
    for (const auto &[folder, programs] : {std::pair{QStringLiteral("first"), first}, std::pair{QStringLiteral("second"), second}})
        for (const QString &program : programs) {
            const bool executable = !program.endsWith(QLatin1String("(not executable)"));
            // section() keeps what stands before the first blank, so "hardinfo (not executable)"
            // becomes the file "hardinfo".
            tools.Make(folder + QLatin1Char('/') + program.section(QLatin1Char(' '), 0, 0), executable);
        }
    // Must be in place before StartProgram(), since the start-up does the search. Folder() also
    // creates a folder that got no programs.
    const SearchPath path({tools.Folder(QStringLiteral("first")), tools.Folder(QStringLiteral("second"))});
    TestDatabase db;
    ScreenFixture screens;
    StartProgram();
    QString keyVal;
    const bool present = AboutScreen::GetKeyValue(Registry::LocalMachine, SysInfoPathKey, SysInfoPathValue, keyVal);
    QCOMPARE(present, !recorded.isEmpty());
    // The row gives the name relative to the temporary folder, while the registry must hold the
    // full one. Where nothing was recorded, the failed lookup has left the text empty.
    QCOMPARE(keyVal, recorded.isEmpty() ? QString() : tools.Path() + QLatin1Char('/') + recorded);
    // With no tool recorded, the button must still answer with its message.
    if (recorded.isEmpty()) {
        PressAbout();
        Of<PictureButton>(About(), "cmdSysInfo")->click();
        QCOMPARE(screens.messages.texts, QStringList{Unavailable});
    }
}

// Makes a main() with the application object that widgets need. The moc output is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestAbout)
#include "tst_about.moc"
