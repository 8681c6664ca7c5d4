/*
 * Drives a loaded maintenance screen for the tests through control pointers the constructor looks
 * up once after loading and hiding the form, so that the methods can fire its timer, click its
 * buttons and pick or read list entries.
 */
#include "AnswerListScreen.h"

#include "platform/BoundLabel.h"
#include "platform/FormTimer.h"
#include "platform/MemoBox.h"
#include "platform/PictureButton.h"
#include "platform/SortedListBox.h"
#include "platform/Form.h"

#include <QtTest>

AnswerListScreen::AnswerListScreen(const QString &screenName)
{
    Forms::Load(screenName);
    Forms::Hide(screenName);
    form = Forms::Find(screenName);
    timer = form->Control<FormTimer>(QStringLiteral("TimerEdit1"));
    list = form->Control<SortedListBox>(QStringLiteral("lstAnswers2"));
    body = form->Control<MemoBox>(QStringLiteral("txtRiddle"));
    figure = form->Control<BoundLabel>(QStringLiteral("lblDups1"));
}

void AnswerListScreen::FinishLoading() const
{
    // The limit of 1000 ticks ends the loop even if the timer never disables itself; a timer
    // already disabled is not fired.
    for (int tick = 0; tick < 1000 && timer->Enabled(); ++tick)
        timer->Fire();
}

PictureButton *AnswerListScreen::Button(const char *name) const
{
    return form->Control<PictureButton>(QString::fromLatin1(name));
}

void AnswerListScreen::Press(const char *name) const
{
    Button(name)->click();
}

void AnswerListScreen::Select(const QString &entry) const
{
    for (qsizetype i = 0; i < list->ListCount(); ++i)
        if (list->List(i) == entry) {
            list->SetListIndex(i);
            return;
        }
    // QFAIL leaves only this function, so the list keeps its old selection.
    QFAIL("no such entry");
}

QStringList AnswerListScreen::Listed() const
{
    QStringList entries;
    for (qsizetype i = 0; i < list->ListCount(); ++i)
        entries << list->List(i);
    return entries;
}
