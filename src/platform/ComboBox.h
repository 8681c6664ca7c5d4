#pragma once

#include <QComboBox>
#include <QString>

// A drop-down combo box with an editable field and a sorted list. Click runs
// when the user chooses an entry of the list: in the list that drops down
// (mouse or keys), or by stepping through it with the arrow keys. Text typed
// into the edit field never chooses an entry, not even when it matches one
// and the field is left. The edit field shows the start of a text that code
// sets, as a prompt is read from its start.
class ComboBox : public QComboBox
{
    Q_OBJECT
public:
    explicit ComboBox(QWidget *parent = nullptr);
    void AddItem(const QString &text);
    void Clear();
    qsizetype ListCount() const { return count(); }
    QString List(qsizetype index) const { return itemText(int(index)); }
    qsizetype ListIndex() const { return currentIndex(); }
    bool SetListIndex(qsizetype index);
    QString Text() const { return currentText(); }
    void SetText(const QString &text);
    void showPopup() override;

signals:
    void Click();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};
