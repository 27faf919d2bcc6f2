#!/usr/bin/env bash
# The Projects tool of the running app on a private X server: with two
# accounts, a pinned git repository and a recent folder from Cursor's state
# database, choosing the second account for the repository through its picker
# writes "quotaring.configDir" into the repository's .vscode/settings.json and
# keeps that file out of git through the repository's exclude file. Controls
# are found and pressed through the accessibility tree.
#
# Usage: projects.sh QUOTARING_BINARY FAKE_USAGE_SERVER
set -euo pipefail

app=$1
source "$(dirname "$0")/session.bash"

start_session
start_accessibility
start_usage_service "$2"

# A pinned git repository without workspace settings, and a folder Cursor opened lately.
repository="$home/code/quotaring"
recent="$home/code/client-site"
mkdir -p "$repository" "$recent"
git -C "$repository" init -q || fail "git init failed"
mkdir -p "$XDG_CONFIG_HOME/Quotaring"
printf '{"projects.v1": ["%s"]}\n' "$repository" >"$XDG_CONFIG_HOME/Quotaring/Quotaring.conf"

# Cursor's state database as Cursor keeps it: the history is one JSON value in "ItemTable".
database="$home/.config/Cursor/User/globalStorage/state.vscdb"
mkdir -p "$(dirname "$database")"
history=$(printf '{"entries":[{"folderUri":"file://%s"},{"folderUri":"file://%s"}]}' "$recent" "$repository")
sqlite3 "$database" \
  "CREATE TABLE ItemTable (key TEXT UNIQUE ON CONFLICT REPLACE, value BLOB);" \
  "INSERT INTO ItemTable VALUES ('history.recentlyOpenedPathsList', CAST('$history' AS BLOB));" \
  || fail "the state database could not be made"

start_app "$app"
wait_for_usage

click_tray_icon 1
poll 20 has_dock || fail "a click on the tray icon showed no dock"

# The Projects tool, the account picker of the repository's row, then the
# work profile's account in the picker's menu, all through the accessibility tree.
press "page tab" "Projects"
shows heading "Projects"
press "push button" "Account for quotaring:*"
press "menu item" "W · Work"

settings="$repository/.vscode/settings.json"
assigned() { grep -q '"quotaring.configDir"' "$settings" 2>/dev/null; }
poll 20 assigned || fail "choosing the second account wrote no workspace settings"
shows "push button" "Account for quotaring: W"

grep -q "$home/.claude-work" "$settings" || grep -q '~/.claude-work' "$settings" \
  || fail "the settings name another profile: $(cat "$settings")"
grep -qxF '.vscode/settings.json' "$repository/.git/info/exclude" \
  || fail "the settings file is not excluded from git"
kill -0 "$app_pid" 2>/dev/null || fail "the app ended"
echo "PASS"
