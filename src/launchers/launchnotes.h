#pragma once

#include <QHash>
#include <QObject>
#include <QString>
#include <QUuid>

// The sentence a view shows by the button that opened Claude Code for an
// account, while the last launch for that account failed in a way the user
// can mend: one shared record, since the card, its banners, the editor and
// the wizard all open Claude Code.
class LaunchNotes : public QObject {
    Q_OBJECT

public:
    static LaunchNotes &instance();

    // The note for the account; empty without one.
    QString note(const QUuid &account) const { return m_notes.value(account); }
    // An empty note clears it.
    void setNote(const QUuid &account, const QString &note);

signals:
    void changed(const QUuid &account);

private:
    QHash<QUuid, QString> m_notes;
};
