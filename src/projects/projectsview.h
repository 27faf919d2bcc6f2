#pragma once

#include <QString>

#include <optional>

// The rules of the projects page, over plain values.
namespace ProjectsView {

// The scrolling list's height for this many rows in both sections.
double listHeight(int rows);

// The outcome line under the list: the last error before the last change.
struct Banner {
    enum class Kind { none, error, change };
    Kind kind = Kind::none;
    QString text;

    friend bool operator==(const Banner &, const Banner &) = default;
};

Banner banner(const std::optional<QString> &lastError, const std::optional<QString> &lastChange);

}
