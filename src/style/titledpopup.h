#pragma once

#include <QString>
#include <QtQml/qqmlregistration.h>
#include <QtQuickTemplates2/private/qquickpopup_p.h>

// A pop-up that screen readers announce by its `title` as it opens. Qt makes
// a plain Popup an unnamed dialog, and only its Dialog and Menu types, which
// bring their own frame, items and keys, take a title. (Orca says a dialog's
// name when it opens; it says nothing of a menu here, whose place in the tree
// it cannot find.)
class TitledPopup : public QQuickPopup
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString title READ title WRITE setTitle NOTIFY titleChanged FINAL)

public:
    explicit TitledPopup(QObject *parent = nullptr);

    QString title() const;
    void setTitle(const QString &title);

signals:
    void titleChanged();

private:
    QString m_title;
};
