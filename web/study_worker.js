// The inspector's side of the worker (study_browser.cpp calls it): the
// show's facts, a seek's progress and the held frame go to the page; the
// page's commands come through a word of shared memory of the inspector's
// own (study.js writes it), waited on with no timeout: a held run takes
// no time at all.
import { control } from './study_control.js';

export function inspectorWorker(wasmOf, controlMemory, stopped) {
  // A fast run has none: it never holds.
  const words = controlMemory ? new Int32Array(controlMemory) : null;
  let seen = words ? Atomics.load(words, control.sequence) : 0;
  return {
    postShowFacts(json) {
      postMessage({ type: 'showFacts', facts: JSON.parse(json) });
    },

    postSeekProgress(showFrame, target) {
      postMessage({ type: 'seeking', showFrame, target });
    },

    postHeld(number, width, height, pixels, palette, colours, screenshot, planes, planeBytes,
             moment, hash) {
      const wasm = wasmOf();
      const held = {
        type: 'held', number, width, height, screenshot, moment, hash,
        pixels: wasm.HEAPU8.slice(pixels, pixels + width * height),
        palette: wasm.HEAPU8.slice(palette, palette + 768),
        colours: wasm.HEAPU32.slice(colours >> 2, (colours >> 2) + 256),
        planes: wasm.HEAPU8.slice(planes, planes + 4 * planeBytes),
      };
      postMessage(held, [held.pixels.buffer, held.palette.buffer, held.colours.buffer, held.planes.buffer]);
    },

    // 0: play; else the show frame to hold at next.
    waitForCommand() {
      for (;;) {
        if (stopped()) return 0;
        Atomics.wait(words, control.sequence, seen);
        const now = Atomics.load(words, control.sequence);
        if (now === seen) continue;
        seen = now;
        return Atomics.load(words, control.showFrame);
      }
    },
  };
}
