// Nothing the user made is lost in the page, in headless Chromium: stored
// values of any shape, storage full or refused, two tabs writing at once, a
// link opened over a drawing, a link that inflates without end, names that
// are no file names, a room drawn beyond the world's limit, files too large
// or unreadable. Each time the page goes on and says what it could not do.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import {
  canvasPixels, framesLater, kDeadlineMs, kStatus, launch, nativePicture, serve, site, unlike, until, urlOf,
  workFolder,
} from './harness.mjs';

let server;
let browser;
let work;
let builtInStart;
let twoOpeningsStart;

const twoOpenings = () => fs.readFileSync(path.join(site, 'worlds', 'two-openings.world'));
const kept = (page) => page.$eval('#kept', (e) => e.textContent);
const fault = (page) => page.$eval('#fault', (e) => e.textContent);
const draftText = (page) => page.evaluate(() => window.portalwalk.editor.text());
const rooms = (page) => page.evaluate(() => window.portalwalk.editor.draft.rooms.length);
const stored = (page, key) => page.evaluate((k) => localStorage.getItem(k), key);

function linkTo(name, bytes) {
  return `${urlOf(server)}#world=${encodeURIComponent(name)}&data=${zlib.deflateRawSync(bytes).toString('base64url')}`;
}

before(async () => {
  work = workFolder();
  builtInStart = nativePicture(work);
  twoOpeningsStart = nativePicture(work, 'frame\n', path.join(site, 'worlds', 'two-openings.world'));
  server = await serve(site);
  browser = await launch(work);
});

after(async () => {
  if (browser) await browser.close();
  if (server) server.close();
  if (work) fs.rmSync(work, { recursive: true, force: true });
});

// A page whose storage is prepared by `prepare` (run in the page before its
// scripts, with `arg`) and that has shown its first frame.
async function openWith(context, url, prepare = null, arg = null) {
  const page = await context.newPage();
  await page.setViewport({ width: 1600, height: 1300 });
  if (prepare) await page.evaluateOnNewDocument(prepare, arg);
  await page.goto(url);
  await until(page, () => window.portalwalk && window.portalwalk.shown > 0, null, 'the first frame');
  return page;
}

async function showing(page, picture, what) {
  const deadline = Date.now() + kDeadlineMs;
  let difference;
  do {
    await framesLater(page);
    difference = unlike(await canvasPixels(page), picture, kStatus.h);
  } while (difference !== '' && Date.now() < deadline);
  assert.equal(difference, '', what);
}

// A tab in the background gets no animation frames: the one acted on comes to the front.
async function openEditor(page) {
  await page.bringToFront();
  await until(page, () => window.portalwalk.editor, null, 'the editor');
  if (await page.$eval('#editor', (e) => e.hidden)) await page.click('#editor-toggle');
}

// A rectangle dragged on the plan, from and to world points.
async function drawRoom(page, from, to) {
  await page.bringToFront();
  await page.click('#editor .tool[data-tool="room"]');
  const [fx, fy] = await page.evaluate((p) => window.portalwalk.editor.clientOf(p), from);
  const [tx, ty] = await page.evaluate((p) => window.portalwalk.editor.clientOf(p), to);
  await page.mouse.move(fx, fy);
  await page.mouse.down();
  await page.mouse.move(tx, ty, { steps: 6 });
  await page.mouse.up();
}

const kDamagedDraft = 'vertex 0 0\nsector\nwall 0 0 brick\n';
const kOneRoom = 'vertex 0 0\nvertex 4 0\nvertex 4 4\nvertex 0 4\nsector\nwall 0 1 brick\nwall 1 2 brick\n' +
  'wall 2 3 brick\nwall 3 0 brick\nstart 2 2 90 0\n';

// Run in the page before its scripts: values stored, or storage made full or refused.
function prepareStorage({ values, full, refused }) {
  if (refused) {
    Object.defineProperty(window, 'localStorage', {
      get() { throw new DOMException('The page may not use storage', 'SecurityError'); },
    });
    return;
  }
  if (sessionStorage.getItem('prepared')) return;  // once, not again on a reload
  sessionStorage.setItem('prepared', '1');
  for (const [key, value] of Object.entries(values || {})) localStorage.setItem(key, value);
  if (full) {
    Storage.prototype.setItem = function setItem() {
      throw new DOMException('The quota has been exceeded.', 'QuotaExceededError');
    };
  }
}

test('stored values of any shape, and storage full or refused: the page walks, edits and says what it lost', async () => {
  const cases = [
    {
      what: 'a list of worlds holding null',
      storage: { values: { 'portalwalk.worlds': '[null]' } },
      says: /One stored world of yours could not be read/,
    },
    {
      what: 'worlds and a choice of a foreign type',
      storage: { values: { 'portalwalk.worlds': '{"name":"x.world","data":"AAAA"}', 'portalwalk.choice': '[1,2]' } },
      says: /One stored world of yours could not be read/,
      // The value no list is kept aside before a list is written over it.
      aside: '{"name":"x.world","data":"AAAA"}',
    },
    {
      what: 'a damaged draft',
      storage: { values: { 'portalwalk.editor.draft': kDamagedDraft, 'portalwalk.editor.open': '1' } },
      says: /Your stored drawing could not be read \(kept\.world:3: .*\); it is kept aside/,
      aside: kDamagedDraft,
    },
    {
      what: 'storage full',
      storage: { full: true },
      says: /does not keep what you make here.*Save downloads.*Link/,
    },
    {
      what: 'storage refused, with a link',
      storage: { refused: true },
      link: ['two.world', twoOpenings()],
      says: /does not keep what you make here.*Save downloads.*Link/,
    },
  ];
  for (const c of cases) {
    const context = await browser.createBrowserContext();
    const url = c.link ? linkTo(...c.link) : urlOf(server);
    const page = await openWith(context, url, prepareStorage, c.storage);
    if (c.link) {
      await until(page, (n) => window.portalwalk.world === n, c.link[0], `${c.what}: the linked world walked`);
      await showing(page, twoOpeningsStart, `${c.what}: the linked world's start`);
    } else {
      await showing(page, builtInStart, `${c.what}: the built-in world's start`);
    }
    // The editor draws and walks what is drawn.
    await openEditor(page);
    await drawRoom(page, [0, 0], [4, 4]);
    assert.equal(await rooms(page), 1, `${c.what}: ${await page.$eval('#editor-fault', (e) => e.textContent)}`);
    await until(page, () => window.portalwalk.world === 'the drawn world', null, `${c.what}: the drawn world walked`);
    assert.ok(await page.evaluate(() => {
      const plan = document.getElementById('plan');
      const data = plan.getContext('2d').getImageData(0, 0, plan.width, plan.height).data;
      const x = plan.width >> 1;
      return new Set(Array.from({ length: plan.height }, (_, y) => data[4 * (y * plan.width + x)])).size > 1;
    }), `${c.what}: the plan is drawn`);
    await until(page, (re) => new RegExp(re).test(document.getElementById('kept').textContent), c.says.source,
      `${c.what}: said`).catch(async (err) => { throw new Error(`${err.message}; the page says "${await kept(page)}"`); });
    // Said once, however many edits are lost.
    await drawRoom(page, [4, 0], [8, 4]);
    assert.equal(await rooms(page), 2, c.what);
    assert.equal((await kept(page)).split('does not keep').length <= 2, true, `${c.what}: said once`);
    if (c.aside) {
      const unread = JSON.parse(await stored(page, 'portalwalk.unread'));
      assert.ok(unread.some((v) => v.text === c.aside), `${c.what}: kept aside, ${JSON.stringify(unread)}`);
    }
    await context.close();
  }
});

test('two tabs: neither loses its drawing nor its worlds', async () => {
  const context = await browser.createBrowserContext();
  const a = await openWith(context, urlOf(server));
  await openEditor(a);
  await drawRoom(a, [0, 0], [4, 4]);
  const b = await openWith(context, urlOf(server));
  await openEditor(b);
  assert.equal(await rooms(b), 1, "B starts with A's drawing");
  await drawRoom(b, [4, 0], [8, 4]);
  const drawnByB = await draftText(b);
  await drawRoom(a, [0, 4], [4, 8]);
  const drawnByA = await draftText(a);
  assert.match(await kept(a), /Another tab changed the drawing too: its drawing of 2 rooms is kept aside/);

  // Each opens a world file of its own.
  for (const [page, name] of [[a, 'x.world'], [b, 'y.world']]) {
    const file = path.join(work, name);
    fs.writeFileSync(file, twoOpenings());
    await page.bringToFront();
    await (await page.$('#file')).uploadFile(file);
    await until(page, (n) => window.portalwalk.world === n, name, `${name} walked`);
  }

  const c = await openWith(context, urlOf(server));
  await openEditor(c);
  assert.equal(await draftText(c), drawnByA, 'the last drawing stored');
  assert.deepEqual(await c.$$eval('#yours option', (o) => o.map((e) => e.value).sort()),
    ['yours:x.world', 'yours:y.world']);
  await c.click('#editor-back');
  await until(c, (t) => window.portalwalk.editor.text() === t, drawnByB, "B's drawing brought back");
  assert.equal(JSON.parse(await stored(c, 'portalwalk.editor.aside')).at(-1), drawnByA, "A's now kept aside");
  await context.close();
});

test('a link opened over a drawing keeps the drawing aside, and one click brings it back', async () => {
  const context = await browser.createBrowserContext();
  const page = await openWith(context, urlOf(server));
  await openEditor(page);
  await drawRoom(page, [0, 0], [4, 4]);
  await drawRoom(page, [4, 0], [8, 4]);
  await drawRoom(page, [0, 4], [4, 8]);
  const mine = await draftText(page);
  await page.close();

  const linked = await openWith(context, linkTo('drawn.world', Buffer.from(kOneRoom)));
  await until(linked, () => window.portalwalk.editor?.draft.rooms.length === 1, null, "the link's world");
  assert.match(await kept(linked), /The link opened over your drawing: its drawing of 3 rooms is kept aside/);
  await linked.click('#editor-back');
  await until(linked, (t) => window.portalwalk.editor.text() === t, mine, 'the drawing brought back');
  await context.close();
});

test('a link that inflates past the largest world file is given up, and says so', async () => {
  const bomb = zlib.deflateRawSync(Buffer.alloc(100 << 20, 0x20));
  const context = await browser.createBrowserContext();
  const page = await openWith(context, `${urlOf(server)}#world=bomb.world&data=${bomb.toString('base64url')}`);
  await until(page, () => document.getElementById('fault').textContent.includes('inflates'), null, 'the refusal');
  assert.match(await fault(page), /^the link's world file bomb\.world inflates to more than 4194304 bytes/);
  await showing(page, builtInStart, 'the built-in world walks on');
  await context.close();
});

test('a link\'s name is only a name: ".", ".." and "brick.pcx" are walked as given', async () => {
  const context = await browser.createBrowserContext();
  const page = await openWith(context, urlOf(server));
  const texture = await page.evaluate(() => window.portalwalk.coreFile('brick.pcx').length);
  for (const name of ['.', '..', 'brick.pcx', 'a/b.world']) {
    await page.goto(linkTo(name, twoOpenings()));
    await until(page, (n) => window.portalwalk.world === n, name, `${name} walked`);
    await showing(page, twoOpeningsStart, name);
    assert.equal(await page.$eval('#world option:checked', (o) => o.textContent), `${name} (yours)`);
    assert.equal(await page.evaluate(() => window.portalwalk.coreFile('brick.pcx').length), texture, name);
  }
  await context.close();
});

test('a room drawn beyond the world\'s limit is refused with its number as drawn', async () => {
  const context = await browser.createBrowserContext();
  const page = await openWith(context, urlOf(server));
  await openEditor(page);
  await page.evaluate(() => {
    const e = window.portalwalk.editor;
    e.camera.scale = 2;  // the smallest zoom, panned far to the east
    e.camera.centre = [66006, 2];
  });
  await drawRoom(page, [66004, 0], [66008, 4]);
  assert.equal(await rooms(page), 0, 'nothing drawn');
  assert.match(await page.$eval('#editor-fault', (e) => e.textContent),
    /^x 66004 lies beyond the limit of \+-10000 units/);
  await context.close();
});

test('files too large or unreadable, chosen or dropped, are said so', async () => {
  const context = await browser.createBrowserContext();
  const page = await openWith(context, urlOf(server));
  const large = path.join(work, 'large.world');
  fs.writeFileSync(large, Buffer.alloc(50 << 20, 0x20));
  await (await page.$('#file')).uploadFile(large);
  await until(page, () => document.getElementById('fault').textContent.includes('large.world'), null, 'the refusal');
  assert.match(await fault(page), /^large\.world: 52428800 bytes, more than the 4194304 a world file may have/);
  await openEditor(page);
  await (await page.$('#editor input[type=file]')).uploadFile(large);
  await until(page, () => document.getElementById('editor-fault').textContent.includes('large.world'), null,
    "the editor's refusal");
  // A file gone between the choice and its reading: dropped on the view.
  await page.evaluate(() => {
    const gone = new File(['x'], 'gone.world');
    Object.defineProperty(gone, 'arrayBuffer', { value: () => Promise.reject(new DOMException('gone', 'NotFoundError')) });
    const data = new DataTransfer();
    data.items.add(gone);
    Object.defineProperty(data, 'files', { value: [gone] });
    document.getElementById('stage').dispatchEvent(new DragEvent('drop', { dataTransfer: data, bubbles: true }));
  });
  await until(page, () => document.getElementById('fault').textContent.startsWith('gone.world: cannot be read'), null,
    'the unreadable file said');
  await context.close();
});

test('a start that fails says so on the page, and what to do', async () => {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setRequestInterception(true);
  page.on('request', (request) => {
    if (request.url().endsWith('/textures/brick.pcx')) request.respond({ status: 404, body: '' });
    else request.continue();
  });
  await page.goto(urlOf(server));
  await until(page, () => document.getElementById('fault').textContent.startsWith('portalwalk cannot start'), null,
    'the failure said');
  assert.match(await fault(page), /textures\/brick\.pcx: 404/);
  assert.match(await page.$eval('#note', (e) => e.textContent), /^Reload the page to try again/);
  await context.close();
});
