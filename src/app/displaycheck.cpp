#include "displaycheck.h"

#include <algorithm>

DisplayChoice chooseDisplay(const QProcessEnvironment &environment)
{
    const QString requested = environment.value(QStringLiteral("QT_QPA_PLATFORM"));
    const bool x11 = !environment.value(QStringLiteral("DISPLAY")).isEmpty();
    const bool wayland = !environment.value(QStringLiteral("WAYLAND_DISPLAY")).isEmpty();
    if (!requested.isEmpty()) {
        // Qt ends the program when no platform of its list starts, and the
        // one asked for may be missing (Qt's Wayland plugin is a package of
        // its own) or find no server: X11 is tried after it.
        const QStringList platforms = requested.split(QLatin1Char(';'));
        const bool listsX11 = std::any_of(platforms.cbegin(), platforms.cend(), [](const QString &platform) {
            return platform.section(QLatin1Char(':'), 0, 0) == QStringLiteral("xcb");
        });
        if (x11 && !listsX11)
            return {requested + QStringLiteral(";xcb"), std::nullopt};
        return {};
    }
    if (x11)
        return {QStringLiteral("xcb"), std::nullopt};
    if (wayland)
        return {};
    return {std::nullopt,
            QStringLiteral("Quotaring needs a graphical desktop session: no display was found (DISPLAY and WAYLAND_DISPLAY are unset).")};
}
