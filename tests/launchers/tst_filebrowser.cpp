#include "filebrowser.h"
#include "testhome.h"

#include <QDBusConnection>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

// The file manager's reveal call on a private session bus.
class FakeFileManager : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.FileManager1")

public:
    QStringList shown;

public slots:
    void ShowItems(const QStringList &uris, const QString &startupId)
    {
        Q_UNUSED(startupId)
        shown += uris;
    }
};

// Stands in for the desktop's default handler of file locations.
class OpenedUrls : public QObject
{
    Q_OBJECT

public:
    QList<QUrl> urls;

public slots:
    void open(const QUrl &url) { urls.append(url); }
};

class TestFileBrowser : public QObject
{
    Q_OBJECT

    QProcess m_bus;
    FakeFileManager m_fileManager;
    OpenedUrls m_opened;
    QString m_folder;

    // A bus that starts no services of this machine.
    QString busConfig()
    {
        return writeFile(testHome().home() + "/../bus.conf", R"(<!DOCTYPE busconfig PUBLIC
 "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:tmpdir=/tmp</listen>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
)");
    }

private slots:
    void initTestCase()
    {
        const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
        QVERIFY2(!daemon.isEmpty(), "dbus-daemon is needed (scripts/setup.sh installs it)");
        m_bus.start(daemon, {"--config-file=" + busConfig(), "--nofork", "--print-address=1"});
        QVERIFY(m_bus.waitForStarted());
        QTRY_VERIFY(m_bus.canReadLine());
        // Before anything in this process opens the session bus.
        qputenv("DBUS_SESSION_BUS_ADDRESS", m_bus.readLine().trimmed());
        QDesktopServices::setUrlHandler("file", &m_opened, "open");
        m_folder = testHome().home() + "/projects/my app";
        QDir().mkpath(m_folder);
    }

    void cleanupTestCase()
    {
        QDesktopServices::unsetUrlHandler("file");
        m_bus.kill();
        m_bus.waitForFinished();
    }

    void withoutFileManagerOpensTheFolder()
    {
        revealInFileBrowser(m_folder);
        QTRY_COMPARE(m_opened.urls, QList<QUrl>{QUrl::fromLocalFile(m_folder)});
        QVERIFY(m_fileManager.shown.isEmpty());
        m_opened.urls.clear();
    }

    void fileManagerShowsTheFolder()
    {
        QDBusConnection bus = QDBusConnection::connectToBus(qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS"), "files");
        QVERIFY(bus.registerObject("/org/freedesktop/FileManager1", &m_fileManager, QDBusConnection::ExportAllSlots));
        QVERIFY(bus.registerService("org.freedesktop.FileManager1"));

        revealInFileBrowser(m_folder);
        QTRY_COMPARE(m_fileManager.shown, QStringList{"file://" + testHome().home() + "/projects/my%20app"});
    }
};

QUOTARING_TEST_MAIN_WITH(QGuiApplication, TestFileBrowser)
#include "tst_filebrowser.moc"
