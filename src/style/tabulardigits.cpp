#include "tabulardigits.h"

#include <QFontInfo>
#include <QFontMetricsF>

bool hasTabularDigits(const QFont &font)
{
    const QFontMetricsF metrics(font);
    const qreal zero = metrics.horizontalAdvance(QLatin1Char('0'));
    for (char digit = '1'; digit <= '9'; ++digit) {
        if (!qFuzzyCompare(metrics.horizontalAdvance(QLatin1Char(digit)), zero))
            return false;
    }
    return true;
}

QString tabularDigitFamily(const QFont &base, const QStringList &candidates,
                           const std::function<bool(const QFont &)> &tabular)
{
    if (tabular(base))
        return base.family();
    for (const QString &family : candidates) {
        QFont font(base);
        font.setFamily(family);
        // A missing family falls back to another font, which is not the one asked for.
        if (QFontInfo(font).family() == family && tabular(font))
            return family;
    }
    return base.family();
}
