#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// Writes a stand-in for an outside program at `path`: it records the arguments
// it was started with into `recordPath` and exits 0. The record appears whole,
// so a test can wait for it to exist.
QString writeRecordingTool(const QString &path, const QString &recordPath);

// The arguments a recording tool was started with; nothing before it ran.
std::optional<QStringList> recordedArguments(const QString &recordPath);
