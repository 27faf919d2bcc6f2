#pragma once

#include <QObject>

// What became of the global hot key in this run, for the settings screen: the
// setting alone does not say whether the key works. The application sets it
// after every attempt to take the key; the settings screen asks for another.
class HotKeyStatus : public QObject
{
    Q_OBJECT

public:
    enum class State {
        off,         // switched off, or not tried yet
        working,     // the key is ours
        taken,       // another program holds it (often the desktop's terminal shortcut)
        unsupported, // no X11: a Wayland session grabs no keys for others
    };
    Q_ENUM(State)

    static HotKeyStatus &instance();

    State state() const { return m_state; }
    void setState(State state);
    // Whether the key was wanted but could not be had.
    bool failed() const { return m_state == State::taken || m_state == State::unsupported; }
    void requestRetry() { emit retryRequested(); }

signals:
    void changed();
    void retryRequested();

private:
    State m_state = State::off;
};
