#include "app/AboutScreen.h"

#include "app/Main.h"
#include "data/RiddleRecord.h"
#include "platform/BoundLabel.h"
#include "platform/ComboBox.h"
#include "platform/MemoBox.h"
#include "platform/PictureButton.h"
#include "platform/MessageBox.h"
#include "platform/ProgramStart.h"
#include "platform/Screens.h"

#include <QDir>
#include <QFileInfo>

namespace {
using namespace ControlStyle;
const ControlSpec ControlTable[] = {
    {.name = "lblVersion", .kind = ControlKind::Label, .place = {1290, 1080, 3885, 225},
     .style = Chancery | Bold | Italic, .points = 12},
    {.name = "lblDescription", .kind = ControlKind::Label, .place = {1320, 1320, 4095, 495}, .style = WordWrap,
     .points = 7},
    {.name = "txtDescription2", .kind = ControlKind::MemoBox, .place = {1320, 1920, 2895, 495}, .tab = 2,
     .style = Locked, .points = 7},
    // The line across the box: a frame one pixel high, filled with ink.
    {.name = "Line1", .kind = ControlKind::Frame, .place = {465, 2520, 5225, 15}},
    {.name = "lblDisclaimer", .kind = ControlKind::Label, .place = {480, 2640, 3870, 585}, .style = WordWrap,
     .points = 7},
    {.name = "Combo1", .kind = ControlKind::ComboBox, .place = {600, 3360, 4935, 315}, .text = "Credits", .tab = 3},
    {.name = "cmdSysInfo", .kind = ControlKind::PictureButton, .place = {1680, 3840, 1245, 345},
     .text = "System Info", .tab = 1},
    {.name = "cmdOK", .kind = ControlKind::PictureButton, .place = {3120, 3840, 1260, 345}, .text = "OK", .tab = 0},
};

const QString Unavailable = QStringLiteral("System Information Is Unavailable At This Time");

// The credits as they stand in the list: the makers, where the riddles came
// from, and the authors whose addresses are not known.
QStringList Credits()
{
    return {
        QStringLiteral("Creator and programmer: Vellor Hale"),
        QStringLiteral("E-mail: vellor.hale@example.org"),
        QString(),
        QStringLiteral("Design consultant: Maren Oakley"),
        QStringLiteral("E-mail: maren.oakley@example.org"),
        QString(),
        QStringLiteral("Riddles gathered at the Vellorhold riddle evenings"),
        QStringLiteral("and from old riddle books long out of copyright."),
        QString(),
        QStringLiteral("The collection also holds riddles by these authors,"),
        QStringLiteral("whose addresses are not known. If you are one of"),
        QStringLiteral("them, please get in touch at"),
        ContactAddress,
        QString(),
        QStringLiteral("Tobias Wren"),
        QStringLiteral("E-mail: unknown"),
        QStringLiteral("Ada Thistlewood"),
        QStringLiteral("E-mail: unknown"),
        QStringLiteral("Jonas Merrow"),
        QStringLiteral("E-mail: unknown"),
        QStringLiteral("Lise Harrow"),
        QStringLiteral("E-mail: unknown"),
        QString(),
        QStringLiteral("Found a riddle of yours here? Please say so"),
        QStringLiteral("at ") + ContactAddress,
    };
}
} // namespace

AboutScreen::AboutScreen()
    : Form(ScreenName::About)
{
    setWindowTitle(QStringLiteral("About Enigmora"));
    SetInsideSize(6090, 4650);
    Background background;
    background.title = QStringLiteral("The Enigmora");
    SetBackground(background);
    Build({.controls = ControlTable});

    m_ui.lblVersion = Control<BoundLabel>(QStringLiteral("lblVersion"));
    m_ui.lblDescription = Control<BoundLabel>(QStringLiteral("lblDescription"));
    m_ui.txtDescription2 = Control<MemoBox>(QStringLiteral("txtDescription2"));
    m_ui.Line1 = Control<QFrame>(QStringLiteral("Line1"));
    m_ui.lblDisclaimer = Control<BoundLabel>(QStringLiteral("lblDisclaimer"));
    m_ui.Combo1 = Control<ComboBox>(QStringLiteral("Combo1"));
    m_ui.cmdSysInfo = Control<PictureButton>(QStringLiteral("cmdSysInfo"));
    m_ui.cmdOK = Control<PictureButton>(QStringLiteral("cmdOK"));

    // The chancery face stands taller than the version's given height; the
    // label keeps its place and grows downwards, so no figure is cut.
    m_ui.lblVersion->resize(m_ui.lblVersion->width(),
                            qMax(m_ui.lblVersion->height(), m_ui.lblVersion->fontMetrics().height()));

    // A text box that reads as part of the page: no frame, no scroll bar,
    // the parchment showing through.
    m_ui.txtDescription2->setFrameShape(QFrame::NoFrame);
    m_ui.txtDescription2->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QPalette page = m_ui.txtDescription2->palette();
    page.setColor(QPalette::Base, Qt::transparent);
    page.setColor(QPalette::Text, InkColour());
    m_ui.txtDescription2->setPalette(page);
    m_ui.txtDescription2->viewport()->setAutoFillBackground(false);

    QPalette ink = m_ui.Line1->palette();
    ink.setColor(QPalette::Window, InkColour());
    m_ui.Line1->setPalette(ink);
    m_ui.Line1->setAutoFillBackground(true);

    // The credits keep their order; the combo's own AddItem would sort them.
    const QString editField = m_ui.Combo1->Text();
    m_ui.Combo1->addItems(Credits());
    m_ui.Combo1->setCurrentIndex(-1);
    m_ui.Combo1->SetText(editField);

    SetDefaultButton(m_ui.cmdOK);
    SetCancelButton(m_ui.cmdOK);
    connect(m_ui.cmdOK, &PictureButton::Click, this, &AboutScreen::Ok);
    connect(m_ui.cmdSysInfo, &PictureButton::Click, this, &AboutScreen::StartSysInfo);
}

void AboutScreen::OnLoad()
{
    m_ui.lblVersion->SetCaption(VersionText());
    m_ui.lblDescription->SetCaption(
        QStringLiteral("  This program is a search-by-answer riddle database. The database is editable, "
                       "please give credit where it is due."));
    m_ui.lblDisclaimer->SetCaption(QStringLiteral("  "));
    m_ui.txtDescription2->SetText(QStringLiteral("Questions? Looking for updates? Go to ") + UpdatesAddress +
                                  QLatin1Char('.'));
}

void AboutScreen::OnCloseBox()
{
    m_ui.cmdOK->click();
}

void AboutScreen::Ok()
{
    ShowMainMenu();
    Forms::Unload(ScreenName::About);
}

void AboutScreen::StartSysInfo()
{
    QString path;
    if (GetKeyValue(Registry::LocalMachine, SysInfoPathKey, SysInfoPathValue, path)) {
        // Named, the tool is started without looking for the file first; a
        // start that fails is the same as no tool.
        if (!StartProgram(path))
            MsgBox(Unavailable);
        return;
    }
    QString folder;
    if (GetKeyValue(Registry::LocalMachine, SysInfoFolderKey, SysInfoFolderValue, folder)) {
        const QString file = folder + QDir::separator() + QStringLiteral("MSINFO32.EXE");
        if (QFileInfo::exists(file) && StartProgram(file))
            return;
    }
    MsgBox(Unavailable);
}

bool AboutScreen::GetKeyValue(const Registry::Root &keyRoot, const QString &keyName, const QString &subKeyRef,
                              QString &keyVal)
{
    const std::optional<Registry::Key> key = Registry::Key::Open(keyRoot, keyName);
    if (!key) {
        keyVal.clear();
        return false;
    }
    constexpr qsizetype BufferSize = 1024;
    QByteArray buffer(BufferSize, '\0');
    qsizetype size = BufferSize;
    quint32 type = 0;
    if (!key->QueryValue(subKeyRef, type, buffer, size)) {
        keyVal.clear();
        return false;
    }
    QByteArray bytes = buffer.left(size);
    // String values arrive with their terminating zero; one is dropped.
    if (bytes.endsWith('\0'))
        bytes.chop(1);
    if (type == Registry::StringType) {
        keyVal = QString::fromLocal8Bit(bytes);
    } else if (type == Registry::DoubleWordType) {
        // The bytes from the last to the first, two digits each. Formatting
        // with no format leaves such a text as it stands.
        QString digits;
        for (auto it = bytes.crbegin(); it != bytes.crend(); ++it)
            digits += QStringLiteral("%1").arg(uchar(*it), 2, 16, QLatin1Char('0')).toUpper();
        keyVal = QStringLiteral("&h") + digits;
    }
    return true;
}
