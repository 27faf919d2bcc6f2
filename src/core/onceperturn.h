#pragma once

#include <QObject>

#include <functional>

// Runs an action at most once per turn of the event loop: however often it is
// asked for during a turn, the action runs once on a later turn and then sees
// the state all those requests left behind.
class OncePerTurn : public QObject
{
    Q_OBJECT

public:
    explicit OncePerTurn(std::function<void()> action, QObject *parent = nullptr);

    void request();

private:
    void run();

    std::function<void()> m_action;
    bool m_requested = false;
};
