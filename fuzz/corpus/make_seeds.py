#!/usr/bin/env python3
"""Writes the fuzzers' seed inputs into the folders beside this script:
module/ (small modules in each form the player reads), dos_names/ (name
lists) and packer/ (tiny indexed PNGs, glyph maps with texts). Standard
library only; the same bytes on every run."""
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))


def write(folder, name, data):
    os.makedirs(os.path.join(HERE, folder), exist_ok=True)
    with open(os.path.join(HERE, folder, name), "wb") as f:
        f.write(data)


# Modules: header, 15 or 31 sample headers, song, signature, patterns, samples.
def module(signature, channels, samples, orders, cells, restart=127):
    count = 31 if signature else 15
    out = bytearray(b"fuzz seed".ljust(20, b"\0"))
    for s in range(count):
        words, finetune, volume, loop_start, loop_words = samples[s] if s < len(samples) else (0, 0, 0, 0, 0)
        out += bytes(22) + struct.pack(">HBBHH", words, finetune, volume, loop_start, loop_words)
    out += bytes([len(orders), restart]) + bytes(orders).ljust(128, b"\0") + signature
    for p in range(max(orders) + 1):
        pattern = bytearray(64 * channels * 4)
        for (pp, row, channel, sample, period, effect, param) in cells:
            if pp == p:
                at = (row * channels + channel) * 4
                pattern[at:at + 4] = bytes([(sample & 0xF0) | (period >> 8), period & 0xFF,
                                            (sample & 0x0F) << 4 | effect, param])
        out += pattern
    for s in samples:
        out += bytes((i * 37 + 11) & 0xFF for i in range(2 * s[0]))
    return bytes(out)


C2, E2, G2, C3 = 428, 339, 285, 214
two_samples = [(64, 0, 64, 0, 0), (96, 3, 48, 16, 32)]
every_effect = [
    (0, 0, 0, 1, C2, 0x0, 0x37), (0, 1, 1, 2, E2, 0x1, 0x04), (0, 2, 2, 1, G2, 0x2, 0x08),
    (0, 3, 3, 2, 0, 0x3, 0x10), (0, 4, 0, 1, C3, 0x4, 0x84), (0, 5, 1, 0, 0, 0x5, 0x21),
    (0, 6, 2, 0, 0, 0x6, 0x12), (0, 7, 3, 2, E2, 0x7, 0x44), (0, 8, 0, 1, G2, 0x8, 0x80),
    (0, 9, 1, 2, C2, 0x9, 0x02), (0, 10, 2, 0, 0, 0xA, 0x0F), (0, 11, 3, 1, C3, 0xC, 0x20),
    (0, 12, 0, 1, C2, 0xE, 0x93), (0, 13, 1, 2, E2, 0xE, 0xC2), (0, 14, 2, 1, G2, 0xE, 0xD3),
    (0, 15, 3, 0, 0, 0xF, 0x02), (0, 16, 0, 0, 0, 0xF, 0x7D), (0, 17, 1, 0, 0, 0xD, 0x10),
    (1, 0, 0, 1, 900, 0x0, 0x00), (1, 1, 1, 31, C2, 0x3, 0xFF), (1, 2, 2, 2, C3, 0xB, 0x00),
]
write("module", "mk_every_effect.mod", module(b"M.K.", 4, two_samples, [0, 1, 0], every_effect, restart=1))
write("module", "fifteen_samples.mod", module(b"", 4, two_samples, [0], every_effect[:8]))
write("module", "six_channels.mod", module(b"6CHN", 6, two_samples, [0],
                                             [(0, r, r % 6, 1 + r % 2, C2 + r, 0, 0) for r in range(12)]))
write("module", "eight_channels.mod", module(b"8CHN", 8, two_samples, [0, 0],
                                               [(0, r, r % 8, 1 + r % 2, G2, 0xA, 0x01) for r in range(16)]))
write("module", "cut_short.mod", module(b"M.K.", 4, [(30000, 0, 64, 100, 40000)], [0, 2], every_effect)[:1900])

# DOS names: operation byte (0 check, 1 open, 2 create, 3 remove, 4 exec;
# an open's access mode is the byte / 5), then the name and a zero byte.
def names(*operations):
    return b"".join(bytes([op]) + name + b"\0" for op, name in operations)


write("dos_names", "plain.bin", names((1, b"README.TXT"), (1, b"readme.txt"), (6, b"MIXED.DAT"), (2, b"NEW.TXT"),
                                      (3, b"new.txt"), (0, b"K0RV4N.M0D")))
write("dos_names", "refused.bin", names((1, b"C:README.TXT"), (1, b"..\\README.TXT"), (2, b"CON"), (2, b"nul.txt"),
                                        (1, b"TOOLONGNAME.TXT"), (0, b"A.B.C"), (2, b".TXT"), (1, b"SUBDIR")))
write("dos_names", "links.bin", names((1, b"LINK.TXT"), (2, b"LINK.TXT"), (2, b"DANGLE.TXT"), (1, b"FIFO"),
                                      (2, b"FIFO"), (3, b"LINK.TXT"), (3, b"SUBDIR")))
write("dos_names", "exec.bin", names((4, b"KRV_LA.000"), (4, b"krv_la.000"), (4, b"EMPTY"), (4, b"NOWHERE.EXE"),
                                     (4, b"LINK.TXT"), (4, b"FIFO")))


# Packer inputs: byte 0 even for a PNG, odd for a glyph map and a text.
def png(width, height, depth, palette, rows, interlace=0):
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))
    header = struct.pack(">IIBBBBB", width, height, depth, 3, 0, 0, interlace)
    raw = b"".join(b"\0" + row for row in rows)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"PLTE", b"".join(bytes(c) for c in palette))
            + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


six_bit = [(v * 255 + 31) // 63 for v in range(64)]
palette = [(six_bit[i * 4], six_bit[63 - i * 4], six_bit[i]) for i in range(16)]
write("packer", "rows_8bit.bin", b"\0" + png(8, 4, 8, palette, [bytes((x + y) % 16 for x in range(8)) for y in range(4)]))
write("packer", "packed_2bit.bin", b"\0" + png(8, 2, 2, palette[:4], [b"\x1b\xe4", b"\xe4\x1b"]))
write("packer", "interlaced.bin", b"\0" + png(4, 4, 8, palette, [bytes([y * 4 + x for x in range(4)]) for y in range(4)], 1))
write("packer", "bad_palette.bin", b"\0" + png(4, 1, 8, [(1, 2, 3)] * 4, [b"\0\1\2\3"]))
glyphs = "A 0 0\nB 0 1\nspace 1 0\n\xc3\xa9 1 1  # e acute\n".encode()
write("packer", "text_joined.bin", b"\1" + struct.pack(">HHH", 2400, 4, 9) + glyphs + b"\0" + "AB\nBA \xc3\xa9\n".encode())
write("packer", "text_plain.bin", b"\1" + struct.pack(">HHH", 320, 8, 4) + glyphs + b"\0" + b"ABBA")
