#!/usr/bin/env python3
"""Writes the modules that bench/modplay_bench.sh plays: a 4-channel "M.K."
and an 8-channel "8CHN" module of about 107 seconds each (the intro's song's
length), every channel busy with notes and the common effects (arpeggio,
slides, vibrato, volume slides and sets) on looped samples.
Usage: make_bench_modules.py FOLDER. Standard library only; the same bytes on
every run."""
import math
import os
import struct
import sys

PERIODS = [856, 808, 762, 720, 678, 640, 604, 570, 538, 508, 480, 453,
           428, 404, 381, 360, 339, 320, 302, 285, 269, 254, 240, 226,
           214, 202, 190, 180, 170, 160, 151, 143, 135, 127, 120, 113]
ORDERS = 14   # 14 patterns of 64 rows at speed 6, 125 BPM: 107.5 seconds
ROWS = 64


def samples():
    """(bytes, loop start, loop length) in bytes, all even."""
    sine = bytes(round(100 * math.sin(2 * math.pi * i / 64)) & 0xFF for i in range(64))
    saw = bytes((i * 2 - 128) & 0xFF for i in range(128))
    square = bytes((90 if i < 16 else -90) & 0xFF for i in range(32))
    state, pluck = 1, bytearray()
    for i in range(4000):
        state = (state * 1103515245 + 12345) & 0x7FFFFFFF
        pluck.append(round(((state >> 16) % 200 - 100) * math.exp(-i / 1500)) & 0xFF)
    return [(sine, 0, 64), (saw, 0, 128), (square, 0, 32), (bytes(pluck), 3000, 1000)]


def cell(sample, period, effect, param):
    return bytes([(sample & 0xF0) | (period >> 8), period & 0xFF,
                  ((sample & 0x0F) << 4) | effect, param])


def module(channels, signature):
    out = bytearray(b"krv bench".ljust(20, b"\0"))
    data = samples()
    for s in range(31):
        if s < len(data):
            body, loop_start, loop_length = data[s]
            out += b"".ljust(22, b"\0") + struct.pack(
                ">HBBHH", len(body) // 2, 0, 64, loop_start // 2, loop_length // 2)
        else:
            out += bytes(22) + struct.pack(">HBBHH", 0, 0, 0, 0, 1)
    out += bytes([ORDERS, 127]) + bytes(range(ORDERS)).ljust(128, b"\0") + signature
    effects = [(0x0, 0x37), (0x4, 0x44), (0xA, 0x02), (0x1, 0x02), (0x2, 0x02),
               (0xC, 0x30), (0x0, 0x00), (0xA, 0x20)]
    state = 7
    for p in range(ORDERS):
        for row in range(ROWS):
            for c in range(channels):
                state = (state * 1103515245 + 12345) & 0x7FFFFFFF
                if (row + c) % 2 == 0:
                    note = (state >> 8) % 24 + (c % 2) * 6
                    effect, param = effects[(row // 2 + c + p) % len(effects)]
                    out += cell(c % 4 + 1, PERIODS[note], effect, param)
                else:
                    effect, param = effects[(row + c) % len(effects)]
                    out += cell(0, 0, effect, param)
    for body, _, _ in data:
        out += body
    return bytes(out)


def main():
    folder = sys.argv[1]
    os.makedirs(folder, exist_ok=True)
    for name, channels, signature in (("four.mod", 4, b"M.K."), ("eight.mod", 8, b"8CHN")):
        with open(os.path.join(folder, name), "wb") as f:
            f.write(module(channels, signature))


if __name__ == "__main__":
    main()
