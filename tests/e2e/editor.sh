#!/usr/bin/env bash
# The account editor in the running app: "Add Work" on the welcome page opens
# it, typing a name changes the suggested folder, Return adds the account
# (stored in "accounts.v1", shown on the strip), the card menu's "Edit
# Account…" renames it, Return on a focused Cancel leaves without saving, and
# Remove asks first (an alert that keeps the keyboard) and then forgets it.
#
# Usage: editor.sh QUOTARING_BINARY
# Controls are found and pressed through the accessibility tree, by role and
# name; what was stored is read from the settings file.
set -euo pipefail

app=$1
source "$(dirname "$0")/session.bash"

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
folder_field="Claude Code profile folder"

start_session
start_accessibility
# A terminal that opens nothing, for the sign-in after adding; it keeps the
# environment it was given.
mkdir -p "$work/bin"
printf '#!/bin/sh\nenv >"%s/terminal.env"\n' "$work" >"$work/bin/x-terminal-emulator"
chmod +x "$work/bin/x-terminal-emulator"
export PATH="$work/bin:$PATH"

start_app "$app"
click_tray_icon 1
xdotool mousemove 10 $((screen_height - 10))
poll 20 has_dock || fail "a click on the tray icon showed no dock"
shows heading "Add your Claude accounts"
shows "page tab" "Add Account"

# "Add Work" opens the editor; a new name suggests its folder; Return adds it.
press "push button" "Add Work"
shows heading "Add Account"
suggested=$(atspi text text "$folder_field")
type_into "Name" "Work Stuff"
folder_changed() { [ "$(atspi text text "$folder_field")" != "$suggested" ]; }
poll 10 folder_changed || fail "typing the name did not change the suggested folder"
# Escape with the Chrome profile menu open closes only the menu.
press "push button" "Chrome profile:*"
shows "menu item" "Default browser"
xdotool key Escape
atspi gone "menu item" "Default browser"
shows heading "Add Account"
# The menu gave the focus back to its button, where Return would open it
# again: Return saves from the name field.
atspi focus "push button" "Chrome profile:*"
focus_on text "Name"
xdotool key Return
shows label "Work Stuff"
poll 10 stored_is "Work Stuff|W|$home/.claude-work-stuff" ||
  fail "accounts.v1 holds '$(stored_accounts)', not the added account"
id=$(stored_accounts | cut -d'|' -f4)
atspi gone "page tab" "Add Account"
shows "page tab" "Work Stuff*"
# The sign-in terminal gets the environment the app was started with, not the
# platform the app chose for itself.
terminal_opened() { [ -s "$work/terminal.env" ]; }
poll 30 terminal_opened || fail "adding an account that is not signed in opened no terminal"
! grep -q '^QT_QPA_PLATFORM=' "$work/terminal.env" || fail "the app's QT_QPA_PLATFORM reached the terminal"

# The card menu's last item edits it; Return saves the new name and shows the settings.
press "push button" "Account menu"
press "menu item" "Edit Account…"
shows heading "Edit Account"
type_into "Name" "Acme"
xdotool key Return
shows heading "Settings"
poll 10 stored_is "Acme|W|$home/.claude-work-stuff" || fail "accounts.v1 holds '$(stored_accounts)' after the rename"
[ "$(stored_accounts | cut -d'|' -f4)" = "$id" ] || fail "the renamed account has a new id"

# Return on a focused Cancel cancels: the typed name is not saved.
press "push button" "Edit Acme"
shows heading "Edit Account"
type_into "Name" "Not Saved"
focus_on "push button" "Cancel"
xdotool key Return
atspi gone heading "Edit Account"
stored_is "Acme|W|$home/.claude-work-stuff" || fail "Return on Cancel saved '$(stored_accounts)'"

# Back on its card, the editor's Remove asks first, in an alert that holds the
# keyboard: Cancel has the focus and Tab goes only to the alert's Remove.
press "page tab" "Acme*"
shows label "Acme"
press "push button" "Account menu"
press "menu item" "Edit Account…"
shows heading "Edit Account"
press "push button" "Remove"
shows dialog "Remove Acme from Quotaring?"
atspi focus "push button" "Cancel"
stored_is "Acme|W|$home/.claude-work-stuff" || fail "the account went before the confirmation"
xdotool key Tab
atspi focus "push button" "Remove"
xdotool key Tab
atspi focus "push button" "Cancel"
xdotool key Tab Return
atspi gone dialog "Remove Acme from Quotaring?"
shows heading "Settings"
poll 10 stored_is "" || fail "accounts.v1 still holds '$(stored_accounts)'"
press "page tab" "Add Account"
shows heading "Add your Claude accounts"
echo "PASS"
