// The page's first frame under a phone-class processor: Chromium's CPU
// throttled (4x by default) and its cache off, the page loaded afresh N
// times. Prints the time from the navigation to the first frame drawn
// (min / median / max) and, as medians, when each thing the page needs
// arrived and what it weighs. Figures only; no time is asserted. Given
// several built pages (one before a change, one after), it loads them in
// turn, so that a machine busy with other work weighs on each alike.
//
//   node first_frame_bench.mjs [--loads N] [--throttle R] SITE...
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { parseArgs } from 'node:util';
import { launch, serve, urlOf, until } from './harness.mjs';

const { values, positionals } = parseArgs({
  allowPositionals: true,
  options: { loads: { type: 'string', default: '9' }, throttle: { type: 'string', default: '4' } },
});
const loads = Number(values.loads);
const throttle = Number(values.throttle);
const sites = (positionals.length ? positionals : [process.env.PORTALWALK_SITE]).map((s) => path.resolve(s));
for (const site of sites) assert.ok(fs.existsSync(path.join(site, 'index.html')), `no page in ${site}`);

const median = (xs) => [...xs].sort((a, b) => a - b)[xs.length >> 1];
const ms = (x) => `${Math.round(x)}`;

// One load: the first frame's time, and each resource's end and size.
async function loadOnce(browser, url) {
  const page = await browser.newPage();
  const cdp = await page.createCDPSession();
  await cdp.send('Network.enable');
  await cdp.send('Network.setCacheDisabled', { cacheDisabled: true });
  await cdp.send('Emulation.setCPUThrottlingRate', { rate: throttle });
  await page.setViewport({ width: 1366, height: 768 });
  await page.goto(url);
  await until(page, () => window.portalwalk?.firstFrameMs != null, null, 'first frame');
  const result = await page.evaluate(() => ({
    first: window.portalwalk.firstFrameMs,
    parsed: performance.getEntriesByType('navigation')[0].domInteractive,
    marks: Object.fromEntries(performance.getEntriesByType('mark').map((m) => [m.name, m.startTime])),
    resources: performance.getEntriesByType('resource').map((r) => ({
      name: new URL(r.name).pathname.slice(1), end: r.responseEnd, bytes: r.encodedBodySize })),
  }));
  await page.close();
  return result;
}

function report(site, runs) {
  const firsts = runs.map((r) => r.first);
  console.log(`${site}`);
  console.log(`first frame, CPU ${throttle}x slower, cache off, ${runs.length} loads: ` +
    `min ${ms(Math.min(...firsts))} ms, median ${ms(median(firsts))} ms, max ${ms(Math.max(...firsts))} ms`);
  console.log(`  the document parsed at ${ms(median(runs.map((r) => r.parsed)))} ms (median)`);
  const before = new Map();  // what arrived before the first frame: its end times and size
  const after = new Map();
  for (const run of runs) {
    for (const r of run.resources) {
      const into = r.end <= run.first ? before : after;
      if (!into.has(r.name)) into.set(r.name, { ends: [], bytes: r.bytes });
      into.get(r.name).ends.push(r.end);
    }
  }
  for (const [title, list] of [['before the first frame', before], ['after it', after]]) {
    const rows = [...list].sort((a, b) => median(a[1].ends) - median(b[1].ends));
    const total = rows.reduce((sum, [, r]) => sum + r.bytes, 0);
    console.log(`  fetched ${title}: ${rows.length} files, ${total} bytes`);
    for (const [name, r] of rows) {
      console.log(`    ${name.padEnd(28)} ${String(r.bytes).padStart(7)} bytes, in by ${ms(median(r.ends))} ms`);
    }
  }
  const marks = new Set(runs.flatMap((r) => Object.keys(r.marks)));
  for (const name of marks) {
    const times = runs.map((r) => r.marks[name]).filter((t) => t !== undefined);
    console.log(`  ${name}: ${ms(median(times))} ms (median)`);
  }
}

const work = fs.mkdtempSync(path.join(os.tmpdir(), 'portalwalk-bench-'));
const servers = await Promise.all(sites.map((site) => serve(site)));
const browser = await launch(work);
try {
  const runs = sites.map(() => []);
  for (const server of servers) await loadOnce(browser, urlOf(server));  // warmed up, not counted
  for (let i = 0; i < loads; i++) {
    for (const [k, server] of servers.entries()) runs[k].push(await loadOnce(browser, urlOf(server)));
  }
  sites.forEach((site, k) => report(site, runs[k]));
} finally {
  await browser.close();
  for (const server of servers) server.close();
  fs.rmSync(work, { recursive: true, force: true });
}
