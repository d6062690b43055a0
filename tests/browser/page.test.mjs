// The web build in a real browser: it starts and draws on a desktop-sized and a phone-sized
// screen, keeps the player's progress across a reload, starts offline once it was loaded,
// puts a damaged save aside and goes on from its backup, and says plainly when the browser
// has no WebGL 2.
//
//   node --test tests/browser/      (needs build/web and Debian's chromium)
import assert from 'node:assert/strict';
import {describe, test} from 'node:test';

import {colourCount, driver, gameShown, gameState, newScreen, openGame, pointOf, readStoredSave,
        sharedBrowserAndBuild, tapElement, waitForState, writeStoredSave} from './browser.mjs';

const shared = sharedBrowserAndBuild();

// Whether the canvas shows a picture rather than a flat colour or two.
async function canvasIsDrawn(page) {
  return colourCount(await page.locator('#canvas').screenshot()) > 12;
}

describe('the page starts the game', () => {
  for (const name of ['desktop', 'phone']) {
    test(`on a ${name}-sized screen`, async () => {
      const context = await newScreen(shared.browser, name);
      try {
        const page = await openGame(context, shared.url);
        const state = await gameState(page);
        assert.ok(state.shown.includes('mainMunGrp'), `the menu shows: ${state.shown}`);
        assert.ok(await canvasIsDrawn(page), 'the canvas has a picture');
        const size = await page.evaluate(() => {
          const c = document.getElementById('canvas');
          const box = c.getBoundingClientRect();
          return {width: c.width, height: c.height, cssWidth: box.width, cssHeight: box.height,
                  ratio: Math.min(devicePixelRatio, 2),
                  scrolls: document.scrollingElement.scrollHeight > innerHeight};
        });
        assert.equal(size.width, Math.round(size.cssWidth * size.ratio));
        assert.equal(size.height, Math.round(size.cssHeight * size.ratio));
        assert.ok(size.cssHeight >= size.cssWidth, 'the game stands upright');
        assert.equal(size.scrolls, false);
        assert.deepEqual(page.problems, []);
      } finally {
        await context.close();
      }
    });
  }

  test('and a tap on an interface element reaches the game', async () => {
    const context = await newScreen(shared.browser, 'phone');
    try {
      const page = await openGame(context, shared.url);
      const [x, y] = await pointOf(page, 'mainMunGrp/startGameBtn');
      assert.ok(x > 0 && y > 0);
      await tapElement(page, 'mainMunGrp/startGameBtn');
      await waitForState(page, (s) => !s.shown.includes('mainMunGrp'),
                         {what: 'the menu to close after FIGHT!'});
    } finally {
      await context.close();
    }
  });
});

test('a reload keeps the coins and the board', async () => {
  const context = await newScreen(shared.browser, 'phone');
  try {
    const page = await openGame(context, shared.url);
    const board = (await gameState(page)).gameData.heroAreaList;
    assert.ok(board.length > 0, 'a new game has a hunter on the board');
    const [answer] = await driver(page, 'set gameData.gameMoney 4321', 'pause');
    assert.equal(answer, undefined, 'set and pause print nothing');
    await driver(page, 'resume');
    await page.evaluate(() => window.spearwood.savesStored());
    await page.reload();
    await gameShown(page);
    const state = await gameState(page);
    assert.equal(state.gameData.gameMoney, 4321);
    assert.deepEqual(state.gameData.heroAreaList, board);
  } finally {
    await context.close();
  }
});

test('a hidden page pauses, saves and stops its frames; shown again it plays on', async () => {
  const context = await newScreen(shared.browser, 'phone');
  try {
    const page = await openGame(context, shared.url);
    await driver(page, 'set gameData.gameMoney 975');
    const setHidden = (hidden) => page.evaluate((h) => {
      Object.defineProperty(document, 'hidden', {configurable: true, get: () => h});
      Object.defineProperty(document, 'visibilityState', {configurable: true,
                                                          get: () => (h ? 'hidden' : 'visible')});
      document.dispatchEvent(new Event('visibilitychange'));
    }, hidden);
    await setHidden(true);
    await page.evaluate(() => window.spearwood.savesStored());
    const hiddenAt = (await gameState(page)).time;
    await page.waitForTimeout(400);
    assert.equal((await gameState(page)).time, hiddenAt, 'no frames while hidden');
    await setHidden(false);
    await waitForState(page, (s) => s.time > hiddenAt, {what: 'frames again once shown'});
    await page.reload();
    await gameShown(page);
    assert.equal((await gameState(page)).gameData.gameMoney, 975, 'the pause saved the coins');
  } finally {
    await context.close();
  }
});

test('two tabs never mix their saves: the last one stored wins whole', async () => {
  const context = await newScreen(shared.browser, 'desktop');
  try {
    const first = await openGame(context, shared.url);
    const second = await openGame(context, shared.url);
    await driver(first, 'set gameData.gameMoney 111', 'set gameData.gameLevel 3', 'pause');
    await first.evaluate(() => window.spearwood.savesStored());
    await driver(second, 'set gameData.gameMoney 222', 'pause');
    await second.evaluate(() => window.spearwood.savesStored());
    // The first tab stays open: closing it would store it once more, and which of the two
    // stores came last would then be a race.
    await second.reload();
    await gameShown(second);
    const {gameData} = await gameState(second);
    assert.equal(gameData.gameMoney, 222);
    assert.equal(gameData.gameLevel, 1, 'nothing of the other tab\'s save came along');
  } finally {
    await context.close();
  }
});

test('progress kept by the first web build is carried over', async () => {
  const context = await newScreen(shared.browser, 'desktop');
  try {
    const page = await openGame(context, shared.url);
    await driver(page, 'set gameData.gameMoney 777', 'pause');
    await page.evaluate(() => window.spearwood.savesStored());
    // Rewrite what is stored as the first build kept it: one record a file, by full path.
    await page.evaluate(async () => {
      const ask = (r) => new Promise((ok, no) => { r.onsuccess = () => ok(r.result); r.onerror = () => no(r.error); });
      const db = await ask(indexedDB.open('spearwood', 1));
      const record = await ask(db.transaction('folders').objectStore('folders').get('/save'));
      await ask(db.transaction('folders', 'readwrite').objectStore('folders').delete('/save'));
      const open = indexedDB.open('/save', 21);
      open.onupgradeneeded = () => open.result.createObjectStore('FILE_DATA');
      const old = await ask(open);
      const store = old.transaction('FILE_DATA', 'readwrite').objectStore('FILE_DATA');
      store.put({timestamp: new Date(), mode: 16877}, '/save');
      for (const [name, contents] of Object.entries(record.files))
        store.put({timestamp: new Date(), mode: 33206, contents}, `/save/${name}`);
      await new Promise((ok) => { store.transaction.oncomplete = ok; });
    });
    await page.reload();
    await gameShown(page);
    assert.equal((await gameState(page)).gameData.gameMoney, 777);
  } finally {
    await context.close();
  }
});

test('a damaged save is put aside, kept, and the game goes on from its backup', async () => {
  // A real save, read from a game that stored it...
  const source = await newScreen(shared.browser, 'desktop');
  let files;
  try {
    const page = await openGame(source, shared.url);
    await driver(page, 'set gameData.gameMoney 555', 'pause');
    await page.evaluate(() => window.spearwood.savesStored());
    files = await readStoredSave(page);
  } finally {
    await source.close();
  }
  const name = Object.keys(files).find((n) => files[n].includes('"gameMoney": 555'));
  assert.ok(name, 'the save has a file with the coins');
  // ...stored in another browser's profile damaged, as a crash or a full disk would leave it,
  // beside its whole backup; no game runs there yet, so nothing writes over it.
  const garbage = '{"gameMoney": 555, "unlockedAreaNum": [';
  const damaged = {...files, [name]: garbage, [`${name}.bak`]: files[name]};
  const context = await newScreen(shared.browser, 'desktop');
  try {
    const page = await context.newPage();
    await page.goto(new URL('manifest.webmanifest', shared.url).href);
    await writeStoredSave(page, damaged);
    const warnings = [];
    page.on('console', (m) => warnings.push(m.text()));
    page.problems = [];
    page.on('pageerror', (e) => page.problems.push(e.message));
    await page.goto(shared.url);
    await gameShown(page);
    assert.deepEqual(page.problems, [], 'no error reached the page');
    assert.equal((await gameState(page)).gameData.gameMoney, 555, 'the coins come from the backup');
    assert.ok(warnings.some((w) => w.includes(`kept as ${name}.broken`)), warnings.join('\n'));
    await driver(page, 'pause');
    await page.evaluate(() => window.spearwood.savesStored());
    const kept = (await readStoredSave(page))[`${name}.broken`];
    assert.equal(kept, garbage, 'the damaged file is kept as it was');
  } finally {
    await context.close();
  }
});

test('offline after the first load, a reload still starts the game', async () => {
  const context = await newScreen(shared.browser, 'phone');
  try {
    const page = await openGame(context, shared.url);
    await page.evaluate(async () => {
      const registration = await navigator.serviceWorker.ready;
      if (navigator.serviceWorker.controller) return;
      await new Promise((ok) => navigator.serviceWorker.addEventListener('controllerchange', ok));
      return registration;
    });
    await context.setOffline(true);
    await page.reload();
    await gameShown(page);
    assert.ok((await gameState(page)).shown.includes('mainMunGrp'));
  } finally {
    await context.close();
  }
});

describe('a browser without WebGL 2 is told so', () => {
  const cases = [
    {name: 'when it has no WebGL 2 at all', script: () => { delete window.WebGL2RenderingContext; }},
    {
      name: 'when it refuses the context',
      script: () => {
        const getContext = HTMLCanvasElement.prototype.getContext;
        HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
          return kind === 'webgl2' ? null : getContext.call(this, kind, ...rest);
        };
      },
    },
  ];
  for (const c of cases) {
    test(c.name, async () => {
      const context = await newScreen(shared.browser, 'phone');
      try {
        await context.addInitScript(c.script);
        const page = await context.newPage();
        await page.goto(shared.url);
        await page.waitForFunction(() => window.spearwood && window.spearwood.failed);
        assert.equal(await page.evaluate(() => window.spearwood.failed), 'webgl');
        const message = page.locator('#message');
        assert.ok(await message.isVisible());
        assert.match(await message.innerText(), /needs WebGL 2/);
        assert.equal(await page.locator('#loader').isVisible(), false);
      } finally {
        await context.close();
      }
    });
  }
});
