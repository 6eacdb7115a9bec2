#!/usr/bin/env python3
"""Makes the bouncing ball scene's artwork: the ball picture and the badge.

    make_bounce_art.py ASSETS_DIR [PREVIEW_DIR]

writes ASSETS_DIR/bouncing_ball_picture.png (128x105) and
ASSETS_DIR/bouncing_ball_badge.png (32x9), both indexed with the scene's
palette in entries 0 to 33 and black in the rest. With PREVIEW_DIR it also
writes enlarged previews shaped as a 4:3 monitor shows them, and mock-ups of
the scene's screen with the ball in the air, on the floor and squashed.

Standard library only; the same Python gives the same bytes.
"""

import math
import os
import struct
import sys
import zlib

# Mode 13h on a 4:3 monitor: a pixel is 1.2 times taller than wide.
PIXEL_ASPECT = 1.2

WALL = 10
FLOOR = 12
BALL_FIRST, BALL_LAST = 16, 29
BADGE_PLATE, BADGE_INK = 32, 33

PICTURE_WIDTH, PICTURE_HEIGHT = 128, 105
BADGE_WIDTH, BADGE_HEIGHT = 32, 9

# ---------------------------------------------------------------- palette


def ramp(keys):
    """Colours along straight runs between (index, (r, g, b)) keys."""
    colours = {}
    for (i0, c0), (i1, c1) in zip(keys, keys[1:]):
        for i in range(i0, i1 + 1):
            t = (i - i0) / (i1 - i0)
            colours[i] = tuple(int(a + (b - a) * t + 0.5) for a, b in zip(c0, c1))
    return colours


def scene_palette():
    """Colours 0 to 33 in 6-bit DAC values.

    1 to 15: pale lilac down through the wall (10) and the floor (12) to
    deep violet. 16 to 31: the ball, pale pink through full magenta (20)
    down to near black, evenly spaced so that c + 2 is the same hue two
    clear steps darker: that is how the ball looks where it stands on the
    floor. 32 and 33: the badge's greys.
    """
    palette = [(0, 0, 0)] * 34
    wall_ramp = ramp([(1, (61, 55, 63)), (5, (52, 30, 60)), (10, (33, 0, 52)),
                      (12, (25, 0, 40)), (15, (14, 0, 23))])
    ball_ramp = ramp([(16, (63, 55, 63)), (20, (63, 0, 63)), (31, (11, 0, 17))])
    for i, c in list(wall_ramp.items()) + list(ball_ramp.items()):
        palette[i] = c
    palette[BADGE_PLATE] = (20, 20, 20)
    palette[BADGE_INK] = (40, 40, 40)
    return palette


# ---------------------------------------------------------------- ball


def normalised(v):
    length = math.sqrt(sum(c * c for c in v))
    return tuple(c / length for c in v)


def dot(a, b):
    return sum(x * y for x, y in zip(a, b))


LIGHT = normalised((-0.62, 0.58, 0.53))  # upper left, in front
HALF_WAY = normalised((LIGHT[0], LIGHT[1], LIGHT[2] + 1.0))
TILT = math.radians(-18.0)  # the checker's axis leans to the right
SPIN = math.radians(11.0)  # and is turned a little about it
LONGITUDE_TILES = 14  # around the whole ball
LATITUDE_TILES = 8  # pole to pole

# Ordered dither thresholds, 4x4.
BAYER = [[0, 8, 2, 10], [12, 4, 14, 6], [3, 11, 1, 9], [15, 7, 13, 5]]


def ball_frame(n):
    """The surface normal n turned into the ball's own frame (tilt, spin)."""
    x, y, z = n
    c, s = math.cos(TILT), math.sin(TILT)
    x, y = c * x - s * y, s * x + c * y
    c, s = math.cos(SPIN), math.sin(SPIN)
    x, z = c * x + s * z, -s * x + c * z
    return x, y, z


def light_tile(n):
    x, y, z = ball_frame(n)
    longitude = math.atan2(x, z)
    latitude = math.asin(max(-1.0, min(1.0, y)))
    u = math.floor(longitude * LONGITUDE_TILES / (2 * math.pi))
    v = math.floor((latitude + math.pi / 2) * LATITUDE_TILES / math.pi)
    return (u + v) % 2 == 0


def ramp_position(n):
    """Where on the ball ramp (16 light .. 29 dark) a surface point sits."""
    diffuse = max(0.0, dot(n, LIGHT))
    # Light thrown back by the floor brightens the underside a little.
    bounce = max(0.0, -n[1]) * (1.0 - n[2]) * 0.25
    shade = min(1.0, 0.04 + 0.96 * diffuse ** 1.2 + bounce)
    gloss = max(0.0, dot(n, HALF_WAY)) ** 160
    if light_tile(n):
        position = 16.8 + (1.0 - shade) * 7.7
    else:
        position = 21.5 + (1.0 - shade) * 7.5
    return position - 14.0 * gloss


def ball_picture():
    """128x105 indices: the checkered ball on the wall colour."""
    centre_x, centre_y = PICTURE_WIDTH / 2, PICTURE_HEIGHT / 2
    radius_x = PICTURE_WIDTH / 2
    radius_y = PICTURE_HEIGHT / 2
    grid = 5  # sub-samples per side
    rows = []
    for py in range(PICTURE_HEIGHT):
        row = []
        for px in range(PICTURE_WIDTH):
            inside = 0
            total = 0.0
            for sy in range(grid):
                for sx in range(grid):
                    nx = (px + (sx + 0.5) / grid - centre_x) / radius_x
                    ny = (py + (sy + 0.5) / grid - centre_y) / radius_y
                    r2 = nx * nx + ny * ny
                    if r2 >= 1.0:
                        continue
                    inside += 1
                    total += ramp_position((nx, -ny, math.sqrt(1.0 - r2)))
            if inside * 2 < grid * grid:
                row.append(WALL)
                continue
            position = total / inside + (BAYER[py % 4][px % 4] + 0.5) / 16 - 0.5
            row.append(max(BALL_FIRST, min(BALL_LAST, int(position + 0.5))))
        rows.append(row)
    return rows


# ---------------------------------------------------------------- badge

GLYPHS = {
    "O": [".#####.",
          "##...##",
          "##...##",
          "##...##",
          "##...##",
          "##...##",
          ".#####."],
    "M": ["##...##",
          "###.###",
          "#######",
          "##.#.##",
          "##...##",
          "##...##",
          "##...##"],
    "B": ["######.",
          "##...##",
          "##...##",
          "######.",
          "##...##",
          "##...##",
          "######."],
}


def badge_picture():
    """32x9 indices: the group's initials in light grey on a dark plate."""
    rows = [[BADGE_PLATE] * BADGE_WIDTH for _ in range(BADGE_HEIGHT)]
    x = 3
    for letter in "OMB":
        glyph = GLYPHS[letter]
        for gy, line in enumerate(glyph):
            for gx, mark in enumerate(line):
                if mark == "#":
                    rows[1 + gy][x + gx] = BADGE_INK
        x += len(glyph[0]) + 2
    return rows


# ---------------------------------------------------------------- files


def eight_bit(v):
    return (v * 255 + 31) // 63


def png_chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))


def write_indexed_png(path, rows, palette):
    height, width = len(rows), len(rows[0])
    plte = bytearray()
    for i in range(256):
        r, g, b = palette[i] if i < len(palette) else (0, 0, 0)
        plte += bytes((eight_bit(r), eight_bit(g), eight_bit(b)))
    raw = b"".join(b"\0" + bytes(row) for row in rows)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(png_chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 3, 0, 0, 0)))
        f.write(png_chunk(b"PLTE", bytes(plte)))
        f.write(png_chunk(b"IDAT", zlib.compress(raw, 9)))
        f.write(png_chunk(b"IEND", b""))


def write_rgb_png(path, pixels):
    height, width = len(pixels), len(pixels[0])
    raw = b"".join(b"\0" + b"".join(bytes(p) for p in row) for row in pixels)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(png_chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)))
        f.write(png_chunk(b"IDAT", zlib.compress(raw, 9)))
        f.write(png_chunk(b"IEND", b""))


def monitor_preview(rows, palette, scale):
    """Indices to RGB, enlarged `scale` times across and 1.2 `scale` down."""
    height, width = len(rows), len(rows[0])
    out_height = int(height * scale * PIXEL_ASPECT)
    colours = [tuple(eight_bit(c) for c in rgb) for rgb in palette]
    out = []
    for oy in range(out_height):
        row = rows[int(oy / (scale * PIXEL_ASPECT))]
        out.append([colours[row[ox // scale]] for ox in range(width * scale)])
    return out


def scene_mock_up(ball, badge, top, height):
    """The visible 320x200 of the scene (virtual rows 200 to 399) with the
    ball at `top`, drawn `height` rows tall, as the scene draws it."""
    screen = [[WALL if y < 141 else FLOOR for _ in range(320)] for y in range(200)]
    for y in range(height):
        source = ball[(y * 105) // height]
        virtual_row = top + y
        tint = 2 if y > 0 and virtual_row >= 341 else 0
        if 200 <= virtual_row < 400:
            screen[virtual_row - 200][96:224] = [c + tint for c in source]
    for y in range(BADGE_HEIGHT):
        screen[186 + y][282:314] = badge[y]
    return screen


def main(argv):
    if len(argv) not in (2, 3):
        sys.exit(__doc__)
    assets = argv[1]
    palette = scene_palette()
    ball = ball_picture()
    badge = badge_picture()
    write_indexed_png(os.path.join(assets, "bouncing_ball_picture.png"), ball, palette)
    write_indexed_png(os.path.join(assets, "bouncing_ball_badge.png"), badge, palette)
    if len(argv) == 3:
        previews = argv[2]
        os.makedirs(previews, exist_ok=True)
        write_rgb_png(os.path.join(previews, "ball.png"), monitor_preview(ball, palette, 5))
        write_rgb_png(os.path.join(previews, "badge.png"), monitor_preview(badge, palette, 12))
        for name, top, height in [("air", 230, 105), ("landing", 280, 100),
                                  ("squashed", 325, 55)]:
            screen = scene_mock_up(ball, badge, top, height)
            write_rgb_png(os.path.join(previews, "scene_" + name + ".png"),
                          monitor_preview(screen, palette, 3))


if __name__ == "__main__":
    main(sys.argv)
