#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// A stored account list that could not be decoded is kept, byte for byte, in
// a file beside the settings before anything replaces it. A copy of the same
// bytes kept at an earlier launch is used again rather than made anew.
struct UnreadableListCopy {
    std::optional<QString> path;
    QString target;  // the list the copy was to be kept for, when there is none
    QString failure; // the system's reason when there is no copy
};

UnreadableListCopy keepUnreadableList(const QByteArray &bytes);
