// The worker that runs the PC (late_again.wasm, web_run.cpp). It never
// returns to its event loop during a run: keys arrive and sound leaves
// through shared memory; pictures and the end of the run go to the page as
// messages. The PC's side calls the functions of `krvWorker` (browser.cpp).
import createLateAgain from './late_again.js';
import { header, keySlots, soundRingFrames, views } from './shared_layout.js';
import { inspectorWorker } from './study_worker.js';

let wasm;
let view;
const wallClock = { lastMs: undefined, owed: 0 };
const waitStepMs = 4;

// With no audio playing, the wall clock plays the sound at its rate; a run
// that fell behind picks up from where it is instead of racing to catch up.
function playByWallClock() {
  const h = view.header;
  const now = performance.now();
  const last = wallClock.lastMs;
  wallClock.lastMs = now;
  if (last === undefined) return;
  wallClock.owed += ((now - last) * Atomics.load(h, header.soundRateMilliHz)) / 1e6;
  const queued = Atomics.load(h, header.soundWritten) - Atomics.load(h, header.soundPlayed);
  const n = Math.min(Math.floor(wallClock.owed), queued);
  wallClock.owed = n === queued ? 0 : wallClock.owed - n;
  Atomics.add(h, header.soundPlayed, n);
}

self.krvWorker = {
  postFrame(number, showFrame, due, width, height, pixels, palette, screenshot) {
    const frame = {
      type: 'frame', number, showFrame, due, width, height, screenshot,
      pixels: wasm.HEAPU8.slice(pixels, pixels + width * height),
      palette: wasm.HEAPU8.slice(palette, palette + 768),
    };
    postMessage(frame, [frame.pixels.buffer, frame.palette.buffer]);
  },

  soundRingFrames() {
    return soundRingFrames;
  },

  postText(text) {
    postMessage({ type: 'text', text });
  },

  writeSound(leftRight, frames) {
    const h = view.header;
    const source = wasm.HEAP16.subarray(leftRight >> 1, (leftRight >> 1) + frames * 2);
    const written = Atomics.load(h, header.soundWritten);
    for (let i = 0; i < frames; ++i) {
      const at = ((written + i) & (soundRingFrames - 1)) * 2;
      view.sound[at] = source[2 * i];
      view.sound[at + 1] = source[2 * i + 1];
    }
    Atomics.store(h, header.soundWritten, written + frames);
  },

  setSoundRate(rateHz) {
    Atomics.store(view.header, header.soundRateMilliHz, Math.round(rateHz * 1000));
    postMessage({ type: 'rate', rateHz });
  },

  soundPlayed() {
    const h = view.header;
    if (Atomics.load(h, header.audioPullFrames) === 0) playByWallClock();
    else wallClock.lastMs = undefined;
    return Atomics.load(h, header.soundPlayed);
  },

  audioPullFrames() {
    return Atomics.load(view.header, header.audioPullFrames);
  },

  audioLatencyMicros() {
    return Atomics.load(view.header, header.audioLatencyMicros);
  },

  waitAMoment() {
    const h = view.header;
    Atomics.wait(h, header.wake, Atomics.load(h, header.wake), waitStepMs);
  },

  takeKeyEvent() {
    const h = view.header;
    const taken = Atomics.load(h, header.keysTaken);
    if (taken === Atomics.load(h, header.keysWritten)) return -1;
    const event = view.keys[taken % keySlots];
    Atomics.store(h, header.keysTaken, taken + 1);
    return event;
  },

  tellKeyboard(keysReached, programWaits) {
    Atomics.store(view.header, header.keysReached, keysReached);
    Atomics.store(view.header, header.programWaits, programWaits);
  },

  stopRequested() {
    return Atomics.load(view.header, header.stop);
  },

  postDone(end, frames, sound) {
    postMessage({ type: 'done', end, frames: JSON.parse(frames), sound });
  },
};

self.onmessage = async (event) => {
  const { memory, keys, fast, holdAt, inspectorControl } = event.data;
  try {
    view = views(memory);
    self.krvWorker.inspector = inspectorWorker(() => wasm, inspectorControl, () => self.krvWorker.stopRequested());
    wasm = await createLateAgain();
    wasm.ccall('krv_web_post_show_facts', null, [], []);
    wasm.ccall('krv_web_run', 'number', ['string', 'number', 'number'], [keys, fast ? 1 : 0, holdAt || 0]);
  } catch (error) {
    postMessage({ type: 'error', message: String(error && error.stack ? error.stack : error) });
  }
};
