#include "xorgdummyserver.h"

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
    const QString config = m_folder.filePath(QStringLiteral("xorg.conf"));
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(QStringLiteral(R"(Section "Device"
  Identifier "dummy"
  Driver "dummy"
  VideoRam 256000
EndSection
Section "Monitor"
  Identifier "monitor"
  HorizSync 5.0 - 1000.0
  VertRefresh 5.0 - 200.0
EndSection
Section "Screen"
  Identifier "screen"
  Device "dummy"
  Monitor "monitor"
  DefaultDepth 24
  SubSection "Display"
    Depth 24
    Virtual %1 %2
  EndSubSection
EndSection
)")
                   .arg(virtualSize.width())
                   .arg(virtualSize.height())
                   .toUtf8());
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
