"""Writes a 4-channel "M.K." module: header, 31 sample headers, order
table, patterns, sample data. All numbers big-endian, lengths in words."""

import struct

CHANNELS = 4
ROWS = 64

NOTE_NAMES = ["C-", "C#", "D-", "D#", "E-", "F-", "F#", "G-", "G#", "A-", "A#", "B-"]

# Finetune-0 periods for C-1 .. B-3.
PERIODS = [
    856, 808, 762, 720, 678, 640, 604, 570, 538, 508, 480, 453,
    428, 404, 381, 360, 339, 320, 302, 285, 269, 254, 240, 226,
    214, 202, 190, 180, 170, 160, 151, 143, 135, 127, 120, 113,
]


def note_index(name):
    """'A-2' or 'A2' or 'G#3' -> 0..35 (C-1 is 0)."""
    name = name.upper()
    if len(name) == 2:
        name = name[0] + "-" + name[1]
    index = NOTE_NAMES.index(name[:2]) + 12 * (int(name[2]) - 1)
    if not 0 <= index < len(PERIODS):
        raise ValueError("note out of range: " + name)
    return index


def period_of(index):
    return PERIODS[index]


class Cell:
    __slots__ = ("sample", "period", "effect", "param")

    def __init__(self):
        self.sample = 0
        self.period = 0
        self.effect = 0
        self.param = 0

    def encode(self):
        return bytes([
            (self.sample & 0xF0) | (self.period >> 8),
            self.period & 0xFF,
            ((self.sample & 0x0F) << 4) | self.effect,
            self.param,
        ])


class Pattern:
    def __init__(self):
        self.cells = [[Cell() for _ in range(CHANNELS)] for _ in range(ROWS)]

    def cell(self, row, channel):
        return self.cells[row][channel]

    def encode(self):
        return b"".join(c.encode() for row in self.cells for c in row)


def sample_header(sample):
    name = sample.name.encode("ascii")[:22].ljust(22, b"\0")
    loop_words = sample.loop_length // 2 if sample.loop_length else 1
    return name + struct.pack(">HBBHH", len(sample.data) // 2, 0, sample.volume,
                              sample.loop_start // 2, loop_words)


def write_module(title, samples, patterns, order, restart):
    assert len(samples) <= 31 and 1 <= len(order) <= 128 and restart < len(order)
    out = bytearray(title.encode("ascii")[:20].ljust(20, b"\0"))
    for i in range(31):
        if i < len(samples):
            out += sample_header(samples[i])
        else:
            out += b"\0" * 22 + struct.pack(">HBBHH", 0, 0, 0, 0, 1)
    out += bytes([len(order), restart])
    out += bytes(order).ljust(128, b"\0")
    out += b"M.K."
    for pattern in patterns:
        out += pattern.encode()
    for sample in samples:
        out += sample.data
    return bytes(out)
