// The end card's replay in the browser: the player's fall shown again on R, ended by a click,
// the card back and the run going on to its end, the match itself the desktop's.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { GamePage, desktopTrace, runOptions, servedGame } from './browser.mjs';

// Frames at the display's rate: the card stays on show long enough for the key to reach it.
const game = servedGame();

test('R on the lose card replays the fall, a click ends it, and the match is the desktop\'s', async () => {
  // A bot that is always wrong loses the first turn: the card shows a few seconds in.
  const { args, query } = runOptions({ seed: 4, scene: 'LevelIce', autoplay: 0, until: 'level-end',
                                       'fixed-dt': 1 / 30 });
  const context = await game.browser.newContext({ viewport: { width: 216, height: 384 } });
  try {
    const page = await GamePage.open(context, game.server.url + query);
    const { record: lost } = await page.waitForEvent('level_lose');
    const fall = page.trace.findLast((r) => r.event === 'platform_activated');
    await page.page.keyboard.press('r');
    const { record: started } = await page.waitForEvent('replay_started');
    assert.equal(started.name, fall.character);
    await page.page.mouse.click(108, 100);
    const { record: ended } = await page.waitForEvent('replay_ended');
    // Ended by the click, well before the 8 s the whole replay takes.
    assert.ok(ended.t > started.t && ended.t - started.t < 7, JSON.stringify([started, ended]));
    // The run ends only once the card is back and on show.
    await page.waitForEvent('run_finished', {}, { seconds: 120 });
    assert.deepEqual(page.errors, []);

    const matchOnly = (trace) => trace.filter((r) => !['replay_started', 'replay_ended', 'run_finished']
      .includes(r.event) && r.t <= lost.t + 1.0);
    const desktop = desktopTrace(args);
    assert.deepEqual(matchOnly(page.trace), matchOnly(desktop));
    assert.equal(matchOnly(desktop).length, desktop.length);
  } finally {
    await context.close();
  }
});
