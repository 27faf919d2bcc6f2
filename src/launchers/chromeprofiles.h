#pragma once

#include <QHash>
#include <QList>
#include <QString>

// Google Chrome's profiles, for choosing where an account's chat opens.
namespace ChromeProfiles {

struct Profile {
    QString id;    // the profile's folder name, passed to Chrome
    QString title; // shown to the user

    friend bool operator==(const Profile &, const Profile &) = default;
};

size_t qHash(const Profile &profile, size_t seed = 0);

// The profiles listed in Chrome's "Local State", sorted by title ignoring case;
// empty when the file is missing or not of the expected shape.
QList<Profile> load();

}
