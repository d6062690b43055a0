// What the browser tests and the page benchmarks share: Debian's Chromium driven by
// Playwright, the page served from build/web, and the helpers a test plays the game with:
// read the state, run driver lines, tap a point of the canvas or an element found by path.
import {accessSync, constants} from 'node:fs';
import {delimiter, join, resolve} from 'node:path';
import {fileURLToPath} from 'node:url';

import {after, before} from 'node:test';

import {chromium} from 'playwright-core';

import {serveWeb} from '../../scripts/serve_web.mjs';
import {decodePng} from '../../web/png.mjs';

export const repo = resolve(fileURLToPath(new URL('../..', import.meta.url)));
export const webBuild = process.env.SPEARWOOD_WEB_BUILD || join(repo, 'build/web');

// The screens the tests play on.
export const screens = {
  phone: {viewport: {width: 390, height: 844}, deviceScaleFactor: 3, isMobile: true, hasTouch: true},
  desktop: {viewport: {width: 1280, height: 800}, deviceScaleFactor: 1},
};

// A browser context with one of the screens above.
export async function newScreen(browser, name, options = {}) {
  const context = await browser.newContext({...screens[name], ...options});
  context.spearwoodTouch = Boolean(screens[name].hasTouch);
  return context;
}

// Chromium from SPEARWOOD_CHROMIUM, else the first one on PATH.
export function findChromium() {
  if (process.env.SPEARWOOD_CHROMIUM) return process.env.SPEARWOOD_CHROMIUM;
  for (const dir of (process.env.PATH || '').split(delimiter)) {
    for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
      const path = join(dir, name);
      try {
        accessSync(path, constants.X_OK);
        return path;
      } catch {}
    }
  }
  throw new Error('no Chromium found: install Debian\'s chromium (scripts/deps.sh does) ' +
                  'or set SPEARWOOD_CHROMIUM');
}

// Headless Chromium with software WebGL 2, kept off the network but for this machine.
export function launchBrowser(extraArgs = []) {
  return chromium.launch({
    executablePath: findChromium(),
    args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--disable-quic',
           '--no-first-run', '--disable-background-networking', '--disable-component-update',
           '--disable-sync', ...extraArgs],
  });
}

// The web build served on localhost; resolves to {url, close()}.
export function serveBuild() {
  return serveWeb(webBuild, 0);
}

// For a test file: the build served and one browser, opened before its tests and closed after
// them. Read `browser` and `url` inside the tests, once they are there.
export function sharedBrowserAndBuild() {
  const shared = {browser: null, server: null, get url() { return this.server.url; }};
  before(async () => {
    shared.server = await serveBuild();
    shared.browser = await launchBrowser();
  });
  after(async () => {
    await shared.browser?.close();
    await shared.server?.close();
  });
  return shared;
}

// The game's saved folder as the page's browser profile stores it, {file name: text}; the
// page must be of the game's origin (the game itself need not run there).
export function readStoredSave(page) {
  return page.evaluate(async () => {
    const ask = (r) => new Promise((ok, no) => { r.onsuccess = () => ok(r.result); r.onerror = () => no(r.error); });
    const open = indexedDB.open('spearwood', 1);
    open.onupgradeneeded = () => open.result.createObjectStore('folders');
    const db = await ask(open);
    const record = await ask(db.transaction('folders').objectStore('folders').get('/save'));
    db.close();
    return Object.fromEntries(Object.entries(record?.files || {}).map(([n, b]) => [n, new TextDecoder().decode(b)]));
  });
}

// Stores `files` ({file name: text}) as the game's saved folder in the page's browser profile.
export function writeStoredSave(page, files) {
  return page.evaluate(async (files) => {
    const ask = (r) => new Promise((ok, no) => { r.onsuccess = () => ok(r.result); r.onerror = () => no(r.error); });
    const open = indexedDB.open('spearwood', 1);
    open.onupgradeneeded = () => open.result.createObjectStore('folders');
    const db = await ask(open);
    const bytes = Object.fromEntries(Object.entries(files).map(([n, t]) => [n, new TextEncoder().encode(t)]));
    await ask(db.transaction('folders', 'readwrite').objectStore('folders').put({files: bytes, written: Date.now()}, '/save'));
    db.close();
  }, files);
}

// Opens the game and waits for its first frame; the page.
export async function openGame(context, url) {
  const page = await context.newPage();
  const problems = [];
  page.on('pageerror', (e) => problems.push(e.message));
  page.problems = problems;
  await page.goto(url);
  await gameShown(page);
  return page;
}

// Waits until the page shows the game (or says why it cannot).
export async function gameShown(page, timeout = 30000) {
  await page.waitForFunction(() => window.spearwood && (window.spearwood.failed ||
                                   document.getElementById('loader').classList.contains('done')),
                             null, {timeout});
  const failed = await page.evaluate(() => window.spearwood.failed);
  if (failed) throw new Error(`the page says the game cannot start: ${failed}`);
}

// Runs driver lines on the game; the answers of the last line.
export function driver(page, ...lines) {
  return page.evaluate((all) => {
    let answers = [];
    for (const line of all) answers = window.spearwood.driver(line);
    return answers;
  }, lines);
}

// The driver's state object: gameData, manager, counts, shown.
export async function gameState(page) {
  return page.evaluate(() => window.spearwood.state());
}

// Polls the state until `holds(state)`; the state that held.
export async function waitForState(page, holds, {timeout = 20000, what = 'the state'} = {}) {
  const until = Date.now() + timeout;
  let state;
  for (;;) {
    state = await gameState(page);
    if (holds(state)) return state;
    if (Date.now() > until) {
      throw new Error(`waited ${timeout} ms for ${what}; last state: ${JSON.stringify(state).slice(0, 400)}`);
    }
    await page.waitForTimeout(50);
  }
}

// The page's CSS point of a game screen point (canvas pixels, (0, 0) at the bottom-left).
export function cssPoint(page, [x, y]) {
  return page.evaluate(([px, py]) => {
    const canvas = document.getElementById('canvas');
    const box = canvas.getBoundingClientRect();
    return {x: box.left + px * box.width / canvas.width,
            y: box.top + (canvas.height - py) * box.height / canvas.height};
  }, [x, y]);
}

// Taps a game screen point as a player would: a finger where the page has touch, else the mouse.
export async function tapAt(page, point) {
  const at = await cssPoint(page, point);
  if (page.context().spearwoodTouch) await page.touchscreen.tap(at.x, at.y);
  else await page.mouse.click(at.x, at.y);
}

// Drags a finger over the canvas from one game screen point to another in about `seconds`,
// as real touch events (the page's touch emulation must be on).
export async function touchDrag(page, from, to, seconds = 0.5) {
  const [a, b] = [await cssPoint(page, from), await cssPoint(page, to)];
  const cdp = await page.context().newCDPSession(page);
  const touch = (type, at) => cdp.send('Input.dispatchTouchEvent', {
    type, touchPoints: type === 'touchEnd' ? [] : [{x: at.x, y: at.y, id: 1}]});
  const steps = Math.max(2, Math.round(seconds * 30));
  try {
    await touch('touchStart', a);
    for (let i = 1; i <= steps; ++i) {
      await page.waitForTimeout(seconds * 1000 / steps);
      await touch('touchMove', {x: a.x + (b.x - a.x) * i / steps, y: a.y + (b.y - a.y) * i / steps});
    }
    await touch('touchEnd', b);
  } finally {
    await cdp.detach();
  }
}

// What the driver's `query PATH` says of an object: {exists, active, text, screen, ...}.
export async function query(page, path) {
  const [found] = await driver(page, `query ${path}`);
  return found;
}

// Polls `query PATH` until `holds(answer)`; the answer that held.
export async function waitForQuery(page, path, holds, {timeout = 20000} = {}) {
  const until = Date.now() + timeout;
  for (;;) {
    const found = await query(page, path);
    if (holds(found)) return found;
    if (Date.now() > until) throw new Error(`waited ${timeout} ms for ${path}; it says ${JSON.stringify(found)}`);
    await page.waitForTimeout(50);
  }
}

// The game screen point of the object at a driver PATH (`query PATH`).
export async function pointOf(page, path) {
  const found = await query(page, path);
  if (!found || found.error || !found.exists || !found.screen) {
    throw new Error(`${path} has no place on the screen: ${JSON.stringify(found)}`);
  }
  return found.screen;
}

// Taps the centre of the interface element at PATH.
export async function tapElement(page, path) {
  await tapAt(page, await pointOf(page, path));
}

// How many different colours a screenshot shows on a grid of sample points.
export function colourCount(png, grid = 24) {
  const image = decodePng(png);
  if (!image) throw new Error('the screenshot is not a plain 8-bit PNG');
  const {width, height, channels, pixels} = image;
  const seen = new Set();
  for (let j = 0; j < grid; ++j)
    for (let i = 0; i < grid; ++i) {
      const at = (Math.floor((j + 0.5) * height / grid) * width + Math.floor((i + 0.5) * width / grid)) * channels;
      seen.add((pixels[at] >> 3) << 10 | (pixels[at + 1] >> 3) << 5 | (pixels[at + 2] >> 3));
    }
  return seen.size;
}
