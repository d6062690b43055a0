// Phone-sized pictures of the web build as a player sees it: the menu, and a battle a few
// seconds in, with its animals on the field and spears in the air.
//
//   node bench/page/phone_shots.mjs [OUT_DIR]     (default docs; needs build/web)
import {join} from 'node:path';

import {driver, launchBrowser, newScreen, openGame, serveBuild, tapAt, tapElement, waitForState}
  from '../../tests/browser/browser.mjs';

const out = process.argv[2] || 'docs';
const server = await serveBuild();
const browser = await launchBrowser();
try {
  // Pixels as the game draws them: it caps the ratio at 2.
  const context = await newScreen(browser, 'phone', {deviceScaleFactor: 2});
  const page = await openGame(context, `${server.url}?seed=7`);
  await page.waitForTimeout(500);  // the menu's own motion settles
  await page.screenshot({path: join(out, 'phone_menu.png')});

  await tapElement(page, 'mainMunGrp/startGameBtn');
  await waitForState(page, (s) => s.counts.currMonsterList > 0, {what: 'animals on the field'});
  // A few throws, as a player taps the meter.
  const size = await page.evaluate(() => [document.getElementById('canvas').width,
                                          document.getElementById('canvas').height]);
  for (let i = 0; i < 6; ++i) {
    await tapAt(page, [size[0] / 2, size[1] / 2]);
    await page.waitForTimeout(450);
  }
  await page.screenshot({path: join(out, 'phone_battle.png')});
  const [state] = await driver(page, 'state');
  console.log(`shots in ${out}: menu, battle (animals ${state.counts.currMonsterList}, ` +
              `spears ${state.counts.spearList})`);
} finally {
  await browser.close();
  await server.close();
}
