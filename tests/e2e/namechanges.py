"""Writes each accessible name change the app sends, as a screen reader
listening for them gets it, one line each ("ROLE NAME"), until it is stopped.
Its first line says it listens.

Usage (run with Debian's python3, which has pyatspi): namechanges.py FILE
"""

import sys

import pyatspi

out = open(sys.argv[1], "w", buffering=1)


def changed(event):
    try:
        out.write(f"{event.source.getRoleName()} {event.source.name!r}\n")
    except Exception as error:
        out.write(f"unreadable {error}\n")


pyatspi.Registry.registerEventListener(changed, "object:property-change:accessible-name")
out.write("listening\n")
pyatspi.Registry.start()
