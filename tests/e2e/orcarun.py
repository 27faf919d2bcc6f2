"""Runs Debian's Orca with its debug output written line by line, so that a
script can read what it said while it runs (Orca buffers that file).

Usage: orcarun.py ORCA_ARGUMENTS... --debug-file FILE
"""

import builtins
import runpy
import sys

debug_file = sys.argv[sys.argv.index("--debug-file") + 1]
real_open = builtins.open


def line_buffered(file, mode="r", *rest, **options):
    if file == debug_file and "w" in mode:
        return real_open(file, mode, 1)
    return real_open(file, mode, *rest, **options)


builtins.open = line_buffered
sys.argv[0] = "/usr/bin/orca"
runpy.run_path("/usr/bin/orca", run_name="__main__")
