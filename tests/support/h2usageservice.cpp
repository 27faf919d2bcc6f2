#include "h2usageservice.h"

#include "testpaths.h"

#include <QTest>

#include <cstdio>

H2UsageService::~H2UsageService()
{
    if (m_server.state() != QProcess::NotRunning) {
        m_server.kill();
        m_server.waitForFinished();
    }
}

QString H2UsageService::certificateFile() const
{
    return m_dir.filePath(QStringLiteral("cert.pem"));
}

bool H2UsageService::start(std::chrono::milliseconds delay)
{
    const QString cert = certificateFile();
    const QString key = m_dir.filePath(QStringLiteral("key.pem"));
    QProcess openssl;
    openssl.setProcessChannelMode(QProcess::MergedChannels);
    openssl.start(QStringLiteral("openssl"),
                  {"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes", "-keyout",
                   key, "-out", cert, "-days", "1", "-subj", "/CN=127.0.0.1", "-addext",
                   "subjectAltName=IP:127.0.0.1"});
    if (!m_dir.isValid() || !openssl.waitForFinished(30000) || openssl.exitCode() != 0) {
        std::fprintf(stderr, "could not make a test certificate with openssl: %s\n", openssl.readAll().constData());
        return false;
    }
    // The app's HTTP session trusts what OpenSSL reads from SSL_CERT_FILE;
    // children (the app) inherit it.
    qputenv("SSL_CERT_FILE", cert.toLocal8Bit());

    m_server.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_server.start(QStringLiteral("/usr/bin/python3"),
                   {TestPaths::fixturesDir() + QStringLiteral("/h2usageserver.py"), cert, key,
                    QString::number(delay.count())});
    while (!m_server.canReadLine()) {
        if (!m_server.waitForReadyRead(10000)) {
            std::fprintf(stderr, "the HTTP/2 usage service did not start (is python3-h2 installed?)\n");
            return false;
        }
    }
    m_baseUrl = QUrl(QString::fromUtf8(m_server.readLine().trimmed()));
    connect(&m_server, &QProcess::readyReadStandardOutput, this, &H2UsageService::readLog);
    readLog();
    return m_baseUrl.isValid();
}

bool H2UsageService::setBehaviour(Behaviour behaviour)
{
    const QByteArray name = behaviour == Behaviour::answer   ? "answer"
                            : behaviour == Behaviour::silent ? "silent"
                                                             : "close";
    m_acknowledged.clear();
    m_server.write(name + '\n');
    return QTest::qWaitFor([&] { return m_acknowledged == name; }, 10000);
}

void H2UsageService::readLog()
{
    while (m_server.canReadLine()) {
        const QList<QByteArray> words = m_server.readLine().trimmed().split(' ');
        const QByteArray kind = words.value(0);
        if (kind == "request")
            m_requests.append({words.value(1).toInt(), words.value(2), words.mid(3).join(' ')});
        else if (kind == "closed")
            m_closed.append(words.value(1).toInt());
        else if (kind == "behaviour")
            m_acknowledged = words.value(1);
    }
}
