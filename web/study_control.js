// The word by which the page's inspector tells a held run what to do next:
// the page writes the show frame to hold at (0: play), then bumps the
// sequence and wakes the worker.
export const control = { sequence: 0, showFrame: 1 };
export const controlWords = 2;

export function controlMemory() {
  return new SharedArrayBuffer(controlWords * 4);
}

export function sendCommand(memory, showFrame) {
  const words = new Int32Array(memory);
  Atomics.store(words, control.showFrame, showFrame);
  Atomics.add(words, control.sequence, 1);
  Atomics.notify(words, control.sequence);
}
