#pragma once

#include <QColor>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

// The site the donation page is on, as the support card's button names it.
inline const QString donationSiteName = QStringLiteral("buymeacoffee.com");

// The support card's button: the donation page it opens and how it is named.
class SupportCardModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QUrl url READ url WRITE setUrl NOTIFY urlChanged)
    Q_PROPERTY(QString helpText READ helpText NOTIFY urlChanged)
    Q_PROPERTY(QString accessibleName READ accessibleName CONSTANT)
    Q_PROPERTY(QColor tint READ tint CONSTANT)

public:
    using QObject::QObject;

    QUrl url() const { return m_url; }
    void setUrl(const QUrl &url);
    // "Opens " and the page's host and path.
    QString helpText() const;
    QString accessibleName() const;
    // The card's wash and the button's capsule: an orange.
    QColor tint() const;

    // Opens the page in the default browser; a failure is not reported.
    Q_INVOKABLE void openLink() const;

signals:
    void urlChanged();

private:
    QUrl m_url;
};
