/*
 * Shows a modal box, or, while a recorder is registered, appends the text to it and returns
 * without blocking.
 */
#include "platform/MessageBox.h"

#include <QMessageBox>

namespace {
MessageBoxRecorder *&Recorder()
{
    static MessageBoxRecorder *recorder = nullptr;
    return recorder;
}
} // namespace

void MsgBox(const QString &text)
{
    if (Recorder()) {
        Recorder()->texts << text;
        return;
    }
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Enigmora"), text, QMessageBox::Ok);
    box.exec();
}

MessageBoxRecorder::MessageBoxRecorder()
{
    Recorder() = this;
}

MessageBoxRecorder::~MessageBoxRecorder()
{
    // A recorder made later may hold the slot and must keep it.
    if (Recorder() == this)
        Recorder() = nullptr;
}
