// The page in headless Chromium, served from 127.0.0.1, read through its
// canvas: the first frame is the native replay's picture of the start, Up
// walks toward the wall, Tab shows the map (once per press, not per
// repeat), a bad world file shows the native program's line while the world
// that was running goes on. Prints the time to the first frame and the
// frames a second as figures.
//
// PORTALWALK_SITE: the built page (build-web/). PORTALWALK_NATIVE: the
// native build, with portalwalk, portalwalk-replay and the textures.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync, spawnSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import {
  canvasPixels as canvasOf, kHeight, kStatus, kWidth, launch, native, nativeHelp, nativePicture, openPage, serve, shown, site,
  stats as statsOf, until as untilIn, urlOf, workFolder,
} from './harness.mjs';

const kCeiling = 36;
const kFloor = 2;
const kMapPanel = 240;

let server;
let browser;
let page;
let work;
let reference;  // the native replay's first frame and the run's palette

// The harness's helpers, on this file's one page.
const until = (fn, arg, what) => untilIn(page, fn, arg, what);
const stats = () => statsOf(page);
const canvasPixels = () => canvasOf(page);

// The canvas as palette indices: each pixel mapped back to the first
// palette entry shown in its colour, -1 where none is.
async function canvasIndices() {
  const rgba = await canvasPixels();
  const entry = new Map();
  const p = reference.palette;
  for (let i = 255; i >= 0; i--) entry.set((shown(p[3 * i]) << 16) | (shown(p[3 * i + 1]) << 8) | shown(p[3 * i + 2]), i);
  const out = new Int16Array(kWidth * kHeight);
  for (let i = 0; i < out.length; i++) {
    const key = (rgba[4 * i] << 16) | (rgba[4 * i + 1] << 8) | rgba[4 * i + 2];
    out[i] = entry.has(key) ? entry.get(key) : -1;
  }
  return out;
}

// Rows of the wall in the middle column: what is neither ceiling nor floor.
function wallRows(indices) {
  let rows = 0;
  for (let y = kStatus.h; y < kHeight; y++) {
    const v = indices[y * kWidth + kWidth / 2];
    if (v !== kCeiling && v !== kFloor) rows++;
  }
  return rows;
}

// Pixels of the map's panel colour.
function mapPixels(indices) {
  let n = 0;
  for (const v of indices) if (v === kMapPanel) n++;
  return n;
}

async function stepsAfter(count) {
  await until((n) => window.portalwalk.steps >= n, count, `${count} steps`);
}

before(async () => {
  work = workFolder();
  reference = nativePicture(work);
  server = await serve(site);
  browser = await launch(work);
  page = await openPage(browser.defaultBrowserContext(), urlOf(server));
});

after(async () => {
  if (browser) await browser.close();
  if (server) server.close();
  if (work) fs.rmSync(work, { recursive: true, force: true });
});

// Pixels of the canvas unlike the native picture of the start, the status
// lines aside: how many, and the first.
async function unlikeTheStart() {
  const got = await canvasPixels();
  const p = reference.palette;
  let count = 0;
  let first = null;
  for (let y = 0; y < kHeight; y++) {
    for (let x = 0; x < kWidth; x++) {
      if (y < kStatus.h && x < kStatus.w) continue;
      const i = y * kWidth + x;
      const want = reference.pixels[i];
      const colour = [0, 1, 2].map((k) => shown(p[3 * want + k]));
      const same = colour.every((c, k) => got[4 * i + k] === c);
      if (!same && count++ === 0) {
        first = `(${x}, ${y}): ${[...got.subarray(4 * i, 4 * i + 3)]}, natively entry ${want}, ${colour}`;
      }
    }
  }
  return count === 0 ? '' : `${count} pixels differ, the first at ${first}`;
}

test('the first frame is the native picture of the start', async () => {
  assert.equal(reference.w, kWidth);
  assert.equal(await unlikeTheStart(), '');
});

// A key pressed and let go, and a frame after it: presses within one frame
// count once, as natively.
async function pressForAFrame(key) {
  const { steps } = await stats();
  await page.keyboard.press(key);
  await stepsAfter(steps + 2);
}

// The view, the status lines aside, as C's tint and F's stepping show it
// where the viewer stands: the tint on, then off; frozen, one Space, then
// walking on. Every run of the page, however started, shows the same.
let explainedStart;
async function explainedViews() {
  const views = {};
  const hideStatus = (indices) => {
    for (let y = 0; y < kStatus.h; y++) indices.fill(-2, y * kWidth, y * kWidth + kStatus.w);
    return indices;
  };
  await pressForAFrame('KeyC');
  views.tinted = hideStatus(await canvasIndices());
  await pressForAFrame('KeyC');
  await pressForAFrame('KeyF');
  await pressForAFrame('Space');
  views.stepped = hideStatus(await canvasIndices());
  await pressForAFrame('KeyF');
  return views;
}

// What the two views must show on their own: the tint in many shades (the
// visits' ramps, not one flat colour), and under the frozen frame the
// stepping line on its panel at the bottom.
function explains(views, when) {
  const shades = new Set(views.tinted.subarray(kStatus.h * kWidth));
  assert.ok(shades.size >= 8, `tinted ${when}: ${shades.size} shade(s) over the whole view`);
  const bottom = views.stepped.subarray((kHeight - 30) * kWidth);
  assert.ok(mapPixels(bottom) > 2000, `stepped ${when}: no stepping line at the bottom`);
}

function sameViews(got, want, when) {
  explains(got, when);
  for (const which of ['tinted', 'stepped']) {
    let differ = 0;
    for (let i = 0; i < want[which].length; i++) if (got[which][i] !== want[which][i]) differ++;
    assert.equal(differ, 0, `${which} ${when}: ${differ} pixels unlike the first start's`);
  }
}

test('the key line lists every key that works in the page, as --help words them', async () => {
  const help = execFileSync(path.join(native, 'portalwalk'), ['--help'], { encoding: 'utf8' });
  const keys = help.split('Keys:\n')[1].split('\n\n')[0].split('\n').map((l) => l.slice(2, 32).trim());
  await until(() => document.querySelectorAll('#keys kbd').length > 0, null, 'the key line, after the first frame');
  const listed = await page.$$eval('#keys kbd', (all) => all.map((k) => k.textContent));
  // Every key: F5 and F12 too, which the page answers with its own copy of
  // the world and a download.
  assert.deepEqual(listed, keys);
  const line = await page.$eval('#keys', (e) => e.textContent);
  assert.match(line, /F5 R too: read the world file again/);
  assert.match(line, /F12 P too: download the picture shown/);
});

test('the names the page uses are the core\'s: the screen, the textures, the keys\' words', async () => {
  const { keys, textures } = nativeHelp();
  const names = await page.evaluate(() => window.portalwalk.names);
  assert.deepEqual([names.width, names.height], [reference.w, reference.h]);
  assert.deepEqual(await page.$eval('#view', (v) => [v.width, v.height]), [reference.w, reference.h]);
  // The textures the native program reads are those the page gave the core.
  assert.deepEqual(names.textures, textures);
  for (const name of textures) {
    const bytes = await page.evaluate((n) => Array.from(window.portalwalk.coreFile(n)), name);
    assert.deepEqual(Buffer.from(bytes), fs.readFileSync(path.join(site, 'textures', name)), name);
  }
  assert.deepEqual(names.skins, ['brick', 'brickd', 'weirdo']);  // a world file's words, in their numbers' order
  assert.ok(Math.abs(names.halfField - Math.atan(0.75)) < 1e-6, names.halfField);
  // A button that stands for a key is named by the key's row of --help.
  await until(() => document.getElementById('reload').title !== '', null, 'the buttons named, after the first frame');
  const titles = await page.$$eval('button[data-code]', (all) => all.map((b) => [b.id, b.title]));
  assert.deepEqual(titles.map(([id]) => id), ['reload', 'picture']);
  for (const [id, title] of titles) {
    const row = keys.find((k) => title.startsWith(`${k.keys}: `));
    assert.ok(row, `${id}: "${title}" names no row of --help`);
  }
  assert.match(titles[0][1], /^F5: R too: read the world file again/);
  assert.match(titles[1][1], /^F12: P too: download the picture shown/);
});

test('before its first frame the page asks for one script, the core\'s code and the textures', async () => {
  // Each further file would cost the first frame a wait of its own.
  const asked = await page.evaluate(() => performance.getEntriesByType('resource')
    .filter((r) => r.startTime < window.portalwalk.firstFrameMs)
    .map((r) => new URL(r.name).pathname.slice(1)).sort());
  const textures = (await page.evaluate(() => window.portalwalk.names.textures)).map((n) => `textures/${n}`);
  assert.deepEqual(asked, ['page.js', 'portalwalk.wasm', ...textures].sort());
  // The page's script holds its modules: none is left to import.
  const script = fs.readFileSync(path.join(site, 'page.js'), 'utf8');
  assert.doesNotMatch(script, /^\s*(import|export)\b/m);
});

test('C tints and F steps the first start', async () => {
  explainedStart = await explainedViews();
  explains(explainedStart, 'at the first start');
  assert.equal(await unlikeTheStart(), '', 'walking on: the start again');
});

test('the view has the focus and Tab, arrows and Space stay in it', async () => {
  assert.equal(await page.evaluate(() => document.activeElement.id), 'view');
  for (const key of ['Tab', 'Space', 'ArrowDown']) {
    await pressForAFrame(key);
    assert.equal(await page.evaluate(() => document.activeElement.id), 'view', key);
    assert.equal(await page.evaluate(() => window.scrollY), 0, key);
  }
  await pressForAFrame('Tab');  // the map large, then hidden again
  await pressForAFrame('Tab');
});

test('holding Up brings the wall closer', async () => {
  const before = wallRows(await canvasIndices());
  const { steps } = await stats();
  await page.keyboard.down('ArrowUp');
  await stepsAfter(steps + 20);
  await page.keyboard.up('ArrowUp');
  const { steps: stopped } = await stats();
  await stepsAfter(stopped + 2);  // a frame with the key let go
  const nearer = wallRows(await canvasIndices());
  assert.ok(nearer > before, `the wall is ${nearer} rows high after walking, ${before} before`);
});

test('Tab cycles the map once per press, however long it is held', async () => {
  // Hidden, in the corner, large, hidden again: the repeats are no presses.
  const cases = [
    { keys: ['down', 'up'], map: 'corner' },
    { keys: ['down', 'down', 'down', 'up'], map: 'large' },
    { keys: ['down', 'down', 'up'], map: 'hidden' },
  ];
  let corner = 0;
  for (const { keys, map } of cases) {
    for (const k of keys) await page.keyboard[k]('Tab');
    const { steps } = await stats();
    await stepsAfter(steps + 2);
    const n = mapPixels(await canvasIndices());
    if (map === 'corner') corner = n;
    const seen = n < 1000 ? 'hidden' : n > corner * 1.2 && corner > 0 ? 'large' : 'corner';
    assert.equal(seen, map, `after Tab ${keys.join(' ')}: ${n} pixels of the map's panel`);
  }
});

// A file handed to the page through its file chooser, or dropped on the view.
async function giveFile(how, file) {
  if (how === 'chooser') return (await page.$('#file')).uploadFile(file);
  return page.evaluate((name, text) => {
    const data = new DataTransfer();
    data.items.add(new File([text], name));
    document.getElementById('stage').dispatchEvent(
      new DragEvent('drop', { dataTransfer: data, bubbles: true, cancelable: true }));
  }, path.basename(file), fs.readFileSync(file, 'utf8'));
}

test('a bad world file shows the native line and the world goes on', async () => {
  const demo = fs.readFileSync(path.join(site, 'worlds', 'demo.world'), 'utf8').split('\n');
  const cases = [
    { name: 'nonsense.world', text: 'this is not a world\n', how: 'chooser' },
    { name: 'cut.world', text: demo.slice(0, demo.length >> 1).join('\n') + '\n', how: 'drop' },
    { name: 'empty.world', text: '', how: 'chooser' },
  ];
  for (const { name, text, how } of cases) {
    const file = path.join(work, name);
    fs.writeFileSync(file, text);
    const run = spawnSync(path.join(native, 'portalwalk'), [name], { cwd: work, encoding: 'utf8' });
    assert.equal(run.status, 2, `the native program on ${name}: ${run.stderr}`);
    const line = run.stderr.trim();
    const { steps, world } = await stats();
    await giveFile(how, file);
    await until((want) => document.getElementById('fault').textContent === want, line, `line "${line}"`);
    await stepsAfter(steps + 10);
    assert.equal((await stats()).world, world, name);
  }
});

test('a good world file dropped on the view is walked', async () => {
  const file = path.join(work, 'mine.world');
  fs.copyFileSync(path.join(site, 'worlds', 'two-openings.world'), file);
  await giveFile('drop', file);
  await until(() => window.portalwalk.world === 'mine.world', null, 'the dropped world');
  assert.equal(await page.$eval('#fault', (e) => e.textContent), '');
  assert.equal(await page.$eval('#world', (e) => e.value), 'yours:mine.world', 'in the list');
});

test('the worlds of the list are walked', async () => {
  const listed = await page.$$eval('#world option', (options) => options.map((o) => o.value));
  for (const file of ['demo.world', 'two-openings.world', 'chain.world', 'grid.world', 'doors.world', '']) {
    assert.ok(listed.includes(file), `${file} in the list`);
    const { steps } = await stats();
    await page.select('#world', file);
    await until((f) => window.portalwalk.world === (f || 'the built-in world'), file, `world ${file}`);
    await stepsAfter(steps + 2);
    assert.equal(await page.$eval('#fault', (e) => e.textContent), '', file);
  }
});

test('the view is scaled by whole pixels where the window has room', async () => {
  const cases = [
    { width: 1000, height: 900, view: 800 },
    { width: 1700, height: 1400, view: 1600 },
    { width: 2600, height: 2100, view: 2400 },
    { width: 1700, height: 900, view: 800 },  // not tall enough for twice
    { width: 600, height: 900, view: 600 },  // narrower: scaled down to fit
  ];
  for (const { width, height, view } of cases) {
    await page.setViewport({ width, height });
    await until((w) => document.getElementById('view').getBoundingClientRect().width === w, view,
      `a view ${view} wide in a window of ${width} x ${height}`);
    const box = await page.$eval('#view', (e) => [e.getBoundingClientRect().height, getComputedStyle(e).imageRendering]);
    assert.equal(box[0], (view * 3) / 4);
    assert.equal(box[1], 'pixelated');
  }
  await page.setViewport({ width: 1000, height: 900 });
});

async function altEnter() {
  await page.keyboard.down('Alt');
  await page.keyboard.press('Enter');
  await page.keyboard.up('Alt');
}

test('the full-screen button and Alt+Enter fill the screen with the view', async () => {
  const cases = [
    { how: 'the button', enter: () => page.click('#fullscreen'), leave: () => page.evaluate(() => document.exitFullscreen()) },
    { how: 'Alt+Enter', enter: altEnter, leave: altEnter },
  ];
  for (const { how, enter, leave } of cases) {
    await enter();
    await until(() => document.fullscreenElement && document.fullscreenElement.id === 'stage', null,
      `full screen by ${how}`);
    await until(() => document.activeElement.id === 'view', null, `the focus on the view by ${how}`);
    const [w, h, vw, vh] = await page.evaluate(() => [window.innerWidth, window.innerHeight,
      document.getElementById('view').getBoundingClientRect().width,
      document.getElementById('view').getBoundingClientRect().height]);
    assert.ok(vw === Math.floor(w) || vh === Math.floor(h), `a view of ${vw} x ${vh} on ${w} x ${h} by ${how}`);
    await leave();
    await until(() => !document.fullscreenElement, null, `the window again by ${how}`);
  }
});

test('Esc ends the run; Enter starts it again at the start', async () => {
  await page.keyboard.down('ArrowLeft');
  const { steps } = await stats();
  await stepsAfter(steps + 10);
  await page.keyboard.up('ArrowLeft');
  await pressForAFrame('Tab');  // shown, until the run starts again
  await page.keyboard.press('Escape');
  await until(() => document.getElementById('note').textContent.includes('ended'), null, 'the end');
  const ended = await stats();
  await page.keyboard.press('Enter');
  await stepsAfter(ended.steps + 2);
  assert.equal(await unlikeTheStart(), '', 'the frame after Enter');
});

test('after Esc and Enter, and after opening a world, C tints and F steps as at the first start', async () => {
  sameViews(await explainedViews(), explainedStart, 'after Esc and Enter');
  for (const file of ['two-openings.world', '']) {
    await page.select('#world', file);
    await until((f) => window.portalwalk.world === (f || 'the built-in world'), file, `world ${file}`);
    // Counted from the open: on a loaded machine one animation frame may take
    // several steps, all of them before it.
    const { steps } = await stats();
    await stepsAfter(steps + 2);
  }
  assert.equal(await unlikeTheStart(), '', 'the built-in world opened again');
  sameViews(await explainedViews(), explainedStart, 'after opening the built-in world');
});

test('figures', async () => {
  const start = await stats();
  const began = Date.now();
  await until((n) => window.portalwalk.steps >= n, start.steps + 140, '140 more steps');
  const end = await stats();
  const seconds = (Date.now() - began) / 1000;
  const steps = end.steps - start.steps;
  console.log(`first frame ${start.firstFrameMs.toFixed(0)} ms after the page was opened; ` +
    `${(steps / seconds).toFixed(1)} frames a second composed (paced at 70), ` +
    `${((end.shown - start.shown) / seconds).toFixed(1)} shown; ` +
    `composing ${((end.composeMs - start.composeMs) / steps).toFixed(2)} ms a frame`);
});
