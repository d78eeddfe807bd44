// The web build offline, on a phone-sized touch screen in Chromium: the first visit loads from
// the server and leaves the game's files with the service worker; then the network goes, the
// page reloads from that copy and a run is played. A new build (changed files, a new version)
// then replaces the kept copy whole. Prints both starts' first frames.
//
// Usage: node offline.mjs URL SITE_DIR
//   SITE_DIR   the served folder: the test makes a "new build" in it and puts the old one back
//   CHROMIUM   the browser to drive (default /usr/bin/chromium); no browser is downloaded
import { chromium } from 'playwright-core';
import { readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';

const [url, site] = process.argv.slice(2);
if (!url || !site) {
  console.error('usage: node offline.mjs URL SITE_DIR');
  process.exit(2);
}
const PHONE = { viewport: { width: 360, height: 640 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
const FILES = ['index.html', 'manifest.webmanifest', 'icon-192.png', 'icon-512.png',
  'duskpatrol.js', 'duskpatrol.wasm', 'duskpatrol.data', 'duskpatrol-rest.js', 'duskpatrol-rest.data'];
const consoleLines = [];
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

function check(ok, what, detail) {
  if (!ok) throw new Error(`${what}${detail === undefined ? '' : ': ' + JSON.stringify(detail)}`);
  console.log(`web_offline: ok: ${what}`);
}

async function openPage(context) {
  const page = await context.newPage();
  page.on('console', (m) => consoleLines.push(m.text()));
  page.on('pageerror', (e) => consoleLines.push('page error: ' + e.message));
  return page;
}

async function waitLoaded(page) {
  await page.waitForFunction(() => window.duskpatrol && window.duskpatrol.loaded, null,
    { timeout: 60000 });
  return page.evaluate(() => window.duskpatrol.firstFrameMs);
}

// The kept copies: each cache's name and the files it holds.
const kept = (page) => page.evaluate(async () => {
  const out = {};
  for (const name of await caches.keys()) {
    const cache = await caches.open(name);
    out[name] = (await cache.keys()).map((r) => new URL(r.url).pathname.split('/').pop());
  }
  return out;
});

// Waits until the service worker of the page's origin is active and has kept `version`.
async function waitKept(page, version, ms = 90000) {
  for (const until = Date.now() + ms; Date.now() < until; await sleep(200)) {
    const caches = await kept(page);
    const active = await page.evaluate(async () => {
      const r = await navigator.serviceWorker.getRegistration();
      return r && r.active ? r.active.state : null;
    });
    // The worker may show as active a moment before its kept files can be listed here.
    const files = caches['duskpatrol-' + version] || [];
    if (active === 'activated' && Object.keys(caches).length === 1 &&
      FILES.every((file) => files.includes(file)))
      return caches;
  }
  return kept(page);
}

const report = (page) => page.evaluate(() => window.duskpatrol.report());

async function playRun(context, page) {
  const cdp = await context.newCDPSession(page);
  const touch = (type, x, y) => cdp.send('Input.dispatchTouchEvent', {
    type, touchPoints: type === 'touchEnd' ? [] : [{ x, y, id: 1 }],
  });
  const before = await report(page);
  await touch('touchStart', 180, 420);
  for (let i = 1; i <= 10; i++) {
    await touch('touchMove', 180, 420 - 8 * i);
    await sleep(30);
  }
  for (let i = 0; i < 60; i++) {
    await touch('touchMove', 180 + 60 * Math.sin(i / 10), 360 - 60 * Math.cos(i / 10));
    await sleep(50);
  }
  const after = await report(page);
  await touch('touchEnd', 0, 0);
  return { before, after };
}

function versionOf(file) {
  return /const VERSION = '([^']*)'/.exec(readFileSync(file, 'utf8'))[1];
}

const browser = await chromium.launch({
  executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
  headless: true,
  chromiumSandbox: process.getuid() !== 0,
  args: ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', '--use-angle=swiftshader',
    '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist'],
});
const worker = join(site, 'service-worker.js');
const page0 = join(site, 'index.html');
const original = { worker: readFileSync(worker), page: readFileSync(page0) };
let failed = false;
try {
  const version = versionOf(worker);
  check(/^[0-9a-f]{16}$/.test(version), 'the build stamped its version into the service worker', version);
  const context = await browser.newContext(PHONE);
  let page = await openPage(context);
  await page.goto(url, { waitUntil: 'load' });
  const firstMs = await waitLoaded(page);
  const caches = await waitKept(page, version);
  check(JSON.stringify(caches['duskpatrol-' + version]?.filter((f) => FILES.includes(f)).sort()) ===
    JSON.stringify([...FILES].sort()), 'the first visit kept every file of the game under its version',
  caches);

  // A new build: other files, so another version. The open game keeps its copy; once it is
  // closed, the next visit runs the new build and only its cache is left.
  const next = 'f'.repeat(16) === version ? 'e'.repeat(16) : 'f'.repeat(16);
  writeFileSync(page0, original.page.toString().replace('</body>', '<!-- build ' + next + ' -->\n</body>'));
  writeFileSync(worker, original.worker.toString().replace(version, next));
  await page.close();
  page = await openPage(context);
  await page.goto(url, { waitUntil: 'load' });
  await waitLoaded(page);
  check(!(await page.content()).includes('build ' + next), 'the next visit still starts the kept build');
  // The page asks for the new build once it shows; this Chromium fetches it about a minute
  // later.
  let waiting = false;
  for (const until = Date.now() + 150000; !waiting && Date.now() < until; await sleep(200)) {
    waiting = await page.evaluate(async () => {
      const r = await navigator.serviceWorker.getRegistration();
      return r !== undefined && r.waiting !== null && r.waiting.state === 'installed';
    });
  }
  check(waiting, 'meanwhile the new build is fetched and waits for the game to close');
  const both = Object.keys(await kept(page)).sort();
  check(JSON.stringify(both) === JSON.stringify(['duskpatrol-' + version, 'duskpatrol-' + next].sort()),
    'the old copy serves until then', both);
  check((await report(page)).errors.length === 0, 'the open game plays on its own build');
  // On a busy machine Chromium may hand the next visit to the old build before it has let the
  // closed page go; the new build then waits for that visit to close too, as it would on a phone.
  let replaced = {};
  for (let visit = 0; visit < 5 && !(Object.keys(replaced).length === 1 && replaced['duskpatrol-' + next]);
    visit++) {
    await page.close();
    page = await openPage(context);
    await page.goto(url, { waitUntil: 'load' });
    await waitLoaded(page);
    replaced = await waitKept(page, next, 20000);
  }
  check(Object.keys(replaced).length === 1 && replaced['duskpatrol-' + next],
    'a new build replaces the kept copy whole', Object.keys(replaced));

  // No network: the reload starts from the kept copy and plays a run.
  await context.setOffline(true);
  await page.reload({ waitUntil: 'load' });
  const secondMs = await waitLoaded(page);
  check(await page.evaluate(() => navigator.serviceWorker.controller !== null),
    'offline, the start came from the service worker');
  check((await page.content()).includes('build ' + next), 'and it is the new build that starts');
  const { before, after } = await playRun(context, page);
  check(after.runs === before.runs + 1 && after.state !== 'WELCOME', 'a run plays offline',
    [before.runs, after.runs, after.state]);
  check(after.errors.length === 0, 'no errors offline', after.errors);
  await context.close();
  console.log(`web_offline: first frame ${firstMs.toFixed(0)} ms after navigation from the ` +
    `server, ${secondMs.toFixed(0)} ms from the kept copy`);
} catch (e) {
  failed = true;
  console.error('web_offline: FAILED: ' + e.message);
  console.error('web_offline: the page said:\n  ' + consoleLines.slice(-30).join('\n  '));
} finally {
  writeFileSync(worker, original.worker);
  writeFileSync(page0, original.page);
  await browser.close();
}
process.exit(failed ? 1 : 0);
