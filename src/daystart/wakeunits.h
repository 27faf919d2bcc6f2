#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// The repeating wake of the greeting as Quotaring's own systemd timer: the
// wake schedule ("MTWRF 06:58:00"), the two unit files it becomes and the
// shell commands that install and remove them with administrator rights.
namespace WakeSpec {

inline const QString timerUnit = QStringLiteral("quotaring-wake.timer");
inline const QString serviceUnit = QStringLiteral("quotaring-wake.service");
inline const QString failedMessage = QStringLiteral("Not changed: the password prompt was cancelled.");
inline const QString noPkexecMessage = QStringLiteral("Not changed: pkexec (polkit) is not installed.");

// Day letters, a space and the wake time: two minutes before the send time,
// never before midnight.
QString text(qint64 minutes, bool weekdaysOnly);

// Whether a schedule is one this program makes, with a time systemd
// accepts: only such a text ever goes into a command.
bool isValid(const QString &spec);

// The timer's calendar expression for a valid schedule.
QString onCalendar(const QString &spec);
QString timerFile(const QString &spec);
QString serviceFile();

// Where the units go: /etc/systemd/system unless tests point elsewhere.
QString unitFolder();
void setUnitFolderOverride(std::optional<QString> folder);

// Writes both units and enables the timer; the schedule must be valid.
// Both commands change all or nothing: a failing step puts the units that
// were there back, and the timer started or stopped as it was.
QString installCommand(const QString &spec);
// Disables the timer (when its file is there), deletes both units and reloads.
QString removeCommand();

// Why an install was refused: a timer of that name that Quotaring did not leave.
QString refusalMessage(const QString &existing);

}
