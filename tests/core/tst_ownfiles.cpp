/*
 * Checks which files in the program's folders are left alone, which permissions its own files get,
 * and where the base folders lie. Tests plant files, then run OwnFiles::tidy() or write through
 * FileWriter or Settings, and look at contents and modes. Writes handed to FileWriter must be
 * waited for with waitForWrites() before their result is read. The last tests change environment
 * variables and put them back before comparing, because a failing QCOMPARE returns from the test
 * at once.
 */
#include "filewriter.h"
#include "ownfiles.h"
#include "paths.h"
#include "settings.h"
#include "testhome.h"

#include <QDir>
#include <QFileInfo>

namespace {

// The permissions as the owner, the group and others see them.
QFile::Permissions modeOf(const QString &path)
{
    // Qt reports the current user's rights as separate User bits next to the owner's. Left in,
    // they would make a comparison with a plain owner, group and others mode fail.
    return QFileInfo(path).permissions() & ~QFile::Permissions(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser);
}

// Mode 0644, used to lay down files that are more open than the program's own may be.
constexpr QFile::Permissions readableByAll =
    QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther;

QString settingsFolder()
{
    return QFileInfo(Settings().fileName()).absolutePath();
}

}

class TestOwnFiles : public QObject
{
    Q_OBJECT

private slots:
    void init() { testHome().reset(); }

    // Each name resembles one of the program's own files, or a temporary made from one, so a
    // cleanup that goes by a loose name pattern would delete it. None of them may be touched.
    void filesBesideTheOwnOnesSurviveAStart_data()
    {
        QTest::addColumn<bool>("inData"); // else beside the settings
        QTest::addColumn<QString>("name");

        QTest::newRow("settings' backup") << false << "Quotaring.conf.backup";
        QTest::newRow("summary's backup") << true << "accounts.json.backup";
        QTest::newRow("usage cache's original") << true << "usage-cache.json.orig";
        QTest::newRow("numbered backup") << true << "accounts.json.bak1";
        QTest::newRow("six digits") << false << "Quotaring.conf.123456";
        // QTemporaryFile also ends its names in six generated characters, so that shape alone
        // doesn't show whose file this is.
        QTest::newRow("six letters and digits") << true << "accounts.json.Ab3dE9";
        QTest::newRow("a launch script's namesake") << true << "launch-0123ABCD.command.abcdef";
        QTest::newRow("an editor's swap file") << false << ".Quotaring.conf.swp";
        QTest::newRow("an editor's backup") << true << "accounts.json~";
        QTest::newRow("an unreadable settings file kept aside") << false << "Quotaring.conf.unreadable-2026-03-05-071500";
    }

    void filesBesideTheOwnOnesSurviveAStart()
    {
        QFETCH(bool, inData);
        QFETCH(QString, name);
        const QString folder = inData ? appSupportDirectory() : settingsFolder();
        const QString path = folder + QLatin1Char('/') + name;
        writeFile(path, "the user's own");
        // Gives tidy() real settings and a real accounts.json to work beside, as on an ordinary
        // start.
        Settings().setBool("seeded.v1", true);
        FileWriter::replaceLatest(appSupportDirectory() + "/accounts.json", [] { return QByteArray("{}"); });
        FileWriter::waitForWrites();

        OwnFiles::tidy();
        QCOMPARE(readFile(path), QByteArray("the user's own"));
        QFile::remove(path);
    }

    void theOwnFilesAndTheDataFolderArePrivate()
    {
        const QString data = appSupportDirectory();
        // The folder must have its private mode as soon as appSupportDirectory() returns, before
        // any file is written into it.
        QCOMPARE(modeOf(data), OwnFiles::folderMode);

        FileWriter::replaceLatest(data + "/usage-cache.json", [] { return QByteArray("{}"); });
        FileWriter::waitForWrites();
        QCOMPARE(modeOf(data + "/usage-cache.json"), OwnFiles::fileMode);

        Settings().setBool("seeded.v1", true);
        // There is no sync() in between: setting the value has to leave a private file on disk by
        // itself.
        QCOMPARE(modeOf(Settings().fileName()), OwnFiles::fileMode);
    }

    void filesAnEarlierVersionLeftReadableBecomePrivate()
    {
        const QString data = appSupportDirectory();
        const QStringList files = {data + "/accounts.json", data + "/usage-cache.json", Settings().fileName()};
        for (const QString &file : files) {
            writeFile(file, "{}");
            QFile::setPermissions(file, readableByAll);
        }
        // The execute bits make this 0755, a folder that others can list and enter.
        QFile::setPermissions(data, readableByAll | QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther);
        OwnFiles::tidy();
        for (const QString &file : files)
            QCOMPARE(modeOf(file), OwnFiles::fileMode);
        QCOMPARE(modeOf(data), OwnFiles::folderMode);

        // A later write keeps the file private.
        FileWriter::replaceLatest(data + "/accounts.json", [] { return QByteArray("[]"); });
        FileWriter::waitForWrites();
        QCOMPARE(modeOf(data + "/accounts.json"), OwnFiles::fileMode);
    }

    // The base-directory rules: a relative path in the variable is invalid and ignored.
    void relativeBaseFoldersAreIgnored_data()
    {
        QTest::addColumn<QByteArray>("variable");
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<QString>("underHome"); // empty: the value itself

        QTest::newRow("relative config") << QByteArray("XDG_CONFIG_HOME") << QByteArray("relative/config") << "/.config";
        QTest::newRow("dot config") << QByteArray("XDG_CONFIG_HOME") << QByteArray("./config") << "/.config";
        QTest::newRow("absolute config") << QByteArray("XDG_CONFIG_HOME") << QByteArray("/srv/config") << "";
        QTest::newRow("relative data") << QByteArray("XDG_DATA_HOME") << QByteArray("relative/data") << "/.local/share";
        // A variable that is set but empty is treated like a relative one and gives the default
        // under the home folder.
        QTest::newRow("empty data") << QByteArray("XDG_DATA_HOME") << QByteArray("") << "/.local/share";
        QTest::newRow("relative cache") << QByteArray("XDG_CACHE_HOME") << QByteArray("cache") << "/.cache";
        QTest::newRow("absolute cache") << QByteArray("XDG_CACHE_HOME") << QByteArray("/srv/cache") << "";
    }

    void relativeBaseFoldersAreIgnored()
    {
        QFETCH(QByteArray, variable);
        QFETCH(QByteArray, value);
        QFETCH(QString, underHome);
        const QByteArray previous = qgetenv(variable.constData());
        // qgetenv() returns an empty array both for an unset variable and for an empty one, so
        // this is asked separately to restore the right state.
        const bool wasSet = qEnvironmentVariableIsSet(variable.constData());
        qputenv(variable.constData(), value);
        const QString folder = variable == "XDG_CONFIG_HOME" ? configHome()
                             : variable == "XDG_DATA_HOME"   ? dataHome()
                                                             : cacheHome();
        // Read while the variable is still changed, to show further down that the data folder
        // follows XDG_DATA_HOME.
        const QString dataFolder = appSupportPath();
        if (wasSet)
            qputenv(variable.constData(), previous);
        else
            qunsetenv(variable.constData());
        // For instance, relative/data gives the home folder plus /.local/share, while /srv/config
        // is expected back unchanged.
        const QString expected = underHome.isEmpty() ? QString::fromUtf8(value) : QDir::homePath() + underHome;
        QCOMPARE(folder, expected);
        if (variable == "XDG_DATA_HOME")
            QCOMPARE(dataFolder, expected + "/Quotaring");
    }

    void aRelativeRuntimeFolderIsNone()
    {
        const QByteArray previous = qgetenv("XDG_RUNTIME_DIR");
        qputenv("XDG_RUNTIME_DIR", "run/user");
        // Unlike the config, data and cache folders, this one has no default to fall back on: a
        // relative path gives no folder at all.
        const std::optional<QString> relative = runtimeFolder();
        qputenv("XDG_RUNTIME_DIR", "/run/user/1000");
        const std::optional<QString> absolute = runtimeFolder();
        qputenv("XDG_RUNTIME_DIR", previous);
        QCOMPARE(relative, std::nullopt);
        QCOMPARE(absolute, QStringLiteral("/run/user/1000"));
    }
};

QUOTARING_TEST_MAIN(TestOwnFiles)
#include "tst_ownfiles.moc"
