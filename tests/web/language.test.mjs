// The page's language: the browser's own at the first visit, lang= in the address for good, and
// kept on later visits whatever the browser prefers.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { GamePage, servedGame } from './browser.mjs';

const game = servedGame();


test('the first visit speaks the browser\'s language, lang= changes it and later visits keep it', async () => {
  const context = await game.browser.newContext({ locale: 'fr-FR', viewport: { width: 270, height: 480 } });
  try {
    const level = game.server.url + '?scene=LevelGate&seed=4';
    const first = await GamePage.open(context, level);
    await first.waitForEvent('language', { code: 'fr' });
    await first.waitForEvent('prefs_set', { key: 'Language', value: 'fr' });
    await first.waitForEvent('scene_loaded', { name: 'LevelGate' });
    await first.writeStorage();
    await first.page.close();

    const second = await GamePage.open(context, level + '&lang=de');
    await second.waitForEvent('language', { code: 'de' });
    await second.waitForEvent('scene_loaded', { name: 'LevelGate' });
    await second.writeStorage();
    await second.page.close();

    const third = await GamePage.open(context, level);
    const { index } = await third.waitForEvent('language');
    assert.equal(third.trace[index].code, 'de', 'kept, though the browser prefers French');
    await third.waitForEvent('scene_loaded', { name: 'LevelGate' });
    assert.ok(!third.trace.some((r) => r.event === 'prefs_set' && r.key === 'Language'), 'nothing to store');
    assert.deepEqual(third.errors, []);
    await third.page.close();
  } finally {
    await context.close();
  }
});
