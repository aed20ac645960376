// The editor as a new user meets it on a laptop (1366 x 768, a mouse) and on
// a phone (390 x 844, a finger), in headless Chromium: from an empty plan an
// L corridor and a room with two doorways into it are drawn, with the view
// and the plan both whole in the window at every step and nothing wider than
// it; the viewer walks through both doorways; the world saved under the
// user's name draws natively (portalwalk-replay --world) the page's first
// frame of it. On the phone a pinch zooms the plan and adds no corner, and a
// tap never scrolls the page. Then the plan and the view agree: New, Start,
// the world list and Save.
//
// PORTALWALK_SITE: the built page. PORTALWALK_NATIVE: the native build.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import {
  canvasPixels, downloaded, downloadsTo, framesLater, kStatus, launch, nativePicture, openPage, serve, site,
  stats, stepsAfter, unlike, until, urlOf, workFolder,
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

const kScreens = [
  { what: 'a laptop', viewport: { width: 1366, height: 768 } },
  { what: 'a phone', viewport: { width: 390, height: 844, isMobile: true, hasTouch: true, deviceScaleFactor: 2 } },
];

// The L corridor: room 0 up the west side, room 1 along the north, open
// into each other at the bend; room 2 in the L's corner with a doorway into
// each arm. The start in room 0 looks through both doorways in one line:
// from (1, 2) at 63 degrees it crosses x = 2 at y 3.96 and y = 8 at x 4.06.
const kStart = [1, 2];
const kLooking = [3, 6];
const kDoorways = [[1, 8], [2, 4], [4, 8]];

const draft = (page) => page.evaluate(() => window.portalwalk.editor.draft);
const faultLine = (page) => page.$eval('#editor-fault', (e) => e.textContent);
const clientOf = (page, point) => page.evaluate((p) => window.portalwalk.editor.clientOf(p), point);

function boxOf(page, selector) {
  return page.$eval(selector, (e) => {
    const r = e.getBoundingClientRect();
    return { left: r.left, top: r.top, right: r.right, bottom: r.bottom };
  });
}

// The view, the plan and every tool whole in the window, and no sideways scroll.
async function inSight(page, step) {
  const { width, height } = page.viewport();
  for (const selector of ['#view', '#plan', '#editor .tool[data-tool="delete"]', '#editor-width', '#editor-grid']) {
    const b = await boxOf(page, selector);
    const whole = b.left >= 0 && b.top >= 0 && b.right <= width && b.bottom <= height && b.right > b.left;
    assert.ok(whole, `${step}: ${selector} at ${JSON.stringify(b)} in a window of ${width} x ${height}`);
  }
  const wide = await page.evaluate(() => document.documentElement.scrollWidth);
  assert.ok(wide <= width, `${step}: the page is ${wide} px wide in a window of ${width}`);
}

// The pointer as the screen has it: a mouse, or a finger.
function pointerOf(page, touch) {
  const tap = async (point) => {
    const [x, y] = await clientOf(page, point);
    if (touch) await page.touchscreen.tap(x, y);
    else await page.mouse.click(x, y);
  };
  const drag = async (from, to) => {
    const [fx, fy] = await clientOf(page, from);
    const [tx, ty] = await clientOf(page, to);
    if (touch) {
      await page.touchscreen.touchStart(fx, fy);
      for (let k = 1; k <= 6; k++) await page.touchscreen.touchMove(fx + ((tx - fx) * k) / 6, fy + ((ty - fy) * k) / 6);
      await page.touchscreen.touchEnd();
    } else {
      await page.mouse.move(fx, fy);
      await page.mouse.down();
      await page.mouse.move(tx, ty, { steps: 6 });
      await page.mouse.up();
    }
  };
  return { tap, drag };
}

// Two fingers on the plan, moved from `apart` pixels apart to `to`, and
// their midpoint from `from` to the plan's middle (from the middle too,
// unless given).
async function pinch(page, apart, to, from = null) {
  const box = await boxOf(page, '#plan');
  const [mx, my] = [(box.left + box.right) / 2, (box.top + box.bottom) / 2];
  const [fx, fy] = from || [mx, my];
  const cdp = await page.createCDPSession();
  const fingers = (d, k) => {
    const [x, y] = [fx + ((mx - fx) * k) / 5, fy + ((my - fy) * k) / 5];
    return [{ x: x - d / 2, y, id: 1 }, { x: x + d / 2, y, id: 2 }];
  };
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: fingers(apart, 0) });
  for (let k = 1; k <= 5; k++) {
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: fingers(apart + ((to - apart) * k) / 5, k) });
  }
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await cdp.detach();
}

// Walks on until the viewer is in `sector`, the sectors passed on the way
// noted by the page at each frame; a key on the laptop, the pad's button on
// the phone.
async function walkInto(page, touch, sector) {
  await page.evaluate(() => {
    const seen = [window.portalwalk.sector];
    window.portalwalk.seen = seen;
    const note = () => {
      if (seen.at(-1) !== window.portalwalk.sector) seen.push(window.portalwalk.sector);
      if (window.portalwalk.seen === seen) requestAnimationFrame(note);
    };
    requestAnimationFrame(note);
  });
  if (touch) {
    const b = await boxOf(page, '#touch button[data-code="ArrowUp"]');
    await page.touchscreen.touchStart((b.left + b.right) / 2, (b.top + b.bottom) / 2);
  } else {
    await page.focus('#view');
    await page.keyboard.down('ArrowUp');
  }
  await until(page, (s) => window.portalwalk.sector === s, sector, `sector ${sector}`);
  if (touch) await page.touchscreen.touchEnd();
  else await page.keyboard.up('ArrowUp');
  return page.evaluate(() => {
    const { seen } = window.portalwalk;
    window.portalwalk.seen = null;
    return seen;
  });
}

// A page of its own at this size with the editor open, its downloads in a
// folder named for them and the width.
async function editorOpened(viewport, folder) {
  const context = await browser.createBrowserContext();
  const page = await openPage(context, urlOf(server), viewport);
  const downloads = path.join(work, `${folder}-${viewport.width}`);
  fs.mkdirSync(downloads);
  await downloadsTo(page, downloads);
  await until(page, () => window.portalwalk.editor, null, 'the editor');
  await page.click('#editor-toggle');
  await until(page, () => !document.getElementById('editor').hidden, null, 'the editor open');
  await framesLater(page);
  return { touch: !!viewport.hasTouch, context, page, downloads };
}

// Saved under this name into downloads (then checked as asked), the file the editor's
// text; Esc and Enter walk it again from its start, and the page's first
// frame is the native program's of the saved file.
async function savedAndDrawnNatively(page, downloads, name, checkSaved = async () => {}) {
  await page.click('#editor button[title^="Download"]');
  const file = await downloaded(downloads, `${name}.world`);
  await checkSaved();
  assert.equal(fs.readFileSync(file, 'utf8'), await page.evaluate(() => window.portalwalk.editor.text()));
  const reference = nativePicture(work, 'frame\n', file);
  await page.focus('#view');
  await page.keyboard.press('Escape');
  await until(page, () => document.getElementById('note').textContent.includes('ended'), null, 'the end');
  const { steps } = await stats(page);
  await page.keyboard.press('Enter');
  await stepsAfter(page, steps + 2);
  assert.equal(unlike(await canvasPixels(page), reference, kStatus.h), '');
}

for (const { what, viewport } of kScreens) {
  test(`on ${what} the L corridor and the room are drawn, walked, saved and replayed`, async () => {
    const { touch, context, page, downloads } = await editorOpened(viewport, 'downloads');
    await inSight(page, 'the editor opened');
    const pointer = pointerOf(page, touch);
    const tool = async (name) => {
      await page.click(`#editor .tool[data-tool="${name}"]`);
      await inSight(page, `the ${name} tool`);
    };

    if (touch) {
      const before = await page.evaluate(() => window.portalwalk.editor.camera.scale);
      await pinch(page, 200, 140);  // zoomed out, the whole world to come on the plan
      const after = await page.evaluate(() => window.portalwalk.editor.camera.scale);
      assert.ok(after < 0.8 * before, `a pinch zooms: ${before} -> ${after}`);
      assert.equal(await faultLine(page), '', 'a pinch is no click');
      assert.deepEqual(await page.evaluate(() => window.portalwalk.editor.gesture.polygon), [], 'a pinch adds no corner');
      await pinch(page, 150, 150, await clientOf(page, [4, 5]));  // two fingers pan the world's middle to the plan's
    }
    await tool('room');
    const scrolled = await page.evaluate(() => window.scrollY);
    await pointer.drag([0, 0], [2, 8]);  // the corridor's west arm
    assert.equal(await page.evaluate(() => window.scrollY), scrolled, 'the page stays where it was under the pointer');
    await inSight(page, 'the west arm');
    for (const corner of [[0, 8], [8, 8], [8, 10], [0, 10], [0, 8]]) {  // the north arm, corner by corner
      await pointer.tap(corner);
      await inSight(page, `the north arm's corner ${corner}`);
    }
    await pointer.drag([2, 0], [8, 8]);  // the room in the L's corner
    assert.equal((await draft(page)).rooms.length, 3, await faultLine(page));
    await inSight(page, 'the room');

    await page.select('#editor-width', '2');
    await tool('doorway');
    for (const doorway of kDoorways) {
      await pointer.tap(doorway);
      await inSight(page, `the doorway at ${doorway}`);
    }
    const openings = (await draft(page)).rooms.flat().filter((w) => w[3] >= 0).length;
    assert.equal(openings, 6, `three doorways, each a wall and its twin: ${await faultLine(page)}`);

    await tool('start');
    await pointer.drag(kStart, kLooking);
    const start = (await draft(page)).start;
    assert.deepEqual([start[0], start[1], Math.round(start[2]), start[3]], [...kStart, 63, 0], await faultLine(page));
    await inSight(page, 'the start');
    assert.equal((await stats(page)).world, 'the drawn world');

    // Through the room and out of its second doorway into the north arm.
    assert.deepEqual(await walkInto(page, touch, 1), [0, 2, 1]);
    await inSight(page, 'walked');

    // Saved under the user's name, and drawn natively as the page draws it.
    await page.$eval('#editor-name', (e) => { e.value = ''; });
    await page.type('#editor-name', 'corridor');
    await savedAndDrawnNatively(page, downloads, 'corridor', async () => assert.match(
      await page.$eval('#editor-help', (e) => e.textContent), /^Saved as corridor\.world, in the folder/));
    await inSight(page, 'saved and started again');
    await context.close();
  });
}

// The drawn world as the core walks it: the file the editor wrote for the run.
const walkedText = (page) => page.evaluate(() => new TextDecoder().decode(window.portalwalk.coreFile('editor.world')));

// The editor's other tools on each screen: two rooms joined into one, a
// doorway in every shared wall in one press, a texture picked from its
// picture and put on a wall, a doorway dragged along a wall; each result
// walked at once, and the saved file drawn natively as the page draws it.
for (const { what, viewport } of kScreens) {
  test(`on ${what} rooms are joined, shared walls opened, a texture picked and a doorway dragged: walked, saved and replayed`, async () => {
    const { touch, context, page, downloads } = await editorOpened(viewport, 'downloads-tools');
    const pointer = pointerOf(page, touch);
    const inSightWith = async (step, ...more) => {
      await inSight(page, step);
      for (const selector of more) {
        const b = await boxOf(page, selector);
        const { width, height } = page.viewport();
        assert.ok(b.left >= 0 && b.top >= 0 && b.right <= width && b.bottom <= height && b.right > b.left,
          `${step}: ${selector} at ${JSON.stringify(b)}`);
      }
    };
    const tool = async (name) => {
      await page.click(`#editor .tool[data-tool="${name}"]`);
      await inSightWith(`the ${name} tool`, `#editor .tool[data-tool="${name}"]`);
    };
    const walkedAtOnce = async (step) => {
      assert.equal(await walkedText(page), await page.evaluate(() => window.portalwalk.editor.text()), `${step}: walked`);
      assert.equal((await stats(page)).world, 'the drawn world', step);
    };
    if (touch) {
      await pinch(page, 200, 140);  // zoomed out: the rooms to come on the plan
      await pinch(page, 150, 150, await clientOf(page, [4, 4]));
    }

    await tool('room');
    for (const [x0, x1] of [[0, 2], [2, 4], [4, 8]]) await pointer.drag([x0, 0], [x1, 4]);
    assert.equal((await draft(page)).rooms.length, 3, await faultLine(page));

    // Join: the first room marked, the second joined to it.
    await tool('join');
    await pointer.tap([1, 2]);
    assert.equal(await page.evaluate(() => window.portalwalk.editor.gesture.joining), 0);
    await pointer.tap([3, 2]);
    assert.equal(await faultLine(page), '');
    const joined = await draft(page);
    assert.equal(joined.rooms.length, 2);
    assert.deepEqual(joined.rooms[0].map(([f]) => joined.corners[f]).sort(), [[0, 0], [0, 4], [4, 0], [4, 4]].sort());
    await walkedAtOnce('joined');
    // A join that would not be convex is refused, both rooms marked.
    await tool('room');
    await pointer.drag([0, 4], [2, 6]);
    await tool('join');
    await pointer.tap([1, 5]);
    await pointer.tap([2, 2]);
    assert.match(await faultLine(page), /^rooms 0 and 2 together would not be convex/);
    assert.equal((await draft(page)).rooms.length, 3);
    await page.click('#editor button[title="Ctrl+Z"]');
    assert.equal((await draft(page)).rooms.length, 2);

    // Doorways: the one wall the two rooms share opened, 2 wide at its middle.
    await page.select('#editor-width', '2');
    await inSightWith('the Doorways button', '#editor-doorways');
    await page.click('#editor-doorways');
    assert.equal(await faultLine(page), '');
    assert.match(await page.$eval('#editor-help', (e) => e.textContent), /^1 doorway made/);
    const opened = await draft(page);
    const openings = opened.rooms.flat().filter((w) => w[3] >= 0).map(([f, t]) => [opened.corners[f], opened.corners[t]]);
    assert.deepEqual(openings.map((o) => o.sort()).sort(), [[[4, 1], [4, 3]], [[4, 1], [4, 3]]]);
    await walkedAtOnce('doorways');

    // Texture: the pictures shown with the tool, weirdo picked and put on
    // the east room's far wall.
    await tool('texture');
    await inSightWith('the textures', '#editor-skins .skin[aria-label="weirdo"]');
    const drawn = await page.$$eval('#editor-skins canvas', (cs) => cs.map((c) => {
      const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
      return new Set(Array.from({ length: d.length / 4 }, (_, i) => d[4 * i] << 16 | d[4 * i + 1] << 8 | d[4 * i + 2])).size;
    }));
    assert.equal(drawn.length, 3);
    for (const colours of drawn) assert.ok(colours > 4, `each picture drawn: ${drawn}`);
    await page.click('#editor-skins .skin[aria-label="weirdo"]');
    await pointer.tap([8, 2]);
    const textured = await draft(page);
    const far = textured.rooms[1].find(([f, t]) => textured.corners[f][0] === 8 && textured.corners[t][0] === 8);
    assert.equal(far[2], 2, `the far wall weirdo: ${await faultLine(page)}`);
    await walkedAtOnce('textured');

    // A doorway dragged along a wall: a room north of the joined one, and the
    // doorway from (1, 4) to (3, 4) in the wall they share.
    await tool('room');
    await pointer.drag([0, 4], [4, 6]);
    await tool('doorway');
    await pointer.drag([1, 4], [3, 4]);
    assert.equal(await faultLine(page), '');
    const spanned = await draft(page);
    const north = spanned.rooms[2].filter((w) => w[3] === 0).map(([f, t]) => [spanned.corners[f], spanned.corners[t]]);
    assert.deepEqual(north, [[[1, 4], [3, 4]]]);
    await walkedAtOnce('a doorway dragged');

    // The start looking east, through the doorway at the weirdo wall; walked
    // into the east room.
    await tool('start');
    await pointer.drag([1, 2], [3, 2]);
    assert.deepEqual((await draft(page)).start.slice(0, 4).map(Math.round), [1, 2, 0, 0], await faultLine(page));
    assert.deepEqual(await walkInto(page, touch, 1), [0, 1]);

    // Saved, and drawn natively as the page draws its first frame.
    await page.$eval('#editor-name', (e) => { e.value = ''; });
    await page.type('#editor-name', 'joined');
    await savedAndDrawnNatively(page, downloads, 'joined');
    await context.close();
  });
}

test('the plan and the view agree: New, Start, the world list and Save', async () => {
  const context = await browser.createBrowserContext();
  const page = await openPage(context, urlOf(server), { width: 1600, height: 1300 });
  const downloads = path.join(work, 'downloads-agree');
  fs.mkdirSync(downloads);
  await downloadsTo(page, downloads);
  await until(page, () => window.portalwalk.editor, null, 'the editor');
  await page.click('#editor-toggle');
  const pointer = pointerOf(page, false);
  const status = () => page.$eval('#status', (e) => e.textContent);

  // Save of an empty plan says why and writes nothing.
  await page.click('#editor button[title^="Download"]');
  assert.equal(await faultLine(page), 'an empty plan has nothing to walk: not saved');
  assert.equal(await page.evaluate(() => window.portalwalk.editor.savedText), null);

  // A room drawn is walked, and the list says so.
  await page.click('#editor .tool[data-tool="room"]');
  await pointer.drag([0, 0], [6, 4]);
  await until(page, () => window.portalwalk.world === 'the drawn world', null, 'the drawn world walked');
  assert.equal(await page.$eval('#world option:checked', (o) => o.textContent), "the drawn world (the editor's plan)");

  // Start puts the viewer there at once, wherever it had walked to.
  await page.focus('#view');
  await page.keyboard.down('ArrowUp');
  await framesLater(page, 20);
  await page.keyboard.up('ArrowUp');
  await page.click('#editor .tool[data-tool="start"]');
  await pointer.drag([5, 1], [5, 3]);
  assert.deepEqual((await draft(page)).start.slice(0, 3), [5, 1, 90], await faultLine(page));
  await framesLater(page);
  const pose = (await page.evaluate(() => window.portalwalk.editor.pose())).match(/^x ([-0-9.]+) {2}y ([-0-9.]+)/);
  assert.deepEqual([Number(pose[1]), Number(pose[2])], [5, 1], 'the viewer at the new start');

  // New leaves nothing to walk: the view does not walk the old drawing on.
  await page.click('#editor button[title^="An empty plan"]');
  assert.notEqual((await stats(page)).world, 'the drawn world');
  assert.match(await status(), /^Nothing walked: an empty plan has nothing to walk/);
  // Undo brings the room back, walked from its start.
  await page.click('#editor button[title="Ctrl+Z"]');
  await until(page, () => window.portalwalk.world === 'the drawn world', null, 'the room walked again');

  // A file of the user's, opened into the editor, saves under its own name.
  const mine = path.join(work, 'mine.world');
  fs.writeFileSync(mine, await page.evaluate(() => window.portalwalk.editor.text()));
  await (await page.$('#editor input[type=file]')).uploadFile(mine);
  await until(page, () => document.getElementById('editor-name').value === 'mine.world', null, 'the name kept');
  await page.click('#editor button[title^="Download"]');
  await downloaded(downloads, 'mine.world');
  assert.match(await page.$eval('#editor-help', (e) => e.textContent), /^Saved as mine\.world/);
  await context.close();
});

// The plan's pixels of a colour ([r, g, b], each within 40) within `reach`
// CSS pixels of a world point, counted in CSS pixels.
function colourNear(page, point, reach, colour) {
  return page.evaluate((p, reach, colour) => {
    const plan = document.getElementById('plan');
    const [cx, cy] = window.portalwalk.editor.clientOf(p);
    const box = plan.getBoundingClientRect();
    const ratio = plan.width / box.width;  // the canvas's pixels a CSS pixel
    const [x, y, r] = [Math.round((cx - box.left) * ratio), Math.round((cy - box.top) * ratio), Math.round(reach * ratio)];
    const data = plan.getContext('2d').getImageData(x - r, y - r, 2 * r + 1, 2 * r + 1).data;
    let n = 0;
    for (let i = 0; i < data.length; i += 4) {
      if ([0, 1, 2].every((k) => Math.abs(data[i + k] - colour[k]) <= 40)) n++;
    }
    return n / ratio / ratio;
  }, point, reach, colour);
}

// Plan pixels in the fault's red within `reach` of a world point.
const redNear = (page, point, reach) => colourNear(page, point, reach, [240, 70, 70]);

// Rows (CSS pixels) at the plan's foot under the message's dark red banner.
function bannerRows(page) {
  return page.evaluate(() => {
    const plan = document.getElementById('plan');
    const data = plan.getContext('2d').getImageData(2, 0, 1, plan.height).data;
    let rows = 0;
    for (let y = plan.height - 1; y >= 0 && data[4 * y] > 40 && data[4 * y + 1] < 20; y--) rows++;
    return rows / (plan.width / plan.getBoundingClientRect().width);
  });
}

test('a refused room keeps its clicks and shows its corner; the text beside the plan follows; no message is cut', async () => {
  const context = await browser.createBrowserContext();
  const page = await openPage(context, urlOf(server), kScreens[0].viewport);
  await until(page, () => window.portalwalk.editor, null, 'the editor');
  await page.click('#editor-toggle');
  const pointer = pointerOf(page, false);
  const polygon = () => page.evaluate(() => window.portalwalk.editor.gesture.polygon);
  await page.click('#editor .tool[data-tool="room"]');

  // A room that turns in at (3, 1): refused in the plan's words, its corner
  // marked, its five clicks kept.
  const clicks = [[0, 0], [6, 0], [6, 4], [3, 1], [0, 4]];
  for (const corner of [...clicks, [0, 0]]) await pointer.tap(corner);
  assert.match(await faultLine(page), /^room 0 is not convex: its loop turns right at corner \d+ \(3\.00, 1\.00\)/);
  assert.equal((await draft(page)).rooms.length, 0);
  assert.deepEqual(await polygon(page), clicks, 'the clicks kept');
  await framesLater(page);
  assert.ok((await redNear(page, [3, 1], 8)) > 12, 'the corner marked in red');

  // The one corner moved out, and the room closed on its first corner.
  await pointer.drag([3, 1], [3, 5]);
  await pointer.tap([0, 0]);
  assert.equal((await draft(page)).rooms.length, 1, await faultLine(page));
  assert.deepEqual(await polygon(page), []);

  // The world's text beside the plan, line for line the draft's.
  const pane = () => page.$eval('#editor-text', (e) => e.textContent.split('\n').map((l) => l.replace(/^ *\d+ /, '')));
  const words = () => page.evaluate(() => window.portalwalk.editor.text());
  assert.deepEqual(await pane(), (await words()).split('\n'));

  // A move refused: its line marked in the text, the whole message under the
  // plan and over it, wrapped rather than cut.
  await page.click('#editor .tool[data-tool="move"]');
  await pointer.drag([3, 5], [3, 2]);
  const message = await faultLine(page);
  assert.match(message, /^room 0 is not convex: .* \(line (\d+) of the world's text\) \(not applied\)$/);
  const line = Number(/\(line (\d+) of/.exec(message)[1]);
  assert.equal(await page.$eval('#editor-text .marked', (e) => e.textContent.replace(/^ *(\d+) .*\n$/s, '$1')), String(line));
  const fits = await page.$eval('#editor-fault', (e) => e.scrollWidth <= e.clientWidth && e.getBoundingClientRect().bottom <= innerHeight);
  assert.ok(fits, 'the message under the plan whole');
  await framesLater(page);
  assert.ok((await bannerRows(page)) > 30, `the message over the plan in more than one line: ${await bannerRows(page)} rows`);
  assert.deepEqual(await pane(), (await words()).split('\n'), 'the text as it was: the move not applied');
  await context.close();
});

// A phone with three screen pixels to a CSS pixel: the plan's canvas has
// them all (its lines drawn where its rooms are, not in a corner at a
// third of the size), and a finger still lands on what it touches.
test('on a dense phone screen the plan is drawn in the screen\'s own pixels and a finger picks the corner it touches', async () => {
  const ratio = 3;
  const { context, page } = await editorOpened({ ...kScreens[1].viewport, deviceScaleFactor: ratio }, 'downloads-dense');
  const pointer = pointerOf(page, true);
  await page.click('#editor .tool[data-tool="room"]');
  // A room about the plan's middle, wherever the plan looks as it opens.
  const [x, y] = (await page.evaluate(() => window.portalwalk.editor.camera.centre)).map(Math.round);
  await pointer.drag([x - 2, y - 2], [x + 2, y + 1]);
  assert.equal((await draft(page)).rooms.length, 1, await faultLine(page));
  const sizes = await page.$eval('#plan', (p) => ({ pixels: [p.width, p.height], css: [p.clientWidth, p.clientHeight] }));
  assert.deepEqual(sizes.pixels, sizes.css.map((n) => n * ratio), JSON.stringify(sizes));
  await framesLater(page);
  assert.ok((await colourNear(page, [x + 2, y - 0.5], 3, [200, 112, 60])) >= 3, 'the east wall drawn where it is, in brick');
  await page.click('#editor .tool[data-tool="move"]');
  await pointer.drag([x + 2, y + 1], [x + 3, y]);
  const corners = (await draft(page)).corners.map(String);
  assert.ok(corners.includes(`${x + 3},${y}`) && !corners.includes(`${x + 2},${y + 1}`),
    `the corner at (${x + 2}, ${y + 1}) moved: ${corners.join(' ')}`);
  await context.close();
});
