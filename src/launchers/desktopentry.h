#pragma once

#include <QByteArray>
#include <QString>

// The XDG desktop entry that starts the program at `programPath` at login.
QByteArray autostartEntry(const QString &programPath);

// Whether a desktop entry's main group says Hidden=true (the entry counts as deleted).
bool isHiddenEntry(const QByteArray &contents);
