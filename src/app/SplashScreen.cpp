#include "app/SplashScreen.h"

#include "app/Main.h"
#include "platform/Controls.h"
#include "platform/Screens.h"

namespace {
using namespace ControlStyle;
constexpr unsigned Splash = Chancery | Bold | Italic | SizeToText;
const ControlSpec Controls[] = {
    {"lblCompanyProduct", ControlKind::Label, 240, 480, 0, 0, "Vellorhold Presents:", "", -1, Splash | AlignRight, 18},
    {"lblProductName", ControlKind::Label, 840, 960, 0, 0, "Enigmora", "", -1, Splash, 32.25},
    {"lblPlatform", ControlKind::Label, 600, 1680, 0, 0, "Platform: win 98", "", -1, Splash | AlignRight, 15.75},
    {"lblVersion", ControlKind::Label, 600, 2040, 0, 0, "Version", "", -1, Splash | AlignRight, 12},
    {"lblCompany", ControlKind::Label, 360, 2550, 2415, 165, "Vellorhold", "", -1, Chancery | Bold | Italic, 8.25},
    {"lblWarning", ControlKind::Label, 240, 2760, 6615, 195, " ", "", -1, Chancery | Bold | Italic, 8.25},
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
    CreateControls(Controls);
}

void SplashScreen::OnLoad()
{
    auto *version = Control<BoundLabel>(QStringLiteral("lblVersion"));
    version->SetCaption(VersionText());
    version->adjustSize();
}
