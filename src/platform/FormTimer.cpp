/*
 * Passes a precise QTimer's timeouts on as the Timer signal, which Fire also emits directly, even
 * while disabled.
 */
#include "platform/FormTimer.h"

FormTimer::FormTimer(QObject *parent)
    : QObject(parent)
{
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &FormTimer::Timer);
}

void FormTimer::SetEnabled(bool enabled)
{
    if (enabled == m_timer.isActive())
        return;
    if (enabled)
        m_timer.start();
    else
        m_timer.stop();
}

void FormTimer::Fire()
{
    emit Timer();
}
