// The page's cost as a visitor's browser pays it: the system Chromium,
// headless, without a GPU, the site served by a plain static server. CPU and
// memory are Chromium's own, summed over its processes from /proc (utime +
// stime; PSS from smaps_rollup), so that the renderer, the worker, the audio
// worklet and the compositor all count.
//
//   wait     CPU while the launcher waits at its question (20 s)
//   run      CPU over a whole run, from the first key to the closing screen
//   closing  memory at the closing screen, once a minute for CLOSING_MINUTES (10)
//   reloads  memory after each of RELOADS (10) whole runs in a row, each by a reload
//
// BY_THREAD=1 splits the CPU by thread (Chromium names its threads: the
// renderer's main thread, DedicatedWorker, the audio worklet's, the compositor's).
// node bench/page_bench.mjs SITE_FOLDER [PART...]   (bench/page_bench.sh builds the site first)
import { readdirSync, readFileSync } from 'node:fs';
import { launchChromium, startStaticServer } from '../web/tests/browser.mjs';

const [site, ...chosen] = process.argv.slice(2);
const parts = chosen.length > 0 ? chosen : ['wait', 'run', 'closing', 'reloads'];
const closingMinutes = Number(process.env.CLOSING_MINUTES || 10);
const reloads = Number(process.env.RELOADS || 10);
const byThread = process.env.BY_THREAD === '1';
const ticksPerSecond = 100;  // USER_HZ, what /proc/PID/stat counts in

// Every process below this one but the static server: Chromium's.
function chromiumProcesses(serverPid) {
  const parent = new Map();
  for (const name of readdirSync('/proc')) {
    if (!/^\d+$/.test(name)) continue;
    try {
      const stat = readFileSync(`/proc/${name}/stat`, 'utf8');
      parent.set(Number(name), Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]));
    } catch {}  // gone meanwhile
  }
  const below = new Set([process.pid]);
  for (let grew = true; grew;) {
    grew = false;
    for (const [pid, ppid] of parent)
      if (!below.has(pid) && below.has(ppid) && pid !== serverPid) {
        below.add(pid);
        grew = true;
      }
  }
  below.delete(process.pid);
  return [...below];
}

// The kind of a Chromium process: browser, renderer, gpu-process, utility, zygote.
function kind(pid) {
  const found = /--type=([a-z-]+)/.exec(readFileSync(`/proc/${pid}/cmdline`, 'utf8').replaceAll('\0', ' '));
  return found ? found[1] : 'browser';
}

// utime + stime of /proc/.../stat, and the name it gives.
function used(statFile) {
  const stat = readFileSync(statFile, 'utf8');
  const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
  return { ticks: Number(fields[11]) + Number(fields[12]), name: stat.slice(stat.indexOf('(') + 1, stat.lastIndexOf(')')) };
}

// CPU seconds by kind of process (with BY_THREAD=1, by kind and thread name), and `all`.
function cpuSeconds(pids) {
  const ticks = { all: 0 };
  const add = (key, t) => {
    ticks[key] = (ticks[key] || 0) + t;
    ticks.all += t;
  };
  for (const pid of pids) {
    try {
      const k = kind(pid);
      if (!byThread) add(k, used(`/proc/${pid}/stat`).ticks);
      else
        for (const thread of readdirSync(`/proc/${pid}/task`)) {
          const { ticks: t, name } = used(`/proc/${pid}/task/${thread}/stat`);
          add(`${k}/${name}`, t);
        }
    } catch {}  // gone meanwhile
  }
  return Object.fromEntries(Object.entries(ticks).map(([k, t]) => [k, t / ticksPerSecond]));
}

function pssMegabytes(pids) {
  let kilobytes = 0;
  for (const pid of pids) {
    try {
      const found = /^Pss:\s+(\d+) kB/m.exec(readFileSync(`/proc/${pid}/smaps_rollup`, 'utf8'));
      if (found) kilobytes += Number(found[1]);
    } catch {}
  }
  return kilobytes / 1024;
}

// CPU as a share of one core over `span` (a promise), wall time by the clock.
// A process that ends during the span takes its CPU with it: none does here.
async function cpuOver(serverPid, span) {
  const before = { cpu: cpuSeconds(chromiumProcesses(serverPid)), wall: performance.now() };
  await span;
  const after = cpuSeconds(chromiumProcesses(serverPid));
  const wall = (performance.now() - before.wall) / 1000;
  const percent = (k) => (100 * (after[k] - (before.cpu[k] || 0)) / wall).toFixed(1);
  const kinds = Object.keys(after).filter((k) => k !== 'all' && Number(percent(k)) >= 0.1).sort();
  return `${percent('all')}% of one core over ${wall.toFixed(1)} s (` +
         `${kinds.map((k) => `${k} ${percent(k)}%`).join(', ')})`;
}

async function typeKey(page, code) {
  await page.keyboard.down(code);
  await page.waitForTimeout(150);
  await page.keyboard.up(code);
}

async function answer(page) {
  await page.waitForFunction(() => window.crossOriginIsolated && window.krvTest?.shown, null, { timeout: 30_000 });
  await page.waitForTimeout(500);
  await typeKey(page, 'KeyY');
  await page.waitForTimeout(500);
  await typeKey(page, 'Digit2');
}

// The show has run and the launcher's closing screen is up.
function closingScreen(page) {
  return page.waitForFunction(() => {
    const shown = window.krvTest.shown;
    if (shown && shown.showFrame > 0) window.krvBenchSawShow = true;
    return window.krvBenchSawShow && shown.showFrame === 0;
  }, null, { timeout: 5 * 60_000, polling: 200 });
}

const server = await startStaticServer(site);
const browser = await launchChromium();
const serverPid = server.pid;
const page = await browser.context.newPage();
try {
  await page.goto(server.address);
  await page.waitForFunction(() => window.crossOriginIsolated && window.krvTest?.shown, null, { timeout: 30_000 });
  const memory = () => pssMegabytes(chromiumProcesses(serverPid)).toFixed(1);
  if (parts.includes('wait')) {
    console.log(`wait: ${await cpuOver(serverPid, page.waitForTimeout(20_000))}, at the question`);
  }
  if (parts.includes('run') || parts.includes('closing')) {
    await answer(page);
    const cost = await cpuOver(serverPid, closingScreen(page));
    if (parts.includes('run')) console.log(`run: ${cost}, from the first key to the closing screen`);
  }
  if (parts.includes('closing')) {
    const samples = [memory()];
    for (let minute = 1; minute <= closingMinutes; ++minute) {
      await page.waitForTimeout(60_000);
      samples.push(memory());
    }
    console.log(`closing: ${samples.join(' ')} MB (PSS, once a minute over ${closingMinutes} minutes)`);
  }
  if (parts.includes('reloads')) {
    const samples = [];
    for (let run = 0; run <= reloads; ++run) {
      await page.reload();
      await page.waitForFunction(() => window.crossOriginIsolated && window.krvTest?.shown, null, { timeout: 30_000 });
      samples.push(memory());
      if (run === reloads) break;
      await answer(page);
      await closingScreen(page);
    }
    console.log(`reloads: ${samples.join(' ')} MB (PSS at the question, before each of ${reloads} whole runs and after the last)`);
  }
} finally {
  await browser.close();
  await server.stop();
}
