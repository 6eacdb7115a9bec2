// The page: starts the worker that runs the PC, shows its frames on the
// canvas when their sound plays, sends the keys typed into the page, and
// plays the sound through an audio worklet once a key has allowed audio.
//
// ?keys=Y2 types those keys when the launcher waits for one; &fast=1 runs
// as fast as the machine can, silently, with no keys but those, and
// window.krvTest reports the run.
import { header, keyEvent, keySlots, playFromRing, sharedMemory, views, wake } from './shared_layout.js';
import { dialogue } from './dialogue.js';
import { controlsAway } from './page_controls.js';
import { createInspector } from './study.js';

const parameters = new URLSearchParams(location.search);
const fast = parameters.get('fast') === '1';
const canvas = document.getElementById('screen');
const hint = document.getElementById('hint');
if (parameters.get('keys') || fast) hint.hidden = true;

// What a test reads: `done` and how the run ended (`end`: finished, stopped
// or keys_ran_out), then the frames' and the sound's hashes.
// `sync`: how far from its sound each picture was drawn while the audio
// played (milliseconds, positive when late), from the latency the browser reports.
const test = {
  done: false, end: null, frames: {}, sound: null, shown: null, audio: { state: 'none', played: 0 },
  sync: { pictures: 0, sumMs: 0, earliestMs: Infinity, latestMs: -Infinity, latencyMs: 0 },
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

// The front ends' rules that the page applies itself (page_rules.wasm): the
// window's scaling and its scaler, the host keys, and the keyboard's keys by
// their code. Its memory grows where a picture needs it: nothing else is asked of the page.
const rules = (await WebAssembly.instantiateStreaming(fetch(new URL('page_rules.wasm', import.meta.url)), {
  env: { emscripten_notify_memory_growth() {} },
  wasi_snapshot_preview1: { proc_exit(code) { throw new Error(`page_rules.wasm stopped (${code})`); } },
})).instance.exports;
rules._initialize();

// --- Pictures ---------------------------------------------------------------
// As the window scales, by the window's own rule and scaler
// (host/outputs/frame_scaling.h, rgb_scaler.h): the largest 4:3 picture in
// the page, each pixel first repeated a whole number of times up to at least
// the picture's size, then scaled smoothly to it. The picture is made in
// page_rules.wasm's memory and put onto the canvas band by band: only the
// rows that read a changed row of the frame (a blinking cursor, a ball).
const screen = canvas.getContext('2d', { alpha: false });  // opaque: cheaper to put on the screen
let shownFrame = null;
// The canvas holds the picture of the frame scaled last.
let kept = false;
let picture = null;  // an ImageData over the module's memory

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
  kept = false;  // a canvas given its size is cleared
  if (inspector) inspector.placed(canvas);
  if (shownFrame) draw(shownFrame);
}

// `frame` scaled into the module's picture for `width` x `height`; returns
// the bands written and the picture as image data.
function scaled(frame, width, height, keep) {
  const pixels = rules.krv_frame_pixels(frame.width, frame.height);
  const palette = rules.krv_frame_palette();
  const out = rules.krv_picture(width, height);
  // Views taken after the calls that may grow the memory, which detaches the old ones.
  new Uint8Array(rules.memory.buffer, pixels, frame.pixels.length).set(frame.pixels);
  new Uint8Array(rules.memory.buffer, palette, 768).set(frame.palette);
  const bands = [];
  for (let i = 0, n = rules.krv_scale_frame(keep ? 1 : 0); i < n; ++i)
    bands.push([rules.krv_band_first(i), rules.krv_band_rows(i)]);
  const memory = rules.memory.buffer;
  if (!picture || picture.data.buffer !== memory || picture.data.byteOffset !== out ||
      picture.width !== width || picture.height !== height)
    picture = new ImageData(new Uint8ClampedArray(memory, out, width * height * 4), width, height);
  return bands;
}

// A frame onto the canvas.
function draw(frame) {
  const bands = scaled(frame, canvas.width, canvas.height, kept);
  for (const [first, rows] of bands) screen.putImageData(picture, 0, 0, 0, first, canvas.width, rows);
  kept = true;
}
// For the tests: a frame (pixels and palette) as the page scales it for
// `target`, a canvas of the picture's size; the next frame is drawn whole.
window.krvSharpScale = (frame, target) => {
  scaled(frame, target.width, target.height, false);
  target.getContext('2d').putImageData(picture, 0, 0);
  kept = false;
};
// For the tests: the largest difference of a colour component between the
// canvas, drawn band by band, and the frame on it drawn whole.
window.krvBandCheck = () => {
  const before = screen.getImageData(0, 0, canvas.width, canvas.height).data;
  kept = false;
  draw(shownFrame);
  const after = screen.getImageData(0, 0, canvas.width, canvas.height).data;
  let largest = 0;
  for (let i = 0; i < after.length; ++i) largest = Math.max(largest, Math.abs(after[i] - before[i]));
  return largest;
};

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
  document.getElementById('fullscreen').hidden = true;  // nothing to show in full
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
let memory = sharedMemory();
let view = views(memory);
// The worker sends each frame when it is due; the newest is drawn at the
// next animation frame (a hidden page draws none while its sound plays on).
// The BIOS's text comes when it is due too.
let newFrame = null;

function onWorkerMessage(event) {
  const m = event.data;
  if (inspector && inspector.message(m)) return;
  if (m.type === 'frame') {
    newFrame = m;
    presentSoon();
  }
  else if (m.type === 'text') printed(m.text);
  else if (m.type === 'rate') restartAudio();
  else if (m.type === 'done') {
    if (m.end === 'stopped') newFrame = null;  // at once: what is on its way is not shown
    else showNewFrame();
    report(m);
  }
  else if (m.type === 'error') problem(`The PC stopped: ${m.message}`);
}

// The inspector restarts the run to hold it at a show frame (study.js): a
// fresh worker with fresh shared memory, which the old run's worker and
// audio, stopping in their own time, no longer reach.
const inspector = fast ? null : createInspector({
  test, layOut, start: startRun, show(frame) { newFrame = frame; presentSoon(); },
});
let worker = null;
function startRun(holdAt) {
  if (worker) {
    worker.terminate();
    closeAudio();
    memory = sharedMemory();
    view = views(memory);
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
  draw(shownFrame);
  test.shown = { number: shownFrame.number, showFrame: shownFrame.showFrame };
  showOnScreen(shownFrame.showFrame > 0);
  measureSync(shownFrame);
  if (inspector) inspector.shown(shownFrame);
}

// Once the audio has played a second: the browser reports its output's
// latency only when the output runs.
function measureSync(frame) {
  if (!audio || audio.state !== 'running' || audio.currentTime < 1) return;
  if (Atomics.load(view.header, header.audioPullFrames) === 0) return;
  const rate = Atomics.load(view.header, header.soundRateMilliHz) / 1000;
  const latency = tellLatency();
  const heard = Atomics.load(view.header, header.soundPlayed) - latency * rate;
  const offsetMs = ((heard - frame.due) / rate) * 1000;
  const s = test.sync;
  s.pictures += 1;
  s.sumMs += offsetMs;
  s.earliestMs = Math.min(s.earliestMs, offsetMs);
  s.latestMs = Math.max(s.latestMs, offsetMs);
  s.latencyMs = latency * 1000;
}

// The hint goes once a key has reached the PC (one typed before the PC is
// ready waits for it).
let keysReached = 0;

// At every animation frame while frames come: an animation frame that finds
// none ends the round until the next one comes (a still picture, a blinking
// cursor and a held page cost nothing in between). A key that reaches the
// PC changes the picture, so the hint goes with the frame that shows it.
let presenting = false;
function present() {
  const arrived = newFrame !== null;
  showNewFrame();
  tellLatency();
  const reached = Atomics.load(view.header, header.keysReached);
  if (keysReached === 0 && reached > 0) hint.hidden = true;
  keysReached = reached;
  presenting = arrived && !(inspector && inspector.holding());
  if (presenting) requestAnimationFrame(present);
}
function presentSoon() {
  if (!presenting) requestAnimationFrame(present);
  presenting = true;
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
  sendKey(usageOfCode.get(code), down);
}

// At the closing screen a tap on the picture is a key (before, the PC takes
// none from it); a held or seeking inspector keeps the run as it is.
const tapIsKey = () => showHasRun && !(inspector && !inspector.playing());
canvas.addEventListener('pointerdown', () => {
  if (tapIsKey()) pressKey('Space', true);
});
canvas.addEventListener('pointerup', () => {
  if (tapIsKey()) pressKey('Space', false);
});

// --- Sound ---------------------------------------------------------------------
// Opened at the first key (browsers allow audio only after a gesture), at the
// rate of the sound in the ring; again whenever that rate changes.
let audio = null;
let audioWanted = false;

// The user has pressed a key or tapped: the sound may start.
function wantSound() {
  if (audioWanted) {
    if (audio && audio.state === 'suspended') audio.resume();  // the browser allows none at a modifier alone
    return;
  }
  audioWanted = true;
  restartAudio();
}

function closeAudio() {
  if (audio) audio.close();
  audio = null;
  Atomics.store(view.header, header.audioPullFrames, 0);
}

// The audio's latency as the browser reports it, for the worker to show each
// picture when its sound is heard (host::heard), in seconds.
let audioBufferSeconds = 0;  // a ScriptProcessor's own buffer
function tellLatency() {
  const latency = audio ? (audio.baseLatency || 0) + (audio.outputLatency || 0) + audioBufferSeconds : 0;
  Atomics.store(view.header, header.audioLatencyMicros, Math.round(latency * 1e6));
  return latency;
}

async function restartAudio() {
  if (!audioWanted || fast || test.done) return;
  closeAudio();
  const rateMilliHz = Atomics.load(view.header, header.soundRateMilliHz);
  if (rateMilliHz === 0) return;  // no sound yet: opened with the first rate
  const context = new AudioContext({ sampleRate: rateMilliHz / 1000 });
  audio = context;
  audioBufferSeconds = 0;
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
    audioBufferSeconds = 2048 / context.sampleRate;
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

// What a key typed on the user's layout, as far as the PC's keys go: one
// ASCII character, or nothing (0).
function typedBy(event) {
  return event.key.length === 1 && event.key.charCodeAt(0) < 0x80 ? event.key.charCodeAt(0) : 0;
}

// The worker turns the key (its HID usage, and what it typed) into the PC
// keyboard's bytes.
function sendKey(usage, pressed, typed = 0) {
  const h = view.header;
  const written = Atomics.load(h, header.keysWritten);
  if (written - Atomics.load(h, header.keysTaken) >= keySlots) return;  // the PC is not listening
  view.keys[written % keySlots] = keyEvent(usage, pressed, typed);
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
// By host::HostAction; Pause is the inspector's, and the PC's where there is none (a fast run).
const hostActions = [null, toggleFullscreen, saveScreenshot, stopRun, inspector && (() => inspector.togglePause())];
function hostAction(event) {
  return hostActions[rules.krv_host_action(keyOf(event), event.ctrlKey, event.altKey)];
}

// While no program waits for a key, Tab moves through the page's controls,
// and Enter or Space works the one that has the focus: the PC would swallow them.
function pageKey(event) {
  if (Atomics.load(view.header, header.programWaits) !== 0) return false;
  return event.code === 'Tab' ||
         ((event.code === 'Enter' || event.code === 'Space') && event.target instanceof HTMLButtonElement);
}

function keyDown(event) {
  wantSound();
  if (pageKey(event)) return;
  const action = hostAction(event);
  if (!action && inspector && inspector.key(event, true)) return event.preventDefault();
  // The browser keeps its own shortcuts (Ctrl or Cmd with a key); the PC sees them too.
  if (action || !(event.ctrlKey || event.metaKey)) event.preventDefault();
  if (action) {
    if (!event.repeat) action();
    return;
  }
  sendKey(keyOf(event), true, typedBy(event));  // a held key repeats its make code
}

function keyUp(event) {
  if (pageKey(event)) return;
  if (hostAction(event)) return;  // never reaches the PC, pressed, held or let go
  if (inspector && inspector.key(event, false)) return event.preventDefault();
  if (!(event.ctrlKey || event.metaKey)) event.preventDefault();
  sendKey(keyOf(event), false);
}

// Keys typed before this script ran (index.html kept them) come first; the
// host keys among them acted in the browser, if at all.
for (const event of window.krvEarlyKeys.stop()) {
  if (hostAction(event)) continue;
  if (event.type === 'keydown') keyDown(event);
  else keyUp(event);
}
window.addEventListener('keydown', keyDown);
window.addEventListener('keyup', keyUp);
document.getElementById('fullscreen').addEventListener('click', toggleFullscreen);
// A click (the inspector's Play, say) allows sound as a key does.
window.addEventListener('pointerdown', wantSound);
canvas.focus();

window.addEventListener('resize', layOut);
layOut();
presentSoon();
