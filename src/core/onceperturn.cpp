#include "onceperturn.h"

OncePerTurn::OncePerTurn(std::function<void()> action, QObject *parent)
    : QObject(parent), m_action(std::move(action))
{
}

void OncePerTurn::request()
{
    if (m_requested)
        return;
    m_requested = true;
    QMetaObject::invokeMethod(this, &OncePerTurn::run, Qt::QueuedConnection);
}

void OncePerTurn::run()
{
    // Cleared first, so a request made by the action itself is run next turn.
    m_requested = false;
    m_action();
}
