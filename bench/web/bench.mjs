// The web build's costs beside their anchors, in one browser run (headless Chromium, software
// WebGL2, frames not capped): the frames of whole autoplayed levels against an empty WebGL2
// page's, the time from navigation to the first drawn frame against the empty page's, and the
// compressed first download. Run by `make bench-web`.
import { copyFileSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

import { GamePage, gzipSize, launchBrowser, pageFolder, servePage } from '../../tests/web/browser.mjs';

const Size = { width: 540, height: 960 };
const EmptyFrames = 3000;
const levels = [
  { scene: 'LevelGate', seed: 2 },
  { scene: 'LevelIce', seed: 7 },
  { scene: 'LevelCatapul', seed: 2 },
];

// Every animation frame's callback timed: when it started (the gap to the one before is the
// frame). Uncapped, a page hands the GPU process frames faster than it draws them and waits only
// now and then, so each frame ends with a one-pixel read, which waits until the frame is drawn (as
// the desktop's benchmark finishes each frame): the same for the empty page and the game.
const timing = () => {
  window.frameStarts = [];
  const pixel = new Uint8Array(4);
  const request = window.requestAnimationFrame.bind(window);
  window.requestAnimationFrame = (callback) => request((time) => {
    window.frameStarts.push(performance.now());
    callback(time);
    const gl = document.getElementById('canvas')?.getContext('webgl2');
    if (gl) {
      const bound = gl.getParameter(gl.READ_FRAMEBUFFER_BINDING);
      gl.bindFramebuffer(gl.READ_FRAMEBUFFER, null);
      gl.readPixels(0, 0, 1, 1, gl.RGBA, gl.UNSIGNED_BYTE, pixel);
      gl.bindFramebuffer(gl.READ_FRAMEBUFFER, bound);
    }
    // The first frame drawn: the empty page's first, the game's first (its page says which).
    if (window.firstFrameDrawn === undefined && (window.Module === undefined || window.Module.firstFrameDone)) {
      window.firstFrameDrawn = performance.now();
    }
  });
};

function percentile(sorted, p) {
  return sorted[Math.min(sorted.length - 1, Math.floor(p * sorted.length))];
}

function figures(starts) {
  const frames = starts.slice(1).map((t, i) => t - starts[i]).sort((a, b) => a - b);
  return { frames: frames.length, median: percentile(frames, 0.5), p99: percentile(frames, 0.99),
           mean: frames.reduce((sum, t) => sum + t, 0) / frames.length };
}

const folder = mkdtempSync(join(tmpdir(), 'brainfall-bench-'));
copyFileSync(new URL('./empty.html', import.meta.url), join(folder, 'empty.html'));
const anchorServer = await servePage(folder);
const gameServer = await servePage(pageFolder);
const browser = await launchBrowser({ uncapped: true });

async function measure(url, until) {
  const context = await browser.newContext({ viewport: Size });
  await context.addInitScript(timing);
  try {
    const page = await GamePage.open(context, url);
    await until(page);
    return await page.page.evaluate(() => ({ starts: window.frameStarts, firstFrame: window.firstFrameDrawn }));
  } finally {
    await context.close();
  }
}

const empty = await measure(anchorServer.url + 'empty.html', (page) =>
  page.page.waitForFunction((n) => window.frameStarts.length >= n, EmptyFrames, { timeout: 120000 }));
const anchor = figures(empty.starts);
const rows = [];
for (const level of levels) {
  const query = `?scene=${level.scene}&seed=${level.seed}&autoplay=0.8&until=level-end&fixed-dt=${1 / 60}`;
  const run = await measure(gameServer.url + query, (page) =>
    page.waitForEvent('run_finished', {}, { seconds: 600 }));
  rows.push({ name: level.scene, ...figures(run.starts), firstFrame: run.firstFrame });
}
const launch = await measure(gameServer.url, (page) => page.waitForEvent('scene_loaded', { name: 'Start' }));

const ms = (x) => x.toFixed(3).padStart(8);
const ratio = (x, y) => (x / y).toFixed(2).padStart(6) + 'x';
console.log(`Web build, ${Size.width} x ${Size.height}, headless Chromium on software WebGL2, frames not capped`);
console.log('                    frames   median      p99    median/anchor  p99/anchor');
console.log(`empty WebGL2 page ${String(anchor.frames).padStart(8)} ${ms(anchor.median)} ${ms(anchor.p99)}`);
for (const row of rows) {
  console.log(`${row.name.padEnd(17)} ${String(row.frames).padStart(8)} ${ms(row.median)} ${ms(row.p99)}` +
              `    ${ratio(row.median, anchor.median)}     ${ratio(row.p99, anchor.p99)}`);
}
console.log(`navigation to the first drawn frame: game ${launch.firstFrame.toFixed(0)} ms, empty page ` +
            `${empty.firstFrame.toFixed(0)} ms: ${ratio(launch.firstFrame, empty.firstFrame)}`);
const download = ['brainfall.wasm', 'brainfall.js', 'brainfall.data', 'brainfall-data.js', 'brainfall-page.js',
                  'index.html'];
const sizes = download.map((file) => [file, gzipSize(join(pageFolder, file))]);
const total = sizes.reduce((sum, [, size]) => sum + size, 0);
console.log(`first download, gzip: ${(total / 1e6).toFixed(2)} MB (` +
            sizes.map(([file, size]) => `${file} ${(size / 1e6).toFixed(2)}`).join(', ') + ')');

await browser.close();
anchorServer.close();
gameServer.close();
rmSync(folder, { recursive: true, force: true });
