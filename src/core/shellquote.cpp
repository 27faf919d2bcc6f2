/*
 * Wraps text as one POSIX shell word; it's becomes 'it'\''s'.
 */
#include "shellquote.h"

QString shellQuoted(const QString &value)
{
    QString quoted = value;
    quoted.replace(QLatin1Char('\''), QLatin1String("'\\''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}
