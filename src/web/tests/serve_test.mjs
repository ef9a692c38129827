// make serve's server: a port in use is one clear line and status 1, printed
// before any address; a free one prints the address it serves.
import assert from 'node:assert/strict';
import {spawn} from 'node:child_process';
import net from 'node:net';
import {fileURLToPath} from 'node:url';

import {test} from './engine.mjs';
import {siteFolder} from './page_session.mjs';

const serve = fileURLToPath(new URL('../serve.mjs', import.meta.url));

// Runs serve.mjs until it prints its first line or exits.
function firstWords(port) {
  return new Promise((resolve) => {
    const child = spawn(process.execPath, [serve, siteFolder, '127.0.0.1', String(port)]);
    let out = '';
    let err = '';
    child.stdout.on('data', (data) => {
      out += data;
      child.kill();
    });
    child.stderr.on('data', (data) => {
      err += data;
    });
    child.on('close', (status) => resolve({status, out, err}));
  });
}

test('make serve on a busy port says so in one line and fails', async () => {
  const busy = net.createServer();
  await new Promise((resolve) => busy.listen(0, '127.0.0.1', resolve));
  try {
    const {status, out, err} = await firstWords(busy.address().port);
    assert.equal(out, '');
    assert.match(err, /^make serve: port \d+ on 127\.0\.0\.1 is in use; choose another with PORT=\n$/);
    assert.equal(status, 1);
  } finally {
    busy.close();
  }
});

test('make serve on a free port prints the address it serves', async () => {
  const probe = net.createServer();
  await new Promise((resolve) => probe.listen(0, '127.0.0.1', resolve));
  const port = probe.address().port;
  await new Promise((resolve) => probe.close(resolve));
  const {out, err} = await firstWords(port);
  assert.equal(err, '');
  assert.equal(out, `The page: http://127.0.0.1:${port}/ (Ctrl-C stops the server)\n`);
});
