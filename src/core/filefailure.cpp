/*
 * Turns a failed read or write into a short reason for the user. knownReason() has words for every
 * errno but 0; for 0 the reason is sought on the spot. writeFailureReason() then asks the disk
 * first and the permissions second, while readFailureReason() asks only whether the file is
 * readable. Both look at the path after the failure, so they describe its state by then.
 */
#include "filefailure.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <optional>
#include <vector>

#include <pwd.h>
#include <sys/stat.h>
#include <sys/statvfs.h>

namespace {

QString userName(uid_t uid)
{
    passwd entry{};
    passwd *found = nullptr;
    std::vector<char> buffer(16384);
    // An unknown user is no error: the call returns 0 and leaves `found` null. The name lies in
    // `buffer`, so it is copied before returning.
    if (::getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &found) == 0 && found)
        return QString::fromLocal8Bit(found->pw_name);
    return QStringLiteral("user %1").arg(uid);
}

std::optional<uid_t> ownerOf(const QString &path)
{
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return std::nullopt;
    return info.st_uid;
}

// "permission denied", and whose the file is, or else its folder, when not the user's.
QString denied(const QString &path, uid_t user)
{
    // A file that does not exist has no owner and is passed over, so its folder decides.
    for (const QString &place : {path, QFileInfo(path).absolutePath()}) {
        const std::optional<uid_t> owner = ownerOf(place);
        if (owner && *owner != user)
            return QStringLiteral("permission denied: owned by %1").arg(userName(*owner));
    }
    return QStringLiteral("permission denied");
}

std::optional<QString> knownReason(int error, const QString &path, uid_t user)
{
    switch (error) {
    case ENOSPC: return QStringLiteral("the disk is full");
    case EDQUOT: return QStringLiteral("the disk quota is used up");
    case EFBIG: return QStringLiteral("the file would be larger than the file-size limit allows");
    case EROFS: return QStringLiteral("the disk is read-only");
    case EACCES:
    case EPERM: return denied(path, user);
    // The one case without a reason, which lets writeFailureReason() dereference the results for
    // EROFS and ENOSPC unchecked.
    case 0: return std::nullopt;
    default: {
        QString text = qt_error_string(error);
        if (!text.isEmpty())
            text[0] = text[0].toLower();
        return text;
    }
    }
}

// The disk that holds `path`, or the nearest folder above it that exists.
std::optional<struct statvfs> diskOf(const QString &path)
{
    QString place = path;
    struct statvfs disk {};
    while (::statvfs(QFile::encodeName(place).constData(), &disk) != 0) {
        const QString parent = QFileInfo(place).absolutePath();
        // The root is its own parent, so the climb ends there.
        if (parent == place)
            return std::nullopt;
        place = parent;
    }
    return disk;
}

}

QString writeFailureReason(int error, const QString &path, uid_t user)
{
    if (const auto reason = knownReason(error, path, user))
        return *reason;
    if (const auto disk = diskOf(path)) {
        // Asked before the free space, because a read-only disk image may report no free blocks
        // too.
        if (disk->f_flag & ST_RDONLY)
            return *knownReason(EROFS, path, user);
        // f_bavail leaves out the blocks reserved for root, so a disk can be full for the user
        // while f_bfree is above 0.
        if (disk->f_bavail == 0)
            return *knownReason(ENOSPC, path, user);
    }
    const QFileInfo file(path);
    const QFileInfo folder(file.absolutePath());
    // isWritable() is false for a missing file as well, so without exists() a new file would pass
    // for a denied one.
    if ((file.exists() && !file.isWritable()) || (folder.exists() && !folder.isWritable()))
        return denied(path, user);
    return QStringLiteral("the file could not be replaced");
}

QString readFailureReason(int error, const QString &path, uid_t user)
{
    if (const auto reason = knownReason(error, path, user))
        return *reason;
    if (!QFileInfo(path).isReadable())
        return denied(path, user);
    return QStringLiteral("the file could not be read");
}
