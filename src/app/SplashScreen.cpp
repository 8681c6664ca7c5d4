/*
 * Builds a frameless window of labels from a table and, at load, replaces the bare "Version" with
 * the text from VersionText, such as "Version 1.6.9".
 */
#include "app/SplashScreen.h"

#include "app/Main.h"
#include "platform/BoundLabel.h"
#include "platform/Screens.h"

namespace {
using namespace ControlStyle;
// Labels with this style give 0, 0 as their size and take it from their text; the last two state a
// size and so spell out their flags without SizeToText.
constexpr unsigned Splash = Chancery | Bold | Italic | SizeToText;
const ControlSpec ControlTable[] = {
    {.name = "lblCompanyProduct", .kind = ControlKind::Label, .place = {240, 480, 0, 0}, .text = "Vellorhold Presents:",
     .style = Splash | AlignRight, .points = 18},
    {.name = "lblProductName", .kind = ControlKind::Label, .place = {840, 960, 0, 0}, .text = "Enigmora",
     .style = Splash, .points = 32.25},
    {.name = "lblPlatform", .kind = ControlKind::Label, .place = {600, 1680, 0, 0}, .text = "Platform: win 98",
     .style = Splash | AlignRight, .points = 15.75},
    {.name = "lblVersion", .kind = ControlKind::Label, .place = {600, 2040, 0, 0}, .text = "Version",
     .style = Splash | AlignRight, .points = 12},
    {.name = "lblCompany", .kind = ControlKind::Label, .place = {360, 2550, 2415, 165}, .text = "Vellorhold",
     .style = Chancery | Bold | Italic, .points = 8.25},
    {.name = "lblWarning", .kind = ControlKind::Label, .place = {240, 2760, 6615, 195}, .text = " ",
     .style = Chancery | Bold | Italic, .points = 8.25},
};
} // namespace

SplashScreen::SplashScreen()
    : Form(ScreenName::Splash)
{
    setWindowFlags(Qt::SplashScreen | Qt::FramelessWindowHint);
    SetInsideSize(7380, 3420);
    SetScreenPlace(4455, 3360);
    Background background;
    background.inkwell = true;
    background.singleBorder = true;
    SetBackground(background);
    Build({.controls = ControlTable});

    m_ui.lblVersion = Control<BoundLabel>(QStringLiteral("lblVersion"));
}

void SplashScreen::OnLoad()
{
    m_ui.lblVersion->SetCaption(VersionText());
    // Must follow SetCaption: the new text is longer than the table's "Version", and the table
    // gives this label no size to fall back on.
    m_ui.lblVersion->adjustSize();
}
