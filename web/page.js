// The page: starts the worker that runs the PC, shows its frames on the
// canvas when their sound plays, sends the keys typed into the page, and
// plays the sound through an audio worklet once a key has allowed audio.
//
// ?keys=Y2 types those keys when the launcher waits for one; &fast=1 runs
// as fast as the machine can, silently, with no keys but those, and
// window.krvTest reports the run.
import { header, headerWords, keyEvent, keySlots, playFromRing, sharedMemory, views, wake } from './shared_layout.js';
import { createInspector } from './inspector.js';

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
}

function say(text) {
  hint.textContent = text;
  hint.hidden = false;
}

// The front ends' rules that the page applies itself (page_rules.wasm): the
// window's scaling, the host keys, and the keyboard's keys by their code.
const rules = (await WebAssembly.instantiateStreaming(fetch(new URL('page_rules.wasm', import.meta.url))))
  .instance.exports;
rules._initialize();

// --- Pictures ---------------------------------------------------------------
// As the window scales, by the window's own rule (host/outputs/frame_scaling.h):
// the largest 4:3 picture in the page, each pixel first repeated a whole
// number of times up to at least the picture's size, then scaled smoothly to it.
const frameCanvas = document.createElement('canvas');
const prescaled = document.createElement('canvas');
let shownFrame = null;

// In device pixels, so that the picture is as sharp as the screen.
function layOut() {
  const ratio = window.devicePixelRatio || 1;
  const area = inspector ? inspector.pictureArea() : { width: window.innerWidth, height: window.innerHeight };
  const areaWidth = Math.floor(area.width * ratio);
  const areaHeight = Math.floor(area.height * ratio);
  canvas.width = rules.krv_picture_width(areaWidth, areaHeight);
  canvas.height = rules.krv_picture_height(areaWidth, areaHeight);
  canvas.style.width = `${canvas.width / ratio}px`;
  canvas.style.height = `${canvas.height / ratio}px`;
  if (inspector) inspector.placed(canvas);
  if (shownFrame) draw(shownFrame, canvas);
}

// Draws a picture (a canvas or an image of the frame's own size) onto `target`.
function sharpScale(source, target) {
  const size = [source.width, source.height, target.width, target.height];
  prescaled.width = source.width * rules.krv_prescale_x(...size);
  prescaled.height = source.height * rules.krv_prescale_y(...size);
  const p = prescaled.getContext('2d');
  p.imageSmoothingEnabled = false;
  p.drawImage(source, 0, 0, prescaled.width, prescaled.height);
  const t = target.getContext('2d');
  t.imageSmoothingEnabled = true;
  t.imageSmoothingQuality = 'high';
  t.drawImage(prescaled, 0, 0, target.width, target.height);
}

// An indexed frame onto `target`, its colours as the image data holds them.
function draw(frame, target) {
  if (frameCanvas.width !== frame.width || frameCanvas.height !== frame.height) {
    frameCanvas.width = frame.width;
    frameCanvas.height = frame.height;
  }
  const f = frameCanvas.getContext('2d');
  const image = f.createImageData(frame.width, frame.height);
  const rgba = new Uint32Array(image.data.buffer);
  for (let i = 0; i < frame.pixels.length; ++i) rgba[i] = frame.colours[frame.pixels[i]];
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
// The worker sends each frame when it is due; the newest is drawn at the
// next animation frame (a hidden page draws none while its sound plays on).
let newFrame = null;

function onWorkerMessage(event) {
  const m = event.data;
  if (inspector && inspector.message(m)) return;
  if (m.type === 'frame') {
    newFrame = m;
    presentSoon();
  }
  else if (m.type === 'rate') restartAudio();
  else if (m.type === 'done') {
    if (m.end === 'stopped') newFrame = null;  // at once: what is on its way is not shown
    else showNewFrame();
    report(m);
  }
  else if (m.type === 'error') problem(`The PC stopped: ${m.message}`);
}

// The inspector restarts the run to hold it at a show frame (inspector.js):
// a fresh worker, and the shared memory as at the start.
const inspector = fast ? null : createInspector({
  test, layOut, start: startRun, show(frame) { newFrame = frame; presentSoon(); },
});
let worker = null;
function startRun(holdAt) {
  if (worker) {
    worker.terminate();
    closeAudio();
    for (let i = 0; i < headerWords; ++i) Atomics.store(view.header, i, 0);
    Object.assign(test, { done: false, end: null });
    newFrame = null;  // the old run's
  }
  const run = new Worker(new URL('worker.js', import.meta.url), { type: 'module' });
  worker = run;
  run.onmessage = (event) => { if (worker === run) onWorkerMessage(event); };
  run.onerror = (event) => problem(`The PC could not start: ${event.message}`);
  const keys = parameters.get('keys') || (holdAt ? 'Y2' : '');  // a held run answers for itself
  run.postMessage({ memory, keys, fast, holdAt, inspectorControl: inspector && inspector.control });
  if (holdAt) hint.hidden = true;
  if (inspector) inspector.started(holdAt);
}
startRun(inspector && inspector.startFrame());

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

function showNewFrame() {
  if (!newFrame) return;
  shownFrame = newFrame;
  newFrame = null;
  draw(shownFrame, canvas);
  test.shown = { number: shownFrame.number, showFrame: shownFrame.showFrame };
  if (inspector) inspector.shown(shownFrame);
}

// At every animation frame while frames come; a held page draws none and
// costs nothing until the next one comes.
let presenting = false;
function present() {
  showNewFrame();
  presenting = !(inspector && inspector.holding());
  if (presenting) requestAnimationFrame(present);
}
function presentSoon() {
  if (!presenting) requestAnimationFrame(present);
  presenting = true;
}

// --- Sound ---------------------------------------------------------------------
// Opened at the first key (browsers allow audio only after a gesture), at the
// rate of the sound in the ring; again whenever that rate changes.
let audio = null;
let audioWanted = false;

function closeAudio() {
  if (audio) audio.close();
  audio = null;
  Atomics.store(view.header, header.audioPullFrames, 0);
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
// The keyboard's keys by their KeyboardEvent.code, from its table in the module.
const usageOfCode = new Map();
for (let i = 0; i < rules.krv_key_count(); ++i) {
  const name = new Uint8Array(rules.memory.buffer, rules.krv_key_code(i));
  usageOfCode.set(String.fromCharCode(...name.subarray(0, name.indexOf(0))), rules.krv_key_usage(i));
}
// A key the PC keyboard does not have (HID usage 0) still answers "press a key".
function keyOf(event) {
  return usageOfCode.get(event.code) ?? 0;
}

// The worker turns the key into the PC keyboard's bytes.
function sendKey(event, pressed) {
  const h = view.header;
  const written = Atomics.load(h, header.keysWritten);
  if (written - Atomics.load(h, header.keysTaken) >= keySlots) return;  // the PC is not listening
  view.keys[written % keySlots] = keyEvent(keyOf(event), pressed);
  Atomics.store(h, header.keysWritten, written + 1);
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
  if (inspector) inspector.release();
}

// The picture on the canvas as a person sees it (4:3), named as the window
// names its screenshots, by the frame's number.
function saveScreenshot() {
  if (!shownFrame) return;
  const name = shownFrame.screenshot;
  canvas.toBlob((png) => {
    const link = document.createElement('a');
    link.download = name;
    link.href = URL.createObjectURL(png);
    link.click();
    setTimeout(() => URL.revokeObjectURL(link.href), 10_000);
  }, 'image/png');
}

// The host's keys, as in the window (host/run/front_end_keys.h), in the
// order of host::HostAction; null for a key that goes to the PC.
const hostActions = [null, toggleFullscreen, saveScreenshot, stopRun];
function hostAction(event) {
  return hostActions[rules.krv_host_action(keyOf(event), event.ctrlKey, event.altKey)];
}

window.addEventListener('keydown', (event) => {
  if (!audioWanted) {
    audioWanted = true;
    hint.hidden = true;
    restartAudio();
  } else if (audio && audio.state === 'suspended') {
    audio.resume();  // the browser allows no sound at a modifier alone: at the next key
  }
  const action = hostAction(event);
  if (!action && inspector && inspector.key(event, true)) return event.preventDefault();
  // The browser keeps its own shortcuts (Ctrl or Cmd with a key); the PC sees them too.
  if (action || !(event.ctrlKey || event.metaKey)) event.preventDefault();
  if (action) {
    if (!event.repeat) action();
    return;
  }
  sendKey(event, true);  // a held key repeats its make code
});
window.addEventListener('keyup', (event) => {
  if (hostAction(event)) return;  // never reaches the PC, pressed, held or let go
  if (inspector && inspector.key(event, false)) return event.preventDefault();
  if (!(event.ctrlKey || event.metaKey)) event.preventDefault();
  sendKey(event, false);
});
document.getElementById('fullscreen').addEventListener('click', toggleFullscreen);
// A click (the inspector's Play, say) allows sound as a key does.
window.addEventListener('pointerdown', () => {
  if (!audioWanted) {
    audioWanted = true;
    restartAudio();
  }
});
canvas.focus();

window.addEventListener('resize', layOut);
layOut();
presentSoon();
