// End-to-end run of the web build on a phone-sized touch screen in Chromium: load the page,
// wait for the loading bar, drag a finger on the menu to start a run, steer for a while, check
// through the game's report that the run started and the squad moved, then reload and check
// that the stored coins and level came back. Prints the download size and the time to the
// first frame, and saves screenshots.
//
// Usage: node e2e.mjs URL SHOT_DIR [STEER_SECONDS]
//   CHROMIUM   the browser to drive (default /usr/bin/chromium); no browser is downloaded
import { chromium } from 'playwright-core';
import { mkdirSync } from 'node:fs';
import { join } from 'node:path';

const [url, shotDir, steerArg] = process.argv.slice(2);
if (!url || !shotDir) {
  console.error('usage: node e2e.mjs URL SHOT_DIR [STEER_SECONDS]');
  process.exit(2);
}
const steerSeconds = Number(steerArg || 20);
mkdirSync(shotDir, { recursive: true });

// What the run starts with, written through the game's own store format before the first load.
const SEED = { coins: 250, level: 3 };
const PREFIX = 'duskpatrol.';

function check(ok, what, detail) {
  if (!ok) throw new Error(`${what}${detail === undefined ? '' : ': ' + JSON.stringify(detail)}`);
  console.log(`web_e2e: ok: ${what}`);
}

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

const browser = await chromium.launch({
  executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
  headless: true,
  chromiumSandbox: process.getuid() !== 0,
  args: ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', '--use-angle=swiftshader',
    '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist'],
});
let failed = false;
const consoleLines = [];
try {
  const context = await browser.newContext({
    viewport: { width: 360, height: 640 },
    deviceScaleFactor: 3,
    isMobile: true,
    hasTouch: true,
  });
  // Runs before the game's script on every load; seeds the store on the first one only.
  await context.addInitScript(({ seed, prefix }) => {
    if (sessionStorage.getItem('e2e-seeded')) return;
    sessionStorage.setItem('e2e-seeded', '1');
    localStorage.setItem(prefix + 'SAVE_COINS', String(seed.coins));
    localStorage.setItem(prefix + 'savelevel', String(seed.level));
  }, { seed: SEED, prefix: PREFIX });

  const page = await context.newPage();
  page.on('console', (m) => consoleLines.push(m.text()));
  page.on('pageerror', (e) => consoleLines.push('page error: ' + e.message));
  const sizes = {};
  page.on('requestfinished', async (request) => {
    const name = new URL(request.url()).pathname.split('/').pop();
    const s = await request.sizes().catch(() => null);
    if (s) sizes[name] = s.responseBodySize;
  });

  const loadStart = Date.now();
  await page.goto(url, { waitUntil: 'load' });
  await page.waitForFunction(() => window.duskpatrol && window.duskpatrol.loaded,
    null, { timeout: 60000 });
  const loadWall = Date.now() - loadStart;
  const firstFrameMs = await page.evaluate(() => window.duskpatrol.firstFrameMs);
  const progress = await page.evaluate(() => window.duskpatrol.progress);
  check(progress === 1, 'the loading bar filled', progress);
  await sleep(1500);
  await page.screenshot({ path: join(shotDir, 'web-menu.png'), scale: 'css' });

  let report = await page.evaluate(() => window.duskpatrol.report());
  check(report.screen === 'Menu' || report.state === 'WELCOME', 'the menu shows', [report.state, report.screen]);
  check(report.coins === SEED.coins && report.level === SEED.level,
    'the seeded coins and level came from localStorage', [report.coins, report.level]);
  check(report.errors.length === 0, 'no errors at start', report.errors);
  const start = report.members[0];
  const runsBefore = report.runs;

  // One finger: down on the field, a drag past the menu's threshold starts the run, then the
  // finger keeps steering in a wide circle.
  const cdp = await context.newCDPSession(page);
  const touch = (type, x, y) => cdp.send('Input.dispatchTouchEvent', {
    type, touchPoints: type === 'touchEnd' ? [] : [{ x, y, id: 1 }],
  });
  const cx = 180, cy = 420;
  await touch('touchStart', cx, cy);
  for (let i = 1; i <= 10; i++) {
    await touch('touchMove', cx, cy - 8 * i);
    await sleep(30);
  }
  const steerStart = Date.now();
  let shotTaken = false;
  while (Date.now() - steerStart < steerSeconds * 1000) {
    const t = (Date.now() - steerStart) / 1000;
    const a = t * 0.6;
    await touch('touchMove', cx + 60 * Math.sin(a), cy - 80 - 60 * Math.cos(a) + 60);
    if (!shotTaken && t > 5) {
      shotTaken = true;
      await page.screenshot({ path: join(shotDir, 'web-play.png'), scale: 'css' });
    }
    await sleep(50);
  }
  report = await page.evaluate(() => window.duskpatrol.report());
  await page.screenshot({ path: join(shotDir, 'web-steer.png'), scale: 'css' });
  await touch('touchEnd', 0, 0);

  check(report.runs === runsBefore + 1, 'a run started', [runsBefore, report.runs, report.state]);
  check(report.state !== 'WELCOME', 'the game left the menu', [report.state, report.screen]);
  const now = report.members[0] || null;
  const moved = now && start ? Math.hypot(now.x - start.x, now.z - start.z) : 0;
  check(moved > 1, 'the squad moved', { from: start, to: now, deaths: report.dead });
  check(report.errors.length === 0, 'no errors while playing', report.errors);
  const fps = report.frames / Math.max(report.wallSeconds, 1e-3);

  const stored = await page.evaluate((prefix) => Object.fromEntries(Object.keys(localStorage)
    .filter((k) => k.startsWith(prefix)).map((k) => [k, localStorage.getItem(k)])), PREFIX);
  const kept = { coins: report.coins, level: report.level };

  await page.reload({ waitUntil: 'load' });
  await page.waitForFunction(() => window.duskpatrol && window.duskpatrol.loaded,
    null, { timeout: 60000 });
  await sleep(500);
  const again = await page.evaluate(() => window.duskpatrol.report());
  await page.screenshot({ path: join(shotDir, 'web-reload.png'), scale: 'css' });
  check(again.coins === kept.coins && again.level === kept.level,
    'coins and level survived the reload', { before: kept, after: [again.coins, again.level], stored });
  check(again.state === 'WELCOME' && again.runs === 0, 'the reload starts at the menu',
    [again.state, again.runs]);

  const kb = (n) => (n / 1024).toFixed(0) + ' KB';
  const parts = ['duskpatrol.wasm', 'duskpatrol.js', 'duskpatrol.data'];
  const total = parts.reduce((sum, p) => sum + (sizes[p] || 0), 0);
  console.log('web_e2e: download as served: ' +
    parts.map((p) => `${p.split('.')[1]} ${kb(sizes[p] || 0)}`).join(', ') +
    `, total ${(total / 1048576).toFixed(2)} MB`);
  console.log(`web_e2e: first interactive frame ${firstFrameMs.toFixed(0)} ms after navigation ` +
    `(load wall time ${loadWall} ms)`);
  console.log(`web_e2e: ${report.frames} frames in ${report.wallSeconds.toFixed(1)} s of play ` +
    `(${fps.toFixed(1)} frames a second); leader moved ${moved.toFixed(1)} units; ` +
    `coins ${kept.coins}, level ${kept.level}`);
} catch (e) {
  failed = true;
  console.error('web_e2e: FAILED: ' + e.message);
  console.error('web_e2e: the page said:\n  ' + consoleLines.slice(-30).join('\n  '));
} finally {
  await browser.close();
}
process.exit(failed ? 1 : 0);
