#!/usr/bin/env python3
"""Makes the song module: python3 make_song.py OUTPUT.mod

Everything comes from the code here (instruments.py, score.py), so the
same bytes come out on every run."""

import sys

sys.dont_write_bytecode = True  # keep the source tree clean

import instruments  # noqa: E402
import modfile  # noqa: E402
import score  # noqa: E402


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
