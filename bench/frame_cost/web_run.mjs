// Runs the frame-cost driver in headless Chromium and prints its result line, as the native
// program prints it: "frame_cost {...}". With PROFILE_OUT set, the run is recorded by the
// browser's sampling profiler (through the DevTools protocol) into that .cpuprofile file,
// and the functions with the most self time are printed.
//
// Usage: node web_run.mjs URL USER_DATA_DIR [driver arguments...]
//   CHROMIUM     the browser (default /usr/bin/chromium)
//   PROFILE_OUT  where to write the profile (none by default)
import { chromium } from 'playwright-core';
import { writeFileSync } from 'node:fs';

const [url, userDataDir, ...args] = process.argv.slice(2);
if (!url || !userDataDir) {
  console.error('usage: node web_run.mjs URL USER_DATA_DIR [driver arguments...]');
  process.exit(2);
}

const context = await chromium.launchPersistentContext(userDataDir, {
  executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
  headless: true,
  chromiumSandbox: false,
  args: ['--headless', '--disable-gpu', '--no-sandbox', '--disable-quic', '--no-first-run',
    '--disable-background-networking', '--disable-component-update', '--disable-sync'],
});
let code = 0;
try {
  const page = context.pages()[0] || await context.newPage();
  const said = [];
  page.on('console', (m) => said.push(m.text()));
  page.on('pageerror', (e) => said.push('page error: ' + e.message));
  await page.goto(url, { waitUntil: 'load' });
  await page.waitForFunction(() => window.frameCost && window.frameCost.ready, null,
    { timeout: 60000 });
  let cdp = null;
  if (process.env.PROFILE_OUT) {
    cdp = await context.newCDPSession(page);
    await cdp.send('Profiler.enable');
    await cdp.send('Profiler.setSamplingInterval', { interval: 200 });
    await cdp.send('Profiler.start');
  }
  await page.evaluate((a) => window.frameCost.run(a), args);
  // The run blocks the page until it ends; the wait polls once the page answers again.
  await page.waitForFunction(() => window.frameCost.exitCode !== null ||
    window.frameCost.lines.some((l) => l.startsWith('dusk_frame_cost:')), null,
    { timeout: 280000, polling: 500 });
  if (cdp) {
    const { profile } = await cdp.send('Profiler.stop');
    writeFileSync(process.env.PROFILE_OUT, JSON.stringify(profile));
    printTopSelf(profile);
  }
  const result = await page.evaluate(() => window.frameCost.result);
  if (!result) throw new Error('no result; the page said:\n  ' + said.slice(-20).join('\n  '));
  console.log('frame_cost ' + JSON.stringify(result));
} catch (e) {
  code = 1;
  console.error('web_run: ' + e.message);
} finally {
  await context.close();
}
process.exit(code);

// Self time by function over the whole recording, the top 40, in per cent of the samples.
function printTopSelf(profile) {
  const byId = new Map(profile.nodes.map((n) => [n.id, n]));
  const counts = new Map();
  for (const id of profile.samples) counts.set(id, (counts.get(id) || 0) + 1);
  const self = new Map();
  for (const [id, n] of counts) {
    const name = byId.get(id).callFrame.functionName || '(anonymous)';
    self.set(name, (self.get(name) || 0) + n);
  }
  const total = profile.samples.length;
  const top = [...self].sort((a, b) => b[1] - a[1]).slice(0, 40);
  console.error(`web_run: profile of ${total} samples, self time:`);
  for (const [name, n] of top) console.error(`  ${(100 * n / total).toFixed(1).padStart(5)} %  ${name}`);
}
