#!/usr/bin/env bash
# Every screen of the dock as a keyboard and a screen reader reach it: on the
# account card, the settings with the greeting section, the account editor,
# its removal alert, the mix-up wizard, the projects view and the welcome page,
# every showing control has a role and a name in the accessibility tree, and
# Tab reaches each of them; the alert keeps Tab to itself. The dock opens with
# the focus on its first control. Tab also reads what is only shown: the
# card's figures, the morning hello's help and the marks of a project row. A
# segmented control is a group of radio buttons named by its label, the
# current one checked, and the arrow keys choose along it; a picker's menu is
# named by its title and opens with the focus on its current choice, which is
# checked; the account menu opens with the focus on its first item. Opening
# Settings or the editor sends no burst of name changes (Orca 43 stops
# speaking on Qt 6.4's).
#
# Usage: accessibility.sh QUOTARING_BINARY FAKE_USAGE_SERVER
set -euo pipefail

app=$1
source "$(dirname "$0")/session.bash"

start_session
start_accessibility
start_usage_service "$2"
# The default profile's label names another login than its own: the card
# offers the mix-up wizard.
echo '{"oauthAccount":{"emailAddress":"other@example.com"}}' >"$home/.claude.json"
# Pinned projects, so the projects view has rows: one whose settings are
# shared in git, one whose settings cannot be read.
mkdir -p "$home/code/site/.vscode" "$home/code/old/.vscode" "$XDG_CONFIG_HOME/Quotaring"
echo '{}' >"$home/code/site/.vscode/settings.json"
git -C "$home/code/site" init -q
git -C "$home/code/site" add .vscode/settings.json
echo '["not an object"]' >"$home/code/old/.vscode/settings.json"
printf '{"projects.v1": ["%s", "%s"]}\n' "$home/code/site" "$home/code/old" >"$XDG_CONFIG_HOME/Quotaring/Quotaring.conf"
start_app "$app"
wait_for_usage

click_tray_icon 1
poll 20 has_dock || fail "a click on the tray icon showed no dock"
atspi focus "page tab" "Claude (default)*"
shows label "Claude (default)"
atspi walk "account card"
atspi reach "progress bar" "Current session" "71% Used"
atspi reach "progress bar" "All models" "20% Used"
press "push button" "Account menu"
atspi focus "menu item" "Open Claude Code"
xdotool key Escape
atspi focus "push button" "Account menu"

# A few names change as data arrives; a page that sends the names it is made
# with sends dozens.
/usr/bin/python3 "$e2e_dir/namechanges.py" "$work/names" &
pids+=($!)
listens() { grep -q "^listening" "$work/names" 2>/dev/null; }
poll 30 listens || fail "the name change listener did not start"
mark_names() { names_from=$(($(wc -l <"$work/names") + 1)); }
few_names_since() {
  local sent
  sent=$(tail -n +"$names_from" "$work/names")
  [ "$(grep -c . <<<"$sent")" -le 5 ] || fail "opening $1 sent these name changes: $sent"
}

mark_names
press "page tab" "Settings"
shows heading "Settings"
atspi within "radio button" "Rings + %" panel "Style"
atspi state "radio button" "Rings + %" checked
focus_on "radio button" "Rings + %"
xdotool key Right
atspi focus "radio button" "Rings"
atspi state "radio button" "Rings" checked
atspi state "radio button" "Rings + %" '!checked'
xdotool key Home
atspi focus "radio button" "Rings + %"
atspi state "radio button" "Rings + %" checked
press "check box" "Say good morning to Claude"
atspi state "check box" "Say good morning to Claude" checked
shows text "Message"
atspi walk "settings with the greeting section"
few_names_since "Settings"

# A fresh settings page starts at its top.
press "page tab" "Projects"
press "page tab" "Settings"
mark_names
press "push button" "Edit Work"
shows heading "Edit Account"
atspi walk "account editor"
few_names_since "the account editor"
press "push button" "Chrome profile:*"
atspi within "menu item" "Default browser" dialog "Chrome profile"
atspi focus "menu item" "Default browser"
atspi state "menu item" "Default browser" checked
xdotool key Escape
atspi gone dialog "Chrome profile"
press "push button" "Remove"
shows dialog "Remove Work from Quotaring?"
atspi walk "removal alert" dialog "Remove Work from Quotaring?"
xdotool key Escape
atspi gone dialog "Remove Work from Quotaring?"
atspi focus "push button" "Remove"
press "push button" "Cancel"
atspi gone heading "Edit Account"

press "page tab" "Claude (default)*"
atspi reach label "*. Morning hello → session resets ≈ 12:00"
press "push button" "Fix…"
shows heading "Fix /status mix-up"
atspi walk "mix-up wizard"
press "push button" "Cancel"
atspi gone heading "Fix /status mix-up"

press "page tab" "Projects"
shows heading "Projects"
shows label "site"
atspi walk "projects"
atspi reach image "Shared in git" "This project's .vscode/settings.json is shared in git — switching accounts will show up as a change there."
atspi reach image "Warning" "Its .vscode/settings.json couldn't be read safely. Use the switcher inside Cursor for this one."
press "push button" "Account for site:*"
atspi within "menu item" "W · Work" dialog "Account"
atspi focus "menu item" "*"
xdotool key Escape
atspi gone dialog "Account"

# Without accounts the dock shows the welcome page.
press "page tab" "Settings"
for name in "Work" "Claude (default)"; do
  press "push button" "Edit $name"
  press "push button" "Remove"
  shows dialog "Remove $name from Quotaring?"
  xdotool key Tab Return
  atspi gone dialog "Remove $name from Quotaring?"
done
press "page tab" "Add Account"
shows heading "Add your Claude accounts"
atspi walk "welcome page"
echo "PASS"
