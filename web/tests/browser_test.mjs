// The web build in a real browser (the system Chromium, headless), against
// the native build: a fast run's frame and sound hashes equal the golden
// file's, a fast run without its answers stops and says why, and a normal
// run typed into the page shows the native frame, scaled as the page scales,
// while its sound plays; there the host's keys save the picture (F12) and end
// the run (Ctrl+F9), and the button and F11 switch to fullscreen. A whole
// run in real time keeps its last screen while a modifier alone is pressed,
// and ends at any other key. The inspector holds the page at a show frame
// (#frame=N) with launcher --inspect's state and the straight run's picture,
// steps from there, and holds again where a pause finds the playing intro.
//
// node browser_test.mjs PAGE_FOLDER NATIVE_LAUNCHER GOLDEN_FILE  (web.sh --test runs it)
import assert from 'node:assert/strict';
import { spawn, execFileSync } from 'node:child_process';
import { mkdtempSync, readdirSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import { launchChromium } from './browser.mjs';
import { readIndexedPng } from './indexed_png.mjs';

const [pageFolder, launcher, goldenFile] = process.argv.slice(2);
const serveScript = new URL('../serve.py', import.meta.url).pathname;
const minute = 60_000;

// name show_frame hash, and "sound - hash".
function readGolden() {
  const frames = {};
  let sound = null;
  for (const line of readFileSync(goldenFile, 'utf8').split('\n')) {
    if (line === '' || line.startsWith('#')) continue;
    const [name, showFrame, hash] = line.split(' ');
    if (name === 'sound') sound = hash;
    else frames[showFrame] = { name, hash };
  }
  return { frames, sound };
}

// The native launcher's picture of show frame `showFrame`, as a PNG file: the
// show's first frame is the first 320-pixel-wide frame of a Y2 run.
function nativeShowFrame(folder, showFrame) {
  const start = join(folder, 'start');
  execFileSync(launcher, ['--headless', '--keys', 'Y2', '--frames', start, '--to', '60'], { stdio: 'ignore' });
  const first = readdirSync(start).sort().find((name) => readFileSync(join(start, name)).readUInt32BE(16) === 320);
  assert.ok(first, 'the native run reaches the show within 60 frames');
  const retrace = Number(first.slice(6, 12)) + showFrame - 1;
  // The raw frame (--frames), not a screenshot, which is already scaled.
  const frames = join(folder, `show_${showFrame}`);
  execFileSync(launcher, ['--headless', '--keys', 'Y2', '--frames', frames, '--from', `${retrace}`, '--to', `${retrace}`],
               { stdio: 'ignore' });
  return join(frames, `frame_${String(retrace).padStart(6, '0')}.png`);
}

let server, address, browser, work;

before(async () => {
  work = mkdtempSync(join(tmpdir(), 'krv-web-test-'));
  server = spawn('python3', [serveScript, pageFolder, '0'], { stdio: ['ignore', 'pipe', 'inherit'] });
  address = await new Promise((resolve, reject) => {
    server.stdout.on('data', (data) => {
      const found = /http:\/\/\S+/.exec(String(data));
      if (found) resolve(found[0]);
    });
    server.on('exit', () => reject(new Error('the page server did not start')));
  });
  browser = await launchChromium();
});

after(async () => {
  if (browser) await browser.close();
  if (server) server.kill();
  if (work) rmSync(work, { recursive: true, force: true });
});

async function openPage(query) {
  const page = await browser.context.newPage();
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  await page.goto(`${address}${query}`);
  const isolated = await page.evaluate(() => window.crossOriginIsolated);
  assert.equal(isolated, true, 'the server sends the cross-origin isolation headers');
  return { page, errors };
}

test('a fast run gives the golden frames and sound', { timeout: 5 * minute }, async () => {
  const golden = readGolden();
  const { page, errors } = await openPage('?keys=Y2&fast=1');
  await page.waitForFunction(() => window.krvTest.done, null, { timeout: 4 * minute, polling: 500 });
  const run = await page.evaluate(() => ({ ...window.krvTest }));
  assert.equal(run.end, 'finished');
  for (const [showFrame, { name, hash }] of Object.entries(golden.frames))
    assert.equal(run.frames[showFrame], hash, `show frame ${showFrame} (${name})`);
  assert.equal(run.sound, golden.sound, 'the sound hash');
  assert.deepEqual(errors, []);
  await page.close();
});

test('a fast run without all its answers stops and says how to give them', { timeout: 2 * minute }, async () => {
  for (const query of ['?fast=1', '?keys=Y&fast=1']) {
    const { page, errors } = await openPage(query);
    await page.waitForFunction(() => window.krvTest.done, null, { timeout: minute, polling: 200 });
    assert.equal(await page.evaluate(() => window.krvTest.end), 'keys_ran_out', query);
    const message = await page.locator('#problem').textContent();
    assert.match(message, /\?keys=Y2&fast=1/, query);
    assert.ok(await page.locator('#problem').isVisible(), query);
    assert.deepEqual(errors, [], query);
    await page.close();
  }
});

// Width and height of a PNG file.
function pngSize(bytes) {
  assert.equal(bytes.toString('latin1', 1, 4), 'PNG');
  return [bytes.readUInt32BE(16), bytes.readUInt32BE(20)];
}

test('a run typed into the page shows the native frame and plays sound', { timeout: 3 * minute }, async (t) => {
  // The first title picture, held from show frame 63 to 343.
  const held = { first: 63, last: 343 };
  const reference = readFileSync(nativeShowFrame(work, 200)).toString('base64');
  const { page, errors } = await openPage('');
  // Shift first: the browser allows no sound at a modifier alone, the page
  // opens it at the next key.
  for (const key of ['ShiftLeft', 'KeyY', 'Digit2']) {
    await page.waitForTimeout(500);
    await page.keyboard.down(key);
    await page.waitForTimeout(150);
    await page.keyboard.up(key);
  }
  await page.waitForFunction(
    ({ first, last }) => {
      const shown = window.krvTest.shown;
      return shown && shown.showFrame >= first && shown.showFrame <= last;
    },
    held, { timeout: minute, polling: 50 });
  const hidden = await page.addStyleTag({ content: '#fullscreen { display: none; }' });  // it lies over the canvas
  const screenshot = (await page.locator('#screen').screenshot()).toString('base64');
  await hidden.evaluate((style) => style.remove());
  const stillHeld = await page.evaluate(({ last }) => window.krvTest.shown.showFrame <= last, held);
  assert.ok(stillHeld, 'the screenshot was taken while the picture was held');

  // The native frame through the page's own sharp scaling, at the canvas's size.
  const difference = await page.evaluate(async ({ reference, screenshot }) => {
    const load = async (base64) => {
      const image = new Image();
      image.src = `data:image/png;base64,${base64}`;
      await image.decode();
      return image;
    };
    const live = document.getElementById('screen');
    const pixels = (draw) => {
      const c = document.createElement('canvas');
      c.width = live.width;
      c.height = live.height;
      draw(c);
      return c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
    };
    const native = await load(reference);
    const shot = await load(screenshot);
    const expected = pixels((c) => window.krvSharpScale(native, c));
    const seen = pixels((c) => c.getContext('2d').drawImage(shot, 0, 0));
    let total = 0, largest = 0;
    for (let i = 0; i < expected.length; i += 4)
      for (let k = 0; k < 3; ++k) {
        const d = Math.abs(expected[i + k] - seen[i + k]);
        total += d;
        largest = Math.max(largest, d);
      }
    return { mean: total / ((expected.length / 4) * 3), largest, size: [shot.width, shot.height, live.width, live.height] };
  }, { reference, screenshot });
  t.diagnostic(`canvas ${difference.size[2]}x${difference.size[3]}: mean difference ` +
               `${difference.mean.toFixed(3)}, largest ${difference.largest}`);
  assert.equal(difference.size[0], difference.size[2], 'the screenshot has the canvas size');
  // A small tolerance for the browser's smoothing.
  assert.ok(difference.mean < 1 && difference.largest < 24, 'the canvas shows the native frame');

  const audio = await page.evaluate(() => ({ ...window.krvTest.audio }));
  assert.equal(audio.state, 'running', 'the audio context runs');
  await page.waitForFunction((played) => window.krvTest.audio.played > played, audio.played, { timeout: 10_000 });

  // F12: the picture as shown, 4:3 at the canvas's size, named by its frame.
  const [download] = await Promise.all([page.waitForEvent('download'), page.keyboard.press('F12')]);
  assert.match(download.suggestedFilename(), /^late_again_\d{6}\.png$/);
  const saved = join(work, download.suggestedFilename());
  await download.saveAs(saved);
  const canvasSize = await page.evaluate(() => {
    const live = document.getElementById('screen');
    return [live.width, live.height];
  });
  assert.deepEqual(pngSize(readFileSync(saved)), canvasSize, 'the saved picture has the canvas size');
  assert.equal(canvasSize[0] * 3, canvasSize[1] * 4, 'the saved picture is 4:3');

  // Fullscreen with the button and F11, and back.
  await page.locator('#fullscreen').click();
  await page.waitForFunction(() => document.fullscreenElement !== null, null, { timeout: 5000 });
  await page.keyboard.press('F11');
  await page.waitForFunction(() => document.fullscreenElement === null, null, { timeout: 5000 });

  // Ctrl+F9: the run ends now, the sound stops, the page says so.
  await page.keyboard.press('Control+F9');
  await page.waitForFunction(() => window.krvTest.done, null, { timeout: 10_000 });
  const stopped = await page.evaluate(() => ({ end: window.krvTest.end, audio: window.krvTest.audio.state }));
  assert.deepEqual(stopped, { end: 'stopped', audio: 'closed' });
  assert.match(await page.locator('#problem').textContent(), /Stopped/);
  assert.deepEqual(errors, []);
  await page.close();
});

test('at the last screen a modifier alone leaves the run going, any other key ends it', { timeout: 4 * minute }, async () => {
  const { page, errors } = await openPage('?keys=Y2');
  // The text screen after the show: the launcher ends and its last screen stays.
  await page.waitForFunction(() => {
    const shown = window.krvTest.shown;
    if (shown && shown.showFrame > 0) window.krvSawTheShow = true;
    return window.krvSawTheShow === true && shown.showFrame === 0;
  }, null, { timeout: 3 * minute, polling: 200 });
  await page.waitForTimeout(1000);
  // On the way to Ctrl+F9 or Alt+Enter.
  for (const key of ['ShiftLeft', 'ControlLeft', 'AltLeft', 'MetaLeft', 'ShiftRight', 'ControlRight', 'AltRight']) {
    await page.keyboard.press(key);
    await page.waitForTimeout(200);
  }
  await page.waitForTimeout(1000);
  assert.equal(await page.evaluate(() => window.krvTest.done), false, 'a modifier alone does not end the run');
  await page.keyboard.press('KeyX');
  await page.waitForFunction(() => window.krvTest.done, null, { timeout: 10_000 });
  assert.equal(await page.evaluate(() => window.krvTest.end), 'finished');
  assert.deepEqual(errors, []);
  await page.close();
});

// --- The inspector ----------------------------------------------------------------

// launcher --inspect N: its JSON, and the frame it writes with --frames.
function nativeInspect(showFrame) {
  const folder = mkdtempSync(join(work, `inspect_${showFrame}_`));
  const json = execFileSync(launcher, ['--inspect', `${showFrame}`, '--keys', 'Y2', '--frames', folder], { encoding: 'utf8' });
  const retrace = JSON.parse(json).retrace;
  const png = readIndexedPng(readFileSync(join(folder, `frame_${String(retrace).padStart(6, '0')}.png`)));
  return { json, png };
}

// The page holds at show frame `showFrame`.
async function heldAt(page, showFrame) {
  await page.waitForFunction(
    (n) => window.krvTest.inspector && window.krvTest.inspector.state === 'held' && window.krvTest.inspector.showFrame === n,
    showFrame, { timeout: minute, polling: 50 });
}

// The held moment is launcher --inspect's, its picture that of the straight run.
async function assertHeldAsNative(page, showFrame, golden) {
  const native = nativeInspect(showFrame);
  const held = await page.evaluate(() => ({
    inspect: window.krvTest.inspect, hash: window.krvTest.picture.hash, width: window.krvTest.picture.width,
    height: window.krvTest.picture.height, palette: [...window.krvTest.picture.palette],
    pixels: [...window.krvTest.picture.pixels], address: location.hash,
  }));
  assert.equal(held.inspect, native.json, `show frame ${showFrame}: the JSON of --inspect`);
  assert.deepEqual(held.palette, native.png.palette, `show frame ${showFrame}: the palette of --frames`);
  assert.deepEqual([held.width, held.height], [native.png.width, native.png.height]);
  assert.ok(Buffer.from(held.pixels).equals(Buffer.from(native.png.pixels)), `show frame ${showFrame}: the pixels`);
  if (golden.frames[showFrame]) assert.equal(held.hash, golden.frames[showFrame].hash, `show frame ${showFrame}: the golden hash`);
  assert.equal(held.address, `#frame=${showFrame}`);
}

test('the inspector holds at #frame=N in every scene as --inspect N and the straight run', { timeout: 5 * minute }, async () => {
  const golden = readGolden();
  // In each scene of the show, and its first and last frames.
  for (const showFrame of [1, 200, 469, 1500, 2300, 3100, 4400, 5100, 5490]) {
    const { page, errors } = await openPage(`#frame=${showFrame}`);
    await heldAt(page, showFrame);
    await assertHeldAsNative(page, showFrame, golden);
    assert.deepEqual(errors, [], `show frame ${showFrame}`);
    await page.close();
  }
});

test('the inspector steps, seeks and shows the held state beside the picture', { timeout: 5 * minute }, async () => {
  const golden = readGolden();
  const { page, errors } = await openPage('#frame=1500');
  await heldAt(page, 1500);
  // Right goes on in the same run, Left starts a fresh one.
  await page.keyboard.press('ArrowRight');
  await heldAt(page, 1501);
  await assertHeldAsNative(page, 1501, golden);
  await page.keyboard.press('ArrowLeft');
  await heldAt(page, 1500);
  await page.keyboard.press('ArrowLeft');
  await heldAt(page, 1499);
  await assertHeldAsNative(page, 1499, golden);
  // Steps while a seek runs add up.
  for (let i = 0; i < 3; ++i) await page.keyboard.press('ArrowRight');
  await heldAt(page, 1502);
  // Scenes: End the next one's start, Home this one's, PgDn/PgUp a second.
  const keys = [['End', 1968], ['Home', 813], ['PageDown', 883], ['PageUp', 813], ['Home', 407]];
  for (const [key, showFrame] of keys) {
    await page.keyboard.press(key);
    await heldAt(page, showFrame);
  }
  // The panels: the scene, 256 colours, four planes, the voices, the pattern around the row.
  const panels = await page.evaluate(() => {
    const moment = JSON.parse(window.krvTest.inspect);
    const rows = [...document.querySelectorAll('.krv-pattern div')].map((row) => row.textContent);
    const now = document.querySelector('.krv-row-now');
    return {
      moment, visible: !document.querySelector('.krv-panels').hidden,
      scene: document.querySelector('.krv-scene').textContent, rows, now: now && now.textContent,
      voices: document.querySelectorAll('.krv-voices tr').length - 1,
      planes: [...document.querySelectorAll('.krv-planes canvas')].map((c) => [c.width, c.height]),
      marks: [...document.querySelectorAll('.krv-scene-mark')].map((m) => m.textContent),
      song: window.krvTest.showFacts.song,
    };
  });
  assert.ok(panels.visible, 'the panels are shown while held');
  assert.match(panels.scene, /^Late Again/);
  assert.equal(panels.voices, panels.moment.gf1.voices.length);
  assert.equal(panels.planes.length, 4);
  assert.deepEqual(panels.marks, ['OMB presents', 'Late Again', 'The dot cube', 'The textured ball',
                                  'The bouncing ball', 'The zooming picture', 'The bouncing logo']);
  assert.equal(panels.rows.length, 17);
  const row = panels.moment.player.row;
  assert.ok(panels.now.startsWith(`${String(row).padStart(2, '0')} │`), panels.now);
  // The row's cells as the module file has them: a note's period names its note.
  const cells = panels.song.patterns[panels.moment.player.pattern][row];
  assert.equal(panels.now.split(' │ ').length, 1 + cells.length);
  // The song's 4-channel M.K. file: patterns after the 1084-byte header, 1 KB each.
  const song = readFileSync(new URL('../../assets/late_again.mod', import.meta.url));
  const at = 1084 + panels.moment.player.pattern * 1024 + row * 16;
  const fromFile = [0, 1, 2, 3].map((c) => {
    const b = song.subarray(at + 4 * c, at + 4 * c + 4);
    return [(b[0] & 0xf0) | (b[2] >> 4), ((b[0] & 0x0f) << 8) | b[1], b[2] & 0x0f, b[3]];
  });
  assert.deepEqual(cells, fromFile, 'the row as the module file has it');
  // I hides the panels and shows them again.
  await page.keyboard.press('KeyI');
  assert.equal(await page.locator('.krv-panels').isHidden(), true);
  await page.keyboard.press('KeyI');
  assert.equal(await page.locator('.krv-panels').isHidden(), false);
  // The slider seeks.
  await page.evaluate(() => {
    const slider = document.querySelector('.krv-slider');
    slider.value = 3100;
    slider.dispatchEvent(new Event('change'));
  });
  await heldAt(page, 3100);
  assert.equal(await page.evaluate(() => window.krvTest.picture.hash), golden.frames[3100].hash);
  assert.deepEqual(errors, []);
  await page.close();
});

test('pause and play: the intro goes on from the held frame with its sound, and a pause holds the frame shown', { timeout: 3 * minute }, async () => {
  const golden = readGolden();
  const { page, errors } = await openPage('#frame=1000');
  await heldAt(page, 1000);
  // The button plays, and its click allows sound as a key does.
  await page.locator('.krv-play').click();
  await page.waitForFunction(() => window.krvTest.inspector.state === 'playing' && window.krvTest.shown.showFrame > 1100,
                             null, { timeout: minute, polling: 50 });
  assert.equal(await page.evaluate(() => window.krvTest.audio.state), 'running', 'the sound plays');
  assert.equal(await page.evaluate(() => location.hash), '', 'a playing intro has no moment in the address');
  const shown = await page.evaluate(() => window.krvTest.shown.showFrame);
  await page.keyboard.press('Pause');
  await page.waitForFunction(() => window.krvTest.inspector.state === 'held', null, { timeout: minute, polling: 50 });
  const held = await page.evaluate(() => window.krvTest.inspector.showFrame);
  assert.ok(held >= shown && held < shown + 10, `a pause at show frame ${shown} holds the frame shown (${held})`);
  await assertHeldAsNative(page, held, golden);
  assert.deepEqual(errors, []);
  await page.close();
});
