#include "onceperturn.h"

#include "mainqueue.h"

#include <QPointer>

OncePerTurn::OncePerTurn(std::function<void()> action, QObject *parent)
    : QObject(parent), m_action(std::move(action))
{
}

void OncePerTurn::request()
{
    if (m_requested)
        return;
    m_requested = true;
    // Through the main thread's queue, which spreads long bursts over turns.
    MainQueue::instance().post([self = QPointer<OncePerTurn>(this)] {
        if (self)
            self->run();
    });
}

void OncePerTurn::run()
{
    // Cleared first, so a request made by the action itself is run next turn.
    m_requested = false;
    m_action();
}
