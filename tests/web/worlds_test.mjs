// The page's worlds that stay, in headless Chromium: a file of the user's is
// never taken for a listed world of the same name, a faulty new version
// keeps the good one, the user's worlds and the last choice survive a
// reload, the last choice wins over a slower earlier one, and a link carries
// the world itself into a browser that has never seen it. Each world walked
// is checked against the native replay's picture of its start.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import {
  canvasPixels, framesLater, kDeadlineMs, kStatus, launch, nativePicture, openPage, serve, site, stats, unlike, until,
  urlOf, workFolder,
} from './harness.mjs';

let server;
let browser;
let work;
let builtInStart;
let twoOpeningsStart;

before(async () => {
  work = workFolder();
  builtInStart = nativePicture(work);
  twoOpeningsStart = nativePicture(work, 'frame\n', path.join(site, 'worlds', 'two-openings.world'));
  // The listed grid.world is slow to come, as on a slow line.
  server = await serve(site, { delays: { '/worlds/grid.world': 1000 } });
  browser = await launch(work);
});

after(async () => {
  if (browser) await browser.close();
  if (server) server.close();
  if (work) fs.rmSync(work, { recursive: true, force: true });
});

function worldFile(name, text) {
  const file = path.join(work, name);
  fs.writeFileSync(file, text);
  return file;
}

const twoOpenings = () => fs.readFileSync(path.join(site, 'worlds', 'two-openings.world'), 'utf8');

async function openFile(page, file) {
  await (await page.$('#file')).uploadFile(file);
}

// The world walked is `name`, and its frames are those of `picture`'s world.
// Waits for the world of that name to be walked and its view to show the
// picture. The name alone is not enough: a listed world chosen after your own
// of the same name is named so before its file has come, and on a loaded
// machine that takes a while.
async function walking(page, name, picture, what) {
  await until(page, (n) => window.portalwalk.world === n, name, `${name} walked (${what})`);
  const deadline = Date.now() + kDeadlineMs;
  let difference;
  do {
    await framesLater(page);
    difference = unlike(await canvasPixels(page), picture, kStatus.h);
  } while (difference !== '' && Date.now() < deadline);
  assert.equal(difference, '', what);
}

async function choose(page, value) {
  await page.select('#world', value);
}

test('a world of your own is never the listed world of its name, nor lost to a faulty version', async () => {
  const context = await browser.createBrowserContext();
  const page = await openPage(context, urlOf(server));
  // demo.world of your own: two rooms, unlike the listed demo.world.
  await openFile(page, worldFile('demo.world', twoOpenings()));
  await walking(page, 'demo.world', twoOpeningsStart, 'your demo.world opened');
  await choose(page, 'demo.world');
  await walking(page, 'demo.world', builtInStart, 'the listed demo.world');
  await choose(page, 'yours:demo.world');
  await walking(page, 'demo.world', twoOpeningsStart, 'your demo.world chosen again');

  // edit.world opened good, then opened again with a fault.
  await openFile(page, worldFile('edit.world', twoOpenings()));
  await walking(page, 'edit.world', twoOpeningsStart, 'edit.world opened');
  await choose(page, '');
  await walking(page, 'the built-in world', builtInStart, 'the built-in world');
  await openFile(page, worldFile('edit.world', 'vertex 0 0\nsector\nwall 0 0 brick\n'));
  await until(page, () => document.getElementById('fault').textContent.startsWith('edit.world:'), null,
    'the fault of the new edit.world');
  await choose(page, 'yours:edit.world');
  await walking(page, 'edit.world', twoOpeningsStart, 'the good edit.world chosen after the faulty one');
  assert.equal(await page.$eval('#fault', (e) => e.textContent), '');

  // Both stay over a reload, and the last choice is walked again.
  await page.reload();
  await until(page, () => window.portalwalk && window.portalwalk.shown > 0, null, 'the first frame again');
  await walking(page, 'edit.world', twoOpeningsStart, 'the last choice after a reload');
  const yours = await page.$$eval('#yours option', (o) => o.map((e) => e.value));
  assert.deepEqual(yours.sort(), ['yours:demo.world', 'yours:edit.world']);
  await choose(page, 'yours:demo.world');
  await walking(page, 'demo.world', twoOpeningsStart, 'your demo.world after a reload');
  await context.close();
});

test('the last choice wins over an earlier one still loading', async () => {
  const context = await browser.createBrowserContext();
  const page = await openPage(context, urlOf(server));
  await choose(page, 'grid.world');  // a second on its way
  await choose(page, 'demo.world');
  await walking(page, 'demo.world', builtInStart, 'demo.world chosen last');
  await new Promise((r) => setTimeout(r, 1500));  // grid.world has come meanwhile
  await framesLater(page);
  assert.equal((await stats(page)).world, 'demo.world');
  assert.equal(await page.$eval('#world', (e) => e.value), 'demo.world');
  assert.equal(unlike(await canvasPixels(page), builtInStart, kStatus.h), '');
  await context.close();
});

test('a link carries the world itself into another browser', async () => {
  const context = await browser.createBrowserContext();
  const page = await openPage(context, urlOf(server));
  const text = twoOpenings().replace(/^/, '# shared by a link: ü, 100%\n');
  await openFile(page, worldFile('shared two.world', text));
  await walking(page, 'shared two.world', twoOpeningsStart, 'the world to share');
  await page.click('#share');
  const link = await until(page, () => document.getElementById('link').value.includes('#'), null, 'the link')
    .then(() => page.$eval('#link', (e) => e.value));
  assert.ok(link.startsWith(urlOf(server)), link);
  assert.ok(link.length < text.length + 200, `${link.length} characters for a file of ${text.length}`);
  await context.close();

  const elsewhere = await browser.createBrowserContext();
  const other = await openPage(elsewhere, link);
  await walking(other, 'shared two.world', twoOpeningsStart, 'the world the link carries');
  assert.equal(await other.$eval('#world', (e) => e.value), 'yours:shared two.world');
  // A link cut short says so, and the world goes on.
  await other.goto(link.slice(0, link.length - 20));
  await until(other, () => document.getElementById('fault').textContent.includes('damaged'), null,
    'the damaged link said');
  await elsewhere.close();
});
