#!/usr/bin/env bash
# The dock as Debian's screen reader Orca speaks it, driven by keys: the
# focused ring says both windows and that its card shows, Tab reads the card's
# figures, the arrows go along the strip, Return on Projects says the page's
# name, Tab reads a project's mark with what it means, Settings and the
# account editor say their names as they open, the account menu its first
# item, the editor's name field its value (not its placeholder), the Chrome
# profile menu its title and its checked choice, and an account that starts
# failing is told of wherever the focus is. Orca runs on the private
# accessibility bus without speech; what it says is read from its debug output.
#
# Usage: orca.sh QUOTARING_BINARY FAKE_USAGE_SERVER
set -euo pipefail

app=$1
source "$(dirname "$0")/session.bash"

# Orca speaks from its own process and falls behind a build several times
# slower: what it says is heard in the release build.
if ldd "$app" | grep -q libasan; then
  echo "SKIP: Orca's speech is heard in the release build"
  exit 77
fi

if [ ! -x /usr/bin/orca ]; then
  echo "SKIP: Debian's orca is not installed"
  exit 77
fi

start_session
start_accessibility
export FAKE_USAGE_FAILS_WHILE="$work/failing"
start_usage_service "$2"
# A pinned project whose settings are shared in git.
mkdir -p "$home/code/site/.vscode" "$XDG_CONFIG_HOME/Quotaring"
echo '{}' >"$home/code/site/.vscode/settings.json"
git -C "$home/code/site" init -q
git -C "$home/code/site" add .vscode/settings.json
printf '{"projects.v1": ["%s"]}\n' "$home/code/site" >"$XDG_CONFIG_HOME/Quotaring/Quotaring.conf"
start_app "$app"
wait_for_usage

# No speech server: Orca still writes each utterance to its debug output.
mkdir -p "$work/orca"
speech="$work/orca.log"
SPEECHD_ADDRESS="unix_socket:$work/no-speech" SPEECHD_CMD=/bin/false \
  /usr/bin/python3 "$e2e_dir/orcarun.py" --user-prefs "$work/orca" -d main-window -d splash-window \
  --debug-file "$speech" >"$work/orca.out" 2>&1 &
pids+=($!)
orca_speaks() { grep -q "SPEECH OUTPUT: 'Screen reader on.'" "$speech" 2>/dev/null; }
if ! poll 60 orca_speaks; then
  echo "SKIP: Orca did not start here:"
  tail -n 5 "$work/orca.out"
  exit 77
fi

spoken() { grep -o "SPEECH OUTPUT: '.*'" "$speech" | sed "s/^SPEECH OUTPUT: '//; s/'$//"; }
# Until Orca has said a line containing $1 since the mark.
mark() { said_from=$(($(spoken | wc -l) + 1)); }
said_since() { spoken | tail -n +"$said_from" | grep -qF -- "$1"; }
says() {
  poll "${2:-30}" said_since "$1" || {
    spoken | tail -n 12 | sed "s/^/orca: /" >&2
    fail "Orca did not say \"$1\""
  }
}

# The dock opens on the first ring: its windows and that its card shows.
mark
click_tray_icon 1
poll 20 has_dock || fail "a click on the tray icon showed no dock"
says "Claude (default) page tab"
says "5-hour window 71%, weekly window 20%. Selected."

# Return enters the card, where Tab reads each figure with its words.
mark
xdotool key Return
says "Claude (default) panel"
atspi reach "progress bar" "Current session"
says "Current session progress bar"
says "71% Used"
mark
atspi grab "page tab" "Claude (default)*"
says "Claude (default) page tab"

# The arrows go along the strip without choosing; Return chooses and enters the page.
mark
xdotool key Down
says "Work page tab"
says "5-hour window 42%, weekly window 20%."
said_since "Selected." && fail "Orca said a ring not shown is selected"
mark
xdotool key End
says "Settings page tab"
mark
xdotool key Up
says "Projects page tab"
mark
xdotool key Return
says "Projects panel"

# The mark that is otherwise only a tooltip, read by Tab with its explanation;
# with the rows there at once, it is the control the page is entered on.
atspi reach image "Shared in git"
says "Shared in git"
says "switching accounts will show up as a change there."

# The account menu opens on its first item, the account editor with its name,
# and Orca goes on speaking: Tab goes from there to the name field, which says
# the account's name.
press "page tab" "Work"
mark
press "push button" "Account menu"
says "Open Claude Code"
mark
press "menu item" "Edit Account…"
says "Edit Account panel"
atspi focus "push button" "Back"
mark
xdotool key Tab
atspi focus text "Name"
says "Work" 60
said_since "Personal" && fail "Orca said the placeholder of the name field"

# The Chrome profile menu says its title and its checked choice.
mark
focus_on "push button" "Chrome profile:*"
says "Chrome profile: Default browser push button"
mark
xdotool key Return
says "Chrome profile dialog"
says "Default browser checked"
xdotool key Escape
atspi focus "push button" "Chrome profile:*"
press "push button" "Cancel"
atspi gone heading "Edit Account"

# Settings opens with its name, and Orca goes on speaking.
mark
press "page tab" "Settings"
says "Settings panel"
mark
focus_on "push button" "Edit Work"
says "Edit Work push button"

# The work account starts failing at its next refresh, a minute at most.
mark
touch "$FAKE_USAGE_FAILS_WHILE"
says "Work: " 120

echo "PASS"
