// Phone-sized pictures of the web build as a player sees it, played by touch: the new-hunter
// menu with its live preview, the menu over a board of bought and merged hunters, and a
// battle in full swing with animals on the field and spears in the air.
//
//   node bench/page/phone_shots.mjs [OUT_DIR]     (default docs; needs build/web)
import {join} from 'node:path';

import {driver, gameState, launchBrowser, newScreen, openGame, pointOf, query, serveBuild, tapAt,
        tapElement, touchDrag, waitForQuery, waitForState} from '../../tests/browser/browser.mjs';

const out = process.argv[2] || 'docs';
const areasToOpen = 9;
const huntersToBuy = 8;
const shown = (found) => Boolean(found?.exists && found.active);

// Buys one hunter by touch; pictures the new-hunter menu on the way when `picture` is given.
async function buyHunter(page, picture) {
  const before = (await gameState(page)).gameData.heroAreaList.length;
  await tapElement(page, 'mainMunGrp/getHeroBtnBG/getHeroButton');
  const reveal = 'canvasGrp/newArmyMenu/panel_bg/questionMark1/openButton';
  await waitForQuery(page, reveal, shown);
  await tapElement(page, reveal);
  const claim = 'canvasGrp/newArmyMenu/claimButton';
  await waitForQuery(page, claim, shown);
  if (picture) {
    await page.waitForTimeout(900);  // the hunter turns a little on its stage
    await page.screenshot({path: picture});
  }
  await tapElement(page, claim);
  await waitForState(page, (s) => s.gameData.heroAreaList.length === before + 1 && s.shown.includes('mainMunGrp'),
                     {what: 'the new hunter on the board'});
  await page.waitForTimeout(700);  // it lands
}

// Merges the first two equal groups on the board by a drag, if there are two.
async function mergeOnce(page) {
  const list = (await gameState(page)).gameData.heroAreaList;
  for (const a of list) {
    const twin = list.find((b) => b !== a && b.heroType === a.heroType && b.heroAreaLevel === a.heroAreaLevel);
    if (!twin) continue;
    const area = (n) => pointOf(page, `sceneGrp/BaseTribeGrp/mergeArea/area${n}`);
    await touchDrag(page, await area(twin.areaID), await area(a.areaID), 0.5);
    await waitForState(page, (s) => s.gameData.heroAreaList.length === list.length - 1, {what: 'a merge'});
    await page.waitForTimeout(700);
    return true;
  }
  return false;
}

const server = await serveBuild();
const browser = await launchBrowser();
try {
  // Pixels as the game draws them: it caps the ratio at 2.
  const context = await newScreen(browser, 'phone', {deviceScaleFactor: 2});
  const page = await openGame(context, `${server.url}?seed=7`);
  await driver(page, 'set gameData.gameMoney 20000');
  while ((await gameState(page)).gameData.unlockedAreaNum < areasToOpen) {
    await tapElement(page, 'mainMunGrp/getAreaBtnBG/getAreaButton');
    await page.waitForTimeout(300);
  }
  for (let i = 0; i < huntersToBuy; ++i)
    await buyHunter(page, i === 1 ? join(out, 'phone_new_hunter.png') : null);
  for (let i = 0; i < 2 && (await mergeOnce(page)); ++i) {}
  await page.waitForTimeout(500);  // the menu's own motion settles
  await page.screenshot({path: join(out, 'phone_menu.png')});

  // A later level's waves, so the field is still busy when a strong board throws.
  await driver(page, 'set gameData.gameLevel 9');
  await tapElement(page, 'mainMunGrp/startGameBtn');
  await waitForState(page, (s) => s.manager.isCameraToFightPos, {what: 'the camera at the battlefield'});
  const size = await page.evaluate(() => [document.getElementById('canvas').width,
                                          document.getElementById('canvas').height]);
  // The player taps the field whenever the meter has reloaded; the picture is the busiest
  // moment of the battle, animals and spears together.
  const until = Date.now() + 30000;
  let best = {animals: 0, spears: 0};
  let state = await gameState(page);
  while (Date.now() < until && !state.manager.currLevelSucceed) {
    const animals = state.counts.currMonsterList;
    const spears = state.counts.spearList;
    if (animals * 100 + spears > best.animals * 100 + best.spears) {
      best = {animals, spears};
      await page.screenshot({path: join(out, 'phone_battle.png')});
    }
    if (!state.manager.isReloading) await tapAt(page, [size[0] / 2, size[1] * 0.57]);
    await page.waitForTimeout(80);
    state = await gameState(page);
  }
  const preview = await query(page, 'canvasGrp/newArmyMenu');
  console.log(`shots in ${out}: new hunter, menu (${state.gameData.heroAreaList.length} groups), battle ` +
              `(animals ${best.animals}, spears ${best.spears})` +
              (preview?.active ? ' [the new-hunter menu is still open]' : ''));
} finally {
  await browser.close();
  await server.close();
}
