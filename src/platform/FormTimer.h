#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

// A timer with the Windows control's properties. Tests tick it by hand.
class FormTimer : public QObject
{
    Q_OBJECT
public:
    explicit FormTimer(QObject *parent = nullptr);
    void SetInterval(int milliseconds) { m_timer.setInterval(milliseconds); }
    void SetEnabled(bool enabled);
    bool Enabled() const { return m_timer.isActive(); }
    QString Tag() const { return m_tag; }
    void SetTag(const QString &tag) { m_tag = tag; }
    // One tick now, as the timer would give it.
    void Fire();

signals:
    void Timer();

private:
    QTimer m_timer;
    QString m_tag;
};
