#include "supportcardmodel.h"

#include "colours.h"

#include <QDesktopServices>

void SupportCardModel::setUrl(const QUrl &url)
{
    m_url = url;
    emit urlChanged();
}

QString SupportCardModel::helpText() const
{
    return QStringLiteral("Opens ") + m_url.host() + m_url.path();
}

QString SupportCardModel::accessibleName() const
{
    return QStringLiteral("Buy Me a Coffee at ") + donationSiteName;
}

QColor SupportCardModel::tint() const
{
    return srgb(1, 0.37, 0.2);
}

void SupportCardModel::openLink() const
{
    QDesktopServices::openUrl(m_url);
}
