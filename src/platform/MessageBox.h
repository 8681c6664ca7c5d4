#pragma once

#include <QString>
#include <QStringList>

// The program's message box: the text, an OK button only, the program's name
// as title; it waits until the user presses OK.
void MsgBox(const QString &text);

// While a recorder lives, message boxes are not shown: their texts are
// recorded and answered with OK at once, so tests can read what the user
// would have read.
class MessageBoxRecorder
{
public:
    MessageBoxRecorder();
    ~MessageBoxRecorder();
    MessageBoxRecorder(const MessageBoxRecorder &) = delete;
    MessageBoxRecorder &operator=(const MessageBoxRecorder &) = delete;

    QStringList texts;
};
