#include "filewriter.h"
#include "heldwriter.h"
#include "limitedchild.h"
#include "paths.h"
#include "testhome.h"

#include <QDir>
#include <QThread>
#include <QtConcurrent>

#include <atomic>
#include <cstdio>

namespace {

QString cachePath()
{
    return appSupportDirectory() + QStringLiteral("/usage-cache.json");
}

constexpr qsizetype lastWordsSize = 4 << 20;

// In a child: replaces the file with as many bytes as the role says ("now
// 3000" on the calling thread, printing "saved" or why not; "background 3000"
// on the writer's thread), or ("last words") asks for a large write and ends
// the process without waiting for it.
int replaceCache(const QString &role)
{
    const QStringList words = role.split(QLatin1Char(' '));
    if (words.first() == QLatin1String("now")) {
        const auto failure = FileWriter::replaceNow(cachePath(), QByteArray(words.last().toInt(), 'n'));
        std::fputs(failure ? qPrintable(*failure) : "saved", stdout);
    } else if (words.first() == QLatin1String("background")) {
        FileWriter::replaceLatest(cachePath(), [size = words.last().toInt()] { return QByteArray(size, 'n'); });
        FileWriter::waitForWrites();
    } else {
        FileWriter::replaceLatest(cachePath(), [] { return QByteArray(lastWordsSize, 'q'); });
    }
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
            FileWriter::replaceLatest(path, [i] { return QByteArray::number(i).repeated(1000); });
        FileWriter::waitForWrites();
        QCOMPARE(readFile(path), QByteArray("199").repeated(1000));
        // No temporary file is left beside it.
        QCOMPARE(QDir(testHome().dataHome()).entryList(QDir::Files | QDir::Hidden), QStringList{"summary.json"});
    }

    void onlyTheLatestWaitingStateIsMadeAndWritten_data()
    {
        QTest::addColumn<bool>("sameFile");
        QTest::newRow("while another file is written") << false;
        QTest::newRow("while the same file is written") << true;
    }

    void onlyTheLatestWaitingStateIsMadeAndWritten()
    {
        QFETCH(bool, sameFile);
        const QString path = testHome().dataHome() + "/summary.json";
        std::atomic<int> made = 0;
        std::atomic<QThread *> madeOn = nullptr;
        {
            HeldWriter held(sameFile ? path : testHome().dataHome() + "/other.json");
            QVERIFY(held.started());
            for (int i = 0; i < 100; ++i) {
                FileWriter::replaceLatest(path, [i, &made, &madeOn] {
                    ++made;
                    madeOn = QThread::currentThread();
                    return QByteArray::number(i);
                });
            }
            // Nothing was made or written on this thread.
            QVERIFY(!QFile::exists(path));
        }
        QCOMPARE(readFile(path), QByteArray("99"));
        QCOMPARE(made.load(), 1);
        QVERIFY(madeOn.load() != nullptr);
        QVERIFY(madeOn.load() != QThread::currentThread());
    }

    void aReaderNeverSeesAPartialFile()
    {
        const QString path = testHome().dataHome() + "/summary.json";
        constexpr qsizetype size = 1 << 20;
        writeFile(path, QByteArray(size, 'a'));
        std::atomic<bool> done = false;
        // How many reads saw the whole of one version, and how many anything else.
        QFuture<QPair<int, int>> reader = QtConcurrent::run([&] {
            QPair<int, int> seen;
            while (!done) {
                QFile file(path);
                const QByteArray bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
                const bool whole = bytes.size() == size && bytes.count(bytes.front()) == size;
                ++(whole ? seen.first : seen.second);
            }
            return seen;
        });
        for (int i = 1; i <= 40; ++i) {
            FileWriter::replaceLatest(path, [i] { return QByteArray(size, char('a' + i % 26)); });
            FileWriter::waitForWrites();
        }
        done = true;
        const QPair<int, int> seen = reader.result();
        QVERIFY(seen.first > 0);
        QCOMPARE(seen.second, 0);
        QCOMPARE(readFile(path), QByteArray(size, char('a' + 40 % 26)));
    }

    void aFailedWriteChangesNothing()
    {
        const QString folder = testHome().dataHome() + "/accounts.json";
        QDir().mkpath(folder + "/inside");
        FileWriter::replaceLatest(folder, [] { return QByteArray("new"); });
        FileWriter::replaceLatest(testHome().dataHome() + "/missing/file.json", [] { return QByteArray("new"); });
        FileWriter::waitForWrites();
        QVERIFY(QFileInfo(folder + "/inside").isDir());
        QVERIFY(!QFile::exists(testHome().dataHome() + "/missing"));
    }

    void aWriteThatStopsPartWayKeepsTheOldFile_data()
    {
        QTest::addColumn<QString>("thread");
        QTest::addColumn<int>("size");
        for (const QString thread : {"now", "background"}) {
            QTest::addRow("%s: fits", qPrintable(thread)) << thread << 3000;
            QTest::addRow("%s: stops at 4 KiB", qPrintable(thread)) << thread << 10000;
            QTest::addRow("%s: stops in a large write", qPrintable(thread)) << thread << 40000;
        }
    }

    void aWriteThatStopsPartWayKeepsTheOldFile()
    {
        QFETCH(QString, thread);
        QFETCH(int, size);
        writeFile(cachePath(), "old");
        const LimitedChild child = runLimitedChild(thread + ' ' + QString::number(size), 4096);
        QVERIFY(child.exitedNormally);
        const bool fits = size <= 4096;
        QCOMPARE(readFile(cachePath()), fits ? QByteArray(size, 'n') : QByteArray("old"));
        if (thread == "now") {
            const QString reason = QStringLiteral("the file would be larger than the file-size limit allows");
            QCOMPARE(QString::fromLocal8Bit(child.output), fits ? QStringLiteral("saved") : reason);
        }
        QCOMPARE(QDir(appSupportDirectory()).entryList(QDir::Files | QDir::Hidden), QStringList{"usage-cache.json"});
    }

    void theProcessEndsOnlyAfterTheLastWrite()
    {
        const LimitedChild child = runLimitedChild("last words", qint64(1) << 30);
        QVERIFY(child.exitedNormally);
        QCOMPARE(readFile(cachePath()), QByteArray(lastWordsSize, 'q'));
    }
};

QUOTARING_TEST_MAIN_WITH_ROLES(TestFileWriter, replaceCache)
#include "tst_filewriter.moc"
