// Starts the system Chromium through Playwright, headless, with a fresh
// profile, and the plain static server that the tests serve the site from.
import { spawn } from 'node:child_process';
import { accessSync, constants, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { delimiter, join } from 'node:path';
import { chromium } from 'playwright-core';

function onPath(name) {
  for (const folder of (process.env.PATH || '').split(delimiter)) {
    const candidate = join(folder, name);
    try {
      accessSync(candidate, constants.X_OK);
      return candidate;
    } catch {}
  }
  throw new Error(`${name} is not on the PATH (Debian: apt-get install chromium)`);
}

// A browser context in a fresh profile folder, removed again by close().
// `device` overrides the context's options (a phone's viewport and touch).
export async function launchChromium(device = {}) {
  const profile = mkdtempSync(join(tmpdir(), 'krv-chromium-'));
  const args = [
    '--disable-gpu', '--disable-background-networking', '--disable-component-update',
    '--disable-sync', '--no-first-run',
  ];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  try {
    const context = await chromium.launchPersistentContext(profile, {
      executablePath: onPath('chromium'), headless: true, args,
      viewport: { width: 1024, height: 768 }, ...device,
    });
    return {
      context,
      async close() {
        await context.close();
        rmSync(profile, { recursive: true, force: true });
      },
    };
  } catch (error) {
    rmSync(profile, { recursive: true, force: true });
    throw error;
  }
}

// A plain static server (python3 -m http.server: no special headers) on a
// free port of the loopback, serving `folder`.
export async function startStaticServer(folder) {
  const server = spawn('python3', ['-u', '-m', 'http.server', '--bind', '127.0.0.1', '--directory', folder, '0'],
                       { stdio: ['ignore', 'pipe', 'ignore'] });
  const port = await new Promise((resolve, reject) => {
    server.stdout.on('data', (data) => {
      const found = /port (\d+)/.exec(String(data));
      if (found) resolve(found[1]);
    });
    server.on('exit', () => reject(new Error(`the static server for ${folder} did not start`)));
  });
  const exited = new Promise((resolve) => server.on('exit', resolve));
  return {
    address: `http://127.0.0.1:${port}/`,
    pid: server.pid,
    async stop() {
      server.kill();
      await exited;
    },
  };
}
