// The game as a player meets it on a phone: an emulated 390 x 844 screen at a device pixel ratio
// of 3 with touch only. First launch (tap the name field, type, swipe the flags, tap Play!, answer
// by tapping), then a reload (the save kept in the browser's storage), then offline.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';

import { GamePage, launchBrowser, servePage } from './browser.mjs';

const Width = 390;
const Height = 844;
// The interface is laid out at 540 x 960 and scaled to fit: centred elements keep their offsets
// from the middle, the question panel stands on the bottom edge.
const Scale = Math.min(Width / 540, Height / 960);
const fromCentre = (x, y) => ({ x: Width / 2 + x * Scale, y: Height / 2 - y * Scale });
const fromBottom = (x, y) => ({ x: Width / 2 + x * Scale, y: Height - y * Scale });
const NameField = fromCentre(0, -135);
const FlagRow = fromCentre(0, 150);
// Neighbouring flags lie 150 layout units apart; a swipe carries the strip as many as it travels.
const FlagStep = 150 * Scale;
const PlayButton = fromCentre(0, -270);
// The three answer slots' centres, counted from the bottom of the open panel: rows for a text
// answer, tiles side by side for a picture.
const Answer = (n, picture) => (picture ? fromBottom((n - 2) * 160, 170) : fromBottom(0, 266 - (n - 1) * 96));

// Frames of a fixed 1/30 s, counted in the page: the test waits in the game's time, however
// slowly a loaded machine draws (a page of a phone's pixels is slow to draw in software).
const Step = 1 / 30;
const address = (server) => `${server.url}?fixed-dt=${Step}`;

let browser;
let server;
let context;

before(async () => {
  server = await servePage();
  browser = await launchBrowser();
  context = await browser.newContext({ viewport: { width: Width, height: Height }, deviceScaleFactor: 3,
                                       isMobile: true, hasTouch: true });
  // Only the game's own frames count, not other animation frames (the test tool's polling).
  await context.addInitScript(() => {
    window.framesRun = 0;
    const request = window.requestAnimationFrame.bind(window);
    window.requestAnimationFrame = (callback) => {
      if (!new Error().stack.includes('brainfall.js')) {
        return request(callback);
      }
      return request((time) => {
        callback(time);
        window.framesRun += 1;
      });
    };
  });
});

// Waits until the game has run this many seconds more.
async function waitGame(page, seconds) {
  const from = await page.page.evaluate(() => window.framesRun);
  await page.page.waitForFunction((until) => window.framesRun >= until, from + Math.ceil(seconds / Step),
                                  { timeout: 120000, polling: 50 });
}

after(async () => {
  await context?.close();
  await browser?.close();
  server?.close();
});

async function swipe(page, from, to, steps = 4) {
  const cdp = await page.page.context().newCDPSession(page.page);
  const point = (p) => [{ x: p.x, y: p.y, id: 1 }];
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: point(from) });
  for (let i = 1; i <= steps; ++i) {
    const at = { x: from.x + ((to.x - from.x) * i) / steps, y: from.y + ((to.y - from.y) * i) / steps };
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: point(at) });
    // A move a frame of the game's, as a finger on a phone: the swipe lasts the same game time
    // however fast the page draws.
    await waitGame(page, Step);
  }
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await cdp.detach();
}

// Taps once the game has drawn a few frames since the last event the test waited for.
async function tap(page, at) {
  await page.page.touchscreen.tap(at.x, at.y);
}

let playerName;

// Each page is closed at the end, pass or fail: an open one holds the save, and the next would wait.
async function withPage(body) {
  const page = await GamePage.open(context, address(server));
  try {
    await body(page);
  } finally {
    await page.page.close();
  }
}

test('first launch on a phone: name, flag, Play! and an answer, all by touch', () => withPage(async (page) => {
  await page.waitForEvent('scene_loaded', { name: 'Start' });
  // The canvas fills the screen and draws at the device's pixels: crisp text at 3x.
  const canvas = await page.page.evaluate(() => {
    const c = document.getElementById('canvas');
    return { width: c.width, height: c.height, cssWidth: c.clientWidth, cssHeight: c.clientHeight,
             scrollable: document.scrollingElement.scrollHeight > innerHeight };
  });
  assert.deepEqual(canvas, { width: Width * 3, height: Height * 3, cssWidth: Width, cssHeight: Height,
                             scrollable: false });

  await page.waitForEvent('scene_loaded', { name: 'Name' });
  await waitGame(page, 0.5);
  await tap(page, NameField);
  // The hidden field under the game's takes the focus, so a phone's keyboard comes up.
  await page.page.waitForFunction(() => document.activeElement.id === 'text-field', null,
                                  { timeout: 30000, polling: 50 });
  playerName = 'Zoë Tap';
  await page.page.keyboard.type(playerName, { delay: 30 });

  // Two flags on from France, the first: a swipe of a flag's width to the left shows the next one.
  for (let i = 0; i < 2; ++i) {
    await swipe(page, { x: FlagRow.x + FlagStep * 0.55, y: FlagRow.y }, { x: FlagRow.x - FlagStep * 0.55, y: FlagRow.y });
    await waitGame(page, 1.5);
  }
  const typedSoFar = page.trace.length;
  await tap(page, PlayButton);
  const named = await page.waitForEvent('prefs_set', { key: 'PlayerName' }, { from: typedSoFar });
  assert.equal(named.record.value, playerName);
  const flag = await page.waitForEvent('prefs_set', { key: 'PlayerFlag' }, { from: typedSoFar });
  assert.equal(flag.record.value, 'ITALY', 'two swipes did not move the flag strip two flags on');

  const level = await page.waitForEvent('scene_loaded', { name: 'LevelIce' }, { from: named.index });
  const turn = await page.waitForEvent('challenger_changed', { is_player: true, name: playerName },
                                       { from: level.index });
  const question = await page.waitForEvent('question_changed', {}, { from: turn.index });
  // The panel slides in after the question is drawn; a tap lands once it is fully shown.
  await waitGame(page, 1.5);
  await tap(page, Answer(question.record.right, question.record.category === 'Image'));
  const answer = await page.waitForEvent('player_answer', {}, { from: question.index });
  assert.equal(answer.record.button, question.record.right);
  const judged = await page.waitForEvent('answer_judged', { name: playerName }, { from: answer.index });
  assert.equal(judged.record.right, true);
  await page.waitForEvent('prefs_set', { key: `Q${question.record.question}`, value: 1 }, { from: answer.index });
  assert.deepEqual(page.errors, []);
}));

test('a reload keeps the name and the flag and goes on to the next level', () => withPage(async (page) => {
  const level = await page.waitForEvent('scene_loaded', { name: 'LevelCatapul' });
  assert.ok(!page.trace.slice(0, level.index).some((r) => r.event === 'scene_loaded' && r.name === 'Name'),
            'the name screen came again');
  const turn = await page.waitForEvent('challenger_changed', { is_player: true, name: playerName },
                                       { from: level.index });
  // Turned to landscape, the canvas fills the screen the other way, still at the device's pixels.
  await page.page.setViewportSize({ width: Height, height: Width });
  await page.page.waitForFunction((w) => document.getElementById('canvas').width === w, Height * 3,
                                  { timeout: 30000, polling: 100 });
  await page.page.setViewportSize({ width: Width, height: Height });
  // The back gesture (the browser's back) opens the pause menu instead of leaving the game.
  await tap(page, { x: 20, y: Height / 2 });
  await page.page.goBack();
  await page.waitForEvent('paused', {}, { from: turn.index });
  assert.equal(new URL(page.page.url()).pathname, '/');
  // What the page loaded from the browser's storage before the game read it.
  const stored = JSON.parse(await page.page.evaluate(() => Module.FS.readFile('/save/preferences.json',
                                                                              { encoding: 'utf8' })));
  assert.equal(stored.PlayerName, playerName);
  assert.equal(stored.PlayerFlag, 'ITALY');
  assert.equal(stored.CurrentLevel, 2);
  assert.deepEqual(page.errors, []);
}));

test('offline, the game still loads and plays', async () => {
  // Every file is kept once the worker is in charge (it was installed by the first visit).
  await withPage((page) => page.page.evaluate(() => navigator.serviceWorker.ready.then(() => true)));
  await context.setOffline(true);
  try {
    await withPage(async (page) => {
      const level = await page.waitForEvent('scene_loaded', { name: 'LevelGate' });
      await page.waitForEvent('question_changed', {}, { from: level.index });
      assert.deepEqual(page.errors, []);
    });
  } finally {
    await context.setOffline(false);
  }
});
