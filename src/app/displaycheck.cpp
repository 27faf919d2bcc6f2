#include "displaycheck.h"

DisplayChoice chooseDisplay(const QProcessEnvironment &environment)
{
    if (!environment.value(QStringLiteral("QT_QPA_PLATFORM")).isEmpty())
        return {};
    const bool x11 = !environment.value(QStringLiteral("DISPLAY")).isEmpty();
    const bool wayland = !environment.value(QStringLiteral("WAYLAND_DISPLAY")).isEmpty();
    if (x11)
        return {QStringLiteral("xcb"), std::nullopt};
    if (wayland)
        return {};
    return {std::nullopt,
            QStringLiteral("Quotaring needs a graphical desktop session: no display was found (DISPLAY and WAYLAND_DISPLAY are unset).")};
}
