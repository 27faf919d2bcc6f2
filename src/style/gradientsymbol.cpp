#include "gradientsymbol.h"

#include "symbols.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

GradientSymbol::GradientSymbol(QQuickItem *parent)
    : PaintedShape(parent)
{
    setImplicitSize(m_size, m_size);
}

void GradientSymbol::setName(const QString &name)
{
    assign(m_name, name);
}

void GradientSymbol::setSize(qreal size)
{
    assign(m_size, size);
    setImplicitSize(size, size);
}

void GradientSymbol::setStartColor(const QColor &colour)
{
    assign(m_startColor, colour);
}

void GradientSymbol::setEndColor(const QColor &colour)
{
    assign(m_endColor, colour);
}

void GradientSymbol::paint(QPainter *painter) const
{
    QFont font(Symbols::fontFamily());
    font.setPixelSize(qMax(1, qRound(m_size)));
    QPainterPath glyph;
    glyph.addText(0, 0, font, Symbols::glyph(m_name));
    const QRectF bounds = glyph.boundingRect();
    if (bounds.isEmpty())
        return;
    glyph.translate(QPointF(width(), height()) / 2 - bounds.center());

    const QRectF shape = glyph.boundingRect();
    QLinearGradient gradient(shape.topLeft(), shape.bottomRight());
    gradient.setColorAt(0, m_startColor);
    gradient.setColorAt(1, m_endColor);
    painter->setRenderHint(QPainter::Antialiasing);
    painter->fillPath(glyph, gradient);
}
