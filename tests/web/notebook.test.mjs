// The notebook of mistakes and the way back to the name screen in the browser: a missed answer
// kept in the browser's storage and shown by the pause menu after a reload; "Name and flag"
// reopening the name screen filled in. Touch only, at 540 x 960 (the layout's own points).
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { GamePage, servedGame } from './browser.mjs';

const game = servedGame();

const MistakesTile = { x: 181, y: 883 };
const NameAndFlagTile = { x: 359, y: 883 };
// Where "Leave" is when the menu asks before a level is left.
const LeaveButton = { x: 270, y: 577 };

const storedValue = (page, key) => page.page.evaluate((name) =>
  JSON.parse(Module.FS.readFile('/save/preferences.json', { encoding: 'utf8' }))[name], key);

test('a missed answer is in the notebook after a reload, and the menu reopens the name screen filled in',
     async () => {
  const context = await game.browser.newContext({ viewport: { width: 540, height: 960 }, hasTouch: true });
  try {
    const first = await GamePage.open(context, game.server.url + '?seed=4&scene=LevelGate&autoplay=0&until=level-end');
    const judged = await first.waitForEvent('answer_judged', { right: false });
    const asked = first.trace.slice(0, judged.index).filter((r) => r.event === 'question_changed').at(-1);
    await first.waitForEvent('run_finished');
    const entry = `${asked.question}:${judged.record.shown}:0`;
    assert.equal(await storedValue(first, 'Mistakes'), entry);
    // A returning player's name and flag beside it (a save without its checksum loads as it is).
    await first.page.evaluate((text) => Module.FS.writeFile('/save/preferences.json', text),
                              JSON.stringify({ Mistakes: entry, PlayerName: 'Ada', PlayerFlag: 'ITALY' }));
    await first.writeStorage();
    await first.page.close();

    const second = await GamePage.open(context, game.server.url + '?seed=4&scene=LevelGate');
    const loaded = await second.waitForEvent('scene_loaded', { name: 'LevelGate' });
    await second.waitForEvent('question_changed', {}, { from: loaded.index });
    await second.page.keyboard.press('Escape');
    const paused = await second.waitForEvent('paused');
    await second.page.touchscreen.tap(MistakesTile.x, MistakesTile.y);
    const shown = await second.waitForEvent('notebook_page', {}, { from: paused.index });
    assert.deepEqual([shown.record.page, shown.record.pages, shown.record.entries], [1, 1, 1]);

    // Back to the menu with the phone's back gesture, then on to the name screen.
    await second.page.goBack();
    await second.page.touchscreen.tap(NameAndFlagTile.x, NameAndFlagTile.y);
    await second.page.waitForTimeout(300);
    await second.page.touchscreen.tap(LeaveButton.x, LeaveButton.y);
    const name = await second.waitForEvent('scene_loaded', { name: 'Name' }, { from: shown.index });
    // Filled in with what is stored: Enter confirms both as they were and goes on to the next level.
    await second.page.waitForTimeout(500);
    await second.page.keyboard.press('Enter');
    const stored = await second.waitForEvent('prefs_set', { key: 'PlayerName' }, { from: name.index });
    assert.equal(stored.record.value, 'Ada');
    const flag = await second.waitForEvent('prefs_set', { key: 'PlayerFlag' }, { from: stored.index });
    assert.equal(flag.index, stored.index + 1);
    assert.deepEqual([flag.record.value, flag.record.frame], ['ITALY', stored.record.frame], 'not one write');
    const level = await second.waitForEvent('scene_loaded', { name: 'LevelIce' }, { from: stored.index });
    await second.waitForEvent('banner', { text: "Ada's" }, { from: level.index });
    assert.equal(second.trace.slice(name.index).filter((r) => r.event === 'paused').length, 0);
    await second.page.close();
  } finally {
    await context.close();
  }
});
