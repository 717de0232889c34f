// The save in the browser's storage: a damaged one is reported, kept aside and replaced by the
// defaults, as on the desktop; and two tabs of the game never play on one save at once.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { GamePage, servedGame } from './browser.mjs';

const game = servedGame();

// The page's save folder as the game sees it.
const saveFiles = (page) => page.page.evaluate(() => Module.FS.readdir('/save').filter((f) => !f.startsWith('.')));

test('a damaged save is reported, kept aside and replaced by the defaults', async () => {
  const context = await game.browser.newContext({ viewport: { width: 270, height: 480 } });
  try {
    const first = await GamePage.open(context, game.server.url);
    await first.waitForEvent('scene_loaded', { name: 'Start' });
    const damaged = '{"PlayerName": "Ace", "CurrentLevel": 7, oops';
    await first.page.evaluate((text) => Module.FS.writeFile('/save/preferences.json', text), damaged);
    await first.writeStorage();
    await first.page.close();

    const second = new GamePage(await context.newPage());
    second.expectErrors = true;
    await second.page.goto(game.server.url);
    // The defaults: no name, so the name screen comes.
    await second.waitForEvent('scene_loaded', { name: 'Name' });
    const reports = second.errors.filter((line) => line.includes('preferences.json is damaged'));
    assert.equal(reports.length, 1, second.errors.join('\n'));
    const files = await saveFiles(second);
    const aside = files.filter((file) => file.startsWith('preferences.json.damaged-'));
    assert.equal(aside.length, 1, files.join(', '));
    const kept = await second.page.evaluate((file) => Module.FS.readFile('/save/' + file, { encoding: 'utf8' }),
                                            aside[0]);
    assert.equal(kept, damaged);
    await second.page.close();

    // The copy was written back to the browser's storage too: the next visit still has it.
    const third = await GamePage.open(context, game.server.url);
    await third.waitForEvent('scene_loaded', { name: 'Name' });
    assert.ok((await saveFiles(third)).includes(aside[0]));
    assert.deepEqual(third.errors, []);
    await third.page.close();
  } finally {
    await context.close();
  }
});

test('a second tab waits, saying so, until the first is closed', async () => {
  const context = await game.browser.newContext({ viewport: { width: 270, height: 480 } });
  try {
    const first = await GamePage.open(context, game.server.url);
    await first.waitForEvent('scene_loaded', { name: 'Start' });
    const second = await GamePage.open(context, game.server.url);
    await second.page.waitForFunction(() => document.getElementById('status').textContent.includes('already open'),
                                      null, { timeout: 30000, polling: 100 });
    await second.page.waitForTimeout(1000);
    assert.deepEqual(second.trace, [], 'the second tab played while the first did');
    await first.page.close();
    await second.waitForEvent('scene_loaded', { name: 'Start' }, { seconds: 60 });
    assert.deepEqual(second.errors, []);
  } finally {
    await context.close();
  }
});
