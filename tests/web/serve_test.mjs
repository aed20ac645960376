// ./run --web's server: a port that is taken is said in one line with
// status 2 (before anything is built), or the next free one is taken and
// named; what it serves has the types a page of modules and WebAssembly needs.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { spawn, spawnSync } from 'node:child_process';
import net from 'node:net';
import path from 'node:path';

const root = path.resolve(import.meta.dirname, '../..');
const site = path.resolve(process.env.PORTALWALK_SITE);

function listen(port = 0) {
  return new Promise((resolve, reject) => {
    const s = net.createServer().on('error', reject);
    s.listen(port, '127.0.0.1', () => resolve(s));
  });
}

test('a port that is taken is said in one line, status 2, no traceback', async () => {
  const taken = await listen();
  const port = taken.address().port;
  const cases = [
    ['tools/serve-web.sh', ['--port', String(port)]],
    ['tools/serve_site.py', [site, String(port)]],
  ];
  for (const [program, args] of cases) {
    const run = spawnSync(path.join(root, program), args, { cwd: root, encoding: 'utf8', timeout: 60000 });
    const said = run.stderr.trim();
    assert.equal(run.status, 2, `${program}: ${run.stdout}${run.stderr}`);
    assert.equal(said.split('\n').length, 1, said);
    assert.match(said, new RegExp(`port ${port} is in use`));
    assert.doesNotMatch(run.stdout + run.stderr, /Traceback|Building/);
  }
  taken.close();
});

test('with no port asked for, the next free one is taken and named', async () => {
  // Two ports in a row taken, the third free.
  let first;
  let second;
  for (;;) {
    first = await listen();
    second = await listen(first.address().port + 1).catch(() => null);
    if (second) break;
    first.close();
  }
  const port = first.address().port;
  const check = spawnSync(path.join(root, 'tools/serve_site.py'), ['--check', String(port), '--next-free'],
    { encoding: 'utf8' });
  assert.equal(check.status, 0, check.stderr);
  assert.ok(Number(check.stdout) > port + 1, check.stdout);

  const server = spawn(path.join(root, 'tools/serve_site.py'), [site, String(port), '--next-free']);
  try {
    const said = await new Promise((resolve, reject) => {
      let out = '';
      server.stdout.on('data', (d) => {
        out += d;
        if (out.includes('Serving')) resolve(out);
      });
      server.on('exit', (code) => reject(new Error(`the server ended with status ${code}`)));
    });
    const served = Number(said.match(/127\.0\.0\.1:(\d+)\//)[1]);
    assert.match(said, new RegExp(`Port ${port} is in use: serving on ${served} instead`));
    const types = {
      'index.html': 'text/html', 'page.js': 'text/javascript', 'portalwalk.wasm': 'application/wasm',
      'worlds/list.json': 'application/json',
    };
    for (const [file, type] of Object.entries(types)) {
      const response = await fetch(`http://127.0.0.1:${served}/${file}`);
      assert.equal(response.status, 200, file);
      assert.equal(response.headers.get('content-type').split(';')[0], type, file);
    }
  } finally {
    server.kill('SIGINT');
    first.close();
    second.close();
  }
});
