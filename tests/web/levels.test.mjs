// Whole levels in the browser, played by the bot: each kind to its end by the match's rules, the
// same match as the desktop's for the same seed, and the same twice.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { GamePage, desktopTrace, runOptions, servedGame } from './browser.mjs';
import { brokenRules } from './matchRules.mjs';

const game = servedGame({ uncapped: true });

// A level from its start to where a desktop run would quit, in a fresh browser profile. A small
// page, in frames of 1/30 s, plays fast in software; the match is the same at any size, and the
// desktop plays it at the same step.
const Step = 1 / 30;
async function playInBrowser(query) {
  const context = await game.browser.newContext({ viewport: { width: 216, height: 384 } });
  try {
    const page = await GamePage.open(context, game.server.url + query);
    await page.waitForEvent('run_finished', {}, { seconds: 240 });
    assert.deepEqual(page.errors, []);
    // Every sound, picture and font of the page loaded.
    assert.deepEqual(page.lines.filter((line) => line.startsWith('warning: ')), []);
    return page.trace;
  } finally {
    await context.close();
  }
}

// What the two builds write alike: the page adds where it would have quit.
const comparable = (trace) => trace.filter((record) => record.event !== 'run_finished');

const levels = [
  // Seeds whose matches see traps spring under opponents and end both ways.
  { scene: 'LevelGate', seed: 2, autoplay: 0.8 },
  { scene: 'LevelIce', seed: 1, autoplay: 0.8 },
  { scene: 'LevelCatapul', seed: 2, autoplay: 0.8 },
];

for (const level of levels) {
  test(`${level.scene} plays to its end by the rules, as the desktop plays it`, async () => {
    const { args, query } = runOptions({ seed: level.seed, scene: level.scene, autoplay: level.autoplay,
                                         until: 'level-end', 'fixed-dt': Step });
    const trace = await playInBrowser(query);
    assert.deepEqual(brokenRules(trace, level.scene), []);
    assert.ok(trace.some((r) => r.event === 'level_win' || r.event === 'level_lose'));
    assert.equal(trace.at(-1).event, 'run_finished');
    assert.equal(trace.at(-1).exit_code, 0);
    const desktop = desktopTrace(args);
    assert.deepEqual(comparable(trace), desktop);
  });
}

test('the same seed plays the same match twice in the browser', async () => {
  const { query } = runOptions({ seed: 1, scene: 'LevelCatapul', autoplay: 0.8, until: 'level-end',
                                 'fixed-dt': Step });
  const first = await playInBrowser(query);
  const second = await playInBrowser(query);
  assert.ok(first.length > 50, 'too short a match to compare');
  assert.deepEqual(second, first);
});

test("the day's arena from the address plays as the desktop's --daily", async () => {
  const { args, query } = runOptions({ daily: '2027-01-03', seed: 6, autoplay: 0.8, until: 'level-end',
                                       'fixed-dt': Step });
  const trace = await playInBrowser(query);
  const started = trace.find((r) => r.event === 'daily_started');
  assert.equal(started?.date, '2027-01-03');
  assert.deepEqual(brokenRules(trace, started.scene), []);
  assert.ok(trace.some((r) => r.event === 'daily_result'));
  assert.deepEqual(comparable(trace), desktopTrace(args));
});
