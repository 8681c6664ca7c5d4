#include "platform/ComboBox.h"

#include "data/TextCompare.h"

#include <QAbstractItemView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>

ComboBox::ComboBox(QWidget *parent)
    : QComboBox(parent)
{
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    // Enter in the edit field would pick the entry that matches the typed
    // text; the edit field's text is never a choice of the list.
    lineEdit()->installEventFilter(this);
    // So would leaving the edit field: QComboBox makes the entry that
    // matches the typed (or completed) text current and reports it as
    // activated when the field's editing finishes.
    disconnect(lineEdit(), &QLineEdit::editingFinished, this, nullptr);
    connect(this, &QComboBox::activated, this, [this] { emit Click(); });
}

bool ComboBox::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == lineEdit() && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter)
            return true;
    }
    return QComboBox::eventFilter(watched, event);
}

void ComboBox::showPopup()
{
    QComboBox::showPopup();
    // The list that drops down marks the chosen entry; with none chosen (a
    // prompt in the edit field) Qt's list still stands on its first entry,
    // so the first Down would go to the second. It stands on none, and the
    // first Down marks the first entry.
    if (currentIndex() < 0)
        view()->selectionModel()->clear();
}

void ComboBox::AddItem(const QString &text)
{
    const QString shown = currentText();
    int low = 0;
    int high = count();
    if (high > 0 && SortOrder(itemText(high - 1), text) <= 0)
        low = high; // after the last one: no search
    while (low < high) {
        const int mid = (low + high) / 2;
        if (SortOrder(itemText(mid), text) <= 0)
            low = mid + 1;
        else
            high = mid;
    }
    insertItem(low, text);
    // Adding an entry never changes what the edit field shows.
    SetText(shown);
}

void ComboBox::Clear()
{
    const QString shown = currentText();
    clear();
    SetText(shown);
}

bool ComboBox::SetListIndex(qsizetype index)
{
    if (index < -1 || index >= count())
        return false;
    setCurrentIndex(int(index));
    return true;
}

void ComboBox::SetText(const QString &text)
{
    setEditText(text);
    // Setting a text leaves the cursor at its end and the field scrolled
    // there; a prompt longer than the field is read from its start.
    lineEdit()->setCursorPosition(0);
}
