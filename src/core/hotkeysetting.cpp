#include "hotkeysetting.h"

#include "settings.h"

namespace {
const QString hotkeyKey = QStringLiteral("hotkeyEnabled");
}

bool hotkeyEnabled()
{
    const Settings settings;
    if (const auto flag = settings.boolValue(hotkeyKey))
        return *flag;
    // A number stored under the key counts as the Boolean it converts to.
    if (const auto number = settings.doubleValue(hotkeyKey))
        return *number != 0;
    return true;
}

void setHotkeyEnabled(bool enabled)
{
    Settings().setBool(hotkeyKey, enabled);
}
