#include "hotkeystatus.h"

HotKeyStatus &HotKeyStatus::instance()
{
    static HotKeyStatus status;
    return status;
}

void HotKeyStatus::setState(State state)
{
    m_state = state;
    emit changed();
}
