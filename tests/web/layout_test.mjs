// The page in any window, in headless Chromium: a short window shows the
// whole view and the fault line under it; a page opened from a file or
// served with the wrong types says why in the page; after Esc the view
// keeps the focus, so Enter starts the run again; and on a phone-sized
// touch screen the controls fit, the status lines can be read and a finger
// walks into the next room.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import {
  framesLater, kStatus, launch, nativeHelp, nativePicture, openPage, serve, site, stats, stepsAfter, unlike, until,
  urlOf, workFolder, canvasPixels,
} from './harness.mjs';

let server;
let browser;
let work;

before(async () => {
  work = workFolder();
  server = await serve(site);
  browser = await launch(work);
});

after(async () => {
  if (browser) await browser.close();
  if (server) server.close();
  if (work) fs.rmSync(work, { recursive: true, force: true });
});

// Where an element is, in the window's terms.
function boxOf(page, selector) {
  return page.$eval(selector, (e) => {
    const r = e.getBoundingClientRect();
    return { left: r.left, right: r.right, top: r.top, bottom: r.bottom, width: r.width, height: r.height };
  });
}

test('a short window shows the whole view and the fault line under it', async () => {
  const cases = [{ width: 1366, height: 625 }, { width: 1280, height: 560 }, { width: 800, height: 480 }];
  const context = await browser.createBrowserContext();
  const page = await openPage(context, urlOf(server), cases[0]);
  await framesLater(page);
  const first = await boxOf(page, '#view');
  assert.ok(first.bottom <= cases[0].height, `the view ${JSON.stringify(first)} before any fault`);
  const bad = path.join(work, 'bad.world');
  fs.writeFileSync(bad, 'vertex 0 0\n');
  await (await page.$('#file')).uploadFile(bad);
  await until(page, () => document.getElementById('fault').textContent.startsWith('bad.world:'), null, 'the fault');
  for (const { width, height } of cases) {
    await page.setViewport({ width, height });
    await framesLater(page);
    const view = await boxOf(page, '#view');
    const fault = await boxOf(page, '#fault');
    const what = `in a window of ${width} x ${height}: the view ${JSON.stringify(view)}, the fault line ${JSON.stringify(fault)}`;
    assert.ok(view.bottom <= height && fault.bottom <= height && fault.height > 0, what);
    assert.ok(view.right <= width, what);
    assert.equal(Math.round(view.width * 3), Math.round(view.height * 4), what);
  }
  await context.close();
});

test('a page that cannot load its scripts says why, and the fix', async () => {
  const plainText = await serve(site, { types: { '.js': 'text/plain' } });
  const cases = [
    { how: 'opened from a file', url: `file://${site}/index.html`, says: './run --web' },
    { how: 'served with .js as text/plain', url: urlOf(plainText), says: 'text/javascript' },
  ];
  const context = await browser.createBrowserContext();
  for (const { how, url, says } of cases) {
    const page = await context.newPage();
    await page.goto(url);
    await until(page, (s) => document.getElementById('fault').textContent.includes(s), says, `the reason (${how})`);
    assert.ok(await page.$eval('#fault', (e) => e.getBoundingClientRect().height > 0), how);
    await page.close();
  }
  plainText.close();
  await context.close();
});

test('after Esc the view keeps the focus and Enter starts the run again', async () => {
  const context = await browser.createBrowserContext();
  const page = await openPage(context, urlOf(server));
  const cases = [[], ['Tab'], ['Shift+Tab'], ['Tab', 'Tab']];
  for (const keys of cases) {
    await page.keyboard.press('Escape');
    await until(page, () => document.getElementById('note').textContent.includes('ended'), null, 'the end');
    for (const k of keys) {
      if (k === 'Shift+Tab') {
        await page.keyboard.down('Shift');
        await page.keyboard.press('Tab');
        await page.keyboard.up('Shift');
      } else {
        await page.keyboard.press(k);
      }
    }
    const { steps } = await stats(page);
    await page.keyboard.press('Enter');
    await stepsAfter(page, steps + 2);
    assert.equal(await page.evaluate(() => document.activeElement.id), 'view', `Esc ${keys.join(' ')} Enter`);
    assert.equal(await page.evaluate(() => !!document.fullscreenElement), false, keys.join(' '));
    assert.equal(await page.$eval('#note', (e) => e.textContent), '', `the run on after Esc ${keys.join(' ')} Enter`);
  }
  // A second Esc lets the focus go, for those who leave by keyboard.
  await page.keyboard.press('Escape');
  await until(page, () => document.getElementById('note').textContent.includes('ended'), null, 'the end');
  await page.keyboard.press('Escape');
  assert.notEqual(await page.evaluate(() => document.activeElement.id), 'view');
  await context.close();
});

// Holds a touch button for a number of the page's steps, and then, given a
// test to run in the page, until it holds.
async function touchHold(page, code, steps, done = null) {
  const b = await boxOf(page, `#touch button[data-code="${code}"]`);
  await page.touchscreen.touchStart(b.left + b.width / 2, b.top + b.height / 2);
  const { steps: now } = await stats(page);
  // Held for a count of steps, the page lets go after exactly so many, from
  // its own frames: on a loaded machine the finger's release can come many
  // steps late, and a turn then overshoots the opening.
  if (!done) await page.evaluate((c, last) => {
    const button = document.querySelector(`#touch button[data-code="${c}"]`);
    const watch = () => {
      if (window.portalwalk.steps >= last) button.dispatchEvent(new PointerEvent('pointercancel'));
      else requestAnimationFrame(watch);
    };
    requestAnimationFrame(watch);
  }, code, now + steps);
  await stepsAfter(page, now + steps);
  if (done) await until(page, done, null, `${code} held until ${done}`);
  await page.touchscreen.touchEnd();
  await framesLater(page);
}

test('on a phone the page fits, its lines can be read, and a finger walks into the next room', async () => {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport({ width: 390, height: 844, isMobile: true, hasTouch: true, deviceScaleFactor: 2 });
  await page.goto(urlOf(server));
  await until(page, () => window.portalwalk && window.portalwalk.shown > 0, null, 'the first frame');
  const width = await page.evaluate(() => document.documentElement.clientWidth);
  for (const selector of ['#world', '#open', '#view', '#lines', '#touch']) {
    const box = await boxOf(page, selector);
    assert.ok(box.width > 0 && box.left >= 0 && box.right <= width, `${selector}: ${JSON.stringify(box)} in ${width}`);
  }
  const lines = await page.$eval('#lines', (e) => [e.textContent, parseFloat(getComputedStyle(e).fontSize)]);
  assert.ok(lines[1] >= 12, `the lines in ${lines[1]} px type`);
  assert.ok(lines[0].split('\n').length >= 3, lines[0]);
  // Each button is named by its key's row of --help.
  const rows = nativeHelp().keys.map((k) => k.keys);
  await until(page, () => document.querySelector('#touch button').title !== '', null, 'the buttons named');
  const titles = await page.$$eval('#touch button', (all) => all.map((b) => [b.dataset.code, b.title]));
  assert.ok(titles.length >= 6);
  for (const [code, title] of titles) {
    assert.ok(rows.some((keys) => title.startsWith(`${keys}: `)), `${code}: "${title}" names no row of --help`);
  }
  // The first frame is the native start still, whatever its size on the screen.
  assert.equal(unlike(await canvasPixels(page), nativePicture(work), kStatus.h), '');

  // From the start room east into the side room: a quarter turn right, then on.
  assert.equal((await stats(page)).sector, 0);
  // The opening lies 5 units east and is 4 wide, so a turn a few steps long
  // or short on a loaded machine still leads through it; the walk is held
  // until the room changes rather than for a count of steps.
  await touchHold(page, 'ArrowRight', 64);
  await touchHold(page, 'ArrowUp', 0, () => window.portalwalk.sector === 1);
  assert.equal((await stats(page)).sector, 1, 'in the side room');
  await context.close();
});

// A finger's tap on a walking button, let go after `ms` in the page's own
// time (a late release from a loaded machine would be a hold): how far the
// viewer went, in units, and how far it turned, in degrees.
async function touchTap(page, code, ms) {
  const before = await page.evaluate(() => window.portalwalk.pose());
  await page.evaluate((c, wait) => {
    const button = document.querySelector(`#touch button[data-code="${c}"]`);
    button.addEventListener('pointerdown', () => {
      setTimeout(() => button.dispatchEvent(new PointerEvent('pointercancel')), wait);
    }, { once: true });
  }, code, ms);
  const b = await boxOf(page, `#touch button[data-code="${code}"]`);
  await page.touchscreen.touchStart(b.left + b.width / 2, b.top + b.height / 2);
  await until(page, (c) => !document.querySelector(`#touch button[data-code="${c}"]`).classList.contains('held'),
    code, `${code} let go`);
  await page.touchscreen.touchEnd();
  await framesLater(page, 4);
  const after = await page.evaluate(() => window.portalwalk.pose());
  return { moved: Math.hypot(after[0] - before[0], after[1] - before[1]), turned: after[2] - before[2] };
}

test('on a phone a tap of a walking button moves one step, as a key\'s tap does', async () => {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport({ width: 390, height: 844, isMobile: true, hasTouch: true, deviceScaleFactor: 2 });
  await page.goto(urlOf(server));
  await until(page, () => window.portalwalk && window.portalwalk.shown > 0, null, 'the first frame');
  // Taps as long as a finger's, 60 to 160 ms; a step is an eighth of a unit.
  const cases = [
    { code: 'ArrowUp', ms: 60 }, { code: 'ArrowUp', ms: 160 }, { code: 'ArrowDown', ms: 100 },
    { code: 'KeyE', ms: 100 }, { code: 'KeyQ', ms: 160 },
  ];
  for (const { code, ms } of cases) {
    const { moved, turned } = await touchTap(page, code, ms);
    assert.ok(Math.abs(moved - 0.125) < 0.002, `${code} tapped for ${ms} ms moved ${moved.toFixed(3)}`);
    assert.equal(turned, 0, code);
  }
  await context.close();
});

test('the guide is in the page, with its pictures', async () => {
  const context = await browser.createBrowserContext();
  const page = await openPage(context, urlOf(server));
  for (const [link, title] of [['guide/how-it-works.html', 'How portalwalk draws a frame'], ['guide/world-format.html', '']]) {
    await Promise.all([page.waitForNavigation(), page.click(`a[href="${link}"]`)]);
    await until(page, () => [...document.images].every((i) => i.complete), null, `the pictures of ${link}`);
    const pictures = await page.$$eval('img', (images) => images.map((i) => [i.src, i.naturalWidth]));
    if (title) {
      assert.ok((await page.title()).startsWith(title), await page.title());
      assert.ok(pictures.length >= 4, `${pictures.length} pictures`);
    }
    for (const [src, width] of pictures) assert.ok(width > 0, `${src} shown`);
    await Promise.all([page.waitForNavigation(), page.click('a[href="../"]')]);
    await until(page, () => window.portalwalk && window.portalwalk.shown > 0, null, 'the view again');
  }
  await context.close();
});
