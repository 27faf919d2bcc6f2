#!/usr/bin/env bash
# The Projects tool of the running app on a private X server: with two
# accounts, a pinned git repository and a recent folder from Cursor's state
# database, choosing the second account for the repository through its picker
# writes "quotaring.configDir" into the repository's .vscode/settings.json and
# keeps that file out of git through the repository's exclude file.
#
# Usage: projects.sh QUOTARING_BINARY FAKE_USAGE_SERVER
set -euo pipefail

app=$1
source "$(dirname "$0")/session.bash"

start_session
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
read -r _ dock_x dock_y _ _ <<<"$(dock_window)"

# Where the clicks land, in the dock window: the strip's Projects tool under
# the two rings and the divider; on the page, the picker of the first row
# ("Your projects") and, in the menu that opens under it, the second item.
projects_tool=(447 217)
picker=(326 314)
second_item=(230 366)
click() { xdotool mousemove $((dock_x + $1)) $((dock_y + $2)) click 1; }

settings="$repository/.vscode/settings.json"
assigned() { grep -q '"quotaring.configDir"' "$settings" 2>/dev/null; }
# The Projects tool, the picker of the repository's row, then its second item.
# The dock and the page load as they come on screen (slower under the
# sanitizers), so a click that came too early is repeated.
choose_second_account() {
  click "${projects_tool[@]}"
  sleep 1
  click "${picker[@]}"
  sleep 1
  click "${second_item[@]}"
  poll 3 assigned
}
poll 30 choose_second_account || fail "choosing the second account wrote no workspace settings"

grep -q "$home/.claude-work" "$settings" || grep -q '~/.claude-work' "$settings" \
  || fail "the settings name another profile: $(cat "$settings")"
grep -qxF '.vscode/settings.json' "$repository/.git/info/exclude" \
  || fail "the settings file is not excluded from git"
kill -0 "$app_pid" 2>/dev/null || fail "the app ended"
echo "PASS"
