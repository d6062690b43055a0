// Ads in the browser when the hosting page offers its own ad service: the game shows its ads
// through the page's adapter (window.spearwoodHostAds) instead of its own card, pays a video
// the host says was watched to the end and nothing for a skipped one, stands still while the
// host shows an ad, and keeps its video controls off while the host has no video.
//
//   node --test tests/browser/      (needs build/web and Debian's chromium)
import assert from 'node:assert/strict';
import {test} from 'node:test';

import {driver, gameState, newScreen, openGame, query, sharedBrowserAndBuild, waitForState} from './browser.mjs';

const shared = sharedBrowserAndBuild();

// A fake host service: it records what it is asked, answers what the test sets, and holds
// each ad until the test lets it finish.
function fakeHostAds() {
  window.hostAds = {asked: [], video: 'finished', interstitial: true, videoReady: true, finish: null};
  window.spearwoodHostAds = {
    showInterstitial() {
      hostAds.asked.push('interstitial');
      return new Promise((done) => { hostAds.finish = () => done(hostAds.interstitial); });
    },
    showRewardedVideo() {
      hostAds.asked.push('video');
      return new Promise((done) => { hostAds.finish = () => done(hostAds.video); });
    },
    isVideoReady() { return hostAds.videoReady; },
  };
}

async function openWithHost(context) {
  await context.addInitScript(fakeHostAds);
  return openGame(context, `${shared.url}?seed=3`);
}

// Presses PATH once it can be pressed (a video loads a few seconds after the start).
async function pressWhenOffered(page, path, timeout = 20000) {
  const until = Date.now() + timeout;
  for (;;) {
    const [answer] = await driver(page, `press ${path}`);
    if (!answer?.error) return;
    if (Date.now() > until) throw new Error(`${path} was never offered: ${answer.error}`);
    await page.waitForTimeout(100);
  }
}

const hostAsked = (page) => page.evaluate(() => hostAds.asked.slice());
const finishHostAd = (page) => page.evaluate(() => hostAds.finish());

test('the host shows the videos: a watched one pays 50 coins, a skipped one nothing', async () => {
  const context = await newScreen(shared.browser, 'phone');
  try {
    const page = await openWithHost(context);
    await pressWhenOffered(page, 'mainMunGrp/freeCoinsBtn');
    assert.deepEqual(await hostAsked(page), ['video']);
    assert.equal((await query(page, 'canvasGrp/houseAd')).exists, false, 'no card of our own');
    const held = (await gameState(page)).time;
    await page.waitForTimeout(400);
    assert.equal((await gameState(page)).time, held, 'the game stands still behind the host\'s ad');
    await finishHostAd(page);
    let state = await waitForState(page, (s) => s.gameData.gameMoney === 50, {what: '50 coins'});
    assert.ok(state.time > held, 'and goes on after it');

    await page.evaluate(() => { hostAds.video = 'skipped'; });
    await pressWhenOffered(page, 'mainMunGrp/freeCoinsBtn');
    assert.deepEqual(await hostAsked(page), ['video', 'video']);
    await finishHostAd(page);
    await page.waitForTimeout(500);
    state = await gameState(page);
    assert.equal(state.gameData.gameMoney, 50, 'a skipped video pays nothing');
    assert.deepEqual(page.problems, []);
  } finally {
    await context.close();
  }
});

test('while the host has no video, the video controls stay off', async () => {
  const context = await newScreen(shared.browser, 'phone');
  try {
    const page = await openWithHost(context);
    await page.evaluate(() => { hostAds.videoReady = false; });
    await page.waitForTimeout(5000);  // past every load
    const [answer] = await driver(page, 'press mainMunGrp/freeCoinsBtn');
    assert.match(answer.error, /cannot be pressed now/);
    await page.evaluate(() => { hostAds.videoReady = true; });
    await pressWhenOffered(page, 'mainMunGrp/freeCoinsBtn', 2000);
    assert.deepEqual(await hostAsked(page), ['video']);
  } finally {
    await context.close();
  }
});

// The driver's frames carry the game past the first minute's spacing; a small page draws
// them quickly.
test('the host shows the interstitial after a battle past the spacing', async () => {
  const context = await newScreen(shared.browser, 'desktop', {viewport: {width: 180, height: 320}});
  try {
    const page = await openWithHost(context);
    await driver(page, 'set gameData.gameLevel 2', 'call backToMenuLevel', 'wait 45',
                 'press mainMunGrp/startGameBtn', 'wait 30');
    assert.deepEqual(await hostAsked(page), ['interstitial']);
    const state = await gameState(page);
    assert.ok(state.shown.includes('resultMenu'), 'in front of the result screen');
    await page.waitForTimeout(300);
    assert.equal((await gameState(page)).time, state.time, 'the game stands still behind it');
    await finishHostAd(page);
    await waitForState(page, (s) => s.time > state.time, {what: 'the game going on after it'});
    assert.deepEqual(page.problems, []);
  } finally {
    await context.close();
  }
});
