#pragma once

#include "menuchoices.h"
#include "statusiconrenderer.h"
#include "statussquareicon.h"

#include <QColor>
#include <QIconEngine>

// One account's square tray icon as a QIcon engine: the icon is drawn when the
// tray host asks for it, at the size of its slot and the device pixel ratio
// it paints with, so nothing is scaled after drawing.
class StatusIconEngine : public QIconEngine
{
public:
    StatusIconEngine(const StatusIconRenderer::Segment &segment, MenuStyle style, const QColor &label,
                     StatusSquareIcon::Halo halo = StatusSquareIcon::Halo::none);

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override;
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override;
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override;
    QIconEngine *clone() const override;
    QString key() const override;

private:
    StatusIconRenderer::Segment m_segment;
    MenuStyle m_style;
    QColor m_label;
    StatusSquareIcon::Halo m_halo;
};
