#pragma once

#include "platform/Form.h"
#include "platform/Registry.h"

#include <QString>

class BoundLabel;
class ComboBox;
class MemoBox;
class PictureButton;
class QFrame;

// Where the program's updates are found; the about box names it.
inline const QString UpdatesAddress = QStringLiteral("https://example.org/enigmora");

// Where the system-information tool is looked up: first its full file
// name, then the folder that holds MSINFO32.EXE.
inline const QString SysInfoPathKey = QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools\\MSINFO");
inline const QString SysInfoPathValue = QStringLiteral("PATH");
inline const QString SysInfoFolderKey = QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools Location");
inline const QString SysInfoFolderValue = QStringLiteral("MSINFO");

// The about box: version, description, where updates are, the credits, and
// the way to the system-information tool.
class AboutScreen : public Form
{
    Q_OBJECT
public:
    AboutScreen();

    // Reads one registry value as text into keyVal: a string as it stands,
    // a double word as "&h" and its hexadecimal digits. False, with keyVal
    // empty, when the key or value is missing or longer than 1024 bytes;
    // true with keyVal untouched for a value of any other type.
    static bool GetKeyValue(const Registry::Root &keyRoot, const QString &keyName, const QString &subKeyRef,
                            QString &keyVal);

protected:
    void OnLoad() override;
    void OnCloseBox() override;

private:
    void Ok();
    // Starts the system-information tool, or says that there is none.
    static void StartSysInfo();

    // The controls the code uses, in the order of the table.
    struct Ui
    {
        BoundLabel *lblVersion = nullptr;
        BoundLabel *lblDescription = nullptr;
        MemoBox *txtDescription2 = nullptr;
        QFrame *Line1 = nullptr;
        BoundLabel *lblDisclaimer = nullptr;
        ComboBox *Combo1 = nullptr;
        PictureButton *cmdSysInfo = nullptr;
        PictureButton *cmdOK = nullptr;
    };

    Ui m_ui;
};
