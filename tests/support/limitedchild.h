#pragma once

#include "testhome.h"

#include <QByteArray>
#include <QString>

#include <optional>

// A second run of the test executable whose files can grow to a limit only:
// a write past it fails part-way (SIGXFSZ is ignored, as the app does), as on
// a disk that fills up. Instead of the tests, the child runs one "role" of the test file
// in the parent's home, and its standard output is the answer.
struct LimitedChild {
    bool exitedNormally = false; // ran to its end and exited with status 0
    QByteArray output;
};

LimitedChild runLimitedChild(const QString &role, qint64 fileSizeLimit);
// In the child: files can grow again, as when a full disk gets space.
void liftFileSizeLimit();

// The role this process was started with by runLimitedChild, if any.
std::optional<QString> limitedChildRole(int argc, char *argv[]);

// As QUOTARING_TEST_MAIN; a child of runLimitedChild runs `runRole(role)`
// (a function of the test file taking the role's text) and exits with its result.
#define QUOTARING_TEST_MAIN_WITH_ROLES(TestObject, runRole)                                                  \
    int main(int argc, char *argv[])                                                                         \
    {                                                                                                        \
        if (const std::optional<QString> role = limitedChildRole(argc, argv)) {                             \
            QCoreApplication app(argc, argv);                                                                \
            return runRole(*role);                                                                           \
        }                                                                                                    \
        testHome();                                                                                          \
        QCoreApplication app(argc, argv);                                                                    \
        TestObject tc;                                                                                       \
        QTEST_SET_MAIN_SOURCE_PATH                                                                           \
        return QTest::qExec(&tc, argc, argv);                                                                \
    }
