// The page's inspector in Chromium (headless, the system's): how long a seek
// takes, opened at #frame=N (a fresh run from the start), back by one frame
// from the show's end (a fresh run again) and on by one (the same run), in
// turns; and what a held page costs: the CPU time of the browser's processes
// over a few seconds of holding.
//
// Build the page first (./web.sh --test, or ./web.sh), then:
//   node bench/page_seek_bench.mjs [RUNS]
import { readdirSync, readFileSync } from 'node:fs';
import { launchChromium, startStaticServer } from '../web/tests/browser.mjs';

const top = new URL('..', import.meta.url).pathname;
const runs = Number(process.argv[2] || 3);
const server = await startStaticServer(`${top}build/web/late_again`);
const address = server.address;
const browser = await launchChromium();
// The first visit installs the service worker that isolates the page; the
// seeks are timed on later ones.
{
  const page = await browser.context.newPage();
  await page.goto(address);
  await page.waitForFunction(() => window.crossOriginIsolated && window.krvTest, null, { timeout: 30_000 });
  await page.close();
}

async function held(page, showFrame) {
  await page.waitForFunction(
    (n) => window.krvTest.inspector && window.krvTest.inspector.state === 'held' && window.krvTest.inspector.showFrame === n,
    showFrame, { timeout: 60_000, polling: 10 });
}

// The processes started by this one, and their children.
function descendants() {
  const parent = new Map();
  for (const name of readdirSync('/proc').filter((n) => /^\d+$/.test(n))) {
    try {
      const stat = readFileSync(`/proc/${name}/stat`, 'utf8');
      parent.set(Number(name), Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]));
    } catch {}
  }
  const ours = new Set([process.pid]);
  for (let grown = true; grown;) {
    grown = false;
    for (const [pid, ppid] of parent) if (ours.has(ppid) && !ours.has(pid)) { ours.add(pid); grown = true; }
  }
  ours.delete(process.pid);
  ours.delete(server.pid);
  return [...ours];
}

function cpuTicks() {
  let ticks = 0;
  for (const pid of descendants()) {
    try {
      const stat = readFileSync(`/proc/${pid}/stat`, 'utf8');
      const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      ticks += Number(fields[11]) + Number(fields[12]);
    } catch {}
  }
  return ticks;
}

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const timings = {};
const note = (name, ms) => (timings[name] ??= []).push(ms);

for (let run = 0; run < runs; ++run) {
  for (const showFrame of [1, 1500, 3100, 5490]) {
    const page = await browser.context.newPage();
    const start = performance.now();
    await page.goto(`${address}#frame=${showFrame}`);
    await held(page, showFrame);
    note(`open #frame=${showFrame}`, performance.now() - start);
    if (showFrame === 5490) {
      let at = performance.now();
      await page.keyboard.press('ArrowLeft');
      await held(page, 5489);
      note('back one frame from 5490', performance.now() - at);
      at = performance.now();
      await page.keyboard.press('ArrowRight');
      await held(page, 5490);
      note('on one frame to 5490', performance.now() - at);
      await page.waitForTimeout(1000);  // what the step itself left to do
      const before = cpuTicks();
      await page.waitForTimeout(3000);
      note('CPU while held, ms a second', ((cpuTicks() - before) * 10) / 3);
    }
    await page.close();
  }
}
for (const [name, values] of Object.entries(timings))
  console.log(`${name.padEnd(28)} median ${median(values).toFixed(0).padStart(5)} ms   (${values.map((v) => v.toFixed(0)).join(', ')})`);
await browser.close();
await server.stop();
