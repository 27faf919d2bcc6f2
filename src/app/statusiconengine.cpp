#include "statusiconengine.h"

#include "statussquareicon.h"

#include <QPainter>
#include <QPixmap>

StatusIconEngine::StatusIconEngine(const StatusIconRenderer::Segment &segment, MenuStyle style, const QColor &label,
                                   StatusSquareIcon::Halo halo)
    : m_segment(segment), m_style(style), m_label(label), m_halo(halo)
{
}

void StatusIconEngine::paint(QPainter *painter, const QRect &rect, QIcon::Mode, QIcon::State)
{
    const int side = std::min(rect.width(), rect.height());
    const QRect square(rect.x() + (rect.width() - side) / 2, rect.y() + (rect.height() - side) / 2, side, side);
    painter->drawImage(square, StatusSquareIcon::image(m_segment, m_style, m_label, side,
                                                       painter->device()->devicePixelRatioF(), m_halo));
}

QPixmap StatusIconEngine::pixmap(const QSize &size, QIcon::Mode, QIcon::State)
{
    QPixmap pixmap(size);
    pixmap.fill(Qt::transparent);
    const int side = std::min(size.width(), size.height());
    QPainter painter(&pixmap);
    painter.drawImage(QPoint((size.width() - side) / 2, (size.height() - side) / 2),
                      StatusSquareIcon::image(m_segment, m_style, m_label, side, 1, m_halo));
    return pixmap;
}

// The sizes a host that takes pixmaps (a StatusNotifierItem host) gets to
// choose from; it scales the nearest to its panel's icon size.
QList<QSize> StatusIconEngine::availableSizes(QIcon::Mode, QIcon::State)
{
    return {QSize(16, 16), QSize(22, 22), QSize(24, 24), QSize(32, 32), QSize(48, 48)};
}

QIconEngine *StatusIconEngine::clone() const
{
    return new StatusIconEngine(*this);
}

QString StatusIconEngine::key() const
{
    return QStringLiteral("StatusIconEngine");
}
