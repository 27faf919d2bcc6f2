#pragma once

#include <QString>

#include <sys/types.h>
#include <unistd.h>

// Why a file could not be written or read, in words a user reads in a line of
// the dock: "the disk is full", "permission denied: owned by root". `error` is
// the errno of the step that failed; 0 when it is not known, and the reason is
// then found from the file, its folder and its disk. `user` is the one the
// app runs as: a file or folder of another keeps it out.
QString writeFailureReason(int error, const QString &path, uid_t user = ::geteuid());
QString readFailureReason(int error, const QString &path, uid_t user = ::geteuid());
