// What the page's tests share: a static server for the built page (with
// the types a host may get wrong, and files it may be slow to send),
// headless Chromium, the native pictures, and reading the canvas.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import { after } from 'node:test';
import puppeteer from 'puppeteer-core';

export const site = process.env.PORTALWALK_SITE && path.resolve(process.env.PORTALWALK_SITE);
export const native = process.env.PORTALWALK_NATIVE;
export const kWidth = 800;
export const kHeight = 600;
export const kDeadlineMs = 30000;  // the machine is shared and may be slow
export const kStatus = { w: 320, h: 24 };  // the status lines: three lines of 8 pixels

export const kTypes = {
  '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.json': 'application/json', '.png': 'image/png',
};

// Serves root on a port of the system's choosing. options.types overrides
// the types by extension; options.delays holds milliseconds by path;
// options.headers are sent with every file.
export function serve(root, options = {}) {
  const types = { ...kTypes, ...(options.types || {}) };
  const delays = options.delays || {};
  const headers = options.headers || {};
  const s = http.createServer((req, res) => {
    const url = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    const file = path.join(root, url);
    const local = file.endsWith(path.sep) ? path.join(file, 'index.html') : file;
    if (!local.startsWith(root) || !fs.existsSync(local) || !fs.statSync(local).isFile()) {
      res.writeHead(404).end();
      return;
    }
    setTimeout(() => {
      res.writeHead(200, { 'content-type': types[path.extname(local)] || 'application/octet-stream', ...headers });
      fs.createReadStream(local).pipe(res);
    }, delays[url] || 0);
  });
  return new Promise((resolve) => s.listen(0, '127.0.0.1', () => resolve(s)));
}

export function urlOf(server) {
  return `http://127.0.0.1:${server.address().port}/`;
}

// Every error the page left uncaught and every promise it left rejected, in
// any page of any browser a test launched: each test file fails on any.
export const pageErrors = [];

function watchPages(browser) {
  browser.on('targetcreated', async (target) => {
    const page = await target.page().catch(() => null);
    page?.on('pageerror', (err) => pageErrors.push(`${page.url()}: ${err.message}`));
  });
  return browser;
}

after(() => assert.deepEqual(pageErrors, [], 'errors the page left uncaught'));

// Debian's Chromium, or with browser 'firefox' Debian's Firefox ESR.
export async function launch(work, extraArgs = [], browser = 'chrome') {
  if (browser === 'firefox') {
    return watchPages(await puppeteer.launch({
      browser, executablePath: '/usr/bin/firefox-esr', headless: true, userDataDir: path.join(work, 'firefox'),
    }));
  }
  return watchPages(await puppeteer.launch({
    executablePath: '/usr/bin/chromium',
    headless: true,
    userDataDir: path.join(work, 'profile'),
    args: ['--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
      '--disable-background-networking', '--disable-component-update', '--disable-sync', ...extraArgs],
  }));
}

export function workFolder() {
  assert.ok(site && native, 'PORTALWALK_SITE and PORTALWALK_NATIVE name the page and the native build');
  return fs.mkdtempSync(path.join(os.tmpdir(), 'portalwalk-page-'));
}

// An 8-bit PCX: its pixels (one byte each, row by row) and its palette.
export function readPcx(file) {
  const b = fs.readFileSync(file);
  const w = b.readUInt16LE(8) - b.readUInt16LE(4) + 1;
  const h = b.readUInt16LE(10) - b.readUInt16LE(6) + 1;
  const rowBytes = b.readUInt16LE(66);
  const pixels = new Uint8Array(w * h);
  let at = 128;
  for (let y = 0; y < h; y++) {
    for (let x = 0; x < rowBytes;) {
      let value = b[at++];
      let run = 1;
      if ((value & 0xc0) === 0xc0) {
        run = value & 0x3f;
        value = b[at++];
      }
      for (; run > 0; run--, x++) if (x < w) pixels[y * w + x] = value;
    }
  }
  const palette = b.subarray(b.length - 768);
  return { w, h, pixels, palette };
}

// The native replay's picture after a script (the start, by default).
export function nativePicture(work, script = 'frame\n', world = null) {
  const file = path.join(work, `native-${Date.now()}-${Math.random().toString(36).slice(2)}.pcx`);
  execFileSync(path.join(native, 'portalwalk-replay'), world ? ['--world', world] : [], {
    cwd: native, input: `${script}snapshot ${file}\n`, stdio: ['pipe', 'ignore', 'inherit'],
  });
  return readPcx(file);
}

// The native program's --help: its rows of keys as { keys, does }, and the
// wall textures it names.
export function nativeHelp() {
  const help = execFileSync(path.join(native, 'portalwalk'), ['--help'], { encoding: 'utf8' });
  const keys = help.split('Keys:\n')[1].split('\n\n')[0].split('\n')
    .map((l) => ({ keys: l.slice(2, 32).trim(), does: l.slice(32).trim() }));
  const textures = help.match(/wall textures\s+(.*?)\s+are read/s)[1].split(/,\s*|\s+and\s+/);
  return { keys, textures };
}

// A palette channel as the screen shows it: the file holds 0..63 four times
// over, and an 8-bit screen spreads 0..63 over 0..255.
export function shown(channel) {
  const v = channel >> 2;
  return (v << 2) | (v >> 4);
}

// Polls fn in the page until it returns something truthy.
export async function until(page, fn, arg, what) {
  try {
    return await page.waitForFunction(fn, { timeout: kDeadlineMs, polling: 50 }, arg);
  } catch (err) {
    throw new Error(`no ${what} within ${kDeadlineMs / 1000} s: ${err.message}`);
  }
}

export async function stats(page) {
  return page.evaluate(() => ({ ...window.portalwalk }));
}

export async function stepsAfter(page, count) {
  await until(page, (n) => window.portalwalk.steps >= n, count, `${count} steps`);
}

// A few frames more than now.
export async function framesLater(page, frames = 2) {
  const { steps } = await stats(page);
  await stepsAfter(page, steps + frames);
}

// Opens the page and waits for its first frame; the page's errors are
// collected in page.problems.
export async function openPage(context, url, viewport = { width: 1000, height: 900 }) {
  const page = await context.newPage();
  page.problems = [];
  page.on('pageerror', (err) => page.problems.push(err.message));
  page.on('console', (m) => m.type() === 'error' && page.problems.push(m.text()));
  await page.setViewport(viewport);
  await page.goto(url);
  await until(page, () => window.portalwalk && window.portalwalk.shown > 0, null, 'first frame').catch((err) => {
    throw new Error(`${err.message}; the page said: ${page.problems.join(' | ')}`);
  });
  return page;
}

export async function canvasPixels(page) {
  return Buffer.from(await page.evaluate(() => {
    // Copied through a 2D canvas: the view may be a WebGL one.
    const view = document.getElementById('view');
    const copy = document.createElement('canvas');
    copy.width = view.width;
    copy.height = view.height;
    const context = copy.getContext('2d');
    context.drawImage(view, 0, 0);
    const data = context.getImageData(0, 0, view.width, view.height).data;
    let s = '';
    for (let i = 0; i < data.length; i += 0x8000) s += String.fromCharCode(...data.subarray(i, i + 0x8000));
    return btoa(s);
  }), 'base64');
}

// Pixels of RGBA pixels unlike an 8-bit picture, from row `top` down:
// how many, and the first.
export function unlike(rgba, picture, top = 0) {
  const p = picture.palette;
  let count = 0;
  let first = null;
  for (let y = top; y < kHeight; y++) {
    for (let x = 0; x < kWidth; x++) {
      const i = y * kWidth + x;
      const want = picture.pixels[i];
      const colour = [0, 1, 2].map((k) => shown(p[3 * want + k]));
      if (!colour.every((c, k) => rgba[4 * i + k] === c) && count++ === 0) {
        first = `(${x}, ${y}): ${[...rgba.subarray(4 * i, 4 * i + 3)]}, natively entry ${want}, ${colour}`;
      }
    }
  }
  return count === 0 ? '' : `${count} pixels differ, the first at ${first}`;
}

// Downloads of the page go to folder.
export async function downloadsTo(page, folder) {
  const cdp = await page.createCDPSession();
  // A context of its own downloads only when named (the default one has no id).
  const browserContextId = page.browserContext().id;
  await cdp.send('Browser.setDownloadBehavior', {
    behavior: 'allow', downloadPath: folder, ...(browserContextId ? { browserContextId } : {}),
  });
}

// Waits for a whole file to arrive in folder.
export async function downloaded(folder, name) {
  const file = path.join(folder, name);
  for (let waited = 0; waited < kDeadlineMs; waited += 100) {
    if (fs.existsSync(file)) return file;
    await new Promise((r) => setTimeout(r, 100));
  }
  throw new Error(`no ${name} downloaded within ${kDeadlineMs / 1000} s`);
}

// Holds a key for a number of the page's steps.
export async function holdKey(page, key, steps) {
  await page.keyboard.down(key);
  const { steps: now } = await stats(page);
  await stepsAfter(page, now + steps);
  await page.keyboard.up(key);
  await framesLater(page);
}
