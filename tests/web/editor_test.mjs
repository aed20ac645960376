// The editor in headless Chromium, driven with the pointer as a user draws:
// two rooms, a doorway, the start; the view walks through the doorway (the
// map's position line goes from sector 0 to 1); the saved file, replayed
// natively, gives the page's first frame; undo goes back to the first text;
// a concave drag shows its fault on the plan while the view walks on; the
// draft survives a reload; its link opens it in another browser; a listed
// world opens into the editor in its file's order.
//
// PORTALWALK_SITE: the built page. PORTALWALK_NATIVE: the native build.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import {
  canvasPixels as canvasOf, kDeadlineMs, kHeight, kStatus, kWidth, launch, nativePicture, openPage, serve, shown,
  site, until as untilIn, urlOf, workFolder,
} from './harness.mjs';

let server;
let browser;
let page;
let work;

// The harness's helpers, on this file's one page.
const until = (fn, arg, what) => untilIn(page, fn, arg, what);
const canvasPixels = () => canvasOf(page);
const stats = () => page.evaluate(() => ({ ...window.portalwalk, editor: null }));
const draft = () => page.evaluate(() => window.portalwalk.editor.draft);
const draftText = () => page.evaluate(() => window.portalwalk.editor.text());
const faultLine = () => page.$eval('#editor-fault', (e) => e.textContent);
// The map's position line as the core writes it, and the viewer's sector.
const position = () => page.evaluate(() => window.portalwalk.editor.pose());

async function stepsAfter(count) {
  await until((n) => window.portalwalk.steps >= n, count, `${count} steps`);
}

// Pixels of the plan in the fault's red.
async function redOnThePlan() {
  return page.evaluate(() => {
    const plan = document.getElementById('plan');
    const data = plan.getContext('2d').getImageData(0, 0, plan.width, plan.height).data;
    let n = 0;
    for (let i = 0; i < data.length; i += 4) if (data[i] > 200 && data[i + 1] < 110 && data[i + 2] < 110) n++;
    return n;
  });
}

async function at(x, y) {
  return page.evaluate((p) => window.portalwalk.editor.clientOf(p), [x, y]);
}

async function tool(name) {
  await page.click(`#editor .tool[data-tool="${name}"]`);
}

async function click(x, y) {
  const [cx, cy] = await at(x, y);
  await page.mouse.click(cx, cy);
}

async function drag(from, to) {
  const [fx, fy] = await at(...from);
  const [tx, ty] = await at(...to);
  await page.mouse.move(fx, fy);
  await page.mouse.down();
  await page.mouse.move(tx, ty, { steps: 6 });
  await page.mouse.up();
}

before(async () => {
  work = workFolder();
  server = await serve(site);
  browser = await launch(work);
  page = await openPage(browser.defaultBrowserContext(), urlOf(server), { width: 1600, height: 1300 });
  await until(() => window.portalwalk.editor, null, 'the editor');
});

after(async () => {
  if (browser) await browser.close();
  if (server) server.close();
  if (work) fs.rmSync(work, { recursive: true, force: true });
});

let firstText;
let drawnText;

test('two rooms, a doorway and the start drawn with the pointer; the view walks through', async () => {
  await page.click('#editor-toggle');
  await until(() => !document.getElementById('editor').hidden, null, 'the editor');
  firstText = await draftText();
  assert.equal((await draft()).rooms.length, 0);

  await tool('room');
  await drag([0, 0], [4, 4]);  // a rectangle by dragging
  assert.equal((await draft()).rooms.length, 1, await faultLine());
  assert.equal((await stats()).world, 'the drawn world');
  for (const [x, y] of [[8, 0], [8, 4], [4, 4], [4, 0], [8, 0]]) await click(x, y);  // corners, clockwise, closed on the first
  assert.equal((await draft()).rooms.length, 2, await faultLine());

  await tool('doorway');
  await click(4, 2);
  const openings = (await draft()).rooms.flat().filter((w) => w[3] >= 0);
  assert.equal(openings.length, 2, `a doorway and its twin: ${await faultLine()}`);

  await tool('start');
  await drag([2, 2], [3.5, 2]);  // at (2, 2), looking east
  assert.deepEqual((await draft()).start, [2, 2, 0, 0], await faultLine());
  drawnText = await draftText();

  // Saved, and the saved file's first frame natively against the page's own
  // first frame of the drawn world (Esc, then Enter starts it again).
  await page.click('#editor button[title^="Download"]');
  const saved = await page.evaluate(() => window.portalwalk.editor.savedText);
  assert.equal(saved, drawnText);
  fs.writeFileSync(path.join(work, 'drawn.world'), saved);
  const reference = nativePicture(work, 'frame\n', path.join(work, 'drawn.world'));
  await page.focus('#view');
  await page.keyboard.press('Escape');
  await until(() => document.getElementById('note').textContent.includes('ended'), null, 'the end');
  const { steps } = await stats();
  await page.keyboard.press('Enter');
  await stepsAfter(steps + 2);
  const got = await canvasPixels();
  let differ = 0;
  for (let y = 0; y < kHeight; y++) {
    for (let x = 0; x < kWidth; x++) {
      if (y < kStatus.h && x < kStatus.w) continue;
      const i = y * kWidth + x;
      const want = reference.pixels[i];
      if ([0, 1, 2].some((k) => got[4 * i + k] !== shown(reference.palette[3 * want + k]))) differ++;
    }
  }
  assert.equal(differ, 0, 'pixels unlike the native first frame of the saved file');

  // Walk east with the map shown: its position line goes from sector 0 to 1.
  await page.keyboard.press('Tab');
  assert.match(await position(), /sector 0$/);
  await page.keyboard.down('ArrowUp');
  await until(() => / sector 1$/.test(window.portalwalk.editor.pose()), null, 'sector 1 in the position line');
  await page.keyboard.up('ArrowUp');
  assert.match(await position(), /^x [0-9.]+ {2}y 2\.00 {2}heading 0\.0 {2}sector 1$/);
  await page.keyboard.press('Tab');
  await page.keyboard.press('Tab');  // the map hidden again
});

test('undo goes back to the first text exactly, redo forward again', async () => {
  await page.focus('#plan');
  let undone = 0;
  while (!(await page.$eval('#editor button[title="Ctrl+Z"]', (b) => b.disabled))) {
    await page.keyboard.down('Control');
    await page.keyboard.press('z');
    await page.keyboard.up('Control');
    undone++;
  }
  assert.equal(undone, 4, 'two rooms, a doorway and the start');
  assert.equal(await draftText(), firstText);
  for (let k = 0; k < undone; k++) {
    await page.keyboard.down('Control');
    await page.keyboard.press('y');
    await page.keyboard.up('Control');
  }
  assert.equal(await draftText(), drawnText);
});

test('a drag that would make a room concave shows its fault on the plan while the view walks', async () => {
  await tool('move');
  const [fx, fy] = await at(8, 4);
  const [tx, ty] = await at(5, 2);
  await page.mouse.move(fx, fy);
  await page.mouse.down();
  await page.mouse.move(tx, ty, { steps: 6 });
  assert.match(await faultLine(), /^room 1 is not convex: its loop turns right at corner \d+ \(5\.00, 2\.00\) \(line \d+ of the world.s text\)/);
  await until(() => !!window.portalwalk.editor.fault, null, 'the fault');
  await new Promise((resolve) => setTimeout(resolve, 100));  // a frame of the plan drawn
  assert.ok((await redOnThePlan()) > 50, 'the faulty piece in red on the plan');
  // The view goes on walking the last good world.
  await page.focus('#view');
  const before = await canvasPixels();
  const { steps } = await stats();
  await page.keyboard.down('ArrowLeft');
  await stepsAfter(steps + 10);
  await page.keyboard.up('ArrowLeft');
  assert.notDeepEqual(await canvasPixels(), before, 'the view turned');
  assert.equal((await stats()).world, 'the drawn world');
  await page.mouse.up();
  assert.equal(await draftText(), drawnText, 'not applied');
  assert.match(await faultLine(), /not applied/);
});

test('the draft survives a reload', async () => {
  await page.reload();
  await until(() => window.portalwalk && window.portalwalk.shown > 0 && window.portalwalk.editor,
    null, 'first frame after the reload');
  assert.equal(await draftText(), drawnText);
  assert.equal(await page.$eval('#editor', (e) => e.hidden), false, 'the editor open again');
  await until(() => window.portalwalk.world === 'the drawn world', null, 'the drawn world walked');
});

test('the link opens the drawn world in the editor of another browser, as an old link does', async () => {
  await page.click('#editor button[title^="A link"]');
  await until(() => window.portalwalk.editor.link, null, 'the link');
  const link = await page.evaluate(() => window.portalwalk.editor.link);
  // The page's own world link, the world deflated: shorter than its text.
  assert.match(link, /#world=drawn\.world&data=/);
  assert.ok(link.length < urlOf(server).length + drawnText.length, `${link.length} characters`);
  const old = `${urlOf(server)}#drawn=${Buffer.from(drawnText).toString('base64url')}`;
  for (const [what, url] of [['the link', link], ['a link of old', old]]) {
    const elsewhere = await browser.createBrowserContext();
    try {
      const other = await elsewhere.newPage();
      await other.goto(url);
      await other.waitForFunction(() => window.portalwalk && window.portalwalk.world === 'the drawn world',
        { timeout: kDeadlineMs, polling: 50 });
      assert.equal(await other.evaluate(() => window.portalwalk.editor.text()), drawnText, what);
      assert.equal(await other.$eval('#yours', (g) => g.children.length), 0, `${what}: not kept as yours`);
    } finally {
      await elsewhere.close();
    }
  }
});

test('a listed world opens into the editor with its corners and walls in order', async () => {
  await page.select('#editor select:not(#editor-grid):not(#editor-width)', 'two-openings.world');
  await page.click('#editor button[title="Open this world into the editor"]');
  // The drawn world before it may have a six-walled first room too: the
  // listed world is in when the editor names the plan after its file.
  await until(() => document.getElementById('editor-name').value === 'two-openings.world' &&
    window.portalwalk.editor.draft.rooms[0].length === 6, null, 'the two rooms');
  assert.equal(await faultLine(), '');
  const { rooms, start } = await draft();
  // As the file lists them: the south room's walls from corner 1 to 0, 2 to 1, ...
  assert.deepEqual(rooms[0].map(([from, to, , into]) => [from, to, into]),
    [[1, 0, -1], [2, 1, -1], [3, 2, 1], [4, 3, -1], [5, 4, 1], [0, 5, -1]]);
  assert.deepEqual(start, [0, 3, 90, 0]);
});

test('the Doorway tool takes the wall under the pointer, not the wall through the grid point', async () => {
  await page.click('#editor button[title^="An empty plan"]');
  await until(() => window.portalwalk.editor.draft.rooms.length === 0, null, 'an empty plan');
  await tool('room');
  await drag([0, 0], [2, 3]);
  await drag([2, 0], [4, 3]);
  assert.equal((await draft()).rooms.length, 2, await faultLine());
  // On the shared wall x = 2, nearer the corner (2, 0), where the outer wall y = 0 also runs.
  await tool('doorway');
  await click(2, 0.48);
  const openings = (await draft()).rooms.flat().filter((w) => w[3] >= 0);
  assert.equal(openings.length, 2, `a doorway and its twin: ${await faultLine()}`);
  // The Delete tool takes the room the core finds under the pointer.
  await tool('delete');
  await click(3, 1.5);
  const { rooms, corners } = await draft();
  assert.equal(rooms.length, 1, await faultLine());
  assert.ok(rooms[0].every(([from]) => corners[from][0] <= 2), 'the west room left');
});
