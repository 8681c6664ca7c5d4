#pragma once

#include "data/FieldBinding.h"

#include <QLineEdit>
#include <QString>

// A single-line text box that can be bound to a field.
//
// A box put out of view (hidden itself, or in a window or frame hidden
// again after it was shown) keeps a text given to it as its value (Text,
// its binding and Change see it at once) and lays it out only when it is
// shown or takes input: a hidden screen's answer bound to a cursor that
// moves at every tick would otherwise be laid out at every tick for nobody.
// A box in a window not shown yet lays its text out at once, as a screen
// may still set it up through the line edit's own calls.
class TextBox : public QLineEdit, public FieldBinding
{
    Q_OBJECT
public:
    explicit TextBox(QWidget *parent = nullptr);
    QString Text() const;
    void SetText(const QString &text);
    void SetLocked(bool locked) { setReadOnly(locked); }

signals:
    void Change();

protected:
    QString BoundText() const override { return Text(); }
    void ShowBoundText(const QString &text) override;
    void showEvent(QShowEvent *event) override;
    bool event(QEvent *event) override;

private:
    void ShowFromStart(const QString &text);
    void LayOutWaiting();
    bool PutOutOfView() const;
    QString m_waiting;             // the value given while hidden, not laid out yet
    bool m_isWaiting = false;
    bool m_layingOutWaiting = false; // the box's text catches up with its value
};
