#pragma once

#include <QColor>
#include <QDateTime>
#include <QObject>
#include <QPointF>
#include <QRectF>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

// The shared colours, text formatters, symbols and small measuring rules, as
// one QML singleton the views bind to.
class Theme : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

    Q_PROPERTY(QColor statusGreen READ statusGreen CONSTANT)
    Q_PROPERTY(QColor statusOrange READ statusOrange CONSTANT)
    Q_PROPERTY(QColor statusRed READ statusRed CONSTANT)
    Q_PROPERTY(QColor primary READ primary CONSTANT)
    Q_PROPERTY(QColor secondary READ secondary CONSTANT)
    Q_PROPERTY(QColor tertiary READ tertiary CONSTANT)
    Q_PROPERTY(QColor accent READ accent CONSTANT)
    Q_PROPERTY(QColor bubble READ bubble CONSTANT)
    Q_PROPERTY(QColor fieldBorder READ fieldBorder CONSTANT)
    Q_PROPERTY(QColor orange READ orange CONSTANT)
    Q_PROPERTY(QColor brandStart READ brandStart CONSTANT)
    Q_PROPERTY(QColor brandEnd READ brandEnd CONSTANT)
    Q_PROPERTY(QVariantList accountPalette READ accountPalette CONSTANT)
    Q_PROPERTY(QString symbolFont READ symbolFont CONSTANT)
    // The family of changing numbers, whose digits share one width.
    Q_PROPERTY(QString digitFamily READ digitFamily CONSTANT)

public:
    using QObject::QObject;

    QColor statusGreen() const;
    QColor statusOrange() const;
    QColor statusRed() const;
    QColor primary() const;
    QColor secondary() const;
    QColor tertiary() const;
    QColor accent() const;
    QColor bubble() const;
    QColor fieldBorder() const;
    QColor orange() const;
    QColor brandStart() const;
    QColor brandEnd() const;
    QVariantList accountPalette() const;
    QString symbolFont() const;
    QString digitFamily() const;

    Q_INVOKABLE int stableHash(const QString &text) const;
    // The colour of the account whose canonical id text is given.
    Q_INVOKABLE QColor accountColor(const QString &idText) const;
    Q_INVOKABLE QColor usageColor(double percent) const;
    // The colour with its opacity multiplied by `opacity`.
    Q_INVOKABLE QColor faded(const QColor &colour, double opacity) const;
    // A fill under white text, darkened until the text is readable.
    Q_INVOKABLE QColor fillUnderWhite(const QColor &fill) const;
    // A coloured text made readable on its background.
    Q_INVOKABLE QColor readableOn(const QColor &text, const QColor &background) const;

    // SVG path data of a rectangle with round corners, for a ShapePath.
    Q_INVOKABLE QString roundedRectPath(double x, double y, double width, double height, double radius) const;

    Q_INVOKABLE QString glyph(const QString &symbolName) const;
    // The font point size for a size given in device-independent pixels.
    Q_INVOKABLE double fontPoints(double size) const;

    Q_INVOKABLE QDateTime now() const;
    Q_INVOKABLE QString shortTimeText(const QDateTime &date) const;
    Q_INVOKABLE QString ageText(const QDateTime &date, const QDateTime &now) const;
    // Absent (undefined or null) gives the em dash.
    Q_INVOKABLE QString percentText(const QVariant &value) const;
    Q_INVOKABLE QString durationText(qint64 seconds) const;
    Q_INVOKABLE QString resetText(const QDateTime &resetsAt, const QDateTime &now) const;

    // The badge's shown text: "?" for an empty one.
    Q_INVOKABLE QString badgeText(const QString &text) const;
    // Smaller letters for badges of three or more characters.
    Q_INVOKABLE double badgeFontSize(const QString &text, double size) const;
    // Where a pull-down menu of this size opens for the button at `anchor`,
    // kept inside `area` (all in one item's coordinates).
    Q_INVOKABLE QPointF menuPosition(const QRectF &anchor, const QSizeF &size, const QRectF &area, double gap) const;
    // The usage bar's fill: none at 0 or below, else at least a round dot.
    Q_INVOKABLE double usageBarFillWidth(double fraction, double available, double height) const;
};
