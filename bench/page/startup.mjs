// How fast the web build starts in headless Chromium, as a new player meets it: every run a
// fresh browser (so nothing is cached, the WebGL and audio contexts are made anew) on a
// phone-sized screen. From the browser's own trace it takes, per run:
//   first paint     the page (its loading bar) is first painted
//   first frame     the game's first frame is drawn (the page's 'spearwood-first-frame' mark)
//   interactive     the task that drew it has ended: the next tap is taken at once
//   longest task    the longest task of the page's main thread up to then, and the longest
//                   one apart from the one that made the WebGL context
//   steps           what each start-up step of the game took (its 'spearwood-step NAME'
//                   measure), and the long tasks with what ran in them
// and prints them with the median of the runs. Each run also loads a blank page (a line of
// text, from the same server) in a fresh browser of its own, and gives the game's
// interactive time as a ratio of that page's first paint: what the browser and the machine
// cost any page at that moment, so the ratio holds still where the load moves both. Both
// loads also give their time after the browser's own first frame (the GPU process's first
// swap, some 250-550 ms on a software GPU, drawn anew in every fresh browser and unlike from
// one to the next): the part each page adds, without what moves the ratio from run to run. Given
// several builds, it takes turns between them run by run, so a busy machine weighs on each
// alike, and prints each one's medians.
//
//   node bench/page/startup.mjs [RUNS] [BUILD_DIR...]     (default 5 runs of build/web)
import {mkdtempSync, rmSync, writeFileSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join} from 'node:path';

import {launchBrowser, newScreen, webBuild} from '../../tests/browser/browser.mjs';
import {serveWeb} from '../../scripts/serve_web.mjs';

const runs = Number(process.argv[2] || 5);
const builds = process.argv.length > 3 ? process.argv.slice(3) : [webBuild];
const stepPrefix = 'spearwood-step ';

function ms(microseconds) {
  return Math.round(microseconds / 100) / 10;
}

// When the browser's first frame was on the screen: the end of the GPU process's first swap
// begun after the page's navigation (the one before it, if any, showed the tab's empty page).
function browserFrameEnd(events, start) {
  const swaps = events.filter((e) => e.name === 'SkiaOutputSurfaceImplOnGpu::SwapBuffers' && e.dur &&
                                     e.ts >= start);
  if (!swaps.length) return null;
  const first = swaps.reduce((a, e) => (e.ts < a.ts ? e : a));
  return first.ts + first.dur;
}

// The raster work (ms, all raster threads) done before `ts`: what the page's look costs the GPU
// process up to its first paint.
function rasterBefore(events, ts) {
  return ms(events.filter((e) => e.name === 'RasterTask' && e.dur && e.ts < ts)
                  .reduce((sum, e) => sum + e.dur, 0));
}

// What a task ran, as far as the trace tells: a start-up step, a script's function, a parse.
function taskLabel(task, inside) {
  const within = inside.filter((e) => e.ts >= task.ts && e.ts <= task.ts + task.dur);
  const step = within.find((e) => e.name.startsWith(stepPrefix));
  if (step) return step.name.slice(stepPrefix.length);
  const call = within.find((e) => e.name === 'FunctionCall' && e.args?.data?.functionName);
  if (call) return call.args.data.functionName;
  const script = within.find((e) => e.name === 'EvaluateScript' && e.args?.data?.url);
  if (script) return `script ${script.args.data.url.replace(/^.*\//, '') || 'page'}`;
  return within.find((e) => e.name !== 'RunTask' && e.dur)?.name || 'browser';
}

// The numbers of one load, from its trace events.
function readTrace(events) {
  const main = events.find((e) => e.name === 'thread_name' && e.args.name === 'CrRendererMain' &&
                                  events.some((n) => n.pid === e.pid && n.name === 'navigationStart'));
  const onMain = (e) => e.pid === main.pid && e.tid === main.tid;
  const start = events.find((e) => e.pid === main.pid && e.name === 'navigationStart').ts;
  const mark = (name) => events.find((e) => e.pid === main.pid && e.name === name);
  const paint = mark('firstContentfulPaint') || mark('firstPaint');
  const frame = mark('spearwood-first-frame');
  const webgl = mark('spearwood-webgl');
  if (!frame) throw new Error('the trace has no first frame');
  const mainEvents = events.filter((e) => onMain(e) && e.ts >= start);
  const tasks = mainEvents.filter((e) => e.name === 'RunTask' && e.dur);
  const within = (t, ts) => t.ts <= ts && ts <= t.ts + t.dur;
  const frameTask = tasks.find((t) => within(t, frame.ts));
  const interactive = frameTask ? frameTask.ts + frameTask.dur : frame.ts;
  const before = tasks.filter((t) => t.ts < interactive);
  const longest = (list) => list.reduce((a, t) => (t.dur > a ? t.dur : a), 0);
  const others = before.filter((t) => !(webgl && within(t, webgl.ts)));
  // A step's measure comes as a begin and its end event (or one instant when it took no
  // time); a step that waits runs again and again, and its runs add up.
  const steps = {};
  const begun = {};
  const measures = events.filter((e) => e.pid === main.pid && e.name.startsWith(stepPrefix))
                         .sort((a, b) => a.ts - b.ts);
  for (const e of measures) {
    const name = e.name.slice(stepPrefix.length);
    if (e.ph === 'b') begun[name] = e.ts;
    if (e.ph !== 'e' || begun[name] === undefined) continue;
    steps[name] = Math.round(((steps[name] || 0) + ms(e.ts - begun[name])) * 10) / 10;
    delete begun[name];
  }
  const browserFrame = browserFrameEnd(events, start);
  const labelled = mainEvents.filter((e) => e.name.startsWith(stepPrefix) || e.name === 'FunctionCall' ||
                                          e.name === 'EvaluateScript' || e.dur);
  return {
    firstPaint: paint ? ms(paint.ts - start) : null,
    paintAfterBrowserFrame: paint && browserFrame ? ms(paint.ts - browserFrame) : null,
    rasterToPaint: paint ? rasterBefore(events, paint.ts) : null,
    firstFrame: ms(frame.ts - start),
    interactive: ms(interactive - start),
    afterBrowserFrame: browserFrame ? ms(interactive - browserFrame) : null,
    longestTask: ms(longest(before)),
    longestOtherTask: ms(longest(others)),
    tasksOver50: others.filter((t) => t.dur > 50000).map((t) => `${taskLabel(t, labelled)} ${ms(t.dur)}`),
    steps,
  };
}

// The first paint of the blank page, from its trace events.
function readBlankPaint(events) {
  const start = events.find((e) => e.name === 'navigationStart');
  const paint = events.find((e) => e.pid === start.pid && e.name === 'firstContentfulPaint') ||
                events.find((e) => e.pid === start.pid && e.name === 'firstPaint');
  if (!paint) throw new Error('the blank page\'s trace has no first paint');
  const browserFrame = browserFrameEnd(events, start.ts);
  return {paint: ms(paint.ts - start.ts), afterBrowserFrame: browserFrame ? ms(paint.ts - browserFrame) : null,
          raster: rasterBefore(events, paint.ts)};
}

// Loads `url` in a fresh browser on a phone's screen until `loaded` holds in the page; the
// trace events of the load.
async function traceLoad(url, loaded) {
  const browser = await launchBrowser();
  try {
    const context = await newScreen(browser, 'phone');
    const page = await context.newPage();
    await browser.startTracing(page, {categories: ['devtools.timeline', 'blink.user_timing',
                                                   'loading', 'disabled-by-default-devtools.timeline', 'viz']});
    await page.goto(url);
    await page.waitForFunction(loaded, null, {timeout: 30000});
    await page.waitForTimeout(300);  // the task ends and reaches the trace
    return JSON.parse((await browser.stopTracing()).toString()).traceEvents;
  } finally {
    await browser.close();
  }
}

// A busy machine now and then loses a load's trace events (the page had its first frame, the
// trace does not show it): that load is taken again, and said.
async function measureOnce(url) {
  for (let attempt = 1; ; ++attempt) {
    const events = await traceLoad(url, () => performance.getEntriesByName('spearwood-first-frame').length > 0);
    try {
      return readTrace(events);
    } catch (e) {
      if (attempt === 3) throw e;
      console.log(`${url}: ${e.message}; loading it again`);
    }
  }
}

async function measureBlank(url) {
  return readBlankPaint(await traceLoad(url, () => performance.getEntriesByType('paint').length > 0));
}

// A page with nothing but a line of text, served the way the game is.
function blankPageFolder() {
  const dir = mkdtempSync(join(tmpdir(), 'spearwood-blank-'));
  writeFileSync(join(dir, 'index.html'),
                '<!doctype html><html lang="en"><meta charset="utf-8">' +
                '<meta name="viewport" content="width=device-width, initial-scale=1">' +
                '<title>blank</title><p>Blank page</p></html>\n');
  return dir;
}

function median(values) {
  const sorted = values.filter((v) => v !== null && v !== undefined).sort((a, b) => a - b);
  return sorted.length ? sorted[Math.floor((sorted.length - 1) / 2)] : null;
}

function summarise(results) {
  const summary = {};
  for (const key of ['firstPaint', 'firstFrame', 'interactive', 'longestTask', 'longestOtherTask',
                     'blankPaint', 'interactiveToBlankPaint', 'afterBrowserFrame', 'blankAfterBrowserFrame',
                     'paintAfterBrowserFrame', 'rasterToPaint', 'blankRaster'])
    summary[key] = median(results.map((r) => r[key]));
  console.log(`median of ${results.length} (ms after navigation; tasks in ms): ${JSON.stringify(summary)}`);
  const names = [...new Set(results.flatMap((r) => Object.keys(r.steps)))];
  const steps = Object.fromEntries(names.map((name) => [name, median(results.map((r) => r.steps[name]))]));
  console.log(`median of each start-up step (ms): ${JSON.stringify(steps)}`);
  console.log(`interactive / blank page's first paint: ${summary.interactiveToBlankPaint} ` +
              `(median of the runs' ratios); after the browser's first frame: interactive ` +
              `${summary.afterBrowserFrame} ms, the blank page's first paint ${summary.blankAfterBrowserFrame} ms, the game page's ` +
              `${summary.paintAfterBrowserFrame} ms`);
}

const servers = [];
const blankDir = blankPageFolder();
try {
  const blank = await serveWeb(blankDir, 0);
  servers.push(blank);
  const gameServers = [];
  for (const dir of builds) gameServers.push(await serveWeb(dir, 0));
  servers.push(...gameServers);
  const results = builds.map(() => []);
  for (let i = 0; i < runs; ++i) {
    const {paint: blankPaint, afterBrowserFrame: blankAfterBrowserFrame, raster: blankRaster} = await measureBlank(blank.url);
    for (let b = 0; b < builds.length; ++b) {
      const r = await measureOnce(gameServers[b].url);
      r.blankPaint = blankPaint;
      r.blankAfterBrowserFrame = blankAfterBrowserFrame;
      r.blankRaster = blankRaster;
      r.interactiveToBlankPaint = Math.round(r.interactive / blankPaint * 100) / 100;
      results[b].push(r);
      const {steps, ...rest} = r;
      console.log(`${builds.length > 1 ? `${builds[b]} ` : ''}run ${i + 1}: ${JSON.stringify(rest)}`);
    }
  }
  for (let b = 0; b < builds.length; ++b) {
    if (builds.length > 1) console.log(`== ${builds[b]}`);
    summarise(results[b]);
  }
} finally {
  for (const server of servers) await server.close();
  rmSync(blankDir, {recursive: true, force: true});
}
