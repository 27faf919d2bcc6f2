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
fake_service=$2
screen_width=1280
screen_height=800

work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do
    kill "$pid" 2>/dev/null || true
  done
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  [ -f "$work/app.log" ] && sed 's/^/app: /' "$work/app.log" >&2
  exit 1
}

# Runs the command until it succeeds, for at most $1 seconds.
poll() {
  local seconds=$1
  shift
  local deadline=$((SECONDS + seconds))
  until "$@"; do
    [ "$SECONDS" -lt "$deadline" ] || return 1
    sleep 0.1
  done
}

# The app's visible windows, one "id x y width height" line each.
app_windows() {
  local id
  for id in $(xdotool search --onlyvisible --class quotaring 2>/dev/null); do
    xwininfo -id "$id" | awk -v id="$id" '
      /Absolute upper-left X/ { x = $4 } /Absolute upper-left Y/ { y = $4 }
      /Width:/ { w = $2 } /Height:/ { h = $2 }
      END { print id, x, y, w, h }'
  done
}

tray_icon() { app_windows | awk '$4 <= 64 && $5 <= 64 { print; exit }'; }
dock_window() { app_windows | awk '$4 == 480 { print; exit }'; }
has_tray_icon() { [ -n "$(tray_icon)" ]; }
has_dock() { [ -n "$(dock_window)" ]; }
has_display() { [ -s "$work/display" ]; }
has_tray_host() { xdotool search --class trayer >/dev/null 2>&1; }
has_url() { [ -s "$work/url" ]; }

Xvfb -displayfd 3 -screen 0 "${screen_width}x${screen_height}x24" -nolisten tcp 3>"$work/display" 2>/dev/null &
pids+=($!)
poll 20 has_display || fail "Xvfb did not start"
export DISPLAY=":$(head -n1 "$work/display")"

trayer --edge top --align right --widthtype request --height 24 --SetDockType true >/dev/null 2>&1 &
pids+=($!)
poll 20 has_tray_host || fail "the tray host did not start"

home="$work/home"
mkdir -p "$home" "$work/runtime"
chmod 700 "$work/runtime"
export HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_DATA_HOME="$home/.local/share" XDG_RUNTIME_DIR="$work/runtime"
unset QT_QPA_PLATFORM WAYLAND_DISPLAY

"$fake_service" >"$work/url" &
pids+=($!)
poll 20 has_url || fail "the fake usage service did not start"
export QUOTARING_API_BASE_URL="$(head -n1 "$work/url")"

# Two accounts: the default profile and ~/.claude-work, both signed in.
mkdir -p "$home/.claude" "$home/.claude-work"
echo '{"claudeAiOauth":{"accessToken":"usage-71","expiresAt":4102444800000}}' >"$home/.claude/.credentials.json"
echo '{"claudeAiOauth":{"accessToken":"usage-42","expiresAt":4102444800000}}' >"$home/.claude-work/.credentials.json"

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

"$app" >"$work/app.log" 2>&1 &
app_pid=$!
pids+=($app_pid)

poll 30 has_tray_icon || fail "no tray icon appeared"
summary="$XDG_DATA_HOME/Quotaring/accounts.json"
usage_fetched() { grep -q '"session": 42' "$summary" 2>/dev/null && grep -q '"session": 71' "$summary"; }
poll 30 usage_fetched || fail "the two accounts were not found"

read -r id x y w h <<<"$(tray_icon)"
xdotool mousemove $((x + w / 2)) $((y + h / 2)) click 1
poll 20 has_dock || fail "a click on the tray icon showed no dock"
read -r _ dock_x dock_y _ _ <<<"$(dock_window)"

# Where the clicks land, in the dock window: the strip's Projects tool under
# the two rings and the divider; on the page, the picker of the first row
# ("Your projects") and, in the menu that opens under it, the second item.
projects_tool=(447 217)
picker=(326 314)
second_item=(230 366)
click() { xdotool mousemove $((dock_x + $1)) $((dock_y + $2)) click 1; }

click "${projects_tool[@]}"

settings="$repository/.vscode/settings.json"
assigned() { grep -q '"quotaring.configDir"' "$settings" 2>/dev/null; }
# The picker of the repository's row, then its second item. The page reloads
# its lists as it comes on screen, so a click before the row is there is repeated.
choose_second_account() {
  click "${picker[@]}"
  sleep 0.3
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
