#pragma once

#include "data/FieldBinding.h"

#include <QLineEdit>
#include <QString>

// A single-line text box that can be bound to a field.
//
// A box that code has hidden keeps a text given to it as its value (Text,
// its binding and Change see it at once) and lays it out only when it is
// shown: a hidden answer bound to a cursor that moves at every tick would
// otherwise be laid out at every tick for nobody.
class TextBox : public QLineEdit, public FieldBinding
{
    Q_OBJECT
public:
    explicit TextBox(QWidget *parent = nullptr);
    QString Text() const;
    void SetText(const QString &text);
    void SetLocked(bool locked) { setReadOnly(locked); }
    void setVisible(bool visible) override;

signals:
    void Change();

protected:
    QString BoundText() const override { return Text(); }
    void ShowBoundText(const QString &text) override;

private:
    void ShowFromStart(const QString &text);
    bool HiddenByCode() const;
    QString m_waiting;             // the value given while hidden, not laid out yet
    bool m_isWaiting = false;
    bool m_layingOutWaiting = false; // the box's text catches up with its value
};
