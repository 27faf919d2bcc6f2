#include "launchnotes.h"

LaunchNotes &LaunchNotes::instance()
{
    static LaunchNotes notes;
    return notes;
}

void LaunchNotes::setNote(const QUuid &account, const QString &note)
{
    if (note.isEmpty())
        m_notes.remove(account);
    else
        m_notes.insert(account, note);
    emit changed(account);
}
