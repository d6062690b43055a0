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
// and prints them with the median of the runs. Given several builds, it takes turns between
// them run by run, so a busy machine weighs on each alike, and prints each one's medians.
//
//   node bench/page/startup.mjs [RUNS] [BUILD_DIR...]     (default 5 runs of build/web)
import {launchBrowser, newScreen, webBuild} from '../../tests/browser/browser.mjs';
import {serveWeb} from '../../scripts/serve_web.mjs';

const runs = Number(process.argv[2] || 5);
const builds = process.argv.length > 3 ? process.argv.slice(3) : [webBuild];
const stepPrefix = 'spearwood-step ';

function ms(microseconds) {
  return Math.round(microseconds / 100) / 10;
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
  const labelled = mainEvents.filter((e) => e.name.startsWith(stepPrefix) || e.name === 'FunctionCall' ||
                                          e.name === 'EvaluateScript' || e.dur);
  return {
    firstPaint: paint ? ms(paint.ts - start) : null,
    firstFrame: ms(frame.ts - start),
    interactive: ms(interactive - start),
    longestTask: ms(longest(before)),
    longestOtherTask: ms(longest(others)),
    tasksOver50: others.filter((t) => t.dur > 50000).map((t) => `${taskLabel(t, labelled)} ${ms(t.dur)}`),
    steps,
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
  const sorted = values.filter((v) => v !== null && v !== undefined).sort((a, b) => a - b);
  return sorted.length ? sorted[Math.floor((sorted.length - 1) / 2)] : null;
}

function summarise(results) {
  const summary = {};
  for (const key of ['firstPaint', 'firstFrame', 'interactive', 'longestTask', 'longestOtherTask'])
    summary[key] = median(results.map((r) => r[key]));
  console.log(`median of ${results.length} (ms after navigation; tasks in ms): ${JSON.stringify(summary)}`);
  const names = [...new Set(results.flatMap((r) => Object.keys(r.steps)))];
  const steps = Object.fromEntries(names.map((name) => [name, median(results.map((r) => r.steps[name]))]));
  console.log(`median of each start-up step (ms): ${JSON.stringify(steps)}`);
}

const servers = [];
try {
  for (const dir of builds) servers.push(await serveWeb(dir, 0));
  const results = builds.map(() => []);
  for (let i = 0; i < runs; ++i) {
    for (let b = 0; b < builds.length; ++b) {
      const r = await measureOnce(servers[b].url);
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
}
