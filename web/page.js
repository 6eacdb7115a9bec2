// The page: starts the worker that runs the PC, shows its frames on the
// canvas when their sound plays, sends the keys typed into the page, and
// plays the sound through an audio worklet once a key has allowed audio.
//
// ?keys=Y2 types those keys when the launcher waits for one; &fast=1 runs
// as fast as the machine can, silently, and window.krvTest reports the run.
import { header, keySlots, playFromRing, sharedMemory, views, wake } from './shared_layout.js';
import { set1Bytes } from './set1_keys.js';

const parameters = new URLSearchParams(location.search);
const fast = parameters.get('fast') === '1';
const canvas = document.getElementById('screen');
if (parameters.get('keys')) document.getElementById('hint').hidden = true;
const context2d = canvas.getContext('2d');

// What a test reads: `done`, then the frames' and the sound's hashes.
const test = { done: false, frames: {}, sound: null, shown: null, audio: { state: 'none', played: 0 } };
window.krvTest = test;

function problem(text) {
  const p = document.getElementById('problem');
  p.textContent = text;
  p.hidden = false;
}

// --- Pictures ---------------------------------------------------------------
// As the window scales: the largest 4:3 picture, each pixel first repeated a
// whole number of times up to at least the picture's size, then scaled
// smoothly to it (host/outputs/frame_scaling.h, sharp_prescale).
const frameCanvas = document.createElement('canvas');
const prescaled = document.createElement('canvas');
let shownFrame = null;

function layOut() {
  const ratio = window.devicePixelRatio || 1;
  let width = window.innerWidth;
  let height = Math.floor((width * 3) / 4);
  if (height > window.innerHeight) {
    height = window.innerHeight;
    width = Math.floor((height * 4) / 3);
  }
  canvas.style.width = `${width}px`;
  canvas.style.height = `${height}px`;
  canvas.width = Math.round(width * ratio);
  canvas.height = Math.round(height * ratio);
  if (shownFrame) draw(shownFrame, canvas);
}

// Draws an indexed frame, or a picture already in RGB (`rgba`), onto `target`.
function sharpScale(source, target) {
  const kx = Math.max(1, Math.ceil(target.width / source.width));
  const ky = Math.max(1, Math.ceil(target.height / source.height));
  prescaled.width = source.width * kx;
  prescaled.height = source.height * ky;
  const p = prescaled.getContext('2d');
  p.imageSmoothingEnabled = false;
  p.drawImage(source, 0, 0, prescaled.width, prescaled.height);
  const t = target.getContext('2d');
  t.imageSmoothingEnabled = true;
  t.imageSmoothingQuality = 'high';
  t.drawImage(prescaled, 0, 0, target.width, target.height);
}

function draw(frame, target) {
  if (frameCanvas.width !== frame.width || frameCanvas.height !== frame.height) {
    frameCanvas.width = frame.width;
    frameCanvas.height = frame.height;
  }
  const f = frameCanvas.getContext('2d');
  const image = f.createImageData(frame.width, frame.height);
  const rgba = new Uint32Array(image.data.buffer);
  const colours = new Uint32Array(256);
  for (let i = 0; i < 256; ++i) {
    const c = frame.palette;
    colours[i] = 0xff000000 | (c[3 * i + 2] << 16) | (c[3 * i + 1] << 8) | c[3 * i];
  }
  for (let i = 0; i < frame.pixels.length; ++i) rgba[i] = colours[frame.pixels[i]];
  f.putImageData(image, 0, 0);
  sharpScale(frameCanvas, target);
}
window.krvSharpScale = sharpScale;

// --- Shared memory, the worker -------------------------------------------------
if (!window.crossOriginIsolated) {
  problem('This page needs cross-origin isolation (the server must send the headers ' +
          'Cross-Origin-Opener-Policy: same-origin and Cross-Origin-Embedder-Policy: ' +
          'require-corp); web.sh serves it that way.');
  throw new Error('not cross-origin isolated');
}
const memory = sharedMemory();
const view = views(memory);
const worker = new Worker(new URL('worker.js', import.meta.url), { type: 'module' });
const frames = [];  // waiting for their sound to play
let doneMessage = null;

worker.onmessage = (event) => {
  const m = event.data;
  if (m.type === 'frame') {
    // Frames whose successor is due already will never be shown (a hidden
    // page draws nothing while its sound plays on).
    frames.push(m);
    const played = Atomics.load(view.header, header.soundPlayed);
    while (frames.length > 1 && (fast || frames[1].due <= played)) frames.shift();
  }
  else if (m.type === 'rate') restartAudio();
  else if (m.type === 'done') doneMessage = m;
  else if (m.type === 'error') problem(`The PC stopped: ${m.message}`);
};
worker.onerror = (event) => problem(`The PC could not start: ${event.message}`);
worker.postMessage({ memory, keys: parameters.get('keys') || '', fast });

function present() {
  const played = Atomics.load(view.header, header.soundPlayed);
  let due = null;
  while (frames.length > 0 && (fast || frames[0].due <= played)) due = frames.shift();
  if (due) {
    shownFrame = due;
    draw(due, canvas);
    test.shown = { number: due.number, showFrame: due.showFrame };
  }
  if (doneMessage && frames.length === 0 && (fast || doneMessage.due <= played)) {
    test.frames = doneMessage.frames;
    test.sound = doneMessage.sound;
    test.done = true;
    doneMessage = null;
  }
  requestAnimationFrame(present);
}
requestAnimationFrame(present);
window.addEventListener('resize', layOut);
layOut();

// --- Sound ---------------------------------------------------------------------
// Opened at the first key (browsers allow audio only after a gesture), at the
// rate of the sound in the ring; again whenever that rate changes.
let audio = null;
let audioWanted = false;

async function restartAudio() {
  if (!audioWanted || fast) return;
  if (audio) audio.close();
  audio = null;
  const rateMilliHz = Atomics.load(view.header, header.soundRateMilliHz);
  if (rateMilliHz === 0) return;  // no sound yet: opened with the first rate
  const context = new AudioContext({ sampleRate: rateMilliHz / 1000 });
  audio = context;
  if (context.audioWorklet) {
    await context.audioWorklet.addModule(new URL('sound_worklet.js', import.meta.url));
    if (audio !== context) return;
    const node = new AudioWorkletNode(context, 'krv-sound', {
      numberOfInputs: 0, outputChannelCount: [2], processorOptions: { memory, rateMilliHz },
    });
    node.port.onmessage = (event) => { test.audio.played = event.data; };
    node.connect(context.destination);
  } else {
    const node = context.createScriptProcessor(2048, 0, 2);
    node.onaudioprocess = (event) => {
      const out = event.outputBuffer;
      test.audio.played += playFromRing(view, out.getChannelData(0), out.getChannelData(1), rateMilliHz);
    };
    node.connect(context.destination);
  }
  context.onstatechange = () => { test.audio.state = context.state; };
  await context.resume();
  test.audio.state = context.state;
}

// --- Keys ----------------------------------------------------------------------
function sendBytes(bytes) {
  const h = view.header;
  for (const byte of bytes) {
    const written = Atomics.load(h, header.keysWritten);
    if (written - Atomics.load(h, header.keysTaken) >= keySlots) return;  // the PC is not listening
    view.keys[written % keySlots] = byte;
    Atomics.store(h, header.keysWritten, written + 1);
  }
  wake(view);
}

function toggleFullscreen() {
  if (document.fullscreenElement) document.exitFullscreen();
  else document.documentElement.requestFullscreen();
}

function stopRun() {
  worker.terminate();
  if (audio) audio.close();
  audio = null;
  Atomics.store(view.header, header.audioPlaying, 0);
  problem('Stopped.');
}

function saveScreenshot() {
  const link = document.createElement('a');
  link.download = 'late_again.png';
  link.href = canvas.toDataURL('image/png');
  link.click();
}

// The host's keys, as in the window; every other key goes to the PC.
function hostKey(event) {
  if (event.code === 'F11' || (event.code === 'Enter' && event.altKey)) return toggleFullscreen;
  if (event.code === 'F12') return saveScreenshot;
  if (event.code === 'F9' && event.ctrlKey) return stopRun;
  return null;
}

window.addEventListener('keydown', (event) => {
  if (!audioWanted) {
    audioWanted = true;
    document.getElementById('hint').hidden = true;
    restartAudio();
  }
  const action = hostKey(event);
  // The browser keeps its own shortcuts (Ctrl or Cmd with a key); the PC sees them too.
  if (action || !(event.ctrlKey || event.metaKey)) event.preventDefault();
  if (action) {
    if (!event.repeat) action();
    return;
  }
  sendBytes(set1Bytes(event.code, true));  // a held key repeats its make code
});
window.addEventListener('keyup', (event) => {
  if (hostKey(event) || event.code === 'F11' || event.code === 'F12') return;
  if (!(event.ctrlKey || event.metaKey)) event.preventDefault();
  sendBytes(set1Bytes(event.code, false));
});
document.getElementById('fullscreen').addEventListener('click', toggleFullscreen);
canvas.focus();
