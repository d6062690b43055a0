// How fast the web build starts in headless Chromium, as a new player meets it: every run a
// fresh browser (so nothing is cached, the WebGL context is made anew) on a phone-sized
// screen. From the browser's own trace it takes, per run:
//   first paint     the page (its loading bar) is first painted
//   first frame     the game's first frame is drawn (the page's 'spearwood-first-frame' mark)
//   interactive     the task that drew it has ended: the next tap is taken at once
//   longest task    the longest task of the page's main thread up to then, and the longest
//                   one apart from the one that made the WebGL context
// and prints them with the median of the runs.
//
//   node bench/page/startup.mjs [RUNS]     (default 5; needs build/web)
import {launchBrowser, newScreen, serveBuild} from '../../tests/browser/browser.mjs';

const runs = Number(process.argv[2] || 5);

function ms(microseconds) {
  return Math.round(microseconds / 100) / 10;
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
  const tasks = events.filter((e) => onMain(e) && e.name === 'RunTask' && e.dur && e.ts >= start);
  const within = (t, ts) => t.ts <= ts && ts <= t.ts + t.dur;
  const frameTask = tasks.find((t) => within(t, frame.ts));
  const interactive = frameTask ? frameTask.ts + frameTask.dur : frame.ts;
  const before = tasks.filter((t) => t.ts < interactive);
  const longest = (list) => list.reduce((a, t) => (t.dur > a ? t.dur : a), 0);
  const others = before.filter((t) => !(webgl && within(t, webgl.ts)));
  return {
    firstPaint: paint ? ms(paint.ts - start) : null,
    firstFrame: ms(frame.ts - start),
    interactive: ms(interactive - start),
    longestTask: ms(longest(before)),
    longestOtherTask: ms(longest(others)),
    tasksOver50: others.filter((t) => t.dur > 50000).map((t) => ms(t.dur)),
  };
}

async function measureOnce(url) {
  const browser = await launchBrowser();
  try {
    const context = await newScreen(browser, 'phone');
    const page = await context.newPage();
    await browser.startTracing(page, {categories: ['devtools.timeline', 'blink.user_timing',
                                                   'loading', 'disabled-by-default-devtools.timeline']});
    await page.goto(url);
    await page.waitForFunction(() => performance.getEntriesByName('spearwood-first-frame').length > 0,
                               null, {timeout: 30000});
    await page.waitForTimeout(300);  // the frame's task ends and reaches the trace
    const events = JSON.parse((await browser.stopTracing()).toString()).traceEvents;
    return readTrace(events);
  } finally {
    await browser.close();
  }
}

function median(values) {
  const sorted = values.filter((v) => v !== null).sort((a, b) => a - b);
  return sorted.length ? sorted[Math.floor((sorted.length - 1) / 2)] : null;
}

const server = await serveBuild();
try {
  const results = [];
  for (let i = 0; i < runs; ++i) {
    const r = await measureOnce(server.url);
    results.push(r);
    console.log(`run ${i + 1}: ${JSON.stringify(r)}`);
  }
  const summary = {};
  for (const key of ['firstPaint', 'firstFrame', 'interactive', 'longestTask', 'longestOtherTask'])
    summary[key] = median(results.map((r) => r[key]));
  console.log(`median of ${runs} (ms after navigation; tasks in ms): ${JSON.stringify(summary)}`);
} finally {
  await server.close();
}
