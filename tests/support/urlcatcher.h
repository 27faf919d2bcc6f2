#pragma once

#include <QList>
#include <QObject>
#include <QUrl>

// Receives what would go to the desktop's default application, once set as
// QDesktopServices' handler of a scheme.
class UrlCatcher : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    void open(const QUrl &url) { urls.append(url); }
};
