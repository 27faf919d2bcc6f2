#!/usr/bin/env bash
# The running app on a private X server with a tray host: its tray icon
# appears, a click shows the dock at the screen's right edge, Control-Alt-T
# hides it, a second launch shows it again and ends at once, and "Quit
# Quotaring" from the right-click menu ends the process.
#
# Usage: app.sh QUOTARING_BINARY [FAKE_USAGE_SERVER]
# With the fake usage service, the home folder holds two Claude Code logins
# whose usage the app fetches from it.
set -euo pipefail

app=$1
fake_service=${2:-}
source "$(dirname "$0")/session.bash"

menu_window() { app_windows | awk '$4 > 64 && $4 != 480 { print; exit }'; }
has_no_dock() { [ -z "$(dock_window)" ]; }
has_menu() { [ -n "$(menu_window)" ]; }
app_ended() { ! kill -0 "$app_pid" 2>/dev/null; }
has_url() { [ -s "$work/url" ]; }

start_x_session
use_private_home

if [ -n "$fake_service" ] && [ -x "$fake_service" ]; then
  "$fake_service" >"$work/url" &
  pids+=($!)
  poll 20 has_url || fail "the fake usage service did not start"
  export QUOTARING_API_BASE_URL="$(head -n1 "$work/url")"
  mkdir -p "$home/.claude" "$home/.claude-work"
  echo '{"claudeAiOauth":{"accessToken":"usage-71","expiresAt":4102444800000}}' >"$home/.claude/.credentials.json"
  echo '{"claudeAiOauth":{"accessToken":"usage-42","expiresAt":4102444800000}}' >"$home/.claude-work/.credentials.json"
fi

"$app" >"$work/app.log" 2>&1 &
app_pid=$!
pids+=($app_pid)

poll 30 has_tray_icon || fail "no tray icon appeared"

if [ -n "${QUOTARING_API_BASE_URL:-}" ]; then
  summary="$XDG_DATA_HOME/Quotaring/accounts.json"
  usage_fetched() { grep -q '"session": 42' "$summary" 2>/dev/null && grep -q '"session": 71' "$summary"; }
  poll 30 usage_fetched || fail "the usage of the discovered accounts was not fetched"
fi

# A left click shows the dock flush with the screen's right edge, full height.
click_tray_icon 1
poll 20 has_dock || fail "a click on the tray icon showed no dock"
read -r _ x y w h <<<"$(dock_window)"
[ "$x" -eq $((screen_width - 480)) ] || fail "the dock is at x $x, not at the right edge"
[ "$y" -eq 0 ] && [ "$h" -eq "$screen_height" ] || fail "the dock spans $y+$h, not the screen's height"

# The hot key hides it.
xdotool key ctrl+alt+t
poll 20 has_no_dock || fail "Control-Alt-T did not hide the dock"

# A second launch shows the dock in the running copy and ends at once.
"$app" >"$work/second.log" 2>&1 || fail "the second launch failed"
poll 20 has_dock || fail "a second launch did not show the dock"
kill -0 "$app_pid" 2>/dev/null || fail "the running copy ended"
xdotool key ctrl+alt+t
poll 20 has_no_dock || fail "Control-Alt-T did not hide the dock again"

# A right click offers the quit menu; choosing it ends the process.
click_tray_icon 3
poll 20 has_menu || fail "a right click showed no menu"
read -r _ x y w h <<<"$(menu_window)"
xdotool mousemove $((x + w / 2)) $((y + h / 2)) click 1
poll 20 app_ended || fail "choosing Quit Quotaring did not end the app"
wait "$app_pid" || fail "the app ended with status $?"
echo "PASS"
