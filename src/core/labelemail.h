#pragma once

#include <QString>

#include <optional>

// The e-mail that Claude Code's /status shows for a profile: "oauthAccount" >
// "emailAddress" of the profile folder's legacy ".config.json" when there is
// one, else of its ".claude.json" (in the home folder for the default
// profile). Nothing when the file or the value is missing or of another shape.
std::optional<QString> readLabelEmail(const std::optional<QString> &configDir);
