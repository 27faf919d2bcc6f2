#pragma once

#include <QColor>
#include <QObject>
#include <QtQml/qqmlregistration.h>

// The one button look of the application: a soft rounded fill that is the
// tint when prominent, a faint wash of the text colour otherwise. Takes the
// button's state and gives the colours and opacity to draw it with.
class SoftButtonStyle : public QObject
{
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(bool prominent READ prominent WRITE setProminent NOTIFY changed)
    Q_PROPERTY(QColor tint READ tint WRITE setTint NOTIFY changed)
    Q_PROPERTY(bool hovering READ hovering WRITE setHovering NOTIFY changed)
    Q_PROPERTY(bool pressed READ pressed WRITE setPressed NOTIFY changed)
    Q_PROPERTY(bool isEnabled READ isEnabled WRITE setEnabled NOTIFY changed)

    Q_PROPERTY(QColor foreground READ foreground NOTIFY changed)
    Q_PROPERTY(QColor fill READ fill NOTIFY changed)
    Q_PROPERTY(QColor overlay READ overlay NOTIFY changed)
    Q_PROPERTY(double opacity READ opacity NOTIFY changed)

public:
    explicit SoftButtonStyle(QObject *parent = nullptr);

    bool prominent() const { return m_prominent; }
    void setProminent(bool prominent);
    QColor tint() const { return m_tint; }
    void setTint(const QColor &tint);
    bool hovering() const { return m_hovering; }
    void setHovering(bool hovering);
    bool pressed() const { return m_pressed; }
    void setPressed(bool pressed);
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled);

    QColor foreground() const;
    QColor fill() const;
    QColor overlay() const;
    double opacity() const;

signals:
    void changed();

private:
    bool m_prominent = false;
    QColor m_tint;
    bool m_hovering = false;
    bool m_pressed = false;
    bool m_enabled = true;
};
