// The web build in a real browser: headless Chromium (the machine's own, found on PATH or in
// BRAINFALL_CHROMIUM) driven by Playwright, the page served from BRAINFALL_WEB_OUT on a port of
// its own. Each page's console is read as the game's log and trace ("TRACE {...}" lines).
import { chromium } from 'playwright-core';
import { execFileSync, spawnSync } from 'node:child_process';
import { accessSync, constants, mkdtempSync, readFileSync, rmSync, statSync } from 'node:fs';
import { createServer } from 'node:http';
import { after, before } from 'node:test';
import { tmpdir } from 'node:os';
import { extname, join, normalize, sep } from 'node:path';

export const pageFolder = process.env.BRAINFALL_WEB_OUT ?? 'build/web';
export const desktopBinary = process.env.BRAINFALL_BINARY ?? 'build/bin/brainfall';

function findChromium() {
  if (process.env.BRAINFALL_CHROMIUM) {
    return process.env.BRAINFALL_CHROMIUM;
  }
  for (const folder of (process.env.PATH ?? '').split(':')) {
    for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
      try {
        accessSync(join(folder, name), constants.X_OK);
        return join(folder, name);
      } catch {
        // not in this folder
      }
    }
  }
  throw new Error('no Chromium found on PATH (set BRAINFALL_CHROMIUM)');
}

const types = {
  '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.webmanifest': 'application/manifest+json',
  '.png': 'image/png', '.ttf': 'font/ttf',
};

// The page's files as they are, from loopback only; requests that leave the folder are refused.
export async function servePage(folder = pageFolder) {
  const root = normalize(folder);
  const server = createServer((request, response) => {
    const path = decodeURIComponent(new URL(request.url, 'http://page').pathname);
    const file = normalize(join(root, path.endsWith('/') ? path + 'index.html' : path));
    if (!file.startsWith(root + sep) && file !== root) {
      response.writeHead(403).end();
      return;
    }
    try {
      if (!statSync(file).isFile()) {
        throw new Error('not a file');
      }
      response.writeHead(200, { 'Content-Type': types[extname(file)] ?? 'application/octet-stream',
                                'Cache-Control': 'no-cache' });
      response.end(readFileSync(file));
    } catch {
      response.writeHead(404).end();
    }
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return { url: `http://127.0.0.1:${server.address().port}/`, close: () => server.close() };
}

// Software WebGL2 (no GPU here). Uncapped, frames are not held to a display's rate, so levels of
// fixed steps play as fast as they draw; capped, a page runs as on a phone, in real time.
export async function launchBrowser({ uncapped = false } = {}) {
  const args = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--no-first-run',
                '--disable-background-networking', '--disable-component-update', '--disable-sync',
                '--autoplay-policy=no-user-gesture-required'];
  if (uncapped) {
    args.push('--disable-gpu-vsync', '--disable-frame-rate-limit');
  }
  return chromium.launch({ executablePath: findChromium(), args });
}

// The page served and one browser for a test file's tests, from before its first to after its last:
// its server and browser are the returned object's once the tests run.
export function servedGame(browserOptions) {
  const game = {};
  before(async () => {
    game.server = await servePage();
    game.browser = await launchBrowser(browserOptions);
  });
  after(async () => {
    await game.browser?.close();
    game.server?.close();
  });
  return game;
}

// A page of the game and what its console says: trace records, log lines, errors.
export class GamePage {
  constructor(page) {
    this.page = page;
    this.trace = [];
    this.errors = [];
    this.lines = [];
    this.waiters = [];
    // Set by a test that expects the page to report errors: waiting then goes on past them.
    this.expectErrors = false;
    page.on('console', (message) => {
      const text = message.text();
      if (message.type() === 'error') {
        this.errors.push(text);
      }
      if (text.startsWith('TRACE ')) {
        this.trace.push(JSON.parse(text.slice(6)));
      } else {
        this.lines.push(text);
      }
      this.waiters = this.waiters.filter((waiter) => !waiter());
    });
    page.on('pageerror', (error) => {
      this.errors.push(String(error));
      this.waiters = this.waiters.filter((waiter) => !waiter());
    });
  }

  // The page's save folder written through to the browser's storage, as the game's own saves are.
  writeStorage() {
    return this.page.evaluate(() => new Promise((done, fail) =>
      Module.FS.syncfs(false, (error) => (error ? fail(error) : done()))));
  }

  static async open(context, url) {
    const page = new GamePage(await context.newPage());
    await page.page.goto(url);
    return page;
  }

  // Resolves with the first record (from index from on) that matches, or fails after seconds.
  waitFor(matches, { seconds = 120, from = 0 } = {}) {
    return new Promise((resolve, reject) => {
      const look = () => {
        if (this.errors.length > 0 && !this.expectErrors) {
          reject(new Error('the page failed: ' + this.errors.join('\n')));
          return true;
        }
        const index = this.trace.findIndex((record, i) => i >= from && matches(record));
        if (index >= 0) {
          clearTimeout(timer);
          resolve({ record: this.trace[index], index });
          return true;
        }
        return false;
      };
      const timer = setTimeout(() => {
        this.waiters = this.waiters.filter((waiter) => waiter !== look);
        reject(new Error(`no matching trace record within ${seconds} s; the last ones: ` +
                         JSON.stringify(this.trace.slice(-5))));
      }, seconds * 1000);
      if (!look()) {
        this.waiters.push(look);
      }
    });
  }

  waitForEvent(event, fields = {}, options = {}) {
    return this.waitFor((record) => record.event === event &&
                        Object.entries(fields).every(([key, value]) => record[key] === value), options);
  }
}

// The same run on the desktop: the binary headless, a fresh save folder, its trace file read back.
export function desktopTrace(args) {
  const folder = mkdtempSync(join(tmpdir(), 'brainfall-desktop-'));
  try {
    const result = spawnSync(desktopBinary, ['--headless', '--data-dir', join(folder, 'save'), '--trace',
                                             join(folder, 'trace.jsonl'), ...args],
                             // The browser's own language is English; so is the desktop's, whatever this machine's.
                             { encoding: 'utf8', timeout: 300000,
                               env: { ...process.env, LANGUAGE: '', LC_ALL: 'C', LC_MESSAGES: '', LANG: 'C' } });
    if (result.status !== 0) {
      throw new Error(`the desktop run failed (${result.error ?? result.status}): ${result.stderr}`);
    }
    return readFileSync(join(folder, 'trace.jsonl'), 'utf8').trim().split('\n').map((line) => JSON.parse(line));
  } finally {
    rmSync(folder, { recursive: true, force: true });
  }
}

// The run's options for the desktop's command line and for the page's address.
export function runOptions(options) {
  const args = [];
  const query = new URLSearchParams();
  for (const [name, value] of Object.entries(options)) {
    if (value === true) {
      args.push('--' + name);
      query.set(name, '1');
    } else {
      args.push('--' + name, String(value));
      query.set(name, String(value));
    }
  }
  return { args, query: '?' + query.toString() };
}

export function gzipSize(file) {
  return Number(execFileSync('sh', ['-c', 'gzip -9 -c "$1" | wc -c', 'sh', file]).toString().trim());
}
