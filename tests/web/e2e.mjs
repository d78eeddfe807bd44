// End-to-end run of the web build on a phone-sized touch screen in Chromium: load the page,
// wait for the loading bar, drag a finger on the menu to start a run, steer for a while, check
// through the game's report that the run started and the squad moved, hide the page and check
// the game stood still, then reload and check that the stored coins and level came back. Also:
// a browser whose storage refuses writes gets one error line and a game that plays on, a second
// tab of the game plays without overwriting the first one's progress, a won run's coins are
// tripled by sitting through a rewarded advertisement, a win buzzes the phone (not with the
// sound off), Escape and a hidden page pause a run, the canvas fills the page sideways, on a
// wide screen and after a resize, and the page's own autopilot plays. Prints the download size
// and the time to the first frame, and saves screenshots.
//
// Usage: node e2e.mjs URL SHOT_DIR [STEER_SECONDS]
//   CHROMIUM   the browser to drive (default /usr/bin/chromium); no browser is downloaded
import { chromium } from 'playwright-core';
import { mkdirSync, readFileSync } from 'node:fs';
import { join } from 'node:path';

const [url, shotDir, steerArg] = process.argv.slice(2);
if (!url || !shotDir) {
  console.error('usage: node e2e.mjs URL SHOT_DIR [STEER_SECONDS]');
  process.exit(2);
}
const steerSeconds = Number(steerArg || 20);
mkdirSync(shotDir, { recursive: true });

// What the run starts with, written in the game's own store format before the first load.
const SEED = { coins: 250, level: 3 };
const PREFIX = 'duskpatrol.';
const PHONE = { viewport: { width: 360, height: 640 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
const consoleLines = [];

function check(ok, what, detail) {
  if (!ok) throw new Error(`${what}${detail === undefined ? '' : ': ' + JSON.stringify(detail)}`);
  console.log(`web_e2e: ok: ${what}`);
}

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

async function openPage(context) {
  const page = await context.newPage();
  page.on('console', (m) => consoleLines.push(m.text()));
  page.on('pageerror', (e) => consoleLines.push('page error: ' + e.message));
  return page;
}

// Waits for the game's first frame, which takes the loading screen away.
async function waitLoaded(page) {
  await page.waitForFunction(() => window.duskpatrol && window.duskpatrol.loaded, null,
    { timeout: 60000 });
}

const report = (page) => page.evaluate(() => window.duskpatrol.report());

// One finger through the browser's own touch input.
async function finger(context, page) {
  const cdp = await context.newCDPSession(page);
  return (type, x, y) => cdp.send('Input.dispatchTouchEvent', {
    type, touchPoints: type === 'touchEnd' ? [] : [{ x, y, id: 1 }],
  });
}

// Down on the field and up past the menu's drag threshold: the run starts.
const CX = 180, CY = 420;
async function dragToStart(touch) {
  await touch('touchStart', CX, CY);
  for (let i = 1; i <= 10; i++) {
    await touch('touchMove', CX, CY - 8 * i);
    await sleep(30);
  }
}

// The page as hidden or shown, as a phone switching apps tells it.
async function setHidden(page, hidden) {
  await page.evaluate((h) => {
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => h });
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (h ? 'hidden' : 'visible') });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
}

async function playOnPhone(browser) {
  const context = await browser.newContext(PHONE);
  // Runs before the game's script on every load; seeds the store on the first one only.
  await context.addInitScript(({ seed, prefix }) => {
    if (sessionStorage.getItem('e2e-seeded')) return;
    sessionStorage.setItem('e2e-seeded', '1');
    localStorage.setItem(prefix + 'SAVE_COINS', String(seed.coins));
    localStorage.setItem(prefix + 'savelevel', String(seed.level));
  }, { seed: SEED, prefix: PREFIX });
  const page = await openPage(context);
  const sizes = {};
  page.on('requestfinished', async (request) => {
    const name = new URL(request.url()).pathname.split('/').pop();
    const s = await request.sizes().catch(() => null);
    // The first load's downloads: the reload's come from the service worker's copy.
    if (s && s.responseBodySize > 0 && !(name in sizes)) sizes[name] = s.responseBodySize;
  });

  await page.goto(url, { waitUntil: 'load' });
  await waitLoaded(page);
  const firstFrameMs = await page.evaluate(() => window.duskpatrol.firstFrameMs);
  check(await page.evaluate(() => window.duskpatrol.progress) === 1, 'the loading bar filled');
  check(await page.evaluate(() => {
    const c = document.getElementById('canvas');
    return [c.width, c.height];
  }).then(([w, h]) => w === 1080 && h === 1920), 'the canvas is drawn at the device pixel ratio');
  await sleep(1500);
  await page.screenshot({ path: join(shotDir, 'web-menu.png'), scale: 'css' });

  let r = await report(page);
  check(r.state === 'WELCOME', 'the menu shows', [r.state, r.screen]);
  check(r.coins === SEED.coins && r.level === SEED.level,
    'the seeded coins and level came from localStorage', [r.coins, r.level]);
  check(r.errors.length === 0, 'no errors at start', r.errors);
  const start = r.members[0];
  const runsBefore = r.runs;

  const touch = await finger(context, page);
  await dragToStart(touch);
  const steerStart = Date.now();
  let shotTaken = false;
  while (Date.now() - steerStart < steerSeconds * 1000) {
    const a = ((Date.now() - steerStart) / 1000) * 0.6;
    await touch('touchMove', CX + 60 * Math.sin(a), CY - 80 - 60 * Math.cos(a) + 60);
    if (!shotTaken && Date.now() - steerStart > 5000) {
      shotTaken = true;
      await page.screenshot({ path: join(shotDir, 'web-play.png'), scale: 'css' });
    }
    await sleep(50);
  }
  r = await report(page);
  await touch('touchEnd', 0, 0);
  await sleep(300);
  const audio = await page.evaluate(() => (window.Module.duskAudio ? window.Module.duskAudio.state : 'none'));
  check(audio === 'running', 'the lifted finger started the sound', audio);
  const heard = Object.entries(r.sounds).filter(([, n]) => n > 0).map(([name]) => name);
  check(heard.length >= 2, 'the run is heard', r.sounds);

  check(r.runs === runsBefore + 1, 'a run started', [runsBefore, r.runs, r.state]);
  check(r.state !== 'WELCOME', 'the game left the menu', [r.state, r.screen]);
  const now = r.members[0] || null;
  const moved = now && start ? Math.hypot(now.x - start.x, now.z - start.z) : 0;
  check(moved > 1, 'the squad moved', { from: start, to: now, deaths: r.dead });
  check(r.errors.length === 0, 'no errors while playing', r.errors);
  const fps = r.frames / Math.max(r.wallSeconds, 1e-3);

  // Hidden, the game's clock stands still; shown again, it goes on from where it stood. The
  // clock is read once the page has been hidden a moment, since a frame under way as it hides
  // may still end (on a busy machine such a frame can be long).
  await setHidden(page, true);
  await sleep(300);
  const beforeHide = (await report(page)).seconds;
  await sleep(1500);
  const hidden = (await report(page)).seconds;
  await setHidden(page, false);
  await sleep(1000);
  const shown = (await report(page)).seconds;
  check(hidden - beforeHide < 0.1, 'the game stands still while the page is hidden', [beforeHide, hidden]);
  check(shown - hidden > 0.5 && shown - hidden < 1.3, 'it resumes without a jump', [hidden, shown]);

  const analytics = await page.evaluate(() => localStorage.getItem('duskpatrol-analytics.jsonl') || '');
  const lines = analytics.split('\n').filter(Boolean).map((l) => JSON.parse(l));
  check(lines.some((l) => l.kind === 'activate'), 'analytics lines are kept in localStorage', lines.length);
  const stored = await page.evaluate((prefix) => Object.fromEntries(Object.keys(localStorage)
    .filter((k) => k.startsWith(prefix)).map((k) => [k, localStorage.getItem(k)])), PREFIX);
  r = await report(page);
  const kept = { coins: r.coins, level: r.level };
  await page.reload({ waitUntil: 'load' });
  await waitLoaded(page);
  await sleep(500);
  const again = await report(page);
  await page.screenshot({ path: join(shotDir, 'web-reload.png'), scale: 'css' });
  check(again.coins === kept.coins && again.level === kept.level,
    'coins and level survived the reload', { before: kept, after: [again.coins, again.level], stored });
  check(again.state === 'WELCOME' && again.runs === 0, 'the reload starts at the menu',
    [again.state, again.runs]);
  const analyticsAgain = await page.evaluate(() => localStorage.getItem('duskpatrol-analytics.jsonl') || '');
  check(analyticsAgain.startsWith(analytics) && analyticsAgain.length > analytics.length,
    'the reload adds to the analytics lines', analyticsAgain.length);
  await context.close();
  return { sizes, firstFrameMs, fps, frames: r.frames, moved, kept };
}

// Private browsing or a full quota: every write throws. The game says so once and plays on.
async function playWithoutStorage(browser) {
  const context = await browser.newContext(PHONE);
  await context.addInitScript(() => {
    Storage.prototype.setItem = function () {
      throw new DOMException('The quota has been exceeded.', 'QuotaExceededError');
    };
  });
  const page = await openPage(context);
  await page.goto(url, { waitUntil: 'load' });
  await waitLoaded(page);
  const touch = await finger(context, page);
  await dragToStart(touch);
  await sleep(2000);
  await touch('touchEnd', 0, 0);
  const r = await report(page);
  const refusals = r.errors.filter((e) => e.includes('storage refused'));
  check(refusals.length === 1 && r.errors.length === 1, 'a refused store is reported once', r.errors);
  check(r.runs === 1 && r.state !== 'WELCOME', 'and the game plays on', [r.runs, r.state]);
  await context.close();
}

// Two tabs of the game in one browser share its storage: the second finds the first writing,
// says so on screen, and whatever it plays (here a won run's coins) never reaches the storage, so the
// first tab's progress stays. With Web Locks, and with the heartbeat a page without them uses.
async function secondTab(browser, withLocks) {
  const context = await browser.newContext(PHONE);
  if (!withLocks) {
    await context.addInitScript(() => {
      Object.defineProperty(Navigator.prototype, 'locks', { configurable: true, get: () => undefined });
    });
  }
  const what = withLocks ? 'Web Locks' : 'the heartbeat';
  const first = await openPage(context);
  await first.goto(url, { waitUntil: 'load' });
  await waitLoaded(first);
  await sleep(500);
  const kept = await report(first);
  check(kept.store.state === 'saving', `the first tab saves (${what})`, kept.store);
  const stored = async () => first.evaluate((prefix) => localStorage.getItem(prefix + 'SAVE_COINS'), PREFIX);
  const before = await stored();

  const second = await openPage(context);
  await second.goto(url + '?stage=victory', { waitUntil: 'load' });
  await waitLoaded(second);
  await second.waitForFunction(() => window.duskpatrol.report().store.state === 'otherGame', null,
    { timeout: 10000, polling: 100 });
  await second.waitForFunction(() => window.duskpatrol.report().screen === 'Victory', null,
    { timeout: 20000, polling: 100 });
  const r = await report(second);
  check(r.store.warning === "Progress can't be saved: the game is open in another window",
    `the second tab says so on screen (${what})`, r.store);
  check(r.errors.length === 1 && r.errors[0].includes('another tab'), 'and in the log, once', r.errors);
  check(r.coins === kept.coins + 7, 'it plays on: its run\'s coins count in it', [kept.coins, r.coins]);
  await second.screenshot({ path: join(shotDir, withLocks ? 'web-second-tab.png' : 'web-second-tab-heartbeat.png'), scale: 'css' });
  check(await stored() === before, 'but never reaches the storage', [before, await stored()]);
  check((await report(first)).store.state === 'saving', 'and the first tab goes on saving');
  await context.close();
}

// Items a foreign script left in the wrong form read as the nearest sound value, each named
// once: coins written as a quoted text, a level past the int range.
async function wrongForms(browser) {
  const context = await browser.newContext(PHONE);
  await context.addInitScript((prefix) => {
    localStorage.setItem(prefix + 'SAVE_COINS', '"500"');
    localStorage.setItem(prefix + 'savelevel', '3000000000');
  }, PREFIX);
  const page = await openPage(context);
  await page.goto(url, { waitUntil: 'load' });
  await waitLoaded(page);
  const r = await report(page);
  check(r.coins === 500 && r.level === 2147483647, 'items of the wrong form read soundly',
    [r.coins, r.level]);
  check(r.errors.length === 1 && r.errors[0].includes('"savelevel" holds 3000000000'),
    'the level past the range is named once', r.errors);
  check(r.messages.filter((m) => m.includes('"SAVE_COINS"')).length === 1,
    'the coins written as text are named once', r.messages);
  await context.close();
}

// On a slow line the loading bar shows the resources arriving, then goes.
async function slowLoad(browser) {
  const context = await browser.newContext(PHONE);
  const page = await openPage(context);
  const cdp = await context.newCDPSession(page);
  await cdp.send('Network.enable');
  await cdp.send('Network.emulateNetworkConditions',
    { offline: false, latency: 40, downloadThroughput: 1.5 * 1048576, uploadThroughput: 65536 });
  await page.goto(url, { waitUntil: 'commit' });
  await page.waitForFunction(() => window.duskpatrol && window.duskpatrol.progress > 0.2,
    null, { timeout: 30000, polling: 50 });
  const midway = await page.evaluate(() => window.duskpatrol.progress);
  await page.screenshot({ path: join(shotDir, 'web-loading.png'), scale: 'css' });
  check(midway > 0.2 && midway < 1, 'the loading bar moves while the resources arrive', midway);
  await waitLoaded(page);
  const hidden = await page.evaluate(() => document.getElementById('loading').classList.contains('done'));
  check(hidden, 'and goes once the first frame is drawn');
  await context.close();
}

// When the second download cannot be fetched, the menu that holds every touch till it is in
// says so instead of standing there.
async function restFails(browser) {
  const context = await browser.newContext(PHONE);
  const page = await openPage(context);
  await page.route('**/duskpatrol-rest.data', (route) => route.abort());
  await page.goto(url, { waitUntil: 'load' });
  await waitLoaded(page);
  await page.waitForFunction(() => window.duskpatrol.rest === 'failed', null, { timeout: 30000 });
  const shown = await page.evaluate(() => ({
    over: !document.getElementById('loading').classList.contains('done'),
    text: document.getElementById('status').textContent,
  }));
  check(shown.over && shown.text.includes('could not load'),
    'a second download that fails is said over the game', shown);
  await context.close();
}

// The native program's scripted headless run, compiled to WebAssembly and run inside the page
// (?headless&script=...): it ends cleanly and plays as many frames and runs as the native one.
// Its wall time is no measure of the frame cost: the two builds' maths libraries round a few
// functions differently, so the runs part ways after a while (tools/web_bench.sh measures the
// frame cost on a fixed load).
async function headlessInPage(browser, script, nativeReport) {
  const context = await browser.newContext(PHONE);
  const page = await openPage(context);
  const query = new URLSearchParams({ headless: '', seconds: String(nativeReport.seconds), seed: '1',
    window: '540x960', script });
  await page.goto(url + '?' + query.toString(), { waitUntil: 'load' });
  await page.waitForFunction(() => window.duskpatrol && window.duskpatrol.headlessExit !== undefined,
    null, { timeout: 180000, polling: 200 });
  const exit = await page.evaluate(() => window.duskpatrol.headlessExit);
  const web = JSON.parse(await page.evaluate(() => window.duskpatrol.headlessReport));
  check(exit === 0 && web.errors.length === 0, 'the headless run in the page ends cleanly', [exit, web.errors]);
  check(web.frames === nativeReport.frames && web.runs === nativeReport.runs,
    'it plays the same frames and runs as the native build', [web.frames, nativeReport.frames, web.runs]);
  await context.close();
  return web;
}

// A won level's reward popup offers three times the run's coins for a rewarded advertisement.
// The player taps the offer, sits through the advertisement's countdown and closes it: the
// claim is counted and the coins are paid. (?stage=victory wins a run at once, so the test need
// not play a whole level; every tap is a finger on the widget the game draws.)
async function watchAdForTripleCoins(browser) {
  const context = await browser.newContext(PHONE);
  const page = await openPage(context);
  await page.goto(url + '?stage=victory', { waitUntil: 'load' });
  await waitLoaded(page);
  await page.waitForFunction(() => window.duskpatrol.report().screen === 'Victory', null,
    { timeout: 20000, polling: 100 });
  const before = await report(page);
  check(before.claims === 0 && before.runCoins > 0, 'a won run offers its coins tripled',
    [before.claims, before.runCoins]);
  const touch = await finger(context, page);
  const locate = (name) => page.evaluate((n) => window.duskpatrol.locate(n), name);
  const tap = async (at) => {
    await touch('touchStart', at.x, at.y);
    await sleep(80);
    await touch('touchEnd', 0, 0);
  };
  // The offer answers once its advertisement has loaded; until then a player taps again.
  let countdown = null;
  for (const until = Date.now() + 20000; !countdown && Date.now() < until;) {
    const claim = await locate('BtnClaim');
    if (claim) await tap(claim);
    await sleep(400);
    countdown = await locate('AdCountdown');
  }
  check(countdown !== null, 'tapping the offer shows the rewarded advertisement');
  await page.screenshot({ path: join(shotDir, 'web-ad.png'), scale: 'css' });
  check((await report(page)).claims === 0 && (await locate('AdClose')) === null,
    'it counts down before it can be closed, with no reward yet');
  let close = null;
  for (const until = Date.now() + 15000; !close && Date.now() < until;) {
    await sleep(250);
    close = await locate('AdClose');
  }
  check(close !== null, 'after the countdown it shows its close button');
  await tap(close);
  await page.waitForFunction(() => window.duskpatrol.report().claims === 1, null,
    { timeout: 10000, polling: 100 });
  const after = await report(page);
  check(after.coins >= before.coins + 3 * before.runCoins,
    'closing it counts the claim and pays three times the run\'s coins',
    { before: before.coins, runCoins: before.runCoins, after: after.coins });
  check(after.errors.length === 0, 'no errors around the advertisement', after.errors);
  await context.close();
}

// A win buzzes the phone through the browser's navigator.vibrate, unless the sound is off.
async function buzzOnVictory(browser, soundOn) {
  const context = await browser.newContext(PHONE);
  await context.addInitScript(({ on, prefix }) => {
    if (!on) localStorage.setItem(prefix + 'mute', '0');
    window.duskBuzzes = [];
    Object.defineProperty(Navigator.prototype, 'vibrate', {
      configurable: true, value: (ms) => { window.duskBuzzes.push(ms); return true; },
    });
  }, { on: soundOn, prefix: PREFIX });
  const page = await openPage(context);
  await page.goto(url + '?stage=victory', { waitUntil: 'load' });
  await waitLoaded(page);
  await page.waitForFunction(() => window.duskpatrol.report().screen === 'Victory', null,
    { timeout: 20000, polling: 100 });
  const r = await report(page);
  const buzzes = await page.evaluate(() => window.duskBuzzes);
  check(r.sounds.victory === 1 && buzzes.length === (soundOn ? 1 : 0) &&
    r.vibrations === buzzes.length,
    soundOn ? 'a win sounds and buzzes the phone' : 'with the sound off a win does not buzz',
    { victory: r.sounds.victory, buzzes, vibrations: r.vibrations });
  await context.close();
}

// A run paused by the browser's Escape stands still until Escape resumes it; a page hidden
// during a run comes back to the pause panel, never to a run that went on alone.
async function pauseByKeyAndHiding(browser) {
  // The run plays in real time and its squad walks on after the start drag, so on a busy
  // machine it can be lost before the test's key arrives; such a run says nothing of pausing,
  // and a fresh one is started (three tries at most).
  let context, page, r;
  for (let attempt = 1; ; attempt++) {
    context = await browser.newContext(PHONE);
    page = await openPage(context);
    await page.goto(url, { waitUntil: 'load' });
    await waitLoaded(page);
    await sleep(800);
    const touch = await finger(context, page);
    await dragToStart(touch);
    await touch('touchEnd', 0, 0);
    await sleep(1000);
    r = await report(page);
    if (r.state === 'PLAYING' || attempt === 3) break;
    console.log(`web_e2e: the run ended (${r.state}) before it could be paused; starting another`);
    await context.close();
  }
  const leader = (r) => r.members[0];
  check(r.state === 'PLAYING' && r.paused === false, 'a run plays, not paused', [r.state, r.paused]);

  await page.keyboard.press('Escape');
  await sleep(300);
  const atPause = await report(page);
  await sleep(1000);
  r = await report(page);
  await page.screenshot({ path: join(shotDir, 'web-pause.png'), scale: 'css' });
  check(r.paused === true && JSON.stringify(leader(r)) === JSON.stringify(leader(atPause)),
    'Escape pauses the run and the squad stands still', [r.paused, leader(atPause), leader(r)]);
  await page.keyboard.press('Escape');
  await sleep(1000);
  r = await report(page);
  check(r.paused === false && leader(r).z !== leader(atPause).z, 'Escape again resumes it',
    [r.paused, leader(atPause), leader(r)]);

  await setHidden(page, true);
  await sleep(800);
  await setHidden(page, false);
  await sleep(300);
  const back = await report(page);
  await sleep(1000);
  r = await report(page);
  check(back.paused === true && JSON.stringify(leader(r)) === JSON.stringify(leader(back)),
    'a hidden page comes back to the pause panel', [back.paused, leader(back), leader(r)]);
  check(r.errors.length === 0, 'no errors around the pause', r.errors);
  await context.close();
}

// ?autopilot plays the page as it plays the desktop window: it starts a run and kills on its
// own, with no finger of the test's.
async function autopilotInPage(browser) {
  const context = await browser.newContext(PHONE);
  const page = await openPage(context);
  await page.goto(url + '?autopilot&seed=3', { waitUntil: 'load' });
  await waitLoaded(page);
  await page.waitForFunction(() => window.duskpatrol.report().kills > 0, null,
    { timeout: 60000, polling: 250 });
  const r = await report(page);
  check(r.runs >= 1 && r.kills > 0 && r.errors.length === 0,
    'the page\'s autopilot starts a run and kills', [r.runs, r.kills, r.errors]);
  await context.close();
}

// A phone held sideways and a wide desktop window: the canvas fills the page at each shape,
// and again once the page is turned or resized, its drawing buffer at the page's size.
async function everyShape(browser) {
  const shapes = [
    { name: 'web-landscape.png', width: 915, height: 412, touch: true },
    { name: 'web-wide.png', width: 1000, height: 600, touch: false },
  ];
  for (const shape of shapes) {
    const context = await browser.newContext({
      viewport: { width: shape.width, height: shape.height }, hasTouch: shape.touch,
      isMobile: shape.touch });
    const page = await openPage(context);
    await page.goto(url, { waitUntil: 'load' });
    await waitLoaded(page);
    const fills = async (w, h) => {
      await sleep(800);
      const box = await page.evaluate(() => {
        const c = document.getElementById('canvas');
        const b = c.getBoundingClientRect();
        return { left: b.left, top: b.top, width: b.width, height: b.height,
          buffer: [c.width, c.height], ratio: window.devicePixelRatio };
      });
      check(box.left === 0 && box.top === 0 && box.width === w && box.height === h &&
        box.buffer[0] === Math.round(w * box.ratio) && box.buffer[1] === Math.round(h * box.ratio),
        `the canvas fills a ${w} x ${h} page`, box);
    };
    await fills(shape.width, shape.height);
    await page.screenshot({ path: join(shotDir, shape.name) });
    await page.setViewportSize({ width: shape.height, height: shape.width });
    await fills(shape.height, shape.width);
    const after = await report(page);
    check(after.errors.length === 0, 'no errors across the resize', after.errors);
    await context.close();
  }
}

const browser = await chromium.launch({
  executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
  headless: true,
  chromiumSandbox: process.getuid() !== 0,
  args: ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', '--use-angle=swiftshader',
    '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist'],
});
let failed = false;
try {
  const phone = await playOnPhone(browser);
  await playWithoutStorage(browser);
  await secondTab(browser, true);
  await secondTab(browser, false);
  await wrongForms(browser);
  await watchAdForTripleCoins(browser);
  await buzzOnVictory(browser, true);
  await buzzOnVictory(browser, false);
  await pauseByKeyAndHiding(browser);
  await everyShape(browser);
  await autopilotInPage(browser);
  await slowLoad(browser);
  await restFails(browser);
  let headless = null;
  if (process.env.DUSK_BENCH_SCRIPT && process.env.DUSK_NATIVE_REPORT) {
    headless = await headlessInPage(browser, readFileSync(process.env.DUSK_BENCH_SCRIPT, 'utf8'),
      JSON.parse(readFileSync(process.env.DUSK_NATIVE_REPORT, 'utf8')));
  }

  const kb = (n) => (n / 1024).toFixed(0) + ' KB';
  const parts = ['duskpatrol.wasm', 'duskpatrol.js', 'duskpatrol.data'];
  const total = parts.reduce((sum, p) => sum + (phone.sizes[p] || 0), 0);
  console.log('web_e2e: download as served (gzip): ' +
    parts.map((p) => `${p.split('.')[1]} ${kb(phone.sizes[p] || 0)}`).join(', ') +
    `, total ${(total / 1048576).toFixed(2)} MB`);
  console.log(`web_e2e: first interactive frame ${phone.firstFrameMs.toFixed(0)} ms after navigation`);
  console.log(`web_e2e: ${phone.frames} frames at ${phone.fps.toFixed(1)} a second; leader moved ` +
    `${phone.moved.toFixed(1)} units; coins ${phone.kept.coins}, level ${phone.kept.level}`);
  if (headless) {
    console.log(`web_e2e: the page's headless run: ${headless.frames} frames in ` +
      `${headless.wallSeconds.toFixed(2)} s`);
  }
} catch (e) {
  failed = true;
  console.error('web_e2e: FAILED: ' + e.message);
  console.error('web_e2e: the page said:\n  ' + consoleLines.slice(-30).join('\n  '));
} finally {
  await browser.close();
}
process.exit(failed ? 1 : 0);
