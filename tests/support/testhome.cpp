#include "testhome.h"

#include "settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

TestHome::TestHome()
{
    QDir root(m_root.path());
    root.mkpath(QStringLiteral("home"));
    root.mkpath(QStringLiteral("config"));
    root.mkpath(QStringLiteral("data"));
    qputenv("HOME", home().toUtf8());
    qputenv("XDG_CONFIG_HOME", configHome().toUtf8());
    qputenv("XDG_DATA_HOME", dataHome().toUtf8());
    // A proxy of the machine's must not come between tests and their loopback servers.
    for (const char *variable : {"http_proxy", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY", "no_proxy",
                                 "NO_PROXY"})
        qunsetenv(variable);
}

QString TestHome::home() const { return m_root.filePath(QStringLiteral("home")); }
QString TestHome::configHome() const { return m_root.filePath(QStringLiteral("config")); }
QString TestHome::dataHome() const { return m_root.filePath(QStringLiteral("data")); }

void TestHome::reset()
{
    const auto clear = [](Settings settings) {
        for (const QString &key : settings.keys())
            settings.remove(key);
        settings.sync();
        QFile::remove(settings.fileName());
    };
    clear(Settings());
    clear(Settings::previousEdition());
    Settings::forgetHeldValues();
    for (const QString &folder : {home(), dataHome()}) {
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
    }
}

TestHome &testHome()
{
    static TestHome home;
    return home;
}

QString writeFile(const QString &path, const QByteArray &contents)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        qFatal("cannot write %s", qPrintable(path));
    file.write(contents);
    return path;
}

QString writeScript(const QString &path, const QByteArray &body)
{
    writeFile(path, body);
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
                                    | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
    return path;
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}
