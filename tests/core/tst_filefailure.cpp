#include "filefailure.h"
#include "testhome.h"

#include <QTemporaryDir>

#include <cerrno>

#include <pwd.h>

namespace {
QString ownName()
{
    return QString::fromLocal8Bit(::getpwuid(::geteuid())->pw_name);
}
}

class TestFileFailure : public QObject
{
    Q_OBJECT

private slots:
    void aWriteFailureIsToldInTheSystemsWords_data()
    {
        QTest::addColumn<int>("error");
        QTest::addColumn<bool>("fileThere");
        QTest::addColumn<bool>("asAnotherUser"); // the files are then someone else's
        QTest::addColumn<QString>("expected");

        QTest::newRow("full disk") << ENOSPC << true << false << "the disk is full";
        QTest::newRow("quota") << EDQUOT << true << false << "the disk quota is used up";
        QTest::newRow("file-size limit") << EFBIG << true << false
                                         << "the file would be larger than the file-size limit allows";
        QTest::newRow("read-only disk") << EROFS << true << false << "the disk is read-only";
        QTest::newRow("another user's file") << EACCES << true << true << "permission denied: owned by " + ownName();
        QTest::newRow("another user's folder") << EACCES << false << true << "permission denied: owned by " + ownName();
        QTest::newRow("not allowed otherwise") << EPERM << true << false << "permission denied";
        QTest::newRow("any other reason") << ENAMETOOLONG << true << false << "file name too long";
    }

    void aWriteFailureIsToldInTheSystemsWords()
    {
        QFETCH(int, error);
        QFETCH(bool, fileThere);
        QFETCH(bool, asAnotherUser);
        QFETCH(QString, expected);
        QTemporaryDir folder;
        const QString path = folder.filePath("accounts.json");
        if (fileThere)
            writeFile(path, "{}");
        QCOMPARE(writeFailureReason(error, path, asAnotherUser ? ::geteuid() + 1 : ::geteuid()), expected);
    }

    void aReadFailureNamesTheOwner()
    {
        QTemporaryDir folder;
        const QString path = writeFile(folder.filePath("Quotaring.conf"), "{}");
        QCOMPARE(readFailureReason(EACCES, path, ::geteuid() + 1), "permission denied: owned by " + ownName());
        QCOMPARE(readFailureReason(0, path), QStringLiteral("the file could not be read"));
    }
};

QUOTARING_TEST_MAIN(TestFileFailure)
#include "tst_filefailure.moc"
