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
    return QFileInfo(path).permissions() & ~QFile::Permissions(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser);
}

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

    void staleCopiesOfTheOwnFilesAreRemovedAtStart_data()
    {
        QTest::addColumn<bool>("inData"); // else beside the settings
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("removed");

        QTest::newRow("summary's copy") << true << "accounts.json.Ab3dE9" << true;
        QTest::newRow("usage cache's copy") << true << "usage-cache.json.x1Y2z3" << true;
        QTest::newRow("launch script's copy") << true << "launch-0123ABCD.command.abcdef" << true;
        QTest::newRow("settings' copy") << false << "Quotaring.conf.AbCdEf" << true;
        QTest::newRow("the summary itself") << true << "accounts.json" << false;
        QTest::newRow("a launch script") << true << "launch-0123ABCD.command" << false;
        QTest::newRow("another file's copy") << true << "notes.json.abcdef" << false;
        QTest::newRow("five letters") << true << "accounts.json.abcde" << false;
        QTest::newRow("seven letters") << true << "accounts.json.abcdefg" << false;
        QTest::newRow("a longer name") << true << "accounts.json.abcdef.bak" << false;
        QTest::newRow("the settings' lock") << false << "Quotaring.conf.lock" << false;
        QTest::newRow("an unreadable settings file kept aside") << false
                                                                << "Quotaring.conf.unreadable-2026-03-05-071500" << false;
        QTest::newRow("the summary's name beside the settings") << false << "accounts.json.Ab3dE9" << false;
    }

    void staleCopiesOfTheOwnFilesAreRemovedAtStart()
    {
        QFETCH(bool, inData);
        QFETCH(QString, name);
        QFETCH(bool, removed);
        const QString path = (inData ? appSupportDirectory() : settingsFolder()) + QLatin1Char('/') + name;
        writeFile(path, "left by a write that was cut short");
        OwnFiles::tidy();
        QCOMPARE(!QFileInfo::exists(path), removed);
        // A lock file that holds no process would hold up the settings' next use.
        QFile::remove(path);
    }

    void theOwnFilesAndTheDataFolderArePrivate()
    {
        const QString data = appSupportDirectory();
        QCOMPARE(modeOf(data), OwnFiles::folderMode);

        FileWriter::replaceLatest(data + "/usage-cache.json", [] { return QByteArray("{}"); });
        FileWriter::waitForWrites();
        QCOMPARE(modeOf(data + "/usage-cache.json"), OwnFiles::fileMode);

        Settings().setBool("seeded.v1", true);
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

    void aRelativeDataHomeIsIgnored()
    {
        const QByteArray dataHome = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", "relative/data");
        const QString folder = appSupportDirectory();
        qputenv("XDG_DATA_HOME", dataHome);
        QCOMPARE(folder, QDir::homePath() + "/.local/share/Quotaring");
    }
};

QUOTARING_TEST_MAIN(TestOwnFiles)
#include "tst_ownfiles.moc"
