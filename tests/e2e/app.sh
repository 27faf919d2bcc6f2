#!/usr/bin/env bash
# The running app on a private X server with a tray host: one tray icon per
# account appears, its window named after the account, a click on either
# shows the dock at the screen's right edge below the tray host, Control-Alt-T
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

start_session
[ -n "$fake_service" ] && [ -x "$fake_service" ] && start_usage_service "$fake_service"
start_app "$app"
[ -n "${QUOTARING_API_BASE_URL:-}" ] && wait_for_usage

if [ -n "${QUOTARING_API_BASE_URL:-}" ]; then
  two_icons() { [ "$(tray_icon_count)" -eq 2 ]; }
  poll 20 two_icons || fail "$(tray_icon_count) tray icons for two accounts"
  named() { [ "$(tray_icon_names)" = "$two_account_titles" ]; }
  poll 10 named || fail "the tray icons' windows are named: $(tray_icon_names | paste -sd '|')"
fi

# A left click on the last icon shows the dock flush with the screen's right
# edge, below the tray host along the top (a panel window that reserves no
# room), as high as the rest of the screen.
click_tray_icon 1 "$(tray_icon_count)"
poll 20 has_dock || fail "a click on the tray icon showed no dock"
read -r _ x y w h <<<"$(dock_window)"
[ "$x" -eq $((screen_width - 480)) ] || fail "the dock is at x $x, not at the right edge"
[ "$y" -eq 24 ] && [ "$h" -eq $((screen_height - 24)) ] || fail "the dock spans $y+$h, not the screen's height below the tray host"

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
# A busy machine may lose the click before the icon's window takes it: click again.
open_quit_menu() { click_tray_icon 3; poll 3 has_menu; }
poll 20 open_quit_menu || fail "a right click showed no menu"
read -r _ x y w h <<<"$(menu_window)"
xdotool mousemove $((x + w / 2)) $((y + h / 2)) click 1
poll 20 app_ended || fail "choosing Quit Quotaring did not end the app"
wait "$app_pid" || fail "the app ended with status $?"
echo "PASS"
