// The first minutes on a phone, in a real browser: the daily reward pays once a day, time
// away pays in its card, Esc and Enter work the battle and its pause card, a phone held
// sideways waits under the turn card and plays on upright, and a thumb that lands near the
// edge of a small control still presses it.
//
//   node --test tests/browser/      (needs build/web and Debian's chromium)
import assert from 'node:assert/strict';
import {test} from 'node:test';

import {cssPoint, driver, gameState, newScreen, openGame, pointOf, query, sharedBrowserAndBuild,
        tapElement, waitForQuery, waitForState} from './browser.mjs';

const shared = sharedBrowserAndBuild();
const shown = (found) => Boolean(found?.exists && found.active);
const hidden = (found) => Boolean(found?.exists && !found.active);

test('the daily reward pays on its first day and not twice the same day', async () => {
  const context = await newScreen(shared.browser, 'phone');
  try {
    const page = await openGame(context, shared.url);
    assert.ok(shown(await query(page, 'mainMunGrp/dailyBtn/badge')), 'DAILY shows a claim waits');
    await tapElement(page, 'mainMunGrp/dailyBtn');
    await waitForQuery(page, 'canvasGrp/dailyRewardPanel', shown);
    const before = (await gameState(page)).gameData.gameMoney;
    await tapElement(page, 'canvasGrp/dailyRewardPanel/panel/claimBtn');
    await waitForState(page, (s) => s.gameData.gameMoney === before + 100, {what: 'day 1 paid'});
    await tapElement(page, 'canvasGrp/dailyRewardPanel/panel/claimBtn');
    await page.waitForTimeout(300);
    assert.equal((await gameState(page)).gameData.gameMoney, before + 100, 'the same day pays once');
    assert.ok(hidden(await query(page, 'mainMunGrp/dailyBtn/badge')));
    await page.keyboard.press('Escape');
    await waitForQuery(page, 'canvasGrp/dailyRewardPanel', hidden);
  } finally {
    await context.close();
  }
});

test('two hours away show the card with the coins, which fly in on COLLECT', async () => {
  const context = await newScreen(shared.browser, 'phone');
  try {
    const page = await openGame(context, shared.url);
    await driver(page, 'pause', 'clock 7200', 'resume');
    const card = await waitForQuery(page, 'canvasGrp/awayCard', shown);
    assert.ok(card.active);
    const coins = await query(page, 'canvasGrp/awayCard/panel/coins/txt');
    assert.equal(coins.text, '+60', 'one spearman, two hours');
    assert.equal((await gameState(page)).gameData.gameMoney, 60, 'paid at once');
    await tapElement(page, 'canvasGrp/awayCard/panel/collectBtn');
    await waitForQuery(page, 'canvasGrp/awayCard', hidden);
    await waitForQuery(page, 'canvasGrp/coinTxtGrp/moneyNum', (q) => q.text === '60');
  } finally {
    await context.close();
  }
});

test('Enter fights, Esc pauses the battle and resumes it, and the clock waits meanwhile', async () => {
  const context = await newScreen(shared.browser, 'desktop');
  try {
    const page = await openGame(context, shared.url);
    await page.locator('#canvas').click({position: {x: 5, y: 5}});  // the page has the keys
    await page.keyboard.press('Enter');
    await waitForState(page, (s) => s.manager.isCameraToFightPos, {what: 'the battle after Enter'});
    await page.keyboard.press('Escape');
    await waitForQuery(page, 'canvasGrp/pauseMenu', shown);
    const pausedAt = (await gameState(page)).time;
    await page.waitForTimeout(400);
    assert.equal((await gameState(page)).time, pausedAt, 'the battle waits on the card');
    await page.keyboard.press('Escape');
    await waitForQuery(page, 'canvasGrp/pauseMenu', hidden);
    await waitForState(page, (s) => s.time > pausedAt, {what: 'the battle going on'});
  } finally {
    await context.close();
  }
});

test('a phone held sideways shows the turn card and plays on upright', async () => {
  const context = await newScreen(shared.browser, 'phone');
  try {
    const page = await openGame(context, shared.url);
    await tapElement(page, 'mainMunGrp/startGameBtn');
    await waitForState(page, (s) => s.manager.isCameraToFightPos, {what: 'the battle'});
    await page.setViewportSize({width: 844, height: 390});
    await page.waitForFunction(() => getComputedStyle(document.getElementById('turn')).display !== 'none');
    await waitForQuery(page, 'canvasGrp/pauseMenu', shown);
    await page.setViewportSize({width: 390, height: 844});
    await page.waitForFunction(() => getComputedStyle(document.getElementById('turn')).display === 'none');
    await tapElement(page, 'canvasGrp/pauseMenu/card/resumeBtn');
    await waitForQuery(page, 'canvasGrp/pauseMenu', hidden);
    const at = (await gameState(page)).time;
    await waitForState(page, (s) => s.time > at, {what: 'the battle going on upright'});
  } finally {
    await context.close();
  }
});

test('a thumb 22 CSS px off the centre of a small control still presses it', async () => {
  const context = await newScreen(shared.browser, 'phone');
  try {
    const page = await openGame(context, shared.url);
    const closers = [
      ['mainMunGrp/settingBtn', 'canvasGrp/settingMenuObj', 'settingMenuObj/panel/closeBtn'],
      ['mainMunGrp/dailyBtn', 'canvasGrp/dailyRewardPanel', 'canvasGrp/dailyRewardPanel/panel/closeBtn'],
    ];
    for (const [opener, panel, close] of closers) {
      await tapElement(page, opener);
      await waitForQuery(page, panel, shown);
      const centre = await cssPoint(page, await pointOf(page, close));
      await page.touchscreen.tap(centre.x - 22, centre.y + 22);
      await waitForQuery(page, panel, hidden);
    }
    // The settings row is a switch from end to end: its caption flips vibration.
    await tapElement(page, 'mainMunGrp/settingBtn');
    await waitForQuery(page, 'canvasGrp/settingMenuObj', shown);
    await tapElement(page, 'settingMenuObj/panel/vibrateToggleRow/caption');
    await waitForState(page, (s) => s.gameData.isVibrateOn === false, {what: 'vibration off'});
  } finally {
    await context.close();
  }
});
