// How fast the web build draws the fullest battle in headless Chromium (SwiftShader's software
// WebGL 2): the last level with all 15 areas holding level-5 groups, a throw each time the
// meter can have reloaded, on a 360 x 640 phone screen at twice its pixels (a 720 x 1280
// canvas). Per run a fresh browser; it prints, over the battle's frames:
//   interval        from one drawn frame to the next: what the player sees (16.7 ms is 60 fps;
//                   the browser's frame clock caps it there)
//   work            the game's frame callback: logic, gathering and the WebGL calls
//   draws           WebGL draw calls a frame (median and most)
//   triangles       triangles a frame as WebGL was asked to draw them (median)
// each as median and 95th percentile, with the medians of the runs. Given several builds, it
// takes turns between them run by run, so a busy machine weighs on each alike.
//
//   node bench/page/render.mjs [RUNS] [BUILD_DIR...]     (default 3 runs of build/web)
import {driver, gameShown, gameState, launchBrowser, webBuild, writeStoredSave} from '../../tests/browser/browser.mjs';
import {serveWeb} from '../../scripts/serve_web.mjs';

const runs = Number(process.argv[2] || 3);
const builds = process.argv.length > 3 ? process.argv.slice(3) : [webBuild];
const screen = {viewport: {width: 360, height: 640}, deviceScaleFactor: 2, isMobile: true, hasTouch: true};
const battleSeconds = 12;

function fullestSave() {
  const areas = Array.from({length: 15}, (_, area) => ({areaID: area, heroType: area % 3, heroAreaLevel: 5}));
  return JSON.stringify({idleheroQuorrelmeadGameData2020: {
    gameLevel: 12, gameSubLevel: 1, unlockedAreaNum: 15, bloodLevel: 1, spearNumLevel: 1,
    spearPowerLevel: 1, runSpeedLevel: 1, isMusicOn: false, isSoundOn: false, isVibrateOn: false,
    heroAreaList: areas}});
}

// Runs in the page before its scripts: counts what WebGL 2 is asked to draw and times the
// frame callbacks, frame by frame, into window.renderBench.
function countFrames() {
  const bench = {recording: false, frames: [], draws: 0, triangles: 0};
  window.renderBench = bench;
  const gl = WebGL2RenderingContext.prototype;
  const triangles = (mode, count, instances = 1) => (mode === gl.TRIANGLES ? Math.floor(count / 3) * instances : 0);
  const wrap = (name, count) => {
    const original = gl[name];
    gl[name] = function (...args) {
      bench.draws += 1;
      bench.triangles += count(args);
      return original.apply(this, args);
    };
  };
  wrap('drawArrays', ([mode, , count]) => triangles(mode, count));
  wrap('drawElements', ([mode, count]) => triangles(mode, count));
  wrap('drawArraysInstanced', ([mode, , count, n]) => triangles(mode, count, n));
  wrap('drawElementsInstanced', ([mode, count, , , n]) => triangles(mode, count, n));
  const request = window.requestAnimationFrame.bind(window);
  window.requestAnimationFrame = (callback) => request((time) => {
    bench.draws = 0;
    bench.triangles = 0;
    const started = performance.now();
    callback(time);
    if (bench.recording && bench.draws > 0)
      bench.frames.push({at: started, work: performance.now() - started, draws: bench.draws,
                         triangles: bench.triangles});
  });
}

function at(values, share) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted.length ? sorted[Math.min(sorted.length - 1, Math.floor(share * sorted.length))] : null;
}

const round = (v) => Math.round(v * 10) / 10;

async function measureOnce(url) {
  const browser = await launchBrowser();
  try {
    const context = await browser.newContext(screen);
    await context.addInitScript(countFrames);
    const page = await context.newPage();
    // The save goes in from a page of the game's origin where no game runs to write over it.
    await page.goto(new URL('manifest.webmanifest', url).href);
    await writeStoredSave(page, {'idleheroQuorrelmeadGameDataFile202011.es3': fullestSave()});
    await page.goto(url);
    await gameShown(page);
    const {gameData} = await gameState(page);
    if (gameData.gameLevel !== 12 || gameData.heroAreaList.length !== 15)
      throw new Error(`the fullest battle's save was not taken: ${JSON.stringify(gameData).slice(0, 300)}`);
    const canvas = await page.evaluate(() => [document.getElementById('canvas').width,
                                              document.getElementById('canvas').height]);
    await driver(page, 'call startCurrGame');
    await page.waitForTimeout(2500);
    await page.evaluate(() => { window.renderBench.recording = true; });
    for (let t = 0; t < battleSeconds; t += 0.9) {
      await driver(page, `tap ${canvas[0] / 2} ${Math.round(canvas[1] * 733 / 1280)}`);
      await page.waitForTimeout(900);
    }
    const frames = await page.evaluate(() => window.renderBench.frames);
    const intervals = frames.slice(1).map((f, i) => f.at - frames[i].at);
    return {
      canvas: canvas.join('x'),
      frames: frames.length,
      intervalMedian: round(at(intervals, 0.5)),
      intervalP95: round(at(intervals, 0.95)),
      workMedian: round(at(frames.map((f) => f.work), 0.5)),
      workP95: round(at(frames.map((f) => f.work), 0.95)),
      draws: at(frames.map((f) => f.draws), 0.5),
      mostDraws: at(frames.map((f) => f.draws), 1),
      triangles: at(frames.map((f) => f.triangles), 0.5),
    };
  } finally {
    await browser.close();
  }
}

function summarise(results) {
  const keys = Object.keys(results[0]).filter((k) => typeof results[0][k] === 'number');
  const summary = Object.fromEntries(keys.map((k) => [k, at(results.map((r) => r[k]), 0.5)]));
  console.log(`median of ${results.length} runs (ms): ${JSON.stringify(summary)}`);
}

const servers = [];
try {
  for (const dir of builds) servers.push(await serveWeb(dir, 0));
  const results = builds.map(() => []);
  for (let i = 0; i < runs; ++i) {
    for (let b = 0; b < builds.length; ++b) {
      const r = await measureOnce(servers[b].url);
      results[b].push(r);
      console.log(`${builds.length > 1 ? `${builds[b]} ` : ''}run ${i + 1}: ${JSON.stringify(r)}`);
    }
  }
  for (let b = 0; b < builds.length; ++b) {
    if (builds.length > 1) console.log(`== ${builds[b]}`);
    summarise(results[b]);
  }
} finally {
  for (const server of servers) await server.close();
}
