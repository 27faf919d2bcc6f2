#!/usr/bin/env bash
# The account editor in the running app: "Add Work" on the welcome page opens
# it, typing a name changes the suggested folder, Return adds the account
# (stored in "accounts.v1", shown on the strip), the card menu's "Edit
# Account…" renames it, and Remove asks first and then forgets it.
#
# Usage: editor.sh QUOTARING_BINARY
# Places are points of the dock window as its pages lay out at this screen size;
# which page shows is read from the window's input shape, what the strip and
# the fields show from the screen's pixels.
set -euo pipefail

app=$1
here=$(cd "$(dirname "$0")" && pwd)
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

has_display() { [ -s "$work/display" ]; }
has_tray_host() { xdotool search --class trayer >/dev/null 2>&1; }

app_window() {
  local id
  for id in $(xdotool search --onlyvisible --class quotaring 2>/dev/null); do
    xwininfo -id "$id" | awk -v id="$id" '
      /Absolute upper-left X/ { x = $4 } /Absolute upper-left Y/ { y = $4 }
      /Width:/ { w = $2 } /Height:/ { h = $2 }
      END { print id, x, y, w, h }'
  done
}
tray_icon() { app_window | awk '$4 <= 64 && $5 <= 64 { print; exit }'; }
dock_id() { app_window | awk '$4 == 480 { print $1; exit }'; }
has_tray_icon() { [ -n "$(tray_icon)" ]; }
has_dock() { [ -n "$(dock_id)" ]; }

# The size of the drawn strip and bubble (the window's input shape), which
# tells the pages apart by the bubble's width and height.
page_size() { xwininfo -shape -id "$(dock_id)" | awk '/shape extents/ { split($4, s, "+"); print s[1]; exit }'; }
page_is() { [ "$(page_size)" = "$1" ]; }
welcome=433x232
card=389x284
editor=477x504
# The settings page is as wide as the editor, but of another height.
settings_shown() { case $(page_size) in "$editor") return 1 ;; 477x*) return 0 ;; *) return 1 ;; esac; }

# Points of the dock window, which sits at the screen's right edge.
dock_x=$((screen_width - 480))
click_at() {
  xdotool mousemove $((dock_x + $1)) "$2" click 1
  xdotool mousemove 10 $((screen_height - 10))
}
region() { python3 "$here/screenregion.py" $((dock_x + $1)) "$2" "$3" "$4"; }
strip_item() { region 420 26 54 54; }
folder_field() { region 48 248 330 20; }
form_middle() { region 90 160 250 160; }

# Replaces the text of the field at that point by typing.
type_into() {
  click_at "$1" "$2"
  xdotool key ctrl+a
  xdotool type --delay 20 "$3"
}

# The stored account list, one "name|badge|folder|id" line per account.
stored_accounts() {
  python3 - "$XDG_CONFIG_HOME/Quotaring/Quotaring.conf" <<'PY'
import base64, json, sys
try:
    settings = json.load(open(sys.argv[1]))
except (OSError, ValueError):
    sys.exit(0)
for account in json.loads(base64.b64decode(settings.get("accounts.v1", {}).get("$data", "W10="))):
    print("|".join([account["name"], account["badge"], account.get("configDir") or "", account["id"]]))
PY
}
stored_is() { [ "$(stored_accounts | cut -d'|' -f1-3)" = "$1" ]; }

Xvfb -displayfd 3 -screen 0 "${screen_width}x${screen_height}x24" -nolisten tcp 3>"$work/display" 2>/dev/null &
pids+=($!)
poll 20 has_display || fail "Xvfb did not start"
export DISPLAY=":$(head -n1 "$work/display")"

trayer --edge top --align right --widthtype request --height 24 --SetDockType true >/dev/null 2>&1 &
pids+=($!)
poll 20 has_tray_host || fail "the tray host did not start"

# An empty home, and a terminal that only records what it was asked to run.
home="$work/home"
mkdir -p "$home" "$work/runtime" "$work/bin"
chmod 700 "$work/runtime"
printf '#!/bin/sh\nexit 0\n' >"$work/bin/x-terminal-emulator"
chmod +x "$work/bin/x-terminal-emulator"
export HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_DATA_HOME="$home/.local/share" XDG_RUNTIME_DIR="$work/runtime"
export PATH="$work/bin:$PATH"
unset QT_QPA_PLATFORM WAYLAND_DISPLAY

"$app" >"$work/app.log" 2>&1 &
pids+=($!)
poll 30 has_tray_icon || fail "no tray icon appeared"
read -r _ x y w h <<<"$(tray_icon)"
xdotool mousemove $((x + w / 2)) $((y + h / 2)) click 1
xdotool mousemove 10 $((screen_height - 10))
poll 20 has_dock || fail "a click on the tray icon showed no dock"
poll 20 page_is "$welcome" || fail "the dock shows $(page_size), not the welcome page"
empty_strip=$(strip_item)

# "Add Work" opens the editor; a new name suggests its folder; Return adds it.
click_at 282 170
poll 20 page_is "$editor" || fail "Add Work showed $(page_size), not the editor"
suggested=$(folder_field)
type_into 212 115 "Work Stuff"
folder_changed() { [ "$(folder_field)" != "$suggested" ]; }
poll 10 folder_changed || fail "typing the name did not change the suggested folder"
xdotool key Return
poll 20 page_is "$card" || fail "adding showed $(page_size), not the account's card"
poll 10 stored_is "Work Stuff|W|$home/.claude-work-stuff" ||
  fail "accounts.v1 holds '$(stored_accounts)', not the added account"
id=$(stored_accounts | cut -d'|' -f4)
strip_changed() { [ "$(strip_item)" != "$empty_strip" ]; }
poll 10 strip_changed || fail "the strip still shows the Add tool"

# The card menu's last item edits it; Return saves the new name and shows the settings.
click_at 373 56
click_at 214 185
poll 20 page_is "$editor" || fail "Edit Account… showed $(page_size), not the editor"
type_into 212 115 "Acme"
xdotool key Return
poll 20 settings_shown || fail "saving showed $(page_size), not the settings"
poll 10 stored_is "Acme|W|$home/.claude-work-stuff" || fail "accounts.v1 holds '$(stored_accounts)' after the rename"
[ "$(stored_accounts | cut -d'|' -f4)" = "$id" ] || fail "the renamed account has a new id"

# Back on its card, the editor's Remove asks first; the alert's Remove forgets it.
click_at 446 53
poll 20 page_is "$card" || fail "the strip's ring showed $(page_size), not the card"
click_at 373 56
click_at 214 185
poll 20 page_is "$editor" || fail "Edit Account… showed $(page_size) the second time"
form=$(form_middle)
click_at 70 448
alert_shown() { [ "$(form_middle)" != "$form" ]; }
poll 10 alert_shown || fail "Remove showed no confirmation"
stored_is "Acme|W|$home/.claude-work-stuff" || fail "the account went before the confirmation"
click_at 270 303
poll 20 settings_shown || fail "confirming showed $(page_size), not the settings"
poll 10 stored_is "" || fail "accounts.v1 still holds '$(stored_accounts)'"
click_at 446 53
poll 20 page_is "$welcome" || fail "the strip's first item showed $(page_size), not the welcome page"
strip_restored() { [ "$(strip_item)" = "$empty_strip" ]; }
poll 10 strip_restored || fail "the strip does not show the Add tool again"
echo "PASS"
