// The start-up never hangs on a browser that stops answering: a GPU that never tells that
// the shaders or the frame's target are ready is asked outright after a while, and one that
// is lost, storage that never answers or a download that stalls is said plainly on the page.
//
//   node --test tests/browser/startup.test.mjs      (needs build/web and Debian's chromium)
import assert from 'node:assert/strict';
import {describe, test} from 'node:test';

import {colourCount, gameShown, gameState, newScreen, sharedBrowserAndBuild} from './browser.mjs';

const shared = sharedBrowserAndBuild();

// What the page says once the game shows or cannot start, and what it logged meanwhile.
async function openWith(initScript) {
  const context = await newScreen(shared.browser, 'phone');
  if (initScript) await context.addInitScript(initScript);
  const page = await context.newPage();
  page.logged = [];
  page.on('console', (m) => page.logged.push(m.text()));
  await page.goto(shared.url);
  return {context, page};
}

// The GPU's answers as a browser gives them when its GPU process is busy elsewhere. Each runs
// in the page before its scripts.
const gpuFaults = {
  // The fence after the offscreen target's buffers never reads as signalled.
  fenceNeverSignals: () => {
    const proto = WebGL2RenderingContext.prototype;
    const get = proto.getSyncParameter;
    proto.getSyncParameter = function (sync, name) {
      return name === this.SYNC_STATUS ? this.UNSIGNALED : get.call(this, sync, name);
    };
  },
  // The browser builds shaders in parallel but never says a build is done.
  shadersNeverReported: () => {
    const completionStatus = 0x91B1;
    const name = 'KHR_parallel_shader_compile';
    const proto = WebGL2RenderingContext.prototype;
    const {getSupportedExtensions, getExtension, getProgramParameter} = proto;
    proto.getSupportedExtensions = function () {
      return [...getSupportedExtensions.call(this), name];
    };
    proto.getExtension = function (asked) {
      return asked === name ? {COMPLETION_STATUS_KHR: completionStatus} : getExtension.call(this, asked);
    };
    proto.getProgramParameter = function (program, asked) {
      return asked === completionStatus ? false : getProgramParameter.call(this, program, asked);
    };
  },
  // The GPU process goes while the game waits for its target.
  contextLostWhileWaiting: () => {
    const proto = WebGL2RenderingContext.prototype;
    const get = proto.getSyncParameter;
    proto.getSyncParameter = function (sync, name) {
      if (name !== this.SYNC_STATUS) return get.call(this, sync, name);
      if (!this.isContextLost()) this.getExtension('WEBGL_lose_context').loseContext();
      return this.UNSIGNALED;
    };
  },
};

describe('a start-up whose GPU does not answer', () => {
  const starts = [
    {name: 'a normal start reaches the first frame without giving up on any wait', fault: null},
    {name: 'the frame\'s target never reads as made: the game asks outright and starts',
     fault: gpuFaults.fenceNeverSignals, gaveUp: 'awaitFrame'},
    {name: 'the shaders are never reported built: the game asks outright and starts',
     fault: gpuFaults.shadersNeverReported, gaveUp: 'awaitShaders'},
  ];
  for (const c of starts) {
    test(c.name, async () => {
      const {context, page} = await openWith(c.fault);
      try {
        await gameShown(page);
        assert.ok((await gameState(page)).shown.includes('mainMunGrp'), 'the menu shows');
        assert.ok(colourCount(await page.locator('#canvas').screenshot()) > 12, 'the canvas has a picture');
        const gaveUp = page.logged.filter((line) => line.includes('stopped waiting'));
        if (c.gaveUp) assert.ok(gaveUp.some((line) => line.includes(c.gaveUp)), page.logged.join('\n'));
        else assert.deepEqual(gaveUp, []);
      } finally {
        await context.close();
      }
    });
  }

  test('the GPU is lost while the game waits for it: the page says so', async () => {
    const {context, page} = await openWith(gpuFaults.contextLostWhileWaiting);
    try {
      await page.waitForFunction(() => window.spearwood?.failed, null, {timeout: 20000});
      assert.equal(await page.evaluate(() => window.spearwood.failed), 'gpu');
      assert.match(await page.locator('#message').innerText(), /graphics stopped answering/);
      assert.equal(await page.locator('#loader').isVisible(), false);
    } finally {
      await context.close();
    }
  });
});

describe('a start-up that cannot go on says so on the page', () => {
  const cases = [
    {
      name: 'the browser\'s storage never answers',
      reason: 'saves',
      says: /progress could not be read/,
      prepare: (context) => context.addInitScript(() => {
        // A request whose answer never comes, as from a profile another process holds.
        IDBFactory.prototype.open = function () { return {}; };
      }),
    },
    {
      name: 'the game\'s download stalls',
      reason: 'download',
      says: /could not be downloaded/,
      prepare: async (context, page) => {
        await context.route('**/spearwood.wasm', () => {});  // never answered
        await page.clock.install();
      },
      // Past the page's patience without waiting that long.
      meanwhile: (page) => page.clock.runFor(60000),
    },
  ];
  for (const c of cases) {
    test(c.name, async () => {
      const context = await newScreen(shared.browser, 'phone');
      try {
        const page = await context.newPage();
        await c.prepare(context, page);
        await page.goto(shared.url);
        if (c.meanwhile) await c.meanwhile(page);
        await page.waitForFunction(() => window.spearwood?.failed, null, {timeout: 30000});
        assert.equal(await page.evaluate(() => window.spearwood.failed), c.reason);
        assert.match(await page.locator('#message').innerText(), c.says);
      } finally {
        await context.close();
      }
    });
  }
});

// A quick start-up leaves the loading bar still, so the page draws no frames while the game
// waits for the GPU; a slow one shows how far it is.
test('a slow download moves the loading bar before the game shows', async () => {
  const context = await newScreen(shared.browser, 'phone');
  try {
    await context.addInitScript(() => {
      window.barValues = [];
      document.addEventListener('DOMContentLoaded', () => {
        const bar = document.getElementById('bar');
        new MutationObserver(() => window.barValues.push(Number(bar.getAttribute('aria-valuenow'))))
            .observe(bar, {attributes: true, attributeFilter: ['aria-valuenow']});
      });
    });
    await context.route('**/spearwood.wasm', async (route) => {
      await new Promise((done) => setTimeout(done, 1500));
      await route.continue();
    });
    const page = await context.newPage();
    await page.goto(shared.url);
    await gameShown(page);
    const values = await page.evaluate(() => window.barValues);
    assert.ok(values.some((v) => v > 0 && v < 100), `the bar showed ${JSON.stringify(values)}`);
  } finally {
    await context.close();
  }
});
