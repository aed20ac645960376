// What stands beside the view, in headless Chromium. The code: at each step
// of a held frame (a visit added, a column's claim added, nothing yet, the
// whole frame) the panel lights a line inside the function of the renderer
// that made that step, in the file the page was built from; its tree of
// visits jumps to a visit; nothing of it is fetched until it is first shown.
// The map: beside the view, the view's own pixels untouched, and the map
// the view shows large when asked, pixel for pixel.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import {
  canvasPixels, framesLater, kHeight, kStatus, kWidth, launch, nativePicture, openPage, serve, site, unlike, until,
  urlOf, workFolder,
} from './harness.mjs';

let server;
let browser;
let work;
let page;
const fetched = [];

before(async () => {
  work = workFolder();
  server = await serve(site);
  browser = await launch(work);
  const context = browser.defaultBrowserContext();
  page = await openPage(context, urlOf(server), { width: 1400, height: 900 });
  page.on('request', (r) => fetched.push(new URL(r.url()).pathname));
});

after(async () => {
  if (browser) await browser.close();
  if (server) server.close();
  if (work) fs.rmSync(work, { recursive: true, force: true });
});

// Where a function's body lies in the site's copy of a file, found from the
// braces: the line naming it at the start of a line, whose text reaches a
// "{" before any ";", to the first "}" that starts a line after it.
function bodyOf(file, name) {
  const lines = fs.readFileSync(path.join(site, 'code', file), 'latin1').split('\n');
  for (let first = 0; first < lines.length; first++) {
    if (/^\s/.test(lines[first]) || !lines[first].includes(`${name}(`)) continue;
    const rest = lines.slice(first).join('\n');
    if (rest.indexOf('{') < 0 || (rest.indexOf(';') >= 0 && rest.indexOf(';') < rest.indexOf('{'))) continue;
    const last = lines.findIndex((l, n) => n > first && l.startsWith('}'));
    return { first: first + 1, last: last + 1, lines };  // 1-based, as the panel numbers them
  }
  return null;
}

// The function that made the step the page's own lines describe.
function madeBy(lines) {
  if (lines.includes(' in progress: claim ')) return 'AddWall';
  if (lines.includes('the frame is complete')) return 'EndFrame';
  if (/visit 0 of \d+: nothing drawn yet/.test(lines)) return 'BeginFrame';
  const visit = /visit (\d+) of \d+:/.exec(lines);
  assert.ok(visit, `a visit in the lines: ${lines}`);
  return visit[1] === '1' ? 'DrawSector' : 'WalkSector';
}

async function typeKey(key, code, on = page) {
  await on.evaluate((k, c) => {
    const view = document.getElementById('view');
    for (const type of ['keydown', 'keyup']) view.dispatchEvent(new KeyboardEvent(type, { key: k, code: c, bubbles: true, cancelable: true }));
  }, key, code);
  await framesLater(on);
}

// The panel brought up to the step the frame shows.
async function panelState(before) {
  await until(page, (was) => {
    const section = document.getElementById('code');
    return section.dataset.step && section.dataset.step !== was && section.querySelector('.lit');
  }, before, 'the panel at the next step');
  await framesLater(page);
  return page.evaluate(() => {
    const section = document.getElementById('code');
    const lit = section.querySelector('#codeText .lit');
    return {
      step: section.dataset.step,
      function: section.dataset.function,
      line: Number(lit.dataset.line),
      text: lit.textContent,
      where: document.getElementById('codeWhere').textContent,
      current: section.querySelector('#codeTree [aria-current]')?.dataset.visit,
      pageLines: window.portalwalk.lines(),
    };
  });
}

function expectInsideItsFunction(state) {
  const file = /in (\S+?)(,|;|$)/.exec(state.where)[1];
  const body = bodyOf(file, madeBy(state.pageLines));
  assert.ok(body, `${madeBy(state.pageLines)} in ${file}`);
  assert.equal(state.function, madeBy(state.pageLines), `the step ${state.step}: ${state.pageLines}`);
  assert.ok(state.line > body.first && state.line < body.last,
    `the step ${state.step}: line ${state.line} of ${file} lies in ${state.function}, lines ${body.first}-${body.last}`);
  assert.equal(state.text.slice(5).trimEnd(), body.lines[state.line - 1], 'the line lit is the file\'s');
}

test('each step of a held frame lights a line inside the function that made it', async () => {
  assert.deepEqual(fetched.filter((p) => p.includes('code')), [], 'nothing of the panel fetched before it is shown');
  await page.click('#showCode');
  await until(page, () => !document.getElementById('code').hidden &&
    document.getElementById('codeWhere').textContent.startsWith('Walking'), null, 'the panel');
  const box = await page.evaluate(() => {
    const r = (id) => document.getElementById(id).getBoundingClientRect().toJSON();
    return { view: r('view'), code: r('code') };
  });
  assert.ok(box.code.left >= box.view.right, `at 1400 pixels the code stands beside the view: ${JSON.stringify(box)}`);

  // Two rooms joined by two openings: the walk enters the second twice.
  await page.select('#world', 'two-openings.world');
  await until(page, () => window.portalwalk.world === 'two-openings.world', null, 'two-openings.world');
  await page.focus('#view');
  await typeKey('f', 'KeyF');
  let state = await panelState(undefined);
  expectInsideItsFunction(state);
  const seen = new Set([state.function]);
  // A claim, then the rest of its visit, visit by visit to the whole frame.
  for (let n = 0; n < 40 && !state.pageLines.includes('the frame is complete'); n++) {
    await typeKey('.', 'Period');
    state = await panelState(state.step);
    expectInsideItsFunction(state);
    seen.add(state.function);
    await typeKey(' ', 'Space');
    state = await panelState(state.step);
    expectInsideItsFunction(state);
    seen.add(state.function);
  }
  assert.deepEqual([...seen].sort(), ['AddWall', 'BeginFrame', 'DrawSector', 'EndFrame', 'WalkSector'], state.pageLines);

  // The tree: choosing the second visit shows the frame as it left it.
  await page.click('#codeTree button[data-visit="1"]');
  state = await panelState(state.step);
  assert.equal(state.current, '1');
  assert.match(state.pageLines, /visit 2 of \d+: sector/);
  expectInsideItsFunction(state);
  assert.ok(fetched.some((p) => p.endsWith('/code/render/portals.cpp')));
});

// The map canvas's pixels, RGBA.
async function mapPixels(on) {
  return Buffer.from(await on.evaluate(() => {
    const map = document.getElementById('mapBeside');
    const data = map.getContext('2d').getImageData(0, 0, map.width, map.height).data;
    let s = '';
    for (let i = 0; i < data.length; i += 0x8000) s += String.fromCharCode(...data.subarray(i, i + 0x8000));
    return btoa(s);
  }), 'base64');
}

test('the map beside the view leaves the view as it is and is the map the view shows large', async () => {
  const wide = await openPage(browser.defaultBrowserContext(), urlOf(server), { width: 1600, height: 900 });
  // The built-in world again: the page walks the world chosen last.
  await wide.select('#world', '');
  await until(wide, () => window.portalwalk.world === 'the built-in world', null, 'the built-in world');
  // Past the start's hint, which the large map would show over its rows.
  const { steps } = await wide.evaluate(() => ({ steps: window.portalwalk.steps }));
  await until(wide, (n) => window.portalwalk.steps > n + 320, steps, 'the hint gone');
  await wide.click('#showMap');
  await until(wide, () => !document.getElementById('mapBeside').hidden, null, 'the map beside');
  await framesLater(wide);
  const box = await wide.evaluate(() => {
    const r = (id) => document.getElementById(id).getBoundingClientRect().toJSON();
    return { view: r('view'), map: r('mapBeside') };
  });
  assert.ok(box.map.left >= box.view.right && box.map.top < box.view.bottom, `beside: ${JSON.stringify(box)}`);
  assert.equal(unlike(await canvasPixels(wide), nativePicture(work, 'frame\n'), kStatus.h), '',
    'the view, with the map beside it, is the native first frame');

  // The large map over the view (Tab twice) is drawn into a box of the
  // frame; the map beside, given that box's size, is the same picture, but
  // for the viewer's position the view writes over the map's top right.
  const large = { x: 272, y: 8, w: kWidth - 272 - 8, h: kHeight - 8 - 34 };
  await wide.evaluate(({ w, h }) => {
    const map = document.getElementById('mapBeside');
    map.width = w;
    map.height = h;
  }, large);
  await wide.focus('#view');
  await typeKey('Tab', 'Tab', wide);
  await typeKey('Tab', 'Tab', wide);
  await typeKey('+', 'Equal', wide);  // zoomed in around the viewer, both of them
  await framesLater(wide, 3);
  const view = await canvasPixels(wide);
  const map = await mapPixels(wide);
  let differ = 0;
  let first = '';
  const kPositionRows = 16;  // one row of text on its panel, at 520 pixels wide
  for (let y = kPositionRows; y < large.h; y++) {
    for (let x = 0; x < large.w; x++) {
      const v = 4 * ((large.y + y) * kWidth + large.x + x);
      const m = 4 * (y * large.w + x);
      if ([0, 1, 2].some((k) => view[v + k] !== map[m + k]) && differ++ < 12) first += ` (${x}, ${y}) ${[...view.subarray(v, v + 3)]}/${[...map.subarray(m, m + 3)]}`;
    }
  }
  assert.equal(differ, 0, `${differ} pixels of the map beside unlike the large map:${first}`);
  assert.ok(map.some((c, i) => i % 4 === 0 && c !== map[0]), 'the map is drawn');
  await wide.close();
});

test('on a phone the inspector\'s numbers under the view leave the view as wide as the phone', async () => {
  const phone = await openPage(browser.defaultBrowserContext(), urlOf(server),
    { width: 390, height: 844, isMobile: true, hasTouch: true, deviceScaleFactor: 2 });
  const width = () => phone.evaluate(() => document.getElementById('view').getBoundingClientRect().width);
  const before = await width();
  const column = await phone.evaluateHandle(() => [...document.querySelectorAll('#touch button')]
    .find((b) => b.textContent === 'Column'));
  await column.tap();
  await until(phone, () => window.portalwalk.lines().includes('[ColumnHeight]'), null, 'the inspector\'s numbers');
  // The bar and the messages change size as the page settles: each lays it out again.
  await phone.evaluate(() => window.dispatchEvent(new Event('resize')));
  await framesLater(phone, 3);
  const after = await width();
  assert.ok(before >= 350 && after >= 350, `the view ${before} px wide, then ${after} px with the inspector's numbers`);
  await phone.close();
});
