// The memory that the page, the worker and the audio worklet share: a header
// of 32-bit counters, the key events on their way to the PC, and the ring of
// sound on its way to the worklet. Counters only grow; ring positions are
// counters modulo the ring's size.

export const header = {
  soundWritten: 0,     // sample frames the worker has put into the ring
  soundPlayed: 1,      // sample frames taken out by the worklet or the wall clock
  soundRateMilliHz: 2, // the rate of the sound now in the ring
  audioPullFrames: 3,  // what the audio takes at a time, while it plays; else 0
  keysWritten: 4,      // key events the page has sent
  keysTaken: 5,        // key events the worker has taken
  wake: 6,             // bumped whenever the worker may have something to do
  stop: 7,             // 1 once the user has ended the run (Ctrl+F9)
  keysReached: 8,      // key events the PC has been given
  programWaits: 9,     // 1 while a program waits for a key
  audioLatencyMicros: 10, // from the worklet's taking sound to its being heard, as the browser says
};
const headerWords = 11;
export const keySlots = 64;
export const soundRingFrames = 1 << 16; // about 1.5 s at the card's fastest rate

const keyBytes = keySlots * 4;
const soundBytes = soundRingFrames * 2 * 2;

export function sharedMemory() {
  return new SharedArrayBuffer(headerWords * 4 + keyBytes + soundBytes);
}

export function views(buffer) {
  return {
    header: new Int32Array(buffer, 0, headerWords),
    keys: new Int32Array(buffer, headerWords * 4, keySlots),
    sound: new Int16Array(buffer, headerWords * 4 + keyBytes, soundRingFrames * 2),
  };
}

// A key event as its slot holds it (browser.cpp reads it): the key's HID
// usage, bit 16 while the key is down, and from bit 17 the ASCII character
// it typed on the user's layout (0 for none).
export function keyEvent(usage, pressed, typed = 0) {
  return usage | (pressed ? 1 << 16 : 0) | ((typed & 0x7f) << 17);
}

// Wakes the worker from its wait.
export function wake(view) {
  Atomics.add(view.header, header.wake, 1);
  Atomics.notify(view.header, header.wake);
}

// Fills one render quantum (two channels) from the ring, when the sound in it
// has the rate the output runs at; silence where there is none. Returns the
// sample frames taken.
export function playFromRing(view, left, right, rateMilliHz) {
  const h = view.header;
  Atomics.store(h, header.audioPullFrames, left.length);
  let taken = 0;
  if (Atomics.load(h, header.soundRateMilliHz) === rateMilliHz) {
    const played = Atomics.load(h, header.soundPlayed);
    taken = Math.min(left.length, Atomics.load(h, header.soundWritten) - played);
    for (let i = 0; i < taken; ++i) {
      const at = ((played + i) & (soundRingFrames - 1)) * 2;
      left[i] = view.sound[at] / 32768;
      right[i] = view.sound[at + 1] / 32768;
    }
    Atomics.add(h, header.soundPlayed, taken);
    wake(view);
  }
  left.fill(0, taken);
  right.fill(0, taken);
  return taken;
}
