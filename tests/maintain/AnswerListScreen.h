#pragma once

#include <QString>
#include <QStringList>

class BoundLabel;
class Form;
class FormTimer;
class MemoBox;
class PictureButton;
class SortedListBox;

// A maintenance screen whose list of answers the loader fills, as the user
// meets it: loaded hidden at start-up, then filled by the loader's ticks.
// The screens' own drivers add their boxes and show the screen.
class AnswerListScreen
{
public:
    enum Loading { Finished, Running };

    void FinishLoading() const;
    PictureButton *Button(const char *name) const;
    void Press(const char *name) const;
    void Select(const QString &entry) const;
    QStringList Listed() const;

    Form *form = nullptr;
    FormTimer *timer = nullptr;
    SortedListBox *list = nullptr;
    MemoBox *body = nullptr;
    BoundLabel *figure = nullptr;

protected:
    // Loads the screen hidden, and finds what every such screen has.
    explicit AnswerListScreen(const QString &screenName);
};
