// The page in Debian's Firefox ESR, driven by puppeteer-core as Chromium is:
// its first frame is the native picture of the start (status lines aside),
// every listed world loads, a world link made in Firefox walks that world,
// and + zooms by the character typed. Prints the time to the first frame and
// the frames a second.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import {
  canvasPixels, framesLater, kStatus, kWidth, launch, nativePicture, openPage, serve, site, stats, unlike, until,
  urlOf, workFolder,
} from './harness.mjs';

let server;
let browser;
let page;
let work;

before(async () => {
  work = workFolder();
  server = await serve(site);
  browser = await launch(work, [], 'firefox');
  page = await openPage(browser.defaultBrowserContext(), urlOf(server));
});

after(async () => {
  if (browser) await browser.close();
  if (server) server.close();
  if (work) fs.rmSync(work, { recursive: true, force: true });
});

test('the first frame is the native picture of the start', async () => {
  assert.equal(unlike(await canvasPixels(page), nativePicture(work), kStatus.h), '');
});

test('every listed world loads, and a link to one walks it', async () => {
  // The list is filled from worlds/list.json, which may come after the first frame.
  await until(page, () => document.querySelectorAll('#listed option').length >= 5, null, 'the listed worlds');
  const listed = await page.$$eval('#listed option', (options) => options.map((o) => o.value));
  for (const file of listed) {
    await page.select('#world', file);
    await until(page, (f) => window.portalwalk.world === f, file, `world ${file}`);
    await framesLater(page);
    assert.equal(await page.$eval('#fault', (e) => e.textContent), '', file);
  }
  await page.select('#world', 'two-openings.world');
  await until(page, () => window.portalwalk.world === 'two-openings.world', null, 'two-openings.world');
  await page.click('#share');
  await until(page, () => document.getElementById('link').value.includes('#world='), null, 'the link');
  const link = await page.$eval('#link', (e) => e.value);
  const other = await openPage(browser.defaultBrowserContext(), link);
  await until(other, () => window.portalwalk.world === 'two-openings.world', null, 'the linked world');
  await framesLater(other);
  assert.equal(await other.$eval('#world', (e) => e.value), 'yours:two-openings.world', 'walked from the link');
  const picture = nativePicture(work, 'frame\n', path.join(site, 'worlds', 'two-openings.world'));
  assert.equal(unlike(await canvasPixels(other), picture, kStatus.h), '');
  await other.close();
});

test('+ zooms the map by the character typed', async () => {
  await page.focus('#view');
  await page.keyboard.press('Tab');
  await framesLater(page);
  const below = async () => (await canvasPixels(page)).subarray(kStatus.h * kWidth * 4).toString('base64');
  const plain = await below();
  await page.evaluate(() => {
    for (const type of ['keydown', 'keyup']) {
      document.getElementById('view').dispatchEvent(
        new KeyboardEvent(type, { key: '+', code: 'BracketRight', bubbles: true, cancelable: true }));
    }
  });
  await framesLater(page);
  assert.notEqual(await below(), plain);
});

test('figures', async () => {
  const start = await stats(page);
  const began = Date.now();
  await until(page, (n) => window.portalwalk.steps >= n, start.steps + 140, '140 more steps');
  const end = await stats(page);
  const seconds = (Date.now() - began) / 1000;
  const steps = end.steps - start.steps;
  console.log(`Firefox ESR: first frame ${start.firstFrameMs.toFixed(0)} ms after the page was opened; ` +
    `${(steps / seconds).toFixed(1)} frames a second composed (paced at 70); ` +
    `composing ${((end.composeMs - start.composeMs) / steps).toFixed(2)} ms a frame`);
});
