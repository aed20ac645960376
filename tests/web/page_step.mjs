// The page's step on the tour in headless Chromium, beside the native
// bench's compose times and the core's compose time as WebAssembly under
// node, all taken in this one run on this machine. A step is what the page
// does for a frame: the core's frame function, then the frame put on the
// canvas, through WebGL and through a 2D canvas. Prints figures, asserts no
// time; asserts that both ways show the core's own colours for the tour's
// first and last frames.
//
// PORTALWALK_SITE: the built page. PORTALWALK_NATIVE: the native build,
// with portalwalk-bench. TOUR_COMPOSE_WASM: the tour's compose figures as
// WebAssembly for node; TOUR_ROUTE: the tour.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { launch, openPage, serve, site, urlOf, workFolder } from './harness.mjs';

const native = process.env.PORTALWALK_NATIVE;
const composeWasm = process.env.TOUR_COMPOSE_WASM;
const route = process.env.TOUR_ROUTE;
// The route's key names as the page's KeyboardEvent.code.
const kCodes = { left: 'ArrowLeft', right: 'ArrowRight', up: 'ArrowUp', down: 'ArrowDown',
  lshift: 'ShiftLeft', rshift: 'ShiftRight', alt: 'AltLeft', altgr: 'AltRight' };

let server;
let browser;
let page;
let work;

// Served cross-origin isolated, so that the page's clock reads to 5
// microseconds rather than 100.
const kIsolated = { 'cross-origin-opener-policy': 'same-origin', 'cross-origin-embedder-policy': 'require-corp' };

// The tour's frames, each the codes of the keys held.
function readTour() {
  return fs.readFileSync(route, 'utf8').split('\n').filter((l) => /^frame\b/.test(l))
    .map((l) => l.split(/\s+/).slice(1).filter(Boolean).map((k) => {
      assert.ok(kCodes[k], `key ${k} of the tour`);
      return kCodes[k];
    }));
}

// name=value pairs of a figures line.
function figures(text) {
  return Object.fromEntries([...text.matchAll(/(\w+)=(\S+)/g)].map((m) => [m[1], m[2]]));
}

before(async () => {
  assert.ok(process.env.PORTALWALK_SITE && native && composeWasm && route,
    'PORTALWALK_SITE, PORTALWALK_NATIVE, TOUR_COMPOSE_WASM and TOUR_ROUTE are given');
  work = workFolder();
  server = await serve(site, { headers: kIsolated });
  // Where no GPU is, WebGL is drawn by Chromium's software renderer.
  browser = await launch(work, ['--enable-unsafe-swiftshader']);
  page = await openPage(browser.defaultBrowserContext(), urlOf(server), { width: 1000, height: 900 });
  // The page's own run ended, so that only the steps timed here run.
  await page.keyboard.press('Escape');
});

after(async () => {
  if (browser) await browser.close();
  if (server) server.close();
  if (work) fs.rmSync(work, { recursive: true, force: true });
});

// In the page: a core of its own and a canvas of its own for each way of
// showing; the tour stepped through each, every step timed. Returns the
// medians and the pixels unlike the core's RGBA at the first and last frames.
async function stepTheTour(tour) {
  return page.evaluate(async (tour) => {
    const { default: createCore } = await import('./portalwalk.js');
    const { newPresenter } = await import('./present.js');
    const core = await createCore();
    core.FS.mkdir('/tour');
    for (const name of JSON.parse(core.ccall('WebNames', 'string', [], [])).textures) {
      const bytes = await (await fetch(`textures/${name}`)).arrayBuffer();
      core.FS.writeFile(`/tour/${name}`, new Uint8Array(bytes));
    }
    const fault = core.ccall('WebStart', 'string', ['string'], ['/tour']);
    if (fault) throw new Error(fault);
    // Each frame's keys held, as key events that press nothing (repeats).
    const hold = (codes) => {
      core._WebReleaseKeys();
      for (const code of codes) {
        if (core.ccall('WebKeyDown', 'number', ['string', 'string', 'number'], ['', code, 1]) < 0) {
          throw new Error(`the core knows no key ${code}`);
        }
      }
    };
    const median = (a) => [...a].sort((x, y) => x - y)[a.length >> 1];
    // Pixels of the canvas unlike the core's own conversion of its frame.
    const unlike = (canvas) => {
      const copy = document.createElement('canvas');
      copy.width = canvas.width;
      copy.height = canvas.height;
      const context = copy.getContext('2d');
      context.drawImage(canvas, 0, 0);
      const got = context.getImageData(0, 0, copy.width, copy.height).data;
      const want = new Uint8Array(core.HEAPU8.buffer, core._WebPixels(), got.length);
      let n = 0;
      for (let i = 0; i < got.length; i++) if (got[i] !== want[i]) n++;
      return n;
    };
    const yieldNow = () => new Promise((resolve) => {
      const channel = new MessageChannel();
      channel.port1.onmessage = resolve;
      channel.port2.postMessage(0);
    });
    const ways = {};
    // As the page was before WebGL and the SIMD drawer, and as it is.
    // And WebGL without the palette's shader, as where it cannot be had.
    const cases = [{ webgl: false, plain: true }, { webgl: false, plain: false }, { webgl: true, plain: false },
      { webgl: true, shaders: false, plain: false }];
    for (const { webgl, shaders, plain } of cases) {
      const canvas = document.createElement('canvas');
      canvas.width = 800;
      canvas.height = 600;
      document.body.append(canvas);
      const presenter = newPresenter(canvas, { webgl, shaders });
      core._WebPlainDrawer(plain ? 1 : 0);
      core._WebRestart();
      const frame = [], show = [], step = [];
      const unlikeAt = {};
      for (let f = 0; f < tour.length; f++) {
        hold(tour[f]);
        const started = performance.now();
        core._WebFrame(60);
        const framed = performance.now();
        presenter.show(core);
        const shown = performance.now();
        frame.push(framed - started);
        show.push(shown - framed);
        step.push(shown - started);
        if (f === 0 || f === tour.length - 1) unlikeAt[f + 1] = unlike(canvas);
        // The browser's own work between steps, as between the page's.
        await yieldNow();
      }
      ways[`${presenter.kind}, ${plain ? 'plain' : 'fast'} drawer`] = { frame: median(frame), show: median(show), step: median(step), unlikeAt };
      canvas.remove();
    }
    return { ways, isolated: crossOriginIsolated };
  }, tour);
}

test('the step on the tour, beside the native and node compose times', async () => {
  const tour = readTour();
  const { ways, isolated } = await stepTheTour(tour);
  assert.ok(ways['2d, fast drawer'], 'the 2D canvas way was taken when asked');
  for (const [kind, way] of Object.entries(ways)) {
    for (const [frame, n] of Object.entries(way.unlikeAt))
      assert.equal(n, 0, `${kind}: channels unlike the core's colours at frame ${frame}`);
  }
  const node = (args) => figures(execFileSync(process.execPath,
    ['--no-experimental-fetch', composeWasm, ...args], { cwd: path.join(site, 'textures'), encoding: 'utf8' }));
  const wasm = node([]);
  const wasmPlain = node(['--plain']);
  const bench = (args) => figures(execFileSync(path.join(native, 'portalwalk-bench'), args,
    { cwd: native, encoding: 'utf8' }));
  const plain = bench(['--plain']);
  const fast = bench([]);
  const ms = (ns) => (Number(ns) / 1e6).toFixed(3);
  const lines = [`page step on the tour (${tour.length} frames, median; clock ${isolated ? '5 us' : '100 us'}):`];
  for (const [kind, way] of Object.entries(ways)) {
    lines.push(`  ${kind}: step ${way.step.toFixed(3)} ms = core frame ${way.frame.toFixed(3)} ms ` +
      `+ show ${way.show.toFixed(3)} ms`);
  }
  const before = ways['2d, plain drawer'].step;
  const best = Math.min(...Object.values(ways).map((w) => w.step));
  lines.push(`  the fastest step over the plain drawer's on a 2D canvas: ${(best / before).toFixed(2)}`);
  lines.push(`  compose as wasm under node: ${wasm.path} ${ms(wasm.compose_ns_median)} ms, ` +
    `${wasmPlain.path} ${ms(wasmPlain.compose_ns_median)} ms`);
  lines.push(`  native compose: plain ${ms(plain.compose_ns_median)} ms, ${fast.path} ${ms(fast.compose_ns_median)} ms`);
  lines.push(`  wasm compose / native plain: ${(wasm.compose_ns_median / plain.compose_ns_median).toFixed(2)} ` +
    `(${wasm.path}), ${(wasmPlain.compose_ns_median / plain.compose_ns_median).toFixed(2)} (${wasmPlain.path})`);
  console.log(lines.join('\n'));
});
