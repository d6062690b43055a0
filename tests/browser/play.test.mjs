// A first game played with a finger on a phone-sized page: a hunter bought, revealed and
// claimed, merged into the first one by a drag across the board, level 1-1 fought and won by
// tapping the field, the reward taken with the continue button; and after a reload the coins
// and the board are still there. Every tap is a real touch on the canvas, at the place the
// game's driver says the element is.
//
//   node --test tests/browser/      (needs build/web and Debian's chromium)
import assert from 'node:assert/strict';
import {test} from 'node:test';

import {driver, gameShown, gameState, newScreen, openGame, pointOf, query,
        sharedBrowserAndBuild, tapAt, tapElement, touchDrag, waitForQuery, waitForState} from './browser.mjs';

const seed = 7;
const startingCoins = 300;  // a hunter costs 95

const shared = sharedBrowserAndBuild();

const shown = (path) => (found) => Boolean(found?.exists && found.active);
const board = (state) => state.gameData.heroAreaList.map((a) => [a.areaID, a.heroType, a.heroAreaLevel]);

async function buyHunter(page) {
  await tapElement(page, 'mainMunGrp/getHeroBtnBG/getHeroButton');
  const reveal = 'canvasGrp/newArmyMenu/panel_bg/questionMark1/openButton';
  await waitForQuery(page, reveal, shown(reveal));
  await tapElement(page, reveal);
  const claim = 'canvasGrp/newArmyMenu/claimButton';
  await waitForQuery(page, claim, shown(claim));
  assert.equal((await query(page, 'canvasGrp/newArmyMenu/panel_bg/heroInforGrp/heroName')).text, 'Spearman',
               'a first start draws a spearman');
  await tapElement(page, claim);
  return waitForState(page, (s) => s.gameData.heroAreaList.length === 2 && s.shown.includes('mainMunGrp'),
                      {what: 'the new hunter on the board and the menu back'});
}

// Taps the field whenever the meter has reloaded, until the battle has a result.
async function fightByTaps(page, field) {
  const until = Date.now() + 90000;
  for (;;) {
    const state = await gameState(page);
    if (state.shown.includes('resultMenu')) return state;
    if (Date.now() > until) throw new Error(`no result after 90 s: ${JSON.stringify(state.manager).slice(0, 300)}`);
    if (state.manager.isCameraToFightPos && !state.manager.isReloading) await tapAt(page, field);
    await page.waitForTimeout(80);
  }
}

test('a first game played by touch: buy, merge, win level 1-1, and a reload keeps it', async () => {
  const context = await newScreen(shared.browser, 'phone');
  try {
    const page = await openGame(context, `${shared.url}?seed=${seed}`);
    await driver(page, `set gameData.gameMoney ${startingCoins}`);
    let state = await buyHunter(page);
    assert.deepEqual(board(state), [[0, 0, 1], [1, 0, 1]]);
    const coinsAfterBuying = state.gameData.gameMoney;
    assert.ok(coinsAfterBuying < startingCoins, 'the hunter was paid for');

    await page.waitForTimeout(1000);  // the new hunter lands on its area
    const [from, to] = [await pointOf(page, 'sceneGrp/BaseTribeGrp/mergeArea/area1'),
                        await pointOf(page, 'sceneGrp/BaseTribeGrp/mergeArea/area0')];
    await touchDrag(page, from, to, 0.5);
    state = await waitForState(page, (s) => s.gameData.heroAreaList.length === 1,
                               {what: 'the two spearmen merged'});
    assert.deepEqual(board(state), [[0, 0, 2]]);

    await tapElement(page, 'mainMunGrp/startGameBtn');
    await waitForState(page, (s) => s.manager.isCameraToFightPos && s.shown.includes('gamestateGrp'),
                       {what: 'the camera at the battlefield'});
    const {width, height} = await page.evaluate(() => {
      const canvas = document.getElementById('canvas');
      return {width: canvas.width, height: canvas.height};
    });
    state = await fightByTaps(page, [width / 2, height * 0.57]);
    assert.equal(state.manager.currLevelSucceed, true, 'level 1-1 is won');
    assert.equal(state.gameData.gameLevel, 1);
    assert.equal(state.gameData.gameSubLevel, 1);

    // The reward may first spin on the result screen: the button is pressed once it shows.
    const proceed = 'resultMenu/winGrp/continueButton';
    await waitForQuery(page, proceed, shown(proceed));
    const coinsBeforeReward = (await gameState(page)).gameData.gameMoney;
    await tapElement(page, proceed);
    state = await waitForState(page, (s) => s.gameData.gameSubLevel === 2 && s.shown.includes('mainMunGrp'),
                               {what: 'the next sub-level and the menu'});
    assert.ok(state.gameData.gameMoney > coinsBeforeReward, 'the reward was paid');
    assert.equal(state.gameData.gameLevel, 1);

    await page.reload();
    await gameShown(page);
    const again = await gameState(page);
    assert.equal(again.gameData.gameMoney, state.gameData.gameMoney);
    assert.equal(again.gameData.gameSubLevel, 2);
    assert.deepEqual(board(again), [[0, 0, 2]]);
    assert.deepEqual(page.problems, []);
  } finally {
    await context.close();
  }
});
