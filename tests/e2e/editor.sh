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
source "$here/session.bash"

dock_id() { dock_window | cut -d' ' -f1; }

# The size of the drawn strip and bubble (the window's input shape), which
# tells the pages apart by the bubble's width and height.
page_size() { xwininfo -shape -id "$(dock_id)" | awk '/shape extents/ { split($4, s, "+"); print s[1]; exit }'; }
page_is() { [ "$(page_size)" = "$1" ]; }
welcome=412x229
card=368x282
editor=456x464
# The settings page is as wide as the editor, but of another height.
settings_shown() { case $(page_size) in "$editor") return 1 ;; 456x*) return 0 ;; *) return 1 ;; esac; }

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

start_session
# A terminal that opens nothing, for the sign-in after adding; it keeps the
# environment it was given.
mkdir -p "$work/bin"
printf '#!/bin/sh\nenv >"%s/terminal.env"\n' "$work" >"$work/bin/x-terminal-emulator"
chmod +x "$work/bin/x-terminal-emulator"
export PATH="$work/bin:$PATH"

"$app" >"$work/app.log" 2>&1 &
pids+=($!)
poll 30 has_tray_icon || fail "no tray icon appeared"
click_tray_icon 1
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
# Escape with the Chrome profile menu open closes only the menu.
menu_area=$(region 140 318 170 40)
click_at 210 369
menu_shown() { [ "$(region 140 318 170 40)" != "$menu_area" ]; }
poll 10 menu_shown || fail "the Chrome profile menu did not open"
xdotool key Escape
menu_gone() { [ "$(region 140 318 170 40)" = "$menu_area" ]; }
poll 10 menu_gone || fail "Escape did not close the Chrome profile menu"
page_is "$editor" || fail "Escape on the menu left the editor for $(page_size)"
xdotool key Return
poll 20 page_is "$card" || fail "adding showed $(page_size), not the account's card"
poll 10 stored_is "Work Stuff|W|$home/.claude-work-stuff" ||
  fail "accounts.v1 holds '$(stored_accounts)', not the added account"
id=$(stored_accounts | cut -d'|' -f4)
strip_changed() { [ "$(strip_item)" != "$empty_strip" ]; }
poll 10 strip_changed || fail "the strip still shows the Add tool"
# The sign-in terminal gets the environment the app was started with, not the
# platform the app chose for itself.
terminal_opened() { [ -s "$work/terminal.env" ]; }
poll 30 terminal_opened || fail "adding an account that is not signed in opened no terminal"
! grep -q '^QT_QPA_PLATFORM=' "$work/terminal.env" || fail "the app's QT_QPA_PLATFORM reached the terminal"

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
