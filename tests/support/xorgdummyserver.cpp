#include "xorgdummyserver.h"

#include "testpaths.h"
#include "xvfbserver.h"

#include <QFile>
#include <QSize>
#include <QStandardPaths>

XorgDummyServer::~XorgDummyServer()
{
    XServerProcess::stop(m_process);
}

bool XorgDummyServer::start(const QSize &virtualSize)
{
    const QString program = QStandardPaths::findExecutable(QStringLiteral("Xorg"));
    if (program.isEmpty() || !QFile::exists(QStringLiteral("/usr/lib/xorg/modules/drivers/dummy_drv.so"))
        || !m_folder.isValid())
        return false;
    QFile layout(TestPaths::fixturesDir() + QStringLiteral("/xorg/dummy.conf"));
    if (!layout.open(QIODevice::ReadOnly))
        return false;
    const QByteArray text = layout.readAll()
                                .replace("@WIDTH@", QByteArray::number(virtualSize.width()))
                                .replace("@HEIGHT@", QByteArray::number(virtualSize.height()));
    const QString config = m_folder.filePath(QStringLiteral("xorg.conf"));
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
        return false;
    file.close();
    m_process.setProcessChannelMode(QProcess::SeparateChannels);
    m_process.setStandardErrorFile(QProcess::nullDevice());
    m_process.start(program, {QStringLiteral("-noreset"), QStringLiteral("-nolisten"), QStringLiteral("tcp"),
                              QStringLiteral("-config"), config, QStringLiteral("-logfile"),
                              m_folder.filePath(QStringLiteral("xorg.log")), QStringLiteral("-displayfd"),
                              QStringLiteral("1")});
    if (!m_process.waitForStarted(10000))
        return false;
    m_display = XServerProcess::waitForDisplay(m_process, 30000);
    return !m_display.isEmpty();
}
