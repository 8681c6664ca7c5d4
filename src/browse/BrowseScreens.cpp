/*
 * Registers a factory for each browsing screen; the two select screens share one class and differ
 * only in the design passed to it.
 */
#include "browse/BrowseScreens.h"

#include "browse/RandomRiddleScreen.h"
#include "browse/SelectScreen.h"
#include "platform/Form.h"
#include "platform/Screens.h"

void RegisterBrowseScreens()
{
    Forms::Register(ScreenName::SelectByAnswer, [] { return new SelectScreen(SelectByAnswerDesign()); });
    Forms::Register(ScreenName::SelectByAuthor, [] { return new SelectScreen(SelectByAuthorDesign()); });
    Forms::Register(ScreenName::RandomRiddle, [] { return new RandomRiddleScreen; });
}
