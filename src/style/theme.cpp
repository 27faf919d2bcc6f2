#include "theme.h"

#include "clock.h"
#include "firstcharacter.h"
#include "colours.h"
#include "formatters.h"
#include "menuplacement.h"
#include "roundedrectpath.h"
#include "symbols.h"
#include "tabulardigits.h"

#include <QGuiApplication>

#include <algorithm>

QColor Theme::statusGreen() const { return ::statusGreen(); }
QColor Theme::statusOrange() const { return ::statusOrange(); }
QColor Theme::statusRed() const { return ::statusRed(); }
QColor Theme::primary() const { return primaryLabel(); }
QColor Theme::secondary() const { return secondaryLabel(); }
QColor Theme::tertiary() const { return tertiaryLabel(); }
QColor Theme::accent() const { return accentColor(); }
QColor Theme::bubble() const { return bubbleFill(); }
QColor Theme::fieldBorder() const { return ::fieldBorder(); }
QColor Theme::orange() const { return orangeColor(); }
QColor Theme::brandStart() const { return brandGradient().start; }
QColor Theme::brandEnd() const { return brandGradient().end; }

QVariantList Theme::accountPalette() const
{
    QVariantList colours;
    for (const QColor &colour : ::accountPalette())
        colours.append(colour);
    return colours;
}

QString Theme::symbolFont() const
{
    return Symbols::fontFamily();
}

QString Theme::digitFamily() const
{
    static const QString family = tabularDigitFamily(
        QGuiApplication::font(), {QStringLiteral("Noto Sans"), QStringLiteral("DejaVu Sans"), QStringLiteral("Liberation Sans")});
    return family;
}

int Theme::stableHash(const QString &text) const
{
    return ::stableHash(text);
}

QColor Theme::accountColor(const QString &idText) const
{
    const QList<QColor> &palette = ::accountPalette();
    return palette.at(::stableHash(idText) % palette.size());
}

QColor Theme::usageColor(double percent) const
{
    return ::usageColor(percent);
}

QColor Theme::faded(const QColor &colour, double opacity) const
{
    return ::faded(colour, opacity);
}

QColor Theme::fillUnderWhite(const QColor &fill) const
{
    return ::fillUnderWhite(fill);
}

QColor Theme::readableOn(const QColor &text, const QColor &background) const
{
    return ::readableOn(text, background);
}

QString Theme::glyph(const QString &symbolName) const
{
    return Symbols::glyph(symbolName);
}

double Theme::fontPoints(double size) const
{
    // Qt Quick turns points into pixels at 96 per inch (scaled by the user's DPI setting).
    return size * 72.0 / 96.0;
}

QDateTime Theme::now() const
{
    return Clock::now().toDateTime();
}

QString Theme::shortTimeText(const QDateTime &date) const
{
    return ::shortTimeText(Date::fromDateTime(date));
}

QString Theme::ageText(const QDateTime &date, const QDateTime &now) const
{
    return ::ageText(Date::fromDateTime(date), Date::fromDateTime(now));
}

QString Theme::percentText(const QVariant &value) const
{
    if (!value.isValid() || value.isNull())
        return ::percentText(std::nullopt);
    return ::percentText(value.toDouble());
}

QString Theme::durationText(qint64 seconds) const
{
    return ::durationText(seconds);
}

QString Theme::resetText(const QDateTime &resetsAt, const QDateTime &now) const
{
    return ::resetText(Date::fromDateTime(resetsAt), Date::fromDateTime(now));
}

QString Theme::badgeText(const QString &text) const
{
    return text.isEmpty() ? QStringLiteral("?") : text;
}

double Theme::badgeFontSize(const QString &text, double size) const
{
    return size * (characterCount(text) >= 3 ? 0.32 : 0.42);
}

double Theme::usageBarFillWidth(double fraction, double available, double height) const
{
    if (!(fraction > 0))
        return 0;
    return std::max(height, std::min(fraction, 1.0) * available);
}

QPointF Theme::menuPosition(const QRectF &anchor, const QSizeF &size, const QRectF &area, double gap) const
{
    return ::menuPosition(anchor, size, area, gap);
}

QString Theme::roundedRectPath(double x, double y, double width, double height, double radius) const
{
    return ::roundedRectPath(QRectF(x, y, width, height), radius);
}
