"""The song "Late Again": A minor, 125 BPM (speed 6 at 50 ticks a second,
four rows a beat, sixteen a bar).

Channels: 0 drums (and echo in the breakdown), 1 bass, 2 lead, 3 chords.
Form: intro, intro with groove, A theme, B theme, solo, breakdown, snare
roll, A' theme, B' theme, then back to the A theme.
"""

from writer import (PAD, PATTERN_BREAK, ROWS_PER_BAR, SET_SPEED, SET_VOLUME, SNARE,
                    TONE_PORTA, VOLUME_SLIDE, bass, bass_bars, chords, drums, echo, lead_bars,
                    new_pattern, per_bar, put, set_effect)
from modfile import note_index

DRUMS, BASS, LEAD_CH, CHORDS_CH = 0, 1, 2, 3

PROG_A1 = ["Am", "F", "C", "G"]
PROG_A2 = ["Am", "F", "G", "E"]
PROG_B1 = ["F", "G", "Em", "Am"]
PROG_B2 = ["F", "G", "E", "E"]
PROG_C1 = ["Dm", "Am", "F", "G"]
PROG_C2 = ["Dm", "Am", "E", "E"]

THEME_A1 = [
    "E3:4 A3:2 E3:2 D3:2 C3:2 D3:2 E3:2",
    "F3:6v E3:2 C3:4 A2:4",
    "G3:4 E3:2 C3:2 D3:2 E3:2 G3:4",
    "D3:10v B2:2 C3:2 D3:2",
]
THEME_A2 = [
    "E3:4 A3:2 E3:2 D3:2 C3:2 D3:2 E3:2",
    "F3:4 G3:2 A3:6sv G3:2 F3:2",
    "G3:6v F3:2 E3:4 D3:4",
    "E3:12vf G#2:2 B2:2",
]
THEME_B1 = [
    "A3:2 G3:2 F3:2 E3:2 F3:6v C3:2",
    "D3:2 E3:2 F3:2 G3:2 D3:6v B2:2",
    "E3:2 G3:2 B3:4 A3:2 G3:2 E3:4",
    "A3:12vf E3:2 G3:2",
]
THEME_B2 = [
    "A3:2 G3:2 F3:2 E3:2 F3:6v C3:2",
    "D3:2 E3:2 F3:2 G3:2 B3:6sv A3:2",
    "G#3:4 B3:4 G#3:2 E3:2 D3:2 B2:2",
    "E3:12vf r:4",
]
SOLO_1 = [
    "D3:1 E3:1 F3:2 A3:2 F3:2 D3:2 A2:2 D3:2 F3:2",
    "E3:6v C3:2 A2:4o E3:4",
    "F3:2 A3:2 C3:2 F3:2 A3:4s G3:2 F3:2",
    "G3:8v D3:2 B2:2 G2:4o",
]
SOLO_2 = [
    "D3:1 E3:1 F3:2 A3:2 F3:2 D3:2 A2:2 D3:2 F3:2",
    "E3:6v C3:2 A2:2 C3:2 E3:2 A3:2",
    "G#3:6v F3:2 E3:4 D3:4",
    "E3:4 D3:2 C3:2 B2:8vf",
]
CALM_1 = [
    "C3:12v A2:4",
    "B2:8v D3:8sv",
    "E3:16v",
    "=:8F r:4 C3:2 D3:2",
]
CALM_2 = [
    "F3:12v E3:2 D3:2",
    "D3:12v B2:2 D3:2",
    "G#3:8v B3:8sv",
    "=:8F",
]
THEME_AV1 = [
    "A2:2 C3:2 E3:2 A3:2 G3:2 E3:2 D3:2 E3:2",
    "F3:4 E3:2 F3:2 A3:4s G3:2 F3:2",
    "G3:4 C3:2 E3:2 G3:2 A3:2 G3:2 E3:2",
    "D3:8v r:2 B2:2 C3:2 D3:2",
]
THEME_AV2 = [
    "E3:4 A3:2 E3:2 D3:2 C3:2 D3:2 E3:2",
    "F3:4 G3:2 A3:6sv B3:2 A3:2",
    "G3:4 A3:2 G3:2 F3:2 E3:2 D3:2 B2:2",
    "E3:10v D3:2 E3:2 G3:2",
]
THEME_BF2_END = "E3:10v D3:2 C3:2 D3:2"

GROOVE = "k.h.s.hkh.k.s.ho"
GROOVE_B = "k.hks.hhk.hks.ho"
GROOVE_HALF = "k.h.h.hks.h.h.hk"
FILL_SHORT = "k.h.s.hkh.k.sgss"
FILL_LONG = "k.s.sgssk.srsrSS"

BASS_OCTAVE = "R.O.R.O.R.O.R.O."
BASS_DRIVE = "R.RO.RO.R.RO.RO."
BASS_SLIDE = "R.R.O.R.R.R.O.s-"
BASS_SIXTEENTHS = "RRORRORRRRORROs-"
BASS_SPARSE = "R.......O...R..."
BASS_LONG = "R.........vvvvvv"

ARP_EIGHTHS = "n-n-n-n-n-n-n-n-"
ARP_THREES = "n--n--n-n--n--n-"
ARP_HELD = "n---------------"


def groove_bars(pattern, texts):
    for bar, text in enumerate(texts):
        drums(pattern, DRUMS, bar * ROWS_PER_BAR, text)


def intro_1():
    """Pad swells and plucked arpeggios, hats creeping in."""
    p = new_pattern()
    set_effect(p, 0, LEAD_CH, SET_SPEED, 6)
    set_effect(p, 0, DRUMS, SET_SPEED, 125)  # tempo: 50 ticks a second
    per_bar(chords, p, BASS, PROG_A1, ARP_EIGHTHS)
    swell_notes = ["E2", "F2", "E2", "D2"]
    for bar, name in enumerate(swell_notes):
        row = bar * ROWS_PER_BAR
        put(p, row, CHORDS_CH, note_index(name), PAD, SET_VOLUME, 0x06)
        for r in range(1, 9):
            put(p, row + r, CHORDS_CH, effect=VOLUME_SLIDE, param=0x10)
        for r in range(12, 16):
            put(p, row + r, CHORDS_CH, effect=VOLUME_SLIDE, param=0x02)
    hat_bars = ["..h...h...h...h.", "..h...h...h...h.", "..h.h.h...h.h.hh", "h.h.h.h.h.h.hhhh"]
    for bar, (text, volume) in enumerate(zip(hat_bars, [0x0C, 0x12, 0x18, 0x1E])):
        drums(p, DRUMS, bar * ROWS_PER_BAR, text, hat_volume=volume)
    return p


def intro_2():
    """The groove starts; a pickup leads into the theme."""
    p = new_pattern()
    groove_bars(p, [GROOVE, GROOVE, GROOVE, FILL_SHORT])
    bass_bars(p, BASS, PROG_A1, [BASS_SPARSE, BASS_SPARSE, BASS_OCTAVE, BASS_OCTAVE], "Am")
    per_bar(chords, p, CHORDS_CH, PROG_A1, ARP_EIGHTHS)
    lead_bars(p, LEAD_CH, ["r:16", "r:16", "r:16", "r:12 C3:2 D3:2"])
    return p


def theme_a(theme, progression, following, fill, groove=GROOVE, bass_text=BASS_OCTAVE,
            arp=ARP_EIGHTHS):
    p = new_pattern()
    groove_bars(p, [groove, groove, groove, fill])
    bass_bars(p, BASS, progression, bass_text, following)
    per_bar(chords, p, CHORDS_CH, progression, arp)
    lead_bars(p, LEAD_CH, theme)
    return p


def theme_b(theme, progression, following, fill):
    p = new_pattern()
    groove_bars(p, [GROOVE_B, GROOVE_B, GROOVE_B, fill])
    bass_bars(p, BASS, progression, BASS_SLIDE, following)
    per_bar(chords, p, CHORDS_CH, progression, ARP_THREES)
    lead_bars(p, LEAD_CH, theme)
    return p


def solo(theme, progression, following, fill):
    """Half-time drums, sixteenth bass, the pad shimmering."""
    p = new_pattern()
    groove_bars(p, [GROOVE_HALF, GROOVE_HALF, GROOVE_HALF, fill])
    bass_bars(p, BASS, progression, BASS_SIXTEENTHS, following)
    per_bar(chords, p, CHORDS_CH, progression, ARP_HELD, sample=PAD)
    lead_bars(p, LEAD_CH, theme)
    return p


def breakdown_1():
    """No drums: long lead notes echoed on the drum channel, held bass."""
    p = new_pattern()
    bass_bars(p, BASS, ["F", "G", "Am", "Am"], BASS_LONG, "F")
    per_bar(chords, p, CHORDS_CH, ["F", "G", "Am", "Am"], ARP_HELD, sample=PAD)
    lead_bars(p, LEAD_CH, CALM_1)
    echo(p, LEAD_CH, DRUMS, 3, 0x14)
    return p


def breakdown_2():
    """The kick returns and the bass starts to move; ends after 3.5 bars."""
    p = new_pattern()
    progression = ["F", "G", "E", "E"]
    bass_bars(p, BASS, progression, [BASS_LONG, BASS_SPARSE, BASS_OCTAVE, BASS_OCTAVE[:8]], "E")
    per_bar(chords, p, CHORDS_CH, progression[:2], ARP_HELD, sample=PAD)
    chords(p, CHORDS_CH, 2 * ROWS_PER_BAR, "E", ARP_EIGHTHS)
    chords(p, CHORDS_CH, 3 * ROWS_PER_BAR, "E", ARP_EIGHTHS[:8])
    lead_bars(p, LEAD_CH, CALM_2)
    echo(p, LEAD_CH, DRUMS, 3, 0x14, rows=2 * ROWS_PER_BAR)
    drums(p, DRUMS, 2 * ROWS_PER_BAR, "k...k...k...k.h.")
    drums(p, DRUMS, 3 * ROWS_PER_BAR, "k.h.k.h.")
    set_effect(p, 55, BASS, PATTERN_BREAK, 0)
    return p


def snare_roll():
    """Half a bar at double row rate: thirty-second snares rising to full."""
    p = new_pattern()
    set_effect(p, 0, LEAD_CH, SET_SPEED, 3)
    for row in range(16):
        volume = 0x14 + row * 3
        put(p, row, DRUMS, note_index("C3"), SNARE, SET_VOLUME, min(volume, 0x3F))
    bass(p, BASS, 0, "E", "R")  # then a rise of an octave
    put(p, 1, BASS, note_index("E2"), 0, TONE_PORTA, 0x0C)
    for row in range(2, 16):
        put(p, row, BASS, effect=TONE_PORTA, param=0)
    chords(p, CHORDS_CH, 0, "E", "n---------------")
    set_effect(p, 15, LEAD_CH, PATTERN_BREAK, 0)
    return p


def build():
    """Returns (patterns, order, restart position)."""
    patterns = [
        intro_1(),                                           # 0
        intro_2(),                                           # 1
        theme_a(THEME_A1, PROG_A1, "Am", FILL_SHORT),        # 2
        theme_a(THEME_A2, PROG_A2, "F", FILL_LONG),          # 3
        theme_b(THEME_B1, PROG_B1, "F", FILL_SHORT),         # 4
        theme_b(THEME_B2, PROG_B2, "Dm", FILL_LONG),         # 5
        solo(SOLO_1, PROG_C1, "Dm", GROOVE_HALF),            # 6
        solo(SOLO_2, PROG_C2, "F", FILL_SHORT),              # 7
        breakdown_1(),                                       # 8
        breakdown_2(),                                       # 9
        snare_roll(),                                        # 10
        theme_a(THEME_AV1, PROG_A1, "Am", FILL_SHORT, GROOVE_B, BASS_DRIVE),  # 11
        theme_a(THEME_AV2, PROG_A2, "F", FILL_LONG, GROOVE_B, BASS_DRIVE),    # 12
        theme_b(THEME_B1, PROG_B1, "F", FILL_SHORT),         # 13
        theme_b(THEME_B2[:3] + [THEME_BF2_END], PROG_B2, "Am", FILL_LONG),  # 14
    ]
    set_effect(patterns[11], 0, BASS, SET_SPEED, 6)
    order = list(range(len(patterns)))
    return patterns, order, 2
