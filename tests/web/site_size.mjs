// The built page's files, raw and gzipped (level 9, as a web server would
// send them): printed as figures. What the page loads must stay under 300 kB
// gzipped, so it opens quickly on a slow line; the guide's pages and
// pictures, fetched only when the guide is opened, under 100 kB of their own.
// Usage: node site_size.mjs SITE
import { test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';

const kLargestGzipped = 300 * 1000;  // the page, all but guide/
const kLargestGuide = 100 * 1000;
const site = process.argv[2] || process.env.PORTALWALK_SITE;

function filesUnder(dir) {
  return fs.readdirSync(dir, { withFileTypes: true }).flatMap((e) =>
    e.isDirectory() ? filesUnder(path.join(dir, e.name)) : [path.join(dir, e.name)]);
}

test('the page is under 300 kB gzipped, and the guide under 100 kB', () => {
  let raw = 0;
  let gzipped = 0;
  let guide = 0;
  for (const file of filesUnder(site).sort()) {
    const bytes = fs.readFileSync(file);
    const packed = zlib.gzipSync(bytes, { level: 9 }).length;
    raw += bytes.length;
    gzipped += packed;
    if (path.relative(site, file).startsWith('guide' + path.sep)) guide += packed;
    console.log(`${path.relative(site, file).padEnd(28)} ${String(bytes.length).padStart(8)} ${String(packed).padStart(8)}`);
  }
  console.log(`${'all'.padEnd(28)} ${String(raw).padStart(8)} ${String(gzipped).padStart(8)}`);
  console.log(`${'the page, all but guide/'.padEnd(28)} ${''.padStart(8)} ${String(gzipped - guide).padStart(8)}`);
  console.log(`${'guide/'.padEnd(28)} ${''.padStart(8)} ${String(guide).padStart(8)}`);
  assert.ok(gzipped - guide < kLargestGzipped, `the page: ${gzipped - guide} bytes gzipped`);
  assert.ok(guide < kLargestGuide, `the guide: ${guide} bytes gzipped`);
  for (const needed of ['index.html', 'page.js', 'portalwalk.js', 'portalwalk.wasm', 'textures/brickd.pcx', 'worlds/list.json', 'guide/how-it-works.html', 'guide/world-format.html']) {
    assert.ok(fs.existsSync(path.join(site, needed)), needed);
  }
});

test('every page and picture the site links to is in it', () => {
  // The guide comes from Markdown written for the repository: a picture or a
  // link it names must have been carried into the site, not point at docs/.
  const pages = filesUnder(site).filter((f) => f.endsWith('.html'));
  for (const page of pages) {
    const text = fs.readFileSync(page, 'utf8');
    for (const [, target] of text.matchAll(/(?:src|href)="([^"#:]+)(?:#[^"]*)?"/g)) {
      const file = path.resolve(path.dirname(page), target, target.endsWith('/') ? 'index.html' : '');
      assert.ok(fs.existsSync(file), `${path.relative(site, page)} links to ${target}`);
    }
  }
});
