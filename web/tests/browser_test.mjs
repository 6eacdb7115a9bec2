// The web build in a real browser (the system Chromium, headless), against
// the native build, served as people publish pages: by a plain static server
// that sends no special headers, under a sub-path and at the root. A fast
// run's frame and sound hashes equal the golden file's, and again after a
// reload with the server gone (the service worker keeps the site); a fast run
// without its answers stops and says why; a normal run typed into the page
// shows the native frame, scaled as the page scales, while its sound plays;
// there the host's keys save the picture (F12) and end the run (Ctrl+F9), and
// the button and F11 switch to fullscreen. A whole run in real time keeps its
// last screen while a modifier alone is pressed, and ends at any other key.
// Opened as a file, or where no service worker may run, the page says what
// to do; on a phone the answers are tapped. The inspector holds the page at a
// show frame (#frame=N) with launcher --inspect's state and the straight
// run's picture, steps from there, and holds again where a pause finds the
// playing intro.
//
// node browser_test.mjs WEB_BUILD NATIVE_LAUNCHER GOLDEN_FILE  (web.sh --test runs it)
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readdirSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';
import { after, before, test } from 'node:test';
import { launchChromium, startStaticServer } from './browser.mjs';
import { readIndexedPng } from './indexed_png.mjs';

const [webBuild, launcher, goldenFile] = process.argv.slice(2);
const site = join(webBuild, 'late_again');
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

// The native launcher's picture of show frame `showFrame`, as PNG files: the
// raw frame (`frame`) and the window's screenshot of it (`screenshot`,
// 1280x960). The show's first frame is the first 320-pixel-wide frame of a Y2 run.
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
  const screenshot = join(folder, `screenshot_${showFrame}.png`);
  execFileSync(launcher, ['--headless', '--keys', 'Y2', '--screenshot', `${retrace}:${screenshot}`],
               { stdio: 'ignore' });
  return { frame: join(frames, `frame_${String(retrace).padStart(6, '0')}.png`), screenshot };
}

let browser, work;
const servers = [];

before(async () => {
  work = mkdtempSync(join(tmpdir(), 'krv-web-test-'));
  browser = await launchChromium();
});

after(async () => {
  if (browser) await browser.close();
  for (const server of servers) await server.stop();
  if (work) rmSync(work, { recursive: true, force: true });
});

// The site as a static host serves it: `subPath` true puts it under
// /late_again/, as on a project's pages; false at the root of its own server.
async function serveSite(subPath) {
  const server = await startStaticServer(subPath ? webBuild : site);
  servers.push(server);
  return { server, address: subPath ? `${server.address}late_again/` : server.address };
}

// Opens the page and waits until it runs isolated: on the first visit the
// service worker installs itself and reloads the page.
async function openPage(address, query) {
  const page = await browser.context.newPage();
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  await page.goto(`${address}${query}`);
  await page.waitForFunction(() => window.crossOriginIsolated && window.krvTest, null, { timeout: 30_000 });
  return { page, errors };
}

async function fastRun(page) {
  await page.waitForFunction(() => window.krvTest.done, null, { timeout: 4 * minute, polling: 500 });
  return page.evaluate(() => ({ ...window.krvTest }));
}

function assertGolden(run, golden, when) {
  assert.equal(run.end, 'finished', when);
  for (const [showFrame, { name, hash }] of Object.entries(golden.frames))
    assert.equal(run.frames[showFrame], hash, `${when}: show frame ${showFrame} (${name})`);
  assert.equal(run.sound, golden.sound, `${when}: the sound hash`);
}

test('a fast run from a sub-path gives the golden frames and sound, and again offline', { timeout: 6 * minute }, async () => {
  const golden = readGolden();
  const { server, address } = await serveSite(true);
  const { page, errors } = await openPage(address, '?keys=Y2&fast=1');
  assertGolden(await fastRun(page), golden, 'served');
  await server.stop();
  await page.reload();
  await page.waitForFunction(() => window.crossOriginIsolated && window.krvTest, null, { timeout: 30_000 });
  assertGolden(await fastRun(page), golden, 'offline');
  assert.deepEqual(errors, []);
  await page.close();
});

test('a fast run at the root without all its answers stops and says how to give them', { timeout: 2 * minute }, async () => {
  const { address } = await serveSite(false);
  for (const query of ['?fast=1', '?keys=Y&fast=1']) {
    const { page, errors } = await openPage(address, query);
    await page.waitForFunction(() => window.krvTest.done, null, { timeout: minute, polling: 200 });
    assert.equal(await page.evaluate(() => window.krvTest.end), 'keys_ran_out', query);
    const message = await page.locator('#problem').textContent();
    assert.match(message, /\?keys=Y2&fast=1/, query);
    assert.ok(await page.locator('#problem').isVisible(), query);
    assert.ok(await page.locator('#hint').isHidden(), query);
    assert.deepEqual(errors, [], query);
    await page.close();
  }
});

test('where the page cannot run, it says what the visitor can do', { timeout: minute }, async () => {
  // As a file: how to serve it.
  const asFile = await browser.context.newPage();
  await asFile.goto(pathToFileURL(join(site, 'index.html')).href);
  assert.match(await asFile.locator('#problem').textContent(), /python3 -m http\.server/);
  assert.ok(await asFile.locator('#problem').isVisible());
  assert.ok(await asFile.locator('#hint').isHidden(), 'no hint to type a key');
  await asFile.close();

  // A browser that offers no service worker (as private windows may), on a host that does not isolate.
  const { address } = await serveSite(false);
  const page = await browser.context.newPage();
  await page.addInitScript(() => Object.defineProperty(Navigator.prototype, 'serviceWorker', { get: () => undefined }));
  await page.goto(address);
  await page.locator('#problem').waitFor({ state: 'visible', timeout: 10_000 });
  assert.match(await page.locator('#problem').textContent(), /service worker/);
  assert.ok(await page.locator('#hint').isHidden(), 'no hint to type a key');
  await page.close();
});

test('on a phone (touch only) the answers are tapped and the show starts with sound', { timeout: 2 * minute }, async () => {
  const { address } = await serveSite(true);
  const phone = await launchChromium({
    viewport: { width: 412, height: 915 }, deviceScaleFactor: 2, isMobile: true, hasTouch: true,
  });
  try {
    const page = await phone.context.newPage();
    const errors = [];
    page.on('pageerror', (error) => errors.push(error.message));
    await page.goto(address);
    await page.waitForFunction(() => window.crossOriginIsolated && window.krvTest, null, { timeout: 30_000 });
    assert.match(await page.locator('#hint').innerText(), /Tap the answers/);
    // Portrait: the picture fits the width. Its room is the page's above the
    // inspector's timeline, in whole steps of 4 by 3.
    const fit = () => page.evaluate(() => {
      const box = document.getElementById('screen').getBoundingClientRect();
      const timeline = document.querySelector('.krv-timeline').offsetHeight;
      return { width: box.width, height: box.height, area: [window.innerWidth, window.innerHeight - timeline] };
    });
    const portrait = await fit();
    assert.ok(Math.abs(portrait.width - portrait.area[0]) <= 1, `portrait: ${JSON.stringify(portrait)}`);

    for (const answer of ['Y', '2']) {
      const button = page.locator(`#answers button[data-answer="${answer}"]`);
      await button.waitFor({ state: 'visible', timeout: 20_000 });
      await button.tap();
    }
    await page.waitForFunction(() => window.krvTest.shown?.showFrame > 0, null, { timeout: minute, polling: 100 });
    assert.ok(await page.locator('#answers').isHidden(), 'no answers while the show runs');
    const said = await page.locator('#said').innerText();
    assert.match(said, /Have ya got a GUS\? \[Y\/N\]:/);
    assert.match(said, /220h/);
    assert.equal(await page.evaluate(() => window.krvTest.audio.state), 'running', 'the first tap started the sound');
    const played = await page.evaluate(() => window.krvTest.audio.played);
    await page.waitForFunction((before) => window.krvTest.audio.played > before, played, { timeout: 10_000 });

    // Landscape: the picture fills the height at 4:3.
    await page.setViewportSize({ width: 915, height: 412 });
    await page.waitForFunction(() => document.getElementById('screen').getBoundingClientRect().height > 350);
    const landscape = await fit();
    assert.ok(Math.abs(landscape.height - landscape.area[1]) < 3, `landscape: ${JSON.stringify(landscape)}`);
    assert.ok(Math.abs(landscape.width * 3 - landscape.height * 4) <= 4, 'at 4:3');
    assert.deepEqual(errors, []);
  } finally {
    await phone.close();
  }
});

test('a German Y typed before the PC is ready answers Y; Tab reaches the button while the show runs', { timeout: 2 * minute }, async () => {
  const { address } = await serveSite(true);
  const { page, errors } = await openPage(address, '');  // the service worker in place
  await page.goto(address, { waitUntil: 'commit' });
  await page.waitForFunction(() => window.krvEarlyKeys, null, { timeout: 10_000, polling: 5 });
  // The key labelled Y on a German keyboard, where the PC's keyboard has Z.
  const cdp = await browser.context.newCDPSession(page);
  const german = { code: 'KeyZ', key: 'y', windowsVirtualKeyCode: 0x59 };
  await cdp.send('Input.dispatchKeyEvent', { type: 'keyDown', text: 'y', ...german });
  await cdp.send('Input.dispatchKeyEvent', { type: 'keyUp', ...german });
  assert.equal(await page.evaluate(() => window.krvTest?.done ?? false), false);
  await page.waitForFunction(() => document.getElementById('said').innerText.includes('What port'), null,
                             { timeout: 20_000, polling: 50 });
  assert.ok(await page.locator('#hint').isHidden(), 'the hint goes once the key has reached the PC');
  // The cursor has blinked: the canvas, redrawn only where the frame changed, is the frame drawn whole.
  await page.waitForTimeout(1500);
  assert.equal(await page.evaluate(() => window.krvBandCheck()), 0, 'the changed rows redrawn are the frame');
  await cdp.send('Input.dispatchKeyEvent', { type: 'keyDown', code: 'Digit2', key: '2', text: '2', windowsVirtualKeyCode: 0x32 });
  await cdp.send('Input.dispatchKeyEvent', { type: 'keyUp', code: 'Digit2', key: '2', windowsVirtualKeyCode: 0x32 });
  await page.waitForFunction(() => window.krvTest.shown?.showFrame > 0, null, { timeout: minute, polling: 100 });
  // No program waits for a key: Tab moves to the page's button, which shows.
  await page.keyboard.press('Tab');
  assert.equal(await page.evaluate(() => document.activeElement.id), 'fullscreen');
  await page.waitForFunction(() => getComputedStyle(document.getElementById('fullscreen')).opacity === '1', null,
                             { timeout: 5000 });
  assert.deepEqual(errors, []);
  await page.close();
});

// Width and height of a PNG file.
function pngSize(bytes) {
  assert.equal(bytes.toString('latin1', 1, 4), 'PNG');
  return [bytes.readUInt32BE(16), bytes.readUInt32BE(20)];
}

test('a run typed into the page shows the native frame and plays sound', { timeout: 3 * minute }, async (t) => {
  // The first title picture, held from show frame 63 to 343.
  const held = { first: 63, last: 343 };
  const native = nativeShowFrame(work, 200);
  const reference = readFileSync(native.frame).toString('base64');
  const { address } = await serveSite(true);
  const { page, errors } = await openPage(address, '');
  // Shift first: the browser allows no sound at a modifier alone, the page
  // opens it at the next key.
  for (const key of ['ShiftLeft', 'KeyY', 'Digit2']) {
    await page.waitForTimeout(500);
    await page.keyboard.down(key);
    await page.waitForTimeout(150);
    await page.keyboard.up(key);
  }
  const said = await page.locator('#said').innerText();
  assert.match(said, /Have ya got a GUS\? \[Y\/N\]:/, 'the dialogue is mirrored for screen readers');
  assert.match(said, /What port are we talking here\?/);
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
  // The canvas against `reference` (a PNG): scaled by the page's own sharp
  // scaling to the canvas's size, or as it is.
  const compare = (reference, screenshot, scaled) => page.evaluate(async ({ reference, screenshot, scaled }) => {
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
    // An image of a frame as the frame itself: its pixels indexed, its palette.
    const frameOf = (image) => {
      const c = document.createElement('canvas');
      c.width = image.width;
      c.height = image.height;
      c.getContext('2d').drawImage(image, 0, 0);
      const rgba = new Uint32Array(c.getContext('2d').getImageData(0, 0, c.width, c.height).data.buffer);
      const index = new Map();
      const palette = new Uint8Array(768);
      const pixels = new Uint8Array(rgba.length);
      for (let i = 0; i < rgba.length; ++i) {
        if (!index.has(rgba[i])) {
          for (let k = 0; k < 3; ++k) palette[3 * index.size + k] = (rgba[i] >> (8 * k)) & 255;
          index.set(rgba[i], index.size);
        }
        pixels[i] = index.get(rgba[i]);
      }
      return { width: c.width, height: c.height, pixels, palette };
    };
    const native = await load(reference);
    const shot = await load(screenshot);
    const expected = pixels((c) => (scaled ? window.krvSharpScale(frameOf(native), c) : c.getContext('2d').drawImage(native, 0, 0)));
    const seen = pixels((c) => c.getContext('2d').drawImage(shot, 0, 0));
    let total = 0, largest = 0;
    for (let i = 0; i < expected.length; i += 4)
      for (let k = 0; k < 3; ++k) {
        const d = Math.abs(expected[i + k] - seen[i + k]);
        total += d;
        largest = Math.max(largest, d);
      }
    return { mean: total / ((expected.length / 4) * 3), largest, size: [shot.width, shot.height, live.width, live.height] };
  }, { reference, screenshot, scaled });
  const difference = await compare(reference, screenshot, true);
  t.diagnostic(`canvas ${difference.size[2]}x${difference.size[3]}: mean difference ` +
               `${difference.mean.toFixed(3)}, largest ${difference.largest}`);
  assert.equal(difference.size[0], difference.size[2], 'the screenshot has the canvas size');
  // The window's own scaler made it: the same picture, but for a screenshot's rounding.
  assert.ok(difference.largest <= 2, 'the canvas shows the native frame');

  // At the window's screenshot size the canvas shows what the window shows
  // (the inspector's timeline below it).
  const timeline = await page.evaluate(() => document.querySelector('.krv-timeline').offsetHeight);
  await page.setViewportSize({ width: 1280, height: 960 + timeline });
  await page.waitForFunction(() => document.getElementById('screen').width === 1280);
  const atWindowSize = await page.locator('#screen').screenshot();
  await page.setViewportSize({ width: 1024, height: 768 });
  const asWindow = await compare(readFileSync(native.screenshot).toString('base64'), atWindowSize.toString('base64'), false);
  t.diagnostic(`against the window's screenshot: mean difference ${asWindow.mean.toFixed(3)}, largest ${asWindow.largest}`);
  assert.equal(asWindow.size[0], 1280);
  assert.ok(asWindow.largest <= 2, 'the canvas shows what the window shows');

  const audio = await page.evaluate(() => ({ ...window.krvTest.audio }));
  assert.equal(audio.state, 'running', 'the audio context runs');
  await page.waitForFunction((played) => window.krvTest.audio.played > played, audio.played, { timeout: 10_000 });

  // Each picture is drawn when its sound is heard: the worklet's sound plus
  // the latency the browser reports (tens of milliseconds here), within 10 ms
  // on average; a single one is off by at most about a refresh of the screen.
  await page.waitForFunction(() => window.krvTest.sync.pictures >= 60, null, { timeout: minute, polling: 200 });
  const sync = await page.evaluate(() => ({ ...window.krvTest.sync }));
  const meanMs = sync.sumMs / sync.pictures;
  t.diagnostic(`picture to heard sound: mean ${meanMs.toFixed(1)} ms, from ${sync.earliestMs.toFixed(1)} ` +
               `to ${sync.latestMs.toFixed(1)} ms over ${sync.pictures} pictures; latency ${sync.latencyMs.toFixed(1)} ms`);
  assert.ok(sync.latencyMs > 0, 'the browser reports a latency');
  assert.ok(Math.abs(meanMs) <= 10, `a picture is drawn ${meanMs.toFixed(1)} ms from its sound`);
  assert.ok(sync.earliestMs > -25 && sync.latestMs < 40, 'no picture far from its sound');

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

  // The show on the screen keeps the button and the inspector's timeline out
  // of the picture, until the pointer moves.
  const opacity = (value) => page.waitForFunction(
    (v) => ['#fullscreen', '.krv-timeline'].every((s) => getComputedStyle(document.querySelector(s)).opacity === v),
    value, { timeout: 5000 });
  await opacity('0');
  await page.mouse.move(500, 400);
  await page.mouse.move(520, 410);
  await opacity('1');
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
  const { address } = await serveSite(true);
  const { page, errors } = await openPage(address, '?keys=Y2');
  // The text screen after the show: the launcher ends and its last screen stays.
  await page.waitForFunction(() => {
    const shown = window.krvTest.shown;
    if (shown && shown.showFrame > 0) window.krvSawTheShow = true;
    return window.krvSawTheShow === true && shown.showFrame === 0;
  }, null, { timeout: 3 * minute, polling: 200 });
  await page.waitForTimeout(1000);
  assert.match(await page.locator('#hint').innerText(), /A key ends the intro/);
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
  const { address } = await serveSite(true);
  // In each scene of the show, and its first and last frames.
  for (const showFrame of [1, 200, 469, 1500, 2300, 3100, 4400, 5100, 5490]) {
    const { page, errors } = await openPage(address, `#frame=${showFrame}`);
    await heldAt(page, showFrame);
    await assertHeldAsNative(page, showFrame, golden);
    assert.deepEqual(errors, [], `show frame ${showFrame}`);
    await page.close();
  }
});

test('the inspector steps, seeks and shows the held state beside the picture', { timeout: 5 * minute }, async () => {
  const golden = readGolden();
  const { address } = await serveSite(false);
  const { page, errors } = await openPage(address, '#frame=1500');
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
  const { address } = await serveSite(true);
  const { page, errors } = await openPage(address, '#frame=1000');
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
