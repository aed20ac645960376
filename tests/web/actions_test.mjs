// The desktop's actions in the page, in headless Chromium: the picture saved
// by P or F12 (a PNG, or the PCX on request) is the native picture; a walk
// recorded in the page plays natively to the same last pose; F5 and R read
// the world again without the browser reloading the page; and the keys that
// show something follow the character typed, on any layout.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import {
  canvasPixels, downloaded, downloadsTo, framesLater, holdKey, kHeight, kStatus, kWidth, launch, nativePicture,
  native, openPage, readPcx, serve, site, stats, unlike, until, urlOf, workFolder,
} from './harness.mjs';

let server;
let browser;
let work;
let page;
let downloads;

before(async () => {
  work = workFolder();
  downloads = path.join(work, 'downloads');
  fs.mkdirSync(downloads);
  server = await serve(site);
  browser = await launch(work);
  page = await openPage(browser.defaultBrowserContext(), urlOf(server));
  await downloadsTo(page, downloads);
});

after(async () => {
  if (browser) await browser.close();
  if (server) server.close();
  if (work) fs.rmSync(work, { recursive: true, force: true });
});

// An 8-bit palette PNG, not interlaced: its pixels and its palette as RGB.
function readPng(file) {
  const b = fs.readFileSync(file);
  let at = 8;
  let w = 0;
  let h = 0;
  let palette = null;
  const data = [];
  while (at < b.length) {
    const length = b.readUInt32BE(at);
    const type = b.toString('latin1', at + 4, at + 8);
    const body = b.subarray(at + 8, at + 8 + length);
    if (type === 'IHDR') {
      [w, h] = [body.readUInt32BE(0), body.readUInt32BE(4)];
      assert.deepEqual([...body.subarray(8, 13)], [8, 3, 0, 0, 0], 'an 8-bit palette PNG');
    }
    if (type === 'PLTE') palette = body;
    if (type === 'IDAT') data.push(body);
    at += 12 + length;
  }
  const raw = zlib.inflateSync(Buffer.concat(data));
  const pixels = new Uint8Array(w * h);
  for (let y = 0; y < h; y++) {
    assert.equal(raw[y * (w + 1)], 0, 'rows unfiltered');
    pixels.set(raw.subarray(y * (w + 1) + 1, (y + 1) * (w + 1)), y * w);
  }
  return { w, h, pixels, palette };
}

// A picture's pixels as RGBA, as the canvas gives them.
function asRgba({ pixels, palette }, spread) {
  const rgba = Buffer.alloc(pixels.length * 4);
  pixels.forEach((v, i) => {
    for (let k = 0; k < 3; k++) rgba[4 * i + k] = spread(palette[3 * v + k]);
    rgba[4 * i + 3] = 255;
  });
  return rgba;
}

test('P and F12 save the picture shown, as a PNG or as the PCX, named as natively', async () => {
  const start = nativePicture(work);
  const cases = [
    { key: 'p', pcx: false, name: 'portalwalk-001.png' },
    { key: 'F12', pcx: false, name: 'portalwalk-002.png' },
    { key: 'F12', pcx: true, name: 'portalwalk-003.pcx' },
  ];
  for (const { key, pcx, name } of cases) {
    if (pcx !== (await page.$eval('#pcx', (e) => e.checked))) await page.click('#pcx');
    await page.focus('#view');
    await page.keyboard.press(key);
    const file = await downloaded(downloads, name);
    await new Promise((r) => setTimeout(r, 300));  // written whole
    const picture = pcx ? readPcx(file) : readPng(file);
    assert.deepEqual([picture.w, picture.h], [kWidth, kHeight], name);
    // The PNG holds the colours as shown, the PCX the palette as the file holds it.
    const rgba = asRgba(picture, pcx ? (c) => ((c >> 2) << 2) | (c >> 6) : (c) => c);
    assert.equal(unlike(rgba, start, kStatus.h), '', name);
    // The status lines are in it, over the ceiling.
    assert.ok(picture.pixels.subarray(0, kStatus.h * kWidth).some((v) => v !== start.pixels[0]), name);
    await framesLater(page, 150);  // its notice ("saved ...") gone, as it would be natively
  }
  await page.click('#pcx');
});

test('five taps of P within one step save five pictures', async () => {
  const before = (await stats(page)).downloads.length;
  await page.evaluate(() => {
    const view = document.getElementById('view');
    for (let i = 0; i < 5; i++) {
      view.dispatchEvent(new KeyboardEvent('keydown', { key: 'p', code: 'KeyP', bubbles: true }));
      view.dispatchEvent(new KeyboardEvent('keyup', { key: 'p', code: 'KeyP', bubbles: true }));
    }
  });
  await until(page, (n) => window.portalwalk.downloads.length >= n, before + 5, 'five pictures');
  await framesLater(page, 10);
  const names = (await stats(page)).downloads.slice(before);
  assert.deepEqual(names, [4, 5, 6, 7, 8].map((n) => `portalwalk-00${n}.png`));
  await allWritten(names);
  await framesLater(page, 150);  // the notices gone
});

test('pictures download in the order they were taken, however long each takes to make', async () => {
  const before = (await stats(page)).downloads.length;
  // Each picture's encoding made slower than the next one's, by 150 ms.
  await page.evaluate(() => {
    const Plain = window.CompressionStream;
    let made = 0;
    window.plainCompression = Plain;
    window.CompressionStream = function slower(format) {
      const inner = new Plain(format);
      const wait = 150 * Math.max(0, 4 - made++);
      const pause = new TransformStream({ flush: () => new Promise((r) => setTimeout(r, wait)) });
      return { writable: inner.writable, readable: inner.readable.pipeThrough(pause) };
    };
    const view = document.getElementById('view');
    for (let i = 0; i < 5; i++) {
      view.dispatchEvent(new KeyboardEvent('keydown', { key: 'p', code: 'KeyP', bubbles: true }));
      view.dispatchEvent(new KeyboardEvent('keyup', { key: 'p', code: 'KeyP', bubbles: true }));
    }
  });
  try {
    await until(page, (n) => window.portalwalk.downloads.length >= n, before + 5, 'five pictures');
  } finally {
    await page.evaluate(() => { window.CompressionStream = window.plainCompression; });
  }
  const names = (await stats(page)).downloads.slice(before);
  const first = Number(names[0].match(/(\d+)\.png$/)[1]);
  assert.deepEqual(names, [0, 1, 2, 3, 4].map((k) => `portalwalk-${String(first + k).padStart(3, '0')}.png`));
  await allWritten(names);
  await framesLater(page, 150);  // the notices gone
});

// The files Chromium wrote, not only the page's list: each one there, whole.
async function allWritten(names) {
  for (const name of names) await downloaded(downloads, name);
  await new Promise((r) => setTimeout(r, 300));  // written whole
  for (const name of names) {
    const picture = readPng(path.join(downloads, name));
    assert.deepEqual([picture.w, picture.h], [kWidth, kHeight], name);
  }
}

test('fifty taps of P save fifty pictures, every one written', async () => {
  const before = (await stats(page)).downloads.length;
  await page.evaluate(() => {
    const view = document.getElementById('view');
    for (let i = 0; i < 50; i++) {
      view.dispatchEvent(new KeyboardEvent('keydown', { key: 'p', code: 'KeyP', bubbles: true }));
      view.dispatchEvent(new KeyboardEvent('keyup', { key: 'p', code: 'KeyP', bubbles: true }));
    }
  });
  await until(page, (n) => window.portalwalk.downloads.length >= n, before + 50, 'fifty pictures');
  const names = (await stats(page)).downloads.slice(before);
  assert.equal(names.length, 50);
  await allWritten(names);
  await framesLater(page, 150);  // the notices gone
});

test('a walk recorded in the page plays natively to the same last pose', async () => {
  await page.click('#record');
  await page.focus('#view');
  await holdKey(page, 'ArrowRight', 30);
  await holdKey(page, 'ArrowUp', 40);
  await page.keyboard.down('Alt');
  await holdKey(page, 'ArrowLeft', 10);
  await page.keyboard.up('Alt');
  await page.click('#record');
  const file = await downloaded(downloads, 'walk.txt');
  await new Promise((r) => setTimeout(r, 300));
  const lines = fs.readFileSync(file, 'utf8').trim().split('\n');
  const last = lines.at(-1).match(/^# last frame: x=(-?\d+) y=(-?\d+) angle=(\d+) sector=(\d+)/);
  assert.ok(last, lines.at(-1));
  assert.ok(lines.filter((l) => l.startsWith('frame')).length >= 80, `${lines.length} lines`);
  const played = execFileSync(path.join(native, 'portalwalk-replay'), [file], { cwd: native, encoding: 'utf8' })
    .trim().split('\n').at(-1);
  const [, x, y, angle, sector] = last;
  assert.match(played, new RegExp(`^frame \\d+ x=${x} y=${y} angle=${angle} sector=${sector} `));
  assert.notEqual(`${x} ${y}`, '0 0', 'the walk went somewhere');
});

test('R and F5 pressed within one step are two reads, one a step, as two presses are on the desktop', async () => {
  fs.rmSync(path.join(downloads, 'walk.txt'), { force: true });
  await page.click('#record');
  await page.focus('#view');
  // Both in one task: no step runs between them.
  await page.evaluate(() => {
    const view = document.getElementById('view');
    for (const [key, code] of [['r', 'KeyR'], ['F5', 'F5']]) {
      view.dispatchEvent(new KeyboardEvent('keydown', { key, code, bubbles: true }));
      view.dispatchEvent(new KeyboardEvent('keyup', { key, code, bubbles: true }));
    }
  });
  await framesLater(page, 4);
  await page.click('#record');
  const lines = fs.readFileSync(await downloaded(downloads, 'walk.txt'), 'utf8').split('\n');
  const reads = lines.map((l, i) => [l, i]).filter(([l]) => l.startsWith('# F5'));
  assert.equal(reads.length, 2, lines.join('\n'));
  const framesBetween = lines.slice(reads[0][1], reads[1][1]).filter((l) => l.startsWith('frame')).length;
  assert.equal(framesBetween, 1, 'the second read a step after the first');
});

test('F5 and R read the world again, the page staying', async () => {
  const mine = path.join(work, 'mine.world');
  fs.copyFileSync(path.join(site, 'worlds', 'two-openings.world'), mine);
  await (await page.$('#file')).uploadFile(mine);
  await until(page, () => window.portalwalk.world === 'mine.world', null, 'mine.world walked');
  await page.evaluate(() => { window.stayed = true; });
  for (const key of ['F5', 'r']) {
    await page.focus('#view');
    await page.keyboard.press(key);
    await until(page, () => window.portalwalk.lines().includes('read mine.world again: 2 rooms'), null,
      `the reload's notice after ${key}`);
    assert.equal(await page.evaluate(() => window.stayed), true, `the page is still the same after ${key}`);
    await framesLater(page, 150);  // the notice gone
  }
  await page.click('#reload');
  await until(page, () => window.portalwalk.lines().includes('read mine.world again'), null, 'the button');
  assert.equal(await page.evaluate(() => document.activeElement.id), 'view');
  await page.select('#world', '');
  await until(page, () => window.portalwalk.world === 'the built-in world', null, 'the built-in world again');
});

// A key as a layout gives it: the character typed and the key's place.
async function typeKey(key, code) {
  await page.evaluate((k, c) => {
    const view = document.getElementById('view');
    for (const type of ['keydown', 'keyup']) view.dispatchEvent(new KeyboardEvent(type, { key: k, code: c, bubbles: true, cancelable: true }));
  }, key, code);
  await framesLater(page);
}

test('+ and - zoom the map wherever the layout puts them', async () => {
  await page.focus('#view');
  await page.keyboard.press('Tab');  // the map in the corner
  await framesLater(page);
  // Below the status lines, whose frame rate changes by itself.
  const map = async () => (await canvasPixels(page)).subarray(kStatus.h * kWidth * 4).toString('base64');
  const plain = await map();
  // German: + right of Ü, - left of the right Shift; ü is none of the program's keys.
  const cases = [
    { key: '+', code: 'BracketRight', zoomed: true },
    { key: '-', code: 'Slash', zoomed: false },
    { key: 'ü', code: 'BracketLeft', zoomed: false },
    { key: 'Unidentified', code: 'Equal', zoomed: true },  // no character: the key's place
    { key: 'Unidentified', code: 'Minus', zoomed: false },
  ];
  for (const { key, code, zoomed } of cases) {
    await typeKey(key, code);
    assert.equal((await map()) !== plain, zoomed, `${key} (${code})`);
  }
  await page.keyboard.press('Tab');
  await page.keyboard.press('Tab');
  await framesLater(page);
});

test('the column inspector: I, the brackets, a click on the view, the full stop and M draw as natively', async () => {
  await page.focus('#view');
  const inspected = async (script, what) => {
    await framesLater(page);
    const rgba = await canvasPixels(page);
    assert.equal(unlike(rgba, nativePicture(work, script), kStatus.h), '', what);
  };
  await typeKey('i', 'KeyI');
  await inspected('press i\nframe\n', 'I: column 400 inspected');
  await typeKey('}', 'BracketRight');  // Shift+] on a US layout, Shift not held: one column
  await typeKey(']', 'BracketRight');
  await inspected('press i\nframe\npress ]\nframe\npress ]\nframe\n', '] twice: column 402');
  // A click picks the column under it, wherever the view is laid out.
  await page.evaluate(() => {
    const view = document.getElementById('view');
    const box = view.getBoundingClientRect();
    view.dispatchEvent(new MouseEvent('click', { clientX: box.left + 405.5 * box.width / 800, clientY: box.top + 10, bubbles: true }));
  });
  await inspected('press i\nframe\n' + 'press ]\nframe\n'.repeat(5), 'a click on column 405');
  // Frozen, three claims by the full stop; the inspector follows the third.
  await typeKey('f', 'KeyF');
  for (let n = 0; n < 3; n++) await typeKey('.', 'Period');
  await inspected('press i\nframe\n' + 'press ]\nframe\n'.repeat(5) + 'press f\nframe\n' +
    'press period\nframe\n'.repeat(3), 'three claims');
  // M plays the rest in slow motion; its last step is the frame.
  await typeKey('m', 'KeyM');
  await until(page, () => !window.portalwalk.lines().includes('slow motion'), null, 'the end of the slow motion');
  await typeKey('f', 'KeyF');
  await typeKey('i', 'KeyI');
  await inspected('frame\n', 'walking on, the inspector off: the start again');
});
