#include "hotkeysetting.h"

#include "settings.h"

bool hotkeyEnabled()
{
    return Settings().boolValue(QStringLiteral("hotkeyEnabled")).value_or(true);
}
