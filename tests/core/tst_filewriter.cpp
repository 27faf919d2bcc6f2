#include "filewriter.h"
#include "limitedchild.h"
#include "paths.h"
#include "testhome.h"

#include <QDir>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

QString cachePath()
{
    return appSupportDirectory() + QStringLiteral("/usage-cache.json");
}

// In the size-limited child: replaces the file with as many bytes as the role
// says, and prints "saved" or why not.
int replaceCache(const QString &role)
{
    const auto failure = FileWriter::replaceNow(cachePath(), QByteArray(role.toInt(), 'n'));
    std::fputs(failure ? qPrintable(*failure) : "saved", stdout);
    return 0;
}

}

class TestFileWriter : public QObject
{
    Q_OBJECT

private slots:
    void init() { testHome().reset(); }

    void writesLandInOrder()
    {
        const QString path = testHome().dataHome() + "/summary.json";
        writeFile(path, "old");
        for (int i = 0; i < 200; ++i)
            FileWriter::replace(path, QByteArray::number(i).repeated(1000));
        FileWriter::waitForWrites();
        QCOMPARE(readFile(path), QByteArray("199").repeated(1000));
        // No temporary file is left beside it.
        QCOMPARE(QDir(testHome().dataHome()).entryList(QDir::Files | QDir::Hidden), QStringList{"summary.json"});
    }

    void aFailedWriteChangesNothing()
    {
        const QString folder = testHome().dataHome() + "/accounts.json";
        QDir().mkpath(folder + "/inside");
        FileWriter::replace(folder, "new");
        FileWriter::replace(testHome().dataHome() + "/missing/file.json", "new");
        FileWriter::waitForWrites();
        QVERIFY(QFileInfo(folder + "/inside").isDir());
        QVERIFY(!QFile::exists(testHome().dataHome() + "/missing"));
    }

    void aWriteThatStopsPartWayKeepsTheOldFile_data()
    {
        QTest::addColumn<int>("size");
        QTest::newRow("fits") << 3000;
        QTest::newRow("stops at 4 KiB") << 10000;
        QTest::newRow("stops in a large write") << 40000;
    }

    void aWriteThatStopsPartWayKeepsTheOldFile()
    {
        QFETCH(int, size);
        writeFile(cachePath(), "old");
        const LimitedChild child = runLimitedChild(QString::number(size), 4096);
        QVERIFY(child.exitedNormally);
        if (size <= 4096) {
            QCOMPARE(child.output, QByteArray("saved"));
            QCOMPARE(readFile(cachePath()), QByteArray(size, 'n'));
        } else {
            QCOMPARE(QString::fromLocal8Bit(child.output), QString::fromLocal8Bit(std::strerror(EFBIG)));
            QCOMPARE(readFile(cachePath()), QByteArray("old"));
        }
        QCOMPARE(QDir(appSupportDirectory()).entryList(QDir::Files | QDir::Hidden), QStringList{"usage-cache.json"});
    }
};

QUOTARING_TEST_MAIN_WITH_ROLES(TestFileWriter, replaceCache)
#include "tst_filewriter.moc"
