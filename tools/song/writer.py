"""Small notations for writing patterns bar by bar (16 rows a bar).

Lead lines:   "E3:4 A3:2sv r:2 =:4f" - note:rows with flags
              s slide into the note (tone portamento), v vibrato,
              f fade out over the note's last third, F over all of it,
              o octave trill (arpeggio),
              r rest, = hold the previous note.
Drums:        "k.h.s.h." - one character a row.
Bass:         "R.O.s-"   - root, octave, fifth, slide to the next root, cut.
Chords:       "n-n-"     - note with the chord's arpeggio, arpeggio held.
"""

from modfile import PERIODS, Pattern, note_index

ROWS_PER_BAR = 16

# Effect numbers.
ARPEGGIO, TONE_PORTA, VIBRATO, VOLUME_SLIDE = 0x0, 0x3, 0x4, 0xA
SET_VOLUME, PATTERN_BREAK, EXTENDED, SET_SPEED = 0xC, 0xD, 0xE, 0xF
RETRIGGER = 0x90  # E9y

# Sample numbers.
KICK, SNARE, HAT, OPEN_HAT, BASS, LEAD, PLUCK, PAD = range(1, 9)

# Chords: bass root, arpeggio base note, arpeggio xy (voice-led around A-2).
CHORDS = {
    "Am": ("A1", "A2", 0x37),
    "F": ("F1", "A2", 0x38),
    "C": ("C2", "G2", 0x59),
    "G": ("G1", "G2", 0x47),
    "E": ("E1", "G#2", 0x38),
    "Dm": ("D2", "A2", 0x58),
    "Em": ("E1", "G2", 0x49),
}


def put(pattern, row, channel, note=None, sample=0, effect=0, param=0):
    cell = pattern.cell(row, channel)
    if note is not None:
        cell.period = PERIODS[note]
    if sample:
        cell.sample = sample
    if effect or param:
        cell.effect = effect
        cell.param = param


def set_effect(pattern, row, channel, effect, param):
    cell = pattern.cell(row, channel)
    assert cell.effect == 0 and cell.param == 0, "two effects in one cell"
    cell.effect = effect
    cell.param = param


def vibrato_param(note):
    """Speed 5 (about 4 Hz); depth scaled with the period so that every
    register swings by about the same interval."""
    depth = max(1, min(15, round(PERIODS[note] / 85)))
    return 0x50 | depth


def lead_line(pattern, channel, start_row, text, sample=LEAD, volume=None,
              porta=0x10, held_note=None):
    """Writes a melody; returns the rows it took and the last note (for holds)."""
    row = start_row
    last = held_note
    for token in text.split():
        name, rest = token.split(":")
        length = int("".join(ch for ch in rest if ch.isdigit()))
        flags = "".join(ch for ch in rest if not ch.isdigit())
        if "F" in flags:
            fade_from = 0 if name == "=" else 1
        elif "f" in flags:
            fade_from = length - max(1, length // 3)
        else:
            fade_from = length
        if name == "r":
            put(pattern, row, channel, effect=SET_VOLUME, param=0)
            last = None
        else:
            if name != "=":
                last = note_index(name)
                if "s" in flags:
                    put(pattern, row, channel, last, 0, TONE_PORTA, porta)
                elif volume is not None:
                    put(pattern, row, channel, last, sample, SET_VOLUME, volume)
                else:
                    put(pattern, row, channel, last, sample)
            first_effect_row = 1 if name != "=" else 0
            for r in range(first_effect_row, length):
                if r >= fade_from:
                    put(pattern, row + r, channel, effect=VOLUME_SLIDE, param=0x02)
                elif "s" in flags and r == 1:
                    put(pattern, row + r, channel, effect=TONE_PORTA, param=0)
                elif "v" in flags and r >= 2:
                    put(pattern, row + r, channel, effect=VIBRATO, param=vibrato_param(last))
                elif "o" in flags:
                    put(pattern, row + r, channel, effect=ARPEGGIO, param=0x0C)
        row += length
    return row - start_row, last


def lead_bars(pattern, channel, bars, **options):
    """One lead_line per bar, holds carried across bar lines."""
    held = None
    for bar, text in enumerate(bars):
        used, held = lead_line(pattern, channel, bar * ROWS_PER_BAR, text,
                               held_note=held, **options)
        assert used == ROWS_PER_BAR or bar == len(bars) - 1, (text, used)


def echo(pattern, source, target, delay, volume, rows=64):
    """Repeats the notes of one channel on another, later and quieter."""
    for row in range(rows - delay):
        cell = pattern.cell(row, source)
        if cell.period and pattern.cell(row + delay, target).period == 0:
            note = PERIODS.index(cell.period)
            put(pattern, row + delay, target, note, LEAD, SET_VOLUME, volume)
        elif cell.effect == SET_VOLUME and cell.param == 0:
            put(pattern, row + delay, target, effect=SET_VOLUME, param=0)


# Drum characters: sample, note, and the effect that shapes the hit.
DRUM_HITS = {
    "k": (KICK, "C2", 0, 0),
    "s": (SNARE, "C3", 0, 0),
    "S": (SNARE, "C3", SET_VOLUME, 0x3F),
    "g": (SNARE, "C3", SET_VOLUME, 0x16),
    "r": (SNARE, "C3", EXTENDED, RETRIGGER | 3),  # two hits in one row
    "h": (HAT, "B3", SET_VOLUME, 0x1C),
    "H": (HAT, "B3", SET_VOLUME, 0x2E),
    "o": (OPEN_HAT, "B3", 0, 0),
}


def drums(pattern, channel, start_row, text, hat_volume=None):
    for i, ch in enumerate(text):
        if ch == ".":
            continue
        sample, note, effect, param = DRUM_HITS[ch]
        if ch == "h" and hat_volume is not None:
            param = hat_volume
        put(pattern, start_row + i, channel, note_index(note), sample, effect, param)


def bass(pattern, channel, start_row, chord, text, next_chord=None):
    """One bar of bass; a slide goes to the next chord's root."""
    root = note_index(CHORDS[chord][0])
    steps = {"R": 0, "O": 12, "F": 7, "f": 5, "m": 10}
    for i, ch in enumerate(text):
        row = start_row + i
        if ch in steps:
            put(pattern, row, channel, root + steps[ch], BASS)
        elif ch == "s":
            target = note_index(CHORDS[next_chord][0])
            put(pattern, row, channel, target, 0, TONE_PORTA, 0x18)
        elif ch == "-":
            put(pattern, row, channel, effect=TONE_PORTA, param=0)
        elif ch == "x":
            put(pattern, row, channel, effect=SET_VOLUME, param=0)
        elif ch == "v":
            put(pattern, row, channel, effect=VOLUME_SLIDE, param=0x01)


def chords(pattern, channel, start_row, chord, text, sample=PLUCK):
    _, base, xy = CHORDS[chord]
    note = note_index(base)
    for i, ch in enumerate(text):
        row = start_row + i
        if ch == "n":
            put(pattern, row, channel, note, sample, ARPEGGIO, xy)
        elif ch == "-":
            put(pattern, row, channel, effect=ARPEGGIO, param=xy)
        elif ch == "x":
            put(pattern, row, channel, effect=SET_VOLUME, param=0)
        elif ch == "u":
            put(pattern, row, channel, effect=VOLUME_SLIDE, param=0x20)
        elif ch == "d":
            put(pattern, row, channel, effect=VOLUME_SLIDE, param=0x01)


def bass_bars(pattern, channel, progression, texts, following):
    """Bass for each bar; `following` is the chord after the last bar."""
    if isinstance(texts, str):
        texts = [texts] * len(progression)
    nexts = list(progression[1:]) + [following]
    for bar, (chord, text) in enumerate(zip(progression, texts)):
        bass(pattern, channel, bar * ROWS_PER_BAR, chord, text, nexts[bar])


def per_bar(function, pattern, channel, progression, texts, **options):
    """Calls a bar writer for each bar; `texts` is one text or one per bar."""
    if isinstance(texts, str):
        texts = [texts] * len(progression)
    for bar, (chord, text) in enumerate(zip(progression, texts)):
        function(pattern, channel, bar * ROWS_PER_BAR, chord, text, **options)


def new_pattern():
    return Pattern()
