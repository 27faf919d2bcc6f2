#include "hotkeysetting.h"

#include "settings.h"

bool hotkeyEnabled()
{
    const Settings settings;
    const QString key = QStringLiteral("hotkeyEnabled");
    if (const auto flag = settings.boolValue(key))
        return *flag;
    // A number stored under the key counts as the Boolean it converts to.
    if (const auto number = settings.doubleValue(key))
        return *number != 0;
    return true;
}
