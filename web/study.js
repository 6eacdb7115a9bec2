// The page's inspector: a timeline under the picture with the show's scenes,
// pause and play, frame steps, and beside the picture the state of the held
// frame: its scene, its 256 colours, video memory's four planes, the card's
// voices and the song's pattern around the row that plays.
//
// A held frame comes from a run of its own (page_study.cpp): the worker
// runs the intro from the start to that show frame with no picture and no
// sound on the way and holds there, so what it shows is what a straight run
// shows. A later frame is the same run going on; an earlier one, or a pause
// while the intro plays, is a fresh run (the page restarts the worker).
//
// Keys while held (none reaches the PC): Pause plays, Right/Left one frame,
// PgDn/PgUp a second (70 frames), Home/End the start of this or the next
// scene, I the panels. The address holds the moment: #frame=N opens held there.
import { controlMemory, sendCommand } from './study_control.js';

const framesPerSecond = 70;  // the show's mode refreshes 70 times a second
const patternRowsAround = 8;
const noteNames = ['C-', 'C#', 'D-', 'D#', 'E-', 'F-', 'F#', 'G-', 'G#', 'A-', 'A#', 'B-'];
const c1Period = 856;  // ProTracker's C-1

function element(tag, className, parent, text) {
  const e = document.createElement(tag);
  if (className) e.className = className;
  if (text !== undefined) e.textContent = text;
  if (parent) parent.appendChild(e);
  return e;
}

const hex = (value, digits) => value.toString(16).toUpperCase().padStart(digits, '0');

// A cell as a tracker lists it: note, sample, effect and its parameter.
function cellText([sample, period, effect, parameter]) {
  let note = '---';
  if (period > 0) {
    const n = Math.round(12 * Math.log2(c1Period / period));
    note = noteNames[((n % 12) + 12) % 12] + (1 + Math.floor(n / 12));
  }
  const s = sample > 0 ? hex(sample, 2) : '..';
  const e = effect === 0 && parameter === 0 ? '...' : hex(effect, 1) + hex(parameter, 2);
  return `${note} ${s} ${e}`;
}

// `page`: start(holdAt) restarts the run (held at a show frame, or from the
// start with none), show(frame) puts a frame on the canvas, test the
// krvTest object.
export function createInspector(page) {
  const test = page.test;
  const control = controlMemory();
  let facts = null;
  let state = 'playing';   // or 'seeking', 'held'
  let held = null;         // the held frame's message, its moment parsed
  let shownShowFrame = 0;  // the show frame on the canvas
  let pending = null;      // a frame asked for while a seek runs
  let aim = null;          // the show frame held, or sought
  let panelsOn = true;

  const link = element('link');
  link.rel = 'stylesheet';
  link.href = new URL('study.css', import.meta.url);
  link.addEventListener('load', () => page.layOut());  // the timeline's height is known now
  document.head.appendChild(link);

  // --- The timeline ----------------------------------------------------------
  const bar = element('div', 'krv-timeline', document.body);
  const play = element('button', 'krv-play', bar, 'Pause');
  play.title = 'Pause';
  const back = element('button', '', bar, '◀');
  back.title = 'One frame back (Left)';
  const on = element('button', '', bar, '▶');
  on.title = 'One frame on (Right)';
  const track = element('div', 'krv-track', bar);
  const scenes = element('div', 'krv-scenes', track);
  const slider = element('input', 'krv-slider', track);
  slider.type = 'range';
  slider.min = 1;
  slider.value = 1;
  const where = element('span', 'krv-where', bar, '');
  const progress = element('div', 'krv-progress', document.body);
  progress.hidden = true;

  // --- The panels ------------------------------------------------------------
  const panels = element('div', 'krv-panels', document.body);
  panels.hidden = true;
  const sceneBox = element('pre', 'krv-scene', panels);
  const pictures = element('div', 'krv-pictures', panels);
  const paletteBox = element('div', '', pictures);
  element('h3', '', paletteBox, 'Palette');
  const palette = element('canvas', 'krv-palette', paletteBox);
  palette.width = palette.height = 16;
  const planeBox = element('div', 'krv-plane-box', pictures);
  element('h3', '', planeBox, 'Planes');
  const planeRow = element('div', 'krv-planes', planeBox);
  const planes = [0, 1, 2, 3].map((p) => {
    const c = element('canvas', '', planeRow);
    c.title = `plane ${p}`;
    return c;
  });
  element('h3', '', panels, 'Pattern');
  const pattern = element('pre', 'krv-pattern', panels);
  element('h3', '', panels, 'Voices');
  const voices = element('table', 'krv-voices', panels);

  const showFrames = () => (facts ? facts.scenes.reduce((n, s) => n + s.frames, 0) : 1);
  const clamp = (n) => Math.max(1, Math.min(showFrames(), n));
  const sceneOf = (n) => (facts ? facts.scenes.findLast((s) => s.first_show_frame <= n) : null);

  function layOutScenes() {
    scenes.replaceChildren();
    const total = showFrames();
    slider.max = total;
    for (const scene of facts.scenes) {
      const mark = element('span', 'krv-scene-mark', scenes, scene.name);
      mark.style.left = `${(100 * (scene.first_show_frame - 1)) / total}%`;
      mark.style.width = `${(100 * scene.frames) / total}%`;
      mark.title = `${scene.name}: from frame ${scene.first_show_frame}`;
    }
  }

  function sayWhere(showFrame) {
    // Faded away while the show plays: the next frame after it comes back says it.
    if (getComputedStyle(bar).opacity === '0') return;
    const scene = showFrame > 0 ? sceneOf(showFrame) : null;
    where.textContent = scene ? `${showFrame} · ${scene.name}` : '';
    if (showFrame > 0 && document.activeElement !== slider) slider.value = showFrame;
  }

  function refresh() {
    play.textContent = state === 'playing' ? 'Pause' : 'Play';
    play.title = state === 'playing' ? 'Pause (Pause)' : 'Play (Pause)';
    panels.hidden = !(state === 'held' && panelsOn && held);
    document.body.classList.toggle('krv-with-panels', !panels.hidden);
    document.body.classList.toggle('krv-playing', state === 'playing');
    test.inspector = { state, showFrame: held ? held.moment.show_frame : 0 };
    page.layOut();
  }

  function drawPanels() {
    const m = held.moment;
    const lines = [
      `${m.scene_name}  (${m.scene})`,
      `show frame ${m.show_frame}, its frame ${m.scene_frame}`,
      `retrace ${m.retrace} at ${m.time_s.toFixed(6)} s`,
      `VGA ${m.vga.mode} ${m.vga.width}x${m.vga.height}  start ${hex(m.vga.start_address, 4)}h` +
        `  offset ${m.vga.offset}`,
    ];
    if (m.player)
      lines.push(`song position ${m.player.position}, pattern ${m.player.pattern}, ` +
                 `row ${m.player.row}, speed ${m.player.speed}`);
    sceneBox.textContent = lines.join('\n');

    const swatches = palette.getContext('2d');
    m.vga.palette.forEach(([r, g, b], i) => {
      swatches.fillStyle = `rgb(${r},${g},${b})`;
      swatches.fillRect(i % 16, Math.floor(i / 16), 1, 1);
    });

    // As the CRTC steps through memory: rows twice Offset wide, 256 while it is 0.
    const width = m.vga.offset > 0 ? 2 * m.vga.offset : 256;
    const planeBytes = held.planes.length / 4;
    planes.forEach((c, p) => {
      c.width = width;
      c.height = Math.floor(planeBytes / width);
      const context = c.getContext('2d');
      const image = context.createImageData(c.width, c.height);
      const rgba = new Uint32Array(image.data.buffer);
      const bytes = held.planes.subarray(p * planeBytes, p * planeBytes + rgba.length);
      for (let i = 0; i < rgba.length; ++i) rgba[i] = held.colours[bytes[i]];
      context.putImageData(image, 0, 0);
    });

    voices.replaceChildren();
    const head = element('tr', '', voices);
    for (const title of ['', 'Hz', 'volume', 'pan', 'at', 'loop']) element('th', '', head, title);
    if (m.gf1)
      m.gf1.voices.forEach((v, i) => {
        const row = element('tr', v.playing ? '' : 'krv-quiet', voices);
        element('td', '', row, String(i));
        element('td', '', row, v.frequency_hz.toFixed(0));
        const level = element('td', '', row);
        const meter = element('span', 'krv-level', level);
        meter.style.width = `${(100 * v.volume) / 4095}%`;
        meter.title = String(v.volume);
        element('td', '', row, String(v.pan));
        element('td', '', row, v.position.toFixed(0));
        element('td', '', row, v.loop);
      });

    pattern.replaceChildren();
    if (m.player && facts)
      for (let r = m.player.row - patternRowsAround; r <= m.player.row + patternRowsAround; ++r) {
        // Past either end of the pattern, the rows of the one played before or after it.
        const { orders, patterns } = facts.song;
        const length = patterns[m.player.pattern].length;
        const inside = r >= 0 && r < length;
        const rows = inside ? patterns[m.player.pattern] : patterns[orders[m.player.position + Math.floor(r / length)]];
        const row = ((r % length) + length) % length;
        const text = rows ? `${String(row).padStart(2, '0')} │ ${rows[row].map(cellText).join(' │ ')}` : '';
        element('div', r === m.player.row ? 'krv-row-now' : inside ? '' : 'krv-row-beside', pattern, text);
      }
  }

  // What the timeline and the panels leave of the page.
  function roomForPicture() {
    return {
      width: window.innerWidth - (panels.hidden ? 0 : panels.offsetWidth),
      height: window.innerHeight - bar.offsetHeight,
    };
  }

  // --- Moving about ------------------------------------------------------------
  function goTo(showFrame) {
    const target = clamp(showFrame);
    aim = target;
    if (state === 'seeking') {
      pending = target;
      return;
    }
    if (state === 'held' && held && target === held.moment.show_frame) return;
    pending = null;
    if (state === 'held' && held && target > held.moment.show_frame) sendCommand(control, target);
    else page.start(target);
    state = 'seeking';
    progress.textContent = `Seeking frame ${target}…`;
    progress.hidden = false;
    refresh();
  }

  function playOn() {
    if (state !== 'held') return;
    state = 'playing';
    held = null;
    aim = null;
    history.replaceState(null, '', location.pathname + location.search);
    sendCommand(control, 0);
    refresh();
  }

  function pause() {
    if (state === 'playing' && shownShowFrame > 0) goTo(shownShowFrame);
  }

  function sceneStart(showFrame, next) {
    const list = facts.scenes;
    const i = list.indexOf(sceneOf(showFrame));
    if (next) return i + 1 < list.length ? list[i + 1].first_show_frame : showFrames();
    return list[i].first_show_frame < showFrame ? list[i].first_show_frame : list[Math.max(0, i - 1)].first_show_frame;
  }

  const steps = {
    ArrowRight: (n) => n + 1, ArrowLeft: (n) => n - 1,
    PageDown: (n) => n + framesPerSecond, PageUp: (n) => n - framesPerSecond,
    End: (n) => sceneStart(n, true), Home: (n) => sceneStart(n, false),
  };

  function heldAt() {
    return aim;
  }

  play.addEventListener('click', () => (state === 'playing' ? pause() : playOn()));
  back.addEventListener('click', () => state !== 'playing' && heldAt() && goTo(heldAt() - 1));
  on.addEventListener('click', () => state !== 'playing' && heldAt() && goTo(heldAt() + 1));
  slider.addEventListener('change', () => {
    goTo(Number(slider.value));
    slider.blur();
  });
  window.addEventListener('hashchange', () => {
    const n = frameInAddress();
    if (n && n !== heldAt()) goTo(n);
  });

  function frameInAddress() {
    const found = /(?:^#|&)frame=(\d+)/.exec(location.hash);
    return found ? Number(found[1]) : null;
  }

  return {
    control,
    // The show frame to open held at, from the address; null to play.
    startFrame: frameInAddress,

    started(holdAt) {
      state = holdAt ? 'seeking' : 'playing';
      aim = holdAt || null;
      if (holdAt) {
        progress.textContent = `Seeking frame ${holdAt}…`;
        progress.hidden = false;
      }
      refresh();
    },

    // A message from the worker; true when it was the inspector's.
    message(m) {
      if (m.type === 'showFacts') {
        facts = m.facts;
        test.showFacts = facts;
        layOutScenes();
      } else if (m.type === 'seeking') {
        progress.textContent = `Seeking frame ${m.target}… ${m.showFrame > 0 ? m.showFrame : ''}`;
      } else if (m.type === 'held') {
        held = { ...m, moment: JSON.parse(m.moment) };
        state = 'held';
        progress.hidden = true;
        const n = held.moment.show_frame;
        test.inspect = m.moment;
        test.picture = { number: m.number, width: m.width, height: m.height, pixels: m.pixels, palette: m.palette, hash: m.hash };
        history.replaceState(null, '', `#frame=${n}`);
        page.show({ number: m.number, showFrame: n, width: m.width, height: m.height, pixels: m.pixels,
                    palette: m.palette, screenshot: m.screenshot });
        drawPanels();
        refresh();
        const next = pending;
        pending = null;
        aim = n;
        if (next !== null && next !== n) goTo(next);
      } else {
        return false;
      }
      return true;
    },

    // A frame went onto the canvas.
    shown(frame) {
      shownShowFrame = frame.showFrame;
      sayWhere(frame.showFrame);
    },

    // A key event (down or up) before the page looks at it: true when the
    // inspector has taken it. While held or seeking, every key is its own.
    key(event, down) {
      if (state === 'playing') return false;
      if (!down) return true;
      const n = heldAt();
      if (event.code === 'KeyI') {
        panelsOn = !panelsOn;
        refresh();
      } else if (steps[event.code] && n && facts) {
        goTo(steps[event.code](n));
      }
      return true;
    },

    // The Pause key, a host key of the page's.
    togglePause() {
      if (state === 'playing') pause();
      else playOn();
    },

    holding: () => state === 'held',
    playing: () => state === 'playing',

    // The run is to stop: a held run goes on to its next service point.
    release() {
      if (state === 'held') sendCommand(control, 0);
    },

    // The canvas is centred in its room: on whole pixels, with a pixel's
    // margin where the room it leaves is odd.
    placed(canvas) {
      const room = roomForPicture();
      canvas.style.marginLeft = `${(room.width - parseFloat(canvas.style.width)) % 2 ? 1 : 0}px`;
      canvas.style.marginTop = `${(room.height - parseFloat(canvas.style.height)) % 2 ? 1 : 0}px`;
    },

    // The room the picture has: the page's, less the timeline and the
    // panels, in whole steps of 4 by 3 so that the picture is 4:3 exactly.
    pictureArea() {
      const room = roomForPicture();
      return { width: 4 * Math.floor(room.width / 4), height: 3 * Math.floor(room.height / 3) };
    },
  };
}
