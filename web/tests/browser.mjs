// Starts the system Chromium through Playwright, headless, with a fresh profile.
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
export async function launchChromium() {
  const profile = mkdtempSync(join(tmpdir(), 'krv-chromium-'));
  const args = [
    '--disable-gpu', '--disable-background-networking', '--disable-component-update',
    '--disable-sync', '--no-first-run',
  ];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  try {
    const context = await chromium.launchPersistentContext(profile, {
      executablePath: onPath('chromium'), headless: true, args,
      viewport: { width: 1024, height: 768 },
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
