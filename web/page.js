// The page: starts the worker that runs the PC, shows its frames on the
// canvas when their sound plays, sends the keys typed into the page, and
// plays the sound through an audio worklet once a key has allowed audio.
//
// ?keys=Y2 types those keys when the launcher waits for one; &fast=1 runs
// as fast as the machine can, silently, with no keys but those, and
// window.krvTest reports the run.
import { header, keySlots, playFromRing, sharedMemory, views, wake } from './shared_layout.js';
import { set1Bytes } from './set1_keys.js';
import { dialogue } from './dialogue.js';
import { controlsAway } from './page_controls.js';

const parameters = new URLSearchParams(location.search);
const fast = parameters.get('fast') === '1';
const canvas = document.getElementById('screen');
const hint = document.getElementById('hint');
if (parameters.get('keys') || fast) hint.hidden = true;

// What a test reads: `done` and how the run ended (`end`: finished, stopped
// or keys_ran_out), then the frames' and the sound's hashes.
const test = {
  done: false, end: null, frames: {}, sound: null, shown: null, audio: { state: 'none', played: 0 },
};
window.krvTest = test;

function problem(text) {
  const p = document.getElementById('problem');
  p.textContent = text;
  p.hidden = false;
  hint.hidden = true;
}

function say(text) {
  hint.textContent = text;
  hint.hidden = false;
}

// --- Pictures ---------------------------------------------------------------
// As the window scales, by the window's own rule compiled for the page
// (page_scaling.wasm, host/outputs/frame_scaling.h): the largest 4:3 picture
// in the page, each pixel first repeated a whole number of times up to at
// least the picture's size, then scaled smoothly to it. The module is ready
// before the first picture is drawn (at the end of this file).
const scalingModule = WebAssembly.instantiateStreaming(fetch(new URL('page_scaling.wasm', import.meta.url)));
let scaling = null;
const frameCanvas = document.createElement('canvas');
const prescaled = document.createElement('canvas');
let shownFrame = null;

// In device pixels, so that the picture is as sharp as the screen.
function layOut() {
  const ratio = window.devicePixelRatio || 1;
  const areaWidth = Math.floor(window.innerWidth * ratio);
  const areaHeight = Math.floor(window.innerHeight * ratio);
  canvas.width = scaling.krv_picture_width(areaWidth, areaHeight);
  canvas.height = scaling.krv_picture_height(areaWidth, areaHeight);
  canvas.style.width = `${canvas.width / ratio}px`;
  canvas.style.height = `${canvas.height / ratio}px`;
  if (shownFrame) draw(shownFrame, canvas);
}

// Draws a picture (a canvas or an image of the frame's own size) onto `target`.
// The smooth step is bilinear, as the window's linear scale (and cheap).
function sharpScale(source, target) {
  const size = [source.width, source.height, target.width, target.height];
  const width = source.width * scaling.krv_prescale_x(...size);
  const height = source.height * scaling.krv_prescale_y(...size);
  // A canvas given its size again is cleared and made anew.
  if (prescaled.width !== width || prescaled.height !== height) {
    prescaled.width = width;
    prescaled.height = height;
  }
  const p = prescaled.getContext('2d');
  p.imageSmoothingEnabled = false;
  p.drawImage(source, 0, 0, width, height);
  const t = target.getContext('2d');
  t.imageSmoothingEnabled = true;
  t.imageSmoothingQuality = 'low';
  t.drawImage(prescaled, 0, 0, target.width, target.height);
}

// An indexed frame onto `target`.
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

// --- Isolation, offline -------------------------------------------------------
// The worker shares memory with the page, which browsers allow only to a
// cross-origin isolated page. service_worker.js isolates it where the server
// does not; on the first visit it installs itself and reloads the page.
const serviceWorkers = window.isSecureContext ? navigator.serviceWorker : undefined;
const firstVisit = Boolean(serviceWorkers) && !serviceWorkers.controller;
if (!window.crossOriginIsolated) {
  const cannot = () => problem(
    window.isSecureContext
      ? 'This browser keeps the page from starting the intro: it needs a service worker, which this ' +
        'window does not allow (a private window?). Try a normal window of a current browser.'
      : 'The intro starts only from a secure address: open this page through https://.');
  // Opened as a file, index.html says how to open the page.
  if (location.protocol === 'file:') hint.hidden = true;
  else if (firstVisit) {
    say('Getting the intro ready…');
    serviceWorkers.register(new URL('service_worker.js', import.meta.url)).catch(cannot);
    setTimeout(cannot, 20_000);  // the reload has not come
  } else cannot();
  await new Promise(() => {});  // nothing more runs on this page
}
// Where the server isolates the page itself, the service worker still keeps it for offline play.
serviceWorkers?.register(new URL('service_worker.js', import.meta.url)).catch(() => {});
// A new build's service worker has taken over: before the run has taken a
// key, the page starts again with the new build's files.
serviceWorkers?.addEventListener('controllerchange', () => {
  if (!firstVisit && !audioWanted && !fast) location.reload();
});

// --- Shared memory, the worker -------------------------------------------------
const memory = sharedMemory();
const view = views(memory);
const worker = new Worker(new URL('worker.js', import.meta.url), { type: 'module' });
const frames = [];  // waiting for their sound to play
const texts = [];   // what the BIOS printed, waiting likewise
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
  else if (m.type === 'text') texts.push(m);
  else if (m.type === 'rate') restartAudio();
  else if (m.type === 'done' && m.end === 'stopped') {
    frames.length = 0;  // at once: what is queued is not shown
    report(m);
  }
  else if (m.type === 'done') doneMessage = m;
  else if (m.type === 'error') problem(`The PC stopped: ${m.message}`);
};
worker.onerror = (event) => problem(`The PC could not start: ${event.message}`);
worker.postMessage({ memory, keys: parameters.get('keys') || '', fast });

// The run has ended and what it showed has been shown.
function report(done) {
  closeAudio();
  Object.assign(test, { frames: done.frames, sound: done.sound, end: done.end, done: true });
  if (done.end === 'stopped') problem('Stopped (Ctrl+F9). Reload the page to watch again.');
  else if (done.end === 'keys_ran_out')
    problem('The launcher waits for a key, and a fast run takes none from the page: ' +
            'give the answers in the address, for example ?keys=Y2&fast=1');
  else say('The end. Reload the page to watch again.');
}

function present() {
  const played = Atomics.load(view.header, header.soundPlayed);
  let due = null;
  while (frames.length > 0 && (fast || frames[0].due <= played)) due = frames.shift();
  if (due) {
    shownFrame = due;
    draw(due, canvas);
    test.shown = { number: due.number, showFrame: due.showFrame };
    showOnScreen(due.showFrame > 0);
  }
  while (texts.length > 0 && (fast || texts[0].due <= played)) printed(texts.shift().text);
  if (doneMessage && frames.length === 0 && (fast || doneMessage.due <= played)) {
    report(doneMessage);
    doneMessage = null;
  }
  requestAnimationFrame(present);
}

// --- The dialogue, the controls ------------------------------------------------
// The BIOS's text goes into a log for screen readers, and the question's
// answers get buttons; the show hides them, and the page's own controls
// until the pointer moves. Once the show has run, the closing words say
// that a key (or a tap on the picture) ends it.
const touch = window.matchMedia('(hover: none) and (pointer: coarse)').matches;
const said = dialogue(document.getElementById('said'), fast ? null : document.getElementById('answers'), pressKey);
const showRuns = controlsAway();
let showHasRun = false;

function showOnScreen(on) {
  showRuns(on);
  if (on) said.withdraw();
  showHasRun = showHasRun || on;
}

function printed(text) {
  said.printed(text);
  if (showHasRun && !fast && !test.done) say(touch ? 'A tap on the picture ends the intro.' : 'A key ends the intro.');
}

// A key of the PC from the page's buttons or a tap: the first one starts the sound.
function pressKey(code, down) {
  wantSound();
  sendBytes(set1Bytes(code, down));
}

// At the closing screen a tap on the picture is a key (before, the PC takes none from it).
canvas.addEventListener('pointerdown', () => {
  if (showHasRun) pressKey('Space', true);
});
canvas.addEventListener('pointerup', () => {
  if (showHasRun) pressKey('Space', false);
});

// --- Sound ---------------------------------------------------------------------
// Opened at the first key (browsers allow audio only after a gesture), at the
// rate of the sound in the ring; again whenever that rate changes.
let audio = null;
let audioWanted = false;

// The user has pressed a key or tapped: the sound may start.
function wantSound() {
  if (audioWanted) return;
  audioWanted = true;
  hint.hidden = true;
  restartAudio();
}

function closeAudio() {
  if (audio) audio.close();
  audio = null;
  Atomics.store(view.header, header.audioPlaying, 0);
}

async function restartAudio() {
  if (!audioWanted || fast || test.done) return;
  closeAudio();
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

// The worker ends the run at its next service point and reports it.
function stopRun() {
  Atomics.store(view.header, header.stop, 1);
  wake(view);
}

// The picture on the canvas as a person sees it (4:3), named as the window
// names its screenshots, by the frame's number.
function saveScreenshot() {
  if (!shownFrame) return;
  const name = `late_again_${String(shownFrame.number).padStart(6, '0')}.png`;
  canvas.toBlob((png) => {
    const link = document.createElement('a');
    link.download = name;
    link.href = URL.createObjectURL(png);
    link.click();
    setTimeout(() => URL.revokeObjectURL(link.href), 10_000);
  }, 'image/png');
}

// The host's keys, as in the window; every other key goes to the PC.
function hostKey(event) {
  if (event.code === 'F11' || (event.code === 'Enter' && event.altKey)) return toggleFullscreen;
  if (event.code === 'F12') return saveScreenshot;
  if (event.code === 'F9' && event.ctrlKey) return stopRun;
  return null;
}

window.addEventListener('keydown', (event) => {
  wantSound();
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

scaling = (await scalingModule).instance.exports;
scaling._initialize();
window.addEventListener('resize', layOut);
layOut();
requestAnimationFrame(present);
