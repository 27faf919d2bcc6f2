"""What the end-to-end scripts see of the running app through the accessibility
tree (AT-SPI), as a screen reader sees it: controls found by role and name,
pressed through their actions, states read back. Every look polls the tree
until a deadline, so a busy machine only makes it slower.

Usage (run with Debian's python3, which has pyatspi):
  atspi.py shows ROLE NAME          until a showing ROLE named NAME is in the dock
  atspi.py gone ROLE NAME           until none is
  atspi.py press ROLE NAME          its Press (or Toggle) action, once it shows and is enabled
  atspi.py state ROLE NAME STATE    until it has STATE (for example "checked"); "!STATE" for without
  atspi.py grab ROLE NAME           gives it the keyboard's focus
  atspi.py focus ROLE NAME          until it has the keyboard's focus
  atspi.py within ROLE NAME OUTER_ROLE OUTER_NAME
                                    until a showing ROLE named NAME is inside the showing OUTER_ROLE
                                    named OUTER_NAME (a group's label, a menu's title)
  atspi.py text ROLE NAME           prints its text (a field's contents, a label's name)
  atspi.py reach ROLE NAME [DESC]   Tab, from where the focus is, comes to it (with the description DESC)
                                    before it comes round to where it started
  atspi.py walk SCREEN [ROLE NAME]  Tab goes round the screen (inside ROLE NAME, never leaving it);
                                    every control showing on the way has a role and a name and is reached
ROLE is an AT-SPI role name ("push button", "check box", "radio button", "text",
"label", "heading", "dialog", ...); NAME is matched whole; a NAME ending in "*"
matches its beginning, one starting with "*" its end; a DESC ending in "*"
matches its beginning.
"""

import os
import subprocess
import sys
import time

import pyatspi

APP = "Quotaring"
DEADLINE = float(os.environ.get("ATSPI_DEADLINE", "30"))
CONTROLS = {"push button", "check box", "radio button", "text", "menu item", "combo box", "toggle button", "page tab",
            "spin button", "entry", "password text"}


def states(node):
    try:
        return {pyatspi.stateToString(s) for s in node.getState().getStates()}
    except Exception:
        return set()


def dock():
    """The dock window's frame while it shows."""
    for app in pyatspi.Registry.getDesktop(0):
        if app is None or app.name != APP:
            continue
        for frame in app:
            if frame is not None and frame.name == APP and "showing" in states(frame):
                return frame
    return None


def showing(node=None):
    """Every showing object below the node (the dock when none), in tree order."""
    node = node if node is not None else dock()
    if node is None:
        return
    for child in node:
        if child is None or "showing" not in states(child):
            continue
        yield child
        yield from showing(child)


def matches(node, role, name):
    if node.getRoleName() != role:
        return False
    if name.endswith("*"):
        return node.name.startswith(name[:-1])
    return node.name.endswith(name[1:]) if name.startswith("*") else node.name == name


def find(role, name, below=None):
    try:
        return next((node for node in showing(below) if matches(node, role, name)), None)
    except Exception:
        return None  # the tree changed under the walk; the next poll sees it settled


def find_within(role, name, outer_role, outer_name):
    outer = find(outer_role, outer_name)
    return find(role, name, outer) if outer is not None else None


def described(node):
    return f"{node.getRoleName()} {node.name!r}"


def summary():
    try:
        return "; ".join(described(node) for node in showing() if node.name) or "no dock"
    except Exception as error:
        return f"the tree could not be read: {error}"


def poll(look, what):
    deadline = time.monotonic() + DEADLINE
    while True:
        found = look()
        if found:
            return found
        if time.monotonic() > deadline:
            sys.exit(f"{what} within {DEADLINE:.0f} s; the dock shows: {summary()}")
        time.sleep(0.1)


def holds(node, test):
    return node is not None and test(node)


def press(role, name):
    def pressed():
        node = find(role, name)
        if node is None or "enabled" not in states(node):
            return False
        actions = node.queryAction()
        names = [actions.getName(i) for i in range(actions.nActions)]
        for wanted in ("Press", "Toggle"):
            if wanted in names:
                return actions.doAction(names.index(wanted))
        sys.exit(f"{described(node)} has no Press action, only {names}")
    poll(pressed, f"no enabled {role} {name!r} to press")


def focused():
    # Qt also marks the groups around the focus (the strip, a page) focused;
    # the control itself is the one that takes the focus.
    try:
        return next((node for node in showing() if {"focused", "focusable"} <= states(node)), None)
    except Exception:
        return None


def key(name):
    subprocess.run(["xdotool", "key", name], check=True)


# The library keeps one object per accessible of the app, so the objects
# themselves tell controls apart, also when they move as a screen scrolls.
def focus_moved_from(place):
    node = focused()
    return node if node is not None and node != place else None


def controls_in(top):
    """The showing controls below the node, each with its place, and whether all have names."""
    inside = list(showing(top))
    controls = [node for node in inside if node.getRoleName() in CONTROLS and "focusable" in states(node)]
    unnamed = [node.getRoleName() for node in controls if not node.name.strip()]
    roleless = [node.name for node in inside if "focusable" in states(node)
                and node.getRoleName() in ("unknown", "filler", "panel", "invalid")]
    return {node: described(node) for node in controls}, set(inside), unnamed, roleless


def walk(screen, scope=None):
    """Tab goes round the screen (inside the scope, a ROLE NAME pair, when
    given, never leaving it) back to where it started; every control that
    shows on the way has a role and a name, and the round reaches each."""
    def look():
        top = poll(lambda: find(*scope), f"{screen}: no {scope}") if scope else dock()
        controls, places, unnamed, roleless = controls_in(top)
        if unnamed:
            sys.exit(f"{screen}: controls without a name: {unnamed}")
        if roleless:
            sys.exit(f"{screen}: focusable objects without a role: {roleless}")
        return controls, places

    wanted, allowed = look()
    if not wanted:
        sys.exit(f"{screen}: no control shows; the dock shows: {summary()}")
    start = poll(focused, f"{screen}: nothing has the keyboard's focus")
    current, reached = start, set()
    for _ in range(120):
        if scope and current not in allowed:
            sys.exit(f"{screen}: Tab left it for {described(current)}")
        reached.add(current)
        key("Tab")
        place = current
        current = poll(lambda: focus_moved_from(place), f"{screen}: Tab did not move the focus from {described(place)}")
        # A scrolling screen brings more controls into view as the focus moves.
        shown, places = look()
        wanted.update(shown)
        allowed |= places
        if current == start:
            break
    else:
        sys.exit(f"{screen}: Tab did not come back round to {described(start)}")
    missing = [text for place, text in wanted.items() if place not in reached]
    if missing:
        sys.exit(f"{screen}: Tab never reached {missing}")
    print(f"{screen}: Tab went round {len(reached)} controls, each named")


def reach(role, name, description=None):
    """Tab from the focused control until the focus is on the one named, or
    fails when the focus comes back round to where it started."""
    def wanted(node):
        if not matches(node, role, name) or description is None:
            return matches(node, role, name)
        if description.endswith("*"):
            return node.description.startswith(description[:-1])
        return node.description == description

    start = poll(focused, "nothing has the keyboard's focus")
    current = start
    for _ in range(120):
        if wanted(current):
            print(f"Tab reached {described(current)}: {current.description}")
            return
        key("Tab")
        place = current
        current = poll(lambda: focus_moved_from(place), f"Tab did not move the focus from {described(place)}")
        if current == start:
            break
    found = find(role, name)
    sys.exit(f"Tab went round without reaching {role} {name!r}"
             + (f" described {description!r}; it is described {found.description!r}" if found is not None else "")
             + f"; the dock shows: {summary()}")


def main(arguments):
    command, rest = arguments[0], arguments[1:]
    if command == "shows":
        poll(lambda: find(*rest), f"no {rest[0]} {rest[1]!r} showed")
    elif command == "gone":
        poll(lambda: dock() is not None and find(*rest) is None, f"the {rest[0]} {rest[1]!r} stayed")
    elif command == "press":
        press(*rest)
    elif command == "state":
        role, name, state = rest
        without = state.startswith("!")
        wanted = state.lstrip("!")
        poll(lambda: holds(find(role, name), lambda node: (wanted in states(node)) != without),
             f"the {role} {name!r} is not {state}")
    elif command == "grab":
        node = poll(lambda: find(*rest), f"no {rest[0]} {rest[1]!r} showed")
        node.queryComponent().grabFocus()
    elif command == "focus":
        poll(lambda: holds(focused(), lambda node: matches(node, *rest)),
             f"the {rest[0]} {rest[1]!r} did not get the focus")
    elif command == "within":
        role, name, outer_role, outer_name = rest
        poll(lambda: find_within(role, name, outer_role, outer_name),
             f"no {role} {name!r} inside a {outer_role} {outer_name!r}")
    elif command == "text":
        node = poll(lambda: find(*rest), f"no {rest[0]} {rest[1]!r} showed")
        try:
            text = node.queryText()
            print(text.getText(0, text.characterCount))
        except NotImplementedError:
            print(node.name)
    elif command == "reach":
        reach(*rest)
    elif command == "walk":
        walk(rest[0], tuple(rest[1:3]) if len(rest) == 3 else None)
    else:
        sys.exit(f"unknown command {command}")


if __name__ == "__main__":
    main(sys.argv[1:])
