#pragma once

#include "paintedshapes.h"

#include <QColor>
#include <QString>

// A named symbol filled with a two-stop gradient from its top-leading to its
// bottom-trailing corner (the software scene graph has no masks to do it).
class GradientSymbol : public PaintedShape {
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(QString name MEMBER m_name WRITE setName NOTIFY changed)
    Q_PROPERTY(qreal size MEMBER m_size WRITE setSize NOTIFY changed)
    Q_PROPERTY(QColor startColor MEMBER m_startColor WRITE setStartColor NOTIFY changed)
    Q_PROPERTY(QColor endColor MEMBER m_endColor WRITE setEndColor NOTIFY changed)

public:
    explicit GradientSymbol(QQuickItem *parent = nullptr);

    void setName(const QString &name);
    void setSize(qreal size);
    void setStartColor(const QColor &colour);
    void setEndColor(const QColor &colour);

    void paint(QPainter *painter) const override;

private:
    QString m_name;
    qreal m_size = 12;
    QColor m_startColor = Qt::white;
    QColor m_endColor = Qt::white;
};
