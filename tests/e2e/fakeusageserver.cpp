// The fake usage service as a program for the end-to-end scripts: prints its
// base address on one line, then answers until it is stopped. Each login's
// usage follows its access token ("usage-42" reads 42 % of the 5-hour window).
// While the file that FAKE_USAGE_FAILS_WHILE names exists, the login with the
// token "usage-42" gets HTTP 500 instead.
#include "fakeusageservice.h"

#include <QCoreApplication>
#include <QFile>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    FakeUsageService service;
    if (!service.start())
        return 1;
    const QString failsWhile = qEnvironmentVariable("FAKE_USAGE_FAILS_WHILE");
    service.setHandler(QStringLiteral("/api/oauth/usage"), [failsWhile](const FakeUsageService::Request &request) {
        const QByteArray token = request.header("Authorization").mid(int(qstrlen("Bearer ")));
        if (token == "usage-42" && !failsWhile.isEmpty() && QFile::exists(failsWhile))
            return FakeUsageService::Answer::withStatus(500);
        const QByteArray percent = token.startsWith("usage-") ? token.mid(6) : QByteArray("0");
        return FakeUsageService::Answer::json(R"({"five_hour":{"utilization":)" + percent
                                              + R"(},"seven_day":{"utilization":20}})");
    });
    service.setAnswer(QStringLiteral("/api/oauth/profile"),
                      FakeUsageService::Answer::json(R"({"account":{"email":"someone@example.com"}})"));
    std::printf("%s\n", service.baseUrl().toEncoded().constData());
    std::fflush(stdout);
    return app.exec();
}
