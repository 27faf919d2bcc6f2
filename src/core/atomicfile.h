#pragma once

#include <QByteArray>
#include <QString>

// Replaces a file whole: a reader sees the old file or the new one, never a
// part. A failure leaves the old file as it was.
void writeFileAtomically(const QString &path, const QByteArray &bytes);
