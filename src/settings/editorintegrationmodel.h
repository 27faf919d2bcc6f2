#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <qcoro/qcorotask.h>

#include <optional>

// The editor section of the settings: which of Cursor and VS Code are there and
// whether each has the switcher, and the one button that installs it into all
// of them. The install runs on the thread pool; its text stays on screen.
class EditorIntegrationModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariantList editors READ editorRows NOTIFY editorsChanged)
    Q_PROPERTY(bool showsEditors READ showsEditors NOTIFY editorsChanged)
    Q_PROPERTY(QString installTitle READ installTitle NOTIFY editorsChanged)
    Q_PROPERTY(bool working READ working NOTIFY workingChanged)
    Q_PROPERTY(QString message READ message NOTIFY messageChanged)
    Q_PROPERTY(bool showsMessage READ showsMessage NOTIFY messageChanged)

public:
    struct EditorStatus {
        QString name;
        bool installed = false;
    };

    using QObject::QObject;

    const QList<EditorStatus> &editors() const { return m_editors; }
    // One entry per editor, in detection order: name, installed.
    QVariantList editorRows() const;
    bool showsEditors() const { return !m_editors.isEmpty(); }
    // "Reinstall Switcher" once every editor has it, else "Install Switcher".
    QString installTitle() const;
    bool working() const { return m_working; }
    QString message() const { return m_message.value_or(QString()); }
    bool showsMessage() const { return m_message.has_value(); }

    Q_INVOKABLE void refreshEditors();
    // Installs into every editor on the thread pool; the result text arrives
    // later. A model gone by then drops it.
    Q_INVOKABLE void startInstall();

signals:
    void editorsChanged();
    void workingChanged();
    void messageChanged();

private:
    QCoro::Task<> install();
    void setWorking(bool working);

    QList<EditorStatus> m_editors;
    bool m_working = false;
    std::optional<QString> m_message;
};
