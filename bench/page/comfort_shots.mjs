// Phone-sized pictures of the first minutes' cards in the web build: the daily reward, the
// coins earned while away, the battle's pause card and the card of a phone held sideways.
//
//   node bench/page/comfort_shots.mjs [OUT_DIR]     (default docs; needs build/web)
import {join} from 'node:path';

import {driver, launchBrowser, newScreen, openGame, serveBuild, tapElement, waitForQuery,
        waitForState} from '../../tests/browser/browser.mjs';

const out = process.argv[2] || 'docs';
const shown = (found) => Boolean(found?.exists && found.active);

const server = await serveBuild();
const browser = await launchBrowser();
try {
  // Pixels as the game draws them: it caps the ratio at 2.
  const context = await newScreen(browser, 'phone', {deviceScaleFactor: 2});
  const page = await openGame(context, `${server.url}?seed=7`);
  // A player on the third day of a streak, with a few hunters on the board.
  await driver(page, 'set gameData.gameMoney 1850', 'set gameData.unlockedAreaNum 6', 'pause',
               'clock -172800');
  await tapElement(page, 'mainMunGrp/dailyBtn');
  await waitForQuery(page, 'canvasGrp/dailyRewardPanel', shown);
  await tapElement(page, 'canvasGrp/dailyRewardPanel/panel/claimBtn');
  await page.waitForTimeout(1500);
  await driver(page, 'clock 86400', 'call closeDailyReward', 'call openDailyReward');
  await tapElement(page, 'canvasGrp/dailyRewardPanel/panel/claimBtn');
  await page.waitForTimeout(1500);
  await driver(page, 'clock 86400', 'call closeDailyReward', 'call openDailyReward');
  await page.waitForTimeout(600);
  await page.screenshot({path: join(out, 'phone_daily.png')});
  await driver(page, 'call closeDailyReward');

  // Three hours and a quarter away.
  await driver(page, 'pause', 'clock 11700', 'resume');
  await waitForQuery(page, 'canvasGrp/awayCard', shown);
  await page.waitForTimeout(600);
  await page.screenshot({path: join(out, 'phone_away.png')});
  await tapElement(page, 'canvasGrp/awayCard/panel/collectBtn');
  await page.waitForTimeout(1500);

  await tapElement(page, 'mainMunGrp/startGameBtn');
  await waitForState(page, (s) => s.manager.isCameraToFightPos, {what: 'the battle'});
  await page.waitForTimeout(3500);
  await tapElement(page, 'gamestateGrp/pauseBtn');
  await waitForQuery(page, 'canvasGrp/pauseMenu', shown);
  await page.waitForTimeout(300);
  await page.screenshot({path: join(out, 'phone_pause.png')});

  await page.setViewportSize({width: 844, height: 390});
  await page.waitForTimeout(600);
  await page.screenshot({path: join(out, 'phone_landscape.png')});
  await context.close();
} finally {
  await browser.close();
  await server.close();
}
