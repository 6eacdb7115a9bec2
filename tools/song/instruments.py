"""The song's instruments, synthesised as signed 8-bit sample data.

Tones are band-limited sums of harmonics, built from whole cycles so that
a loop over whole cycles joins without a click. Drums are rendered at the
sample rate of the note they are played at, so they sound as designed.
"""

import math

# Sample rate of a voice playing at `period` (PAL Paula clock, which the
# periods of the format are counted in).
PAULA_CLOCK_HZ = 3546895.0


def rate_at_period(period):
    return PAULA_CLOCK_HZ / period


class Noise:
    """A 32-bit xorshift generator: the same noise on every run and host."""

    def __init__(self, seed):
        self.state = seed & 0xFFFFFFFF

    def next(self):
        x = self.state
        x ^= (x << 13) & 0xFFFFFFFF
        x ^= x >> 17
        x ^= (x << 5) & 0xFFFFFFFF
        self.state = x
        return x / 2147483648.0 - 1.0  # -1 .. 1


class Sample:
    def __init__(self, name, data, volume, loop_start=0, loop_length=0):
        assert len(data) % 2 == 0 and loop_start % 2 == 0 and loop_length % 2 == 0
        self.name = name
        self.data = data
        self.volume = volume
        self.loop_start = loop_start
        self.loop_length = loop_length


def to_bytes(values, peak=118):
    """Scales floats to signed 8-bit so that the loudest value reaches `peak`."""
    top = max(abs(v) for v in values) or 1.0
    out = bytearray()
    for v in values:
        q = int(round(v * peak / top))
        out.append(max(-127, min(127, q)) & 0xFF)
    return bytes(out)


def soft_clip(x, drive):
    return math.tanh(x * drive) / math.tanh(drive)


def band_limited(phase, harmonics, amplitude_of):
    """One value of sum_k amplitude_of(k) * sin(2 pi k phase), k = 1..harmonics."""
    total = 0.0
    for k in range(1, harmonics + 1):
        a = amplitude_of(k)
        if a:
            total += a * math.sin(2.0 * math.pi * k * phase)
    return total


def lowpass_gain(k, cutoff, resonance):
    """A smooth two-pole-like response over harmonic number, with a bump at the cutoff."""
    x = k / cutoff
    return 1.0 / math.sqrt(1.0 + x**4) * (1.0 + resonance * math.exp(-((x - 1.0) ** 2) * 6.0))


def bass():
    """Saw-square blend through a closing resonant filter: 16 plucked cycles, then one looped."""
    cycle = 64
    attack_cycles = 16
    total = cycle * (attack_cycles + 1)
    values = []
    for i in range(total):
        t = min(i / (cycle * attack_cycles), 1.0)  # 0 .. 1 over the pluck
        cutoff = 3.2 + 14.0 * (1.0 - t) ** 2.2
        resonance = 0.9 * (1.0 - t) + 0.35

        def amp(k, cutoff=cutoff, resonance=resonance):
            saw = 1.0 / k
            square = 1.0 / k if k % 2 else 0.0
            return (0.55 * saw + 0.45 * square) * lowpass_gain(k, cutoff, resonance)

        level = 0.78 + 0.22 * (1.0 - t) ** 2
        values.append(level * band_limited(i / cycle, 31, amp))
    values = [soft_clip(v, 1.4) for v in values]
    return Sample("bass", to_bytes(values, 120), 40, cycle * attack_cycles, cycle)


def lead():
    """Pulse plus saw, its pulse width swept once around a 64-cycle loop; a brighter
    attack of 8 cycles in front."""
    cycle = 32
    attack_cycles = 8
    loop_cycles = 64
    values = []
    for i in range((attack_cycles + loop_cycles) * cycle):
        cycles = i / cycle
        in_loop = max(cycles - attack_cycles, 0.0)
        width = 0.5 + 0.28 * math.sin(2.0 * math.pi * in_loop / loop_cycles)
        bright = 1.0 + 1.5 * max(1.0 - cycles / attack_cycles, 0.0)

        def amp(k, width=width, bright=bright):
            sigma = math.sin(math.pi * k / 16) / (math.pi * k / 16)  # tames the ringing
            pulse = 2.0 * math.sin(math.pi * k * width) / k
            tilt = min(bright * 9.0 / (k + 8.0), 1.6)
            return (0.7 * pulse + 0.45 / k) * sigma * tilt

        values.append(band_limited(cycles, 15, amp))
    return Sample("lead", to_bytes(values, 116), 62, attack_cycles * cycle, loop_cycles * cycle)


def pluck():
    """Narrow pulse for the arpeggios: a quick bright decay to a quiet sustained cycle."""
    cycle = 64
    decay_cycles = 20
    values = []
    sustain = 0.4
    for i in range((decay_cycles + 1) * cycle):
        t = min(i / (decay_cycles * cycle), 1.0)
        level = sustain + (1.0 - sustain) * (1.0 - t) ** 3
        cutoff = 6.0 + 18.0 * (1.0 - t) ** 2

        def amp(k, cutoff=cutoff):
            pulse = 2.0 * math.sin(math.pi * k * 0.3) / k
            return pulse * lowpass_gain(k, cutoff, 0.2)

        values.append(level * band_limited(i / cycle, 31, amp))
    return Sample("pluck", to_bytes(values, 118), 54, decay_cycles * cycle, cycle)


def pad():
    """Two soft saws 1/64 apart, looped over the 64 cycles in which they beat once."""
    cycle = 64
    cycles = 64
    length = cycle * cycles
    values = []
    for i in range(length):
        p1 = i / cycle
        p2 = i * (cycles + 1) / length

        def amp(k):
            return 1.0 / k * lowpass_gain(k, 7.0, 0.0)

        values.append(band_limited(p1, 20, amp) + band_limited(p2, 20, amp))
    return Sample("pad", to_bytes(values, 112), 48, 0, length)


def kick():
    """Sine dropping from 160 Hz to 46 Hz with a click; played at C-2."""
    rate = rate_at_period(428)
    length = 2304
    noise = Noise(0x4B1C)
    values = []
    phase = 0.0
    for i in range(length):
        t = i / rate
        freq = 46.0 + 115.0 * math.exp(-t / 0.03)
        phase += freq / rate
        body = math.sin(2.0 * math.pi * phase) * math.exp(-t / 0.16)
        click = noise.next() * math.exp(-t / 0.0025) * 0.35
        fade = min(1.0, (length - i) / 400.0)
        values.append(soft_clip(body * 1.1 + click, 1.8) * fade)
    return Sample("kick", to_bytes(values, 124), 64)


def snare():
    """Two detuned tones and band-passed noise; played at C-3."""
    rate = rate_at_period(214)
    length = 3072
    noise = Noise(0x5A4E)
    values = []
    low = 0.0
    prev = 0.0
    for i in range(length):
        t = i / rate
        tone = (math.sin(2.0 * math.pi * 185.0 * t * (1.0 - 0.3 * t))
                + 0.6 * math.sin(2.0 * math.pi * 330.0 * t)) * math.exp(-t / 0.035)
        n = noise.next()
        low += 0.55 * (n - low)  # soften the top
        band = low - prev * 0.6  # and thin the bottom
        prev = low
        rattle = band * (0.75 * math.exp(-t / 0.055) + 0.25 * math.exp(-t / 0.012))
        fade = min(1.0, (length - i) / 500.0)
        values.append(soft_clip(0.8 * tone + 1.1 * rattle, 1.5) * fade)
    return Sample("snare", to_bytes(values, 122), 58)


def hihat(name, length, decay_s, volume):
    """High-passed noise with metallic partials; played at B-3."""
    rate = rate_at_period(113)
    noise = Noise(0x4B4A + length)
    partials = (3140.0, 4570.0, 5420.0, 7850.0, 9600.0)
    values = []
    prev = 0.0
    for i in range(length):
        t = i / rate
        n = noise.next()
        high = n - prev
        prev = n
        metal = sum(math.sin(2.0 * math.pi * f * t) for f in partials) / len(partials)
        env = math.exp(-t / decay_s) * min(1.0, i / 12.0)
        fade = min(1.0, (length - i) / 200.0)
        values.append((0.8 * high + 0.35 * metal) * env * fade)
    return Sample(name, to_bytes(values, 110), volume)


def all_samples():
    """The instruments in sample-number order (sample 1 first)."""
    return [
        kick(),
        snare(),
        hihat("closed hat", 1280, 0.012, 40),
        hihat("open hat", 4096, 0.06, 34),
        bass(),
        lead(),
        pluck(),
        pad(),
    ]
