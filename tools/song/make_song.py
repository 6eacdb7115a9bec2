#!/usr/bin/env python3
"""Makes the song module: python3 make_song.py OUTPUT.mod

Everything comes from the code here (instruments.py, score.py), so the
same bytes come out on every run."""

import sys

import instruments
import modfile
import score


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: make_song.py OUTPUT.mod")
    patterns, order, restart = score.build()
    data = modfile.write_module("late again", instruments.all_samples(), patterns, order, restart)
    if len(data) > 0xFFFF:
        sys.exit("module is %d bytes: more than a 16-bit count holds" % len(data))
    with open(sys.argv[1], "wb") as out:
        out.write(data)
    print("%s: %d bytes" % (sys.argv[1], len(data)))


if __name__ == "__main__":
    main()
