#include "desktopentry.h"

#include <QFileInfo>
#include <QHash>
#include <QStringList>

namespace {

// One argument of an Exec line: double-quoted with ", `, $ and \ escaped;
// then the escapes every string value of the file takes.
QString execArgument(const QString &argument)
{
    QString quoted;
    for (const QChar c : argument) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
            quoted += QLatin1Char('\\');
        quoted += c;
    }
    quoted = QLatin1Char('"') + quoted + QLatin1Char('"');

    QString value;
    for (const QChar c : std::as_const(quoted)) {
        switch (c.unicode()) {
        case '\\': value += QLatin1String("\\\\"); break;
        case '\n': value += QLatin1String("\\n"); break;
        case '\t': value += QLatin1String("\\t"); break;
        case '\r': value += QLatin1String("\\r"); break;
        default: value += c;
        }
    }
    return value;
}

// A string value with the file's escapes undone.
QString unescapedValue(const QString &raw)
{
    QString value;
    for (qsizetype i = 0; i < raw.size(); ++i) {
        if (raw[i] != QLatin1Char('\\') || i + 1 == raw.size()) {
            value += raw[i];
            continue;
        }
        switch (raw[++i].unicode()) {
        case 's': value += QLatin1Char(' '); break;
        case 'n': value += QLatin1Char('\n'); break;
        case 't': value += QLatin1Char('\t'); break;
        case 'r': value += QLatin1Char('\r'); break;
        default: value += raw[i];
        }
    }
    return value;
}

// The program an Exec value runs: its first argument, quoted or bare.
QString execProgram(const QString &exec)
{
    const QString line = exec.trimmed();
    QString program;
    if (!line.startsWith(QLatin1Char('"')))
        program = line.section(QLatin1Char(' '), 0, 0);
    else {
        for (qsizetype i = 1; i < line.size() && line[i] != QLatin1Char('"'); ++i) {
            if (line[i] == QLatin1Char('\\') && i + 1 < line.size())
                ++i;
            program += line[i];
        }
    }
    return program.replace(QLatin1String("%%"), QLatin1String("%"));
}

// The keys of the main group, the first of each name.
QHash<QString, QString> mainGroup(const QByteArray &contents)
{
    QHash<QString, QString> keys;
    bool inMainGroup = false;
    for (const QByteArray &rawLine : contents.split('\n')) {
        const QString line = QString::fromUtf8(rawLine).trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            inMainGroup = line == QLatin1String("[Desktop Entry]");
            continue;
        }
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (inMainGroup && equals > 0 && !line.startsWith(QLatin1Char('#'))) {
            const QString key = line.left(equals).trimmed();
            if (!keys.contains(key))
                keys.insert(key, unescapedValue(line.mid(equals + 1).trimmed()));
        }
    }
    return keys;
}

QString canonicalProgram(const QString &path)
{
    const QString canonical = QFileInfo(path).canonicalFilePath();
    return canonical.isEmpty() ? path : canonical;
}

}

std::optional<QByteArray> autostartEntry(const QString &programPath)
{
    if (programPath.contains(QLatin1Char('%')))
        return std::nullopt;
    const QStringList lines{
        QStringLiteral("[Desktop Entry]"),
        QStringLiteral("Type=Application"),
        QStringLiteral("Name=Quotaring"),
        QStringLiteral("Exec=") + execArgument(programPath),
    };
    return (lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8();
}

bool startsProgram(const QByteArray &contents, const QString &programPath)
{
    const QHash<QString, QString> keys = mainGroup(contents);
    if (keys.value(QStringLiteral("Hidden")) == QLatin1String("true"))
        return false;
    // GNOME's and MATE's own switches, which their settings flip instead of removing the entry.
    for (const char *key : {"X-GNOME-Autostart-enabled", "X-MATE-Autostart-enabled"}) {
        if (keys.value(QString::fromLatin1(key)) == QLatin1String("false"))
            return false;
    }
    const QString program = execProgram(keys.value(QStringLiteral("Exec")));
    return !program.isEmpty() && canonicalProgram(program) == canonicalProgram(programPath);
}
