// Frames as a phone's browser shows them: headless Chromium at 360 x 640 CSS pixels and pixel
// ratio 3, with the CPU slowed RATE times (1 for none) as for a mid-range phone, and the frame
// rate not held to the display's, so a frame's time is what it costs. Prints one line of JSON,
// "web_frames {...}", with the times between shown frames (median, 99th percentile, longest).
// tools/web_bench.sh runs the pages in turns, a fresh browser for each, so that the ratios it
// prints compare frames taken under the same load.
//
// Usage: node web_frames.mjs MODE URL RATE [FRAMES] [WARMUP]
//   floor   URL is bench/frame_cost's floor.html: a clear and one full-screen quad a frame
//   stress  URL is bench/frame_cost's index.html: the stress scene drawn through WebGL
//   level   URL is the game's site: the autopilot plays a late level; the frames are counted
//           from WARMUP frames after the run is in play. Beside the shown frames, the game's
//           own part of each (the wasm's frame, the page's GL calls included, timed from the
//           page's main loop hooks) and how many frames took new pixels into the atlas; only
//           frames of the run in play count (stretches in which it ended are taken again)
//   start   URL is the game's site: the first frame after the page opens, when the rest of
//           the pictures are in, the first frame from the service worker's copy, the download
//           as served, and the WebAssembly heap at the menu and after 60 s of play
//   CHROMIUM   the browser (default /usr/bin/chromium)
import { chromium } from 'playwright-core';

const [mode, url, rateArg, framesArg, warmupArg] = process.argv.slice(2);
if (!['floor', 'stress', 'level', 'start'].includes(mode) || !url) {
  console.error('usage: node web_frames.mjs floor|stress|level|start URL RATE [FRAMES] [WARMUP]');
  process.exit(2);
}
const rate = Number(rateArg || 1);
const frames = Number(framesArg || 1200);
const warmup = Number(warmupArg || 120);
const PHONE = { viewport: { width: 360, height: 640 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
const LATE_LEVEL = 30;
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

function quantiles(values) {
  const v = [...values].sort((a, b) => a - b);
  const at = (share) => v[Math.min(v.length - 1, Math.round(share * (v.length - 1)))];
  return { median: at(0.5), p99: at(0.99), max: v[v.length - 1] };
}

function spread(times) {
  const gaps = [];
  for (let i = 1; i < times.length; i++) gaps.push(times[i] - times[i - 1]);
  const q = quantiles(gaps);
  return { frames: gaps.length, median_ms: q.median, p99_ms: q.p99, max_ms: q.max };
}

async function throttled(context, page) {
  const cdp = await context.newCDPSession(page);
  await cdp.send('Emulation.setCPUThrottlingRate', { rate });
  return cdp;
}

const heap = (page) => page.evaluate(() => window.Module.HEAP8.buffer.byteLength);

// The times between the page's next `count` animation frames, after `skip` of them.
const recordFrames = (page, skip, count) => page.evaluate(([skip, count]) => new Promise((done) => {
  const times = [];
  const step = (now) => {
    times.push(now);
    if (times.length < skip + count + 1) requestAnimationFrame(step);
    else done(times.slice(skip));
  };
  requestAnimationFrame(step);
}), [skip, count]);

// Every page of the context opens with the late level saved as the next one to play.
const atLateLevel = (context) => context.addInitScript((level) => {
  localStorage.setItem('duskpatrol.savelevel', String(level));
  localStorage.setItem('duskpatrol.savedifficult', String(level - 1));
}, LATE_LEVEL);

// The late level as the autopilot plays it, from a fresh visit: the page's main loop hooks time
// the game's own part of every frame, and the page's texture uploads are counted, so that a
// slow shown frame can be told apart from a slow game frame.
async function level(context) {
  const page = await context.newPage();
  await throttled(context, page);
  await atLateLevel(context);
  await context.addInitScript(() => {
    const probe = window.duskProbe = { uploads: 0, frames: [] };
    const gl = WebGLRenderingContext.prototype;
    const upload = gl.texSubImage2D;
    gl.texSubImage2D = function (...args) {
      ++probe.uploads;
      return upload.apply(this, args);
    };
    // Module is the page's own object, made by its first script; the hooks go on it as soon as
    // it is there, before the main loop starts.
    const hook = () => {
      if (!window.Module) return setTimeout(hook, 5);
      let began = 0;
      window.Module.preMainLoop = () => { began = performance.now(); };
      window.Module.postMainLoop = () => {
        probe.frames.push([performance.now() - began, probe.uploads]);
        probe.uploads = 0;
      };
    };
    hook();
  });
  await page.goto(url + '?autopilot&seed=3', { waitUntil: 'commit' });
  await page.waitForFunction(() => window.duskpatrol && window.duskpatrol.loaded, null,
    { timeout: 120000 });
  await page.waitForFunction(() => window.duskpatrol.report().state === 'PLAYING', null,
    { timeout: 120000, polling: 200 });
  await recordFrames(page, 0, warmup);
  // The frames are taken in stretches of CHUNK; a stretch in which the run ended (its result
  // screen, the way back to the menu, the next run's start) is left out and another taken, so
  // the figures are the level's own frames.
  const CHUNK = 100;
  const gaps = [];
  const probed = [];
  let left_out = 0;
  let last = null;
  const deadline = Date.now() + 220000;
  const report = () => page.evaluate(() => window.duskpatrol.report());
  while (gaps.length < frames && Date.now() < deadline) {
    const before = await report();
    if (before.state !== 'PLAYING') {
      await sleep(250);
      continue;
    }
    await page.evaluate(() => { window.duskProbe.frames = []; });
    const times = await recordFrames(page, 0, Math.min(CHUNK, frames - gaps.length));
    const own = await page.evaluate(() => window.duskProbe.frames);
    last = await report();
    if (last.state !== 'PLAYING' || last.runs !== before.runs) {
      ++left_out;
      continue;
    }
    for (let i = 1; i < times.length; i++) gaps.push(times[i] - times[i - 1]);
    probed.push(...own);
  }
  if (gaps.length < frames) throw new Error(`only ${gaps.length} frames of the level in play`);
  const shown = quantiles(gaps);
  const own = quantiles(probed.map((f) => f[0]));
  return { frames: gaps.length, median_ms: shown.median, p99_ms: shown.p99, max_ms: shown.max,
    wasm_median_ms: own.median, wasm_p99_ms: own.p99, wasm_max_ms: own.max,
    upload_frames: probed.filter((f) => f[1] > 0).length, level: last.level,
    stretches_left_out: left_out, errors: last.errors.length };
}

async function start(context) {
  const page = await context.newPage();
  await throttled(context, page);
  await atLateLevel(context);
  const sizes = {};
  page.on('requestfinished', async (request) => {
    const name = new URL(request.url()).pathname.split('/').pop();
    const s = await request.sizes().catch(() => null);
    // The first visit's downloads only: the second start's come from the service worker.
    if (s && s.responseBodySize > 0 && name.startsWith('duskpatrol') && !(name in sizes))
      sizes[name] = s.responseBodySize;
  });
  const loaded = () => page.waitForFunction(() => window.duskpatrol && window.duskpatrol.loaded,
    null, { timeout: 120000 }).then(() => page.evaluate(() => window.duskpatrol.firstFrameMs));
  await page.goto(url, { waitUntil: 'commit' });
  const firstMs = await loaded();
  // The pictures the menu does not show follow the first frame in a download of their own.
  await page.waitForFunction(() => window.duskpatrol.rest === 'ready', null, { timeout: 120000 });
  const restMs = await page.evaluate(() => window.duskpatrol.restMs);
  // The page's own record of what it fetched fills in a size the request events missed (the
  // body as it came over the wire, so gzip's size where the server compressed it).
  const fetched = await page.evaluate(() => performance.getEntriesByType('resource')
    .map((e) => [new URL(e.name).pathname.split('/').pop(), e.encodedBodySize]));
  for (const [name, bytes] of fetched)
    if (name.startsWith('duskpatrol') && bytes > 0 && !(name in sizes)) sizes[name] = bytes;
  const menuHeap = await heap(page);
  // The service worker keeps the files once the game shows; the second start comes from it.
  await page.waitForFunction(async () => {
    const r = await navigator.serviceWorker.getRegistration();
    return r !== undefined && r.active !== null && r.active.state === 'activated';
  }, null, { timeout: 60000, polling: 200 }).catch(() => null);
  await page.goto(url + '?autopilot&seed=3', { waitUntil: 'commit' });
  const secondMs = await loaded();
  await sleep(60000);
  const r = await page.evaluate(() => window.duskpatrol.report());
  const download = Object.values(sizes).reduce((a, b) => a + b, 0);
  return { first_frame_ms: firstMs, rest_ms: restMs, second_first_frame_ms: secondMs,
    download_bytes: download, sizes, heap_menu_bytes: menuHeap, heap_after_60s_bytes: await heap(page),
    level: r.level, state: r.state, enemies: r.enemies.length !== undefined ? r.enemies.length : r.enemies,
    errors: r.errors.length };
}

async function measured(context, ready, run, result) {
  const page = await context.newPage();
  await throttled(context, page);
  await page.goto(url, { waitUntil: 'load' });
  await page.waitForFunction(ready, null, { timeout: 120000 });
  await page.evaluate(run, [warmup, frames]);
  await page.waitForFunction(result, null, { timeout: 280000, polling: 500 });
  return page.evaluate(result);
}

const browser = await chromium.launch({
  executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
  headless: true,
  chromiumSandbox: process.getuid() !== 0,
  args: ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', '--use-angle=swiftshader',
    '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist', '--disable-gpu-vsync',
    '--disable-frame-rate-limit'],
});
let code = 0;
try {
  const context = await browser.newContext(PHONE);
  let out;
  if (mode === 'start') {
    out = await start(context);
  } else if (mode === 'level') {
    out = await level(context);
  } else if (mode === 'floor') {
    const times = await measured(context, () => window.floor, ([w, n]) => window.floor.run(w, n),
      () => window.floor.times);
    out = spread(times);
  } else {
    const drawn = await measured(context, () => window.frameCost && window.frameCost.ready,
      ([w, n]) => window.frameCost.runDrawn(1000, w, n), () => window.frameCost.drawn);
    if (drawn.error) throw new Error(drawn.error);
    out = spread(drawn.times);
  }
  console.log('web_frames ' + JSON.stringify({ mode, rate, ...out }));
} catch (e) {
  code = 1;
  console.error('web_frames: ' + e.message);
} finally {
  await browser.close();
}
process.exit(code);
