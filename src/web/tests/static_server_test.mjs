// The server of make serve and the tests: a request it cannot or will not
// answer gets its 4xx status and the server answers the next one; it reads
// nothing outside its folder (a sibling folder named like it, a link out of
// it); it sends the precompressed copy a browser accepts, and a 304 for a copy
// the browser has.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import http from 'node:http';
import net from 'node:net';
import os from 'node:os';
import path from 'node:path';
import {after, before, describe, test} from 'node:test';
import zlib from 'node:zlib';

import {StaticServer} from '../static_server.mjs';

const secret = 'nothing outside the site may be sent';
const script = 'console.log("the script");\n'.repeat(40);
let top;
let server;

before(async () => {
  top = fs.mkdtempSync(path.join(os.tmpdir(), 'blikotary-server-'));
  const site = path.join(top, 'site');
  fs.mkdirSync(site);
  fs.mkdirSync(path.join(top, 'site-other'));
  fs.writeFileSync(path.join(site, 'index.html'), '<!DOCTYPE html><title>the page</title>');
  fs.writeFileSync(path.join(site, 'blikotary.js'), script);
  fs.writeFileSync(path.join(site, 'blikotary.js.gz'), zlib.gzipSync(script));
  fs.writeFileSync(path.join(site, 'blikotary.js.br'), zlib.brotliCompressSync(script));
  fs.writeFileSync(path.join(top, 'outside.txt'), secret);
  fs.writeFileSync(path.join(top, 'site-other', 'secret.txt'), secret);
  fs.symlinkSync(path.join(top, 'outside.txt'), path.join(site, 'link.txt'));
  server = await StaticServer.start(site);
});

after(async () => {
  await server?.close();
  fs.rmSync(top, {recursive: true, force: true});
});

// Sends `bytes` as they are on a connection of its own; the status and the
// whole answer, or a status of 0 when the server closed without one.
function exchange(bytes) {
  return new Promise((resolve, reject) => {
    const socket = net.connect(new URL(server.origin).port, '127.0.0.1');
    const chunks = [];
    socket.on('data', (chunk) => chunks.push(chunk));
    socket.on('error', (error) => (error.code === 'ECONNRESET' ? null : reject(error)));
    socket.on('close', () => {
      const answer = Buffer.concat(chunks).toString('latin1');
      const status = /^HTTP\/1\.1 (\d{3}) /.exec(answer);
      resolve({status: status ? Number(status[1]) : 0, answer});
    });
    // Written, not ended: a client that half-closes gets no answer from node.
    socket.setTimeout(10000, () => socket.destroy());
    socket.write(bytes);
  });
}

const request = (target, {method = 'GET', headers = ''} = {}) =>
  exchange(`${method} ${target} HTTP/1.1\r\nHost: x\r\n${headers}Connection: close\r\n\r\n`);

async function assertStillServes() {
  const {status, answer} = await request('/');
  assert.equal(status, 200);
  assert.match(answer, /<title>the page<\/title>$/);
}

describe('a bad request', () => {
  const cases = [
    {what: 'a malformed escape', target: '/%E0%A4%A', status: 400},
    {what: 'a truncated escape', target: '/index.html%', status: 400},
    {what: 'an encoded way up with a separator', target: '/..%2Foutside.txt', status: 400},
    {what: 'an encoded backslash', target: '/..%5Coutside.txt', status: 400},
    {what: 'encoded ways up', target: '/%2e%2e/%2E%2e/outside.txt', status: 404},
    {what: 'an encoded way up into a sibling', target: '/..%2fsite-other%2fsecret.txt', status: 400},
    {what: 'a way up into a sibling', target: '/../site-other/secret.txt', status: 404},
    {what: 'a doubly encoded way up', target: '/%252e%252e/outside.txt', status: 404},
    {what: 'a zero byte', target: '/index.html%00', status: 400},
    {what: 'a link out of the site', target: '/link.txt', status: 404},
    {what: 'an absolute target', target: 'http://x/../outside.txt', status: 400},
    {what: 'an overlong URL', target: '/' + 'a'.repeat(3000), status: 414},
    {what: 'a URL beyond the headers\' room', target: '/' + 'a'.repeat(10000), status: 431},
    {what: 'overlong headers', target: '/', headers: `X-Long: ${'b'.repeat(9000)}\r\n`, status: 431},
    {what: 'POST', target: '/', method: 'POST', status: 405},
    {what: 'DELETE', target: '/index.html', method: 'DELETE', status: 405},
    {what: 'OPTIONS *', target: '*', method: 'OPTIONS', status: 405},
    {what: 'a method no one knows', target: '/', method: 'BREW', status: 400},
  ];
  for (const each of cases) {
    test(`${each.what} gets ${each.status} and the server goes on`, async () => {
      const {status, answer} = await request(each.target, each);
      assert.equal(status, each.status, answer.slice(0, 200));
      assert.ok(!answer.includes(secret));
      await assertStillServes();
    });
  }

  test('not HTTP at all gets 400 and the server goes on', async () => {
    assert.equal((await exchange('\x16\x03\x01\x02\x00\x01\r\n\r\n')).status, 400);
    await assertStillServes();
  });

  // Random targets of the characters that matter to a path: escapes, dots,
  // both separators, bytes beyond ASCII.
  test('thousands of random ones never stop it nor send what is outside', async () => {
    const pieces = ['%', '%2', '%2e', '%2E', '%2f', '%5c', '%00', '%c0%af', '%E0%A4', '.', '..',
                    '/', '\\', 'site-other', 'secret.txt', 'outside.txt', 'index.html', 'link.txt',
                    'a', '~', '?', '#', ';', '%ff', 'é'];
    const methods = ['GET', 'HEAD', 'POST', 'PUT', 'get'];
    let seed = 27;
    const random = (below) => {
      seed = (seed * 1103515245 + 12345) % 2147483648;
      return seed % below;
    };
    for (let round = 0; round < 2000; ++round) {
      let target = '/';
      for (let count = random(8); count > 0; --count) {
        target += pieces[random(pieces.length)];
      }
      const {status, answer} = await exchange(
          `${methods[random(methods.length)]} ${encodeURI(target).replaceAll('%25', '%')} ` +
          'HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n');
      assert.ok(status >= 200 && status < 500, `${target}: ${answer.slice(0, 100)}`);
      assert.ok(!answer.includes(secret), target);
    }
    await assertStillServes();
  });
});

describe('a file', () => {
  // The answer to GET or HEAD `target`, its body as it came.
  function get(target, headers = {}, method = 'GET') {
    return new Promise((resolve, reject) => {
      http.request(`${server.origin}${target}`, {method, headers}, (response) => {
        const chunks = [];
        response.on('data', (chunk) => chunks.push(chunk));
        response.on('end', () => resolve({status: response.statusCode, headers: response.headers,
                                          body: Buffer.concat(chunks)}));
      }).on('error', reject).end();
    });
  }
  const decoders = {br: zlib.brotliDecompressSync, gzip: zlib.gunzipSync,
                    identity: (body) => body};

  const cases = [
    {accepts: 'gzip, deflate, br', sent: 'br'},
    {accepts: 'gzip', sent: 'gzip'},
    {accepts: 'br;q=0, gzip;q=0.8', sent: 'gzip'},
    {accepts: 'BR', sent: 'br'},
    {accepts: 'deflate', sent: 'identity'},
    {accepts: undefined, sent: 'identity'},
  ];
  for (const {accepts, sent} of cases) {
    test(`to a browser accepting ${accepts ?? 'nothing said'} goes ${sent}`, async () => {
      const {headers, body} = await get('/blikotary.js', accepts ? {'Accept-Encoding': accepts} : {});
      assert.equal(headers['content-encoding'], sent === 'identity' ? undefined : sent);
      assert.equal(headers.vary, 'Accept-Encoding');
      assert.equal(headers['content-type'], 'text/javascript');
      assert.equal(Number(headers['content-length']), body.length);
      assert.equal(decoders[sent](body).toString(), script);
    });
  }

  test('with no compressed copy goes as it is, with no Vary', async () => {
    const {headers, body} = await get('/', {'Accept-Encoding': 'gzip, br'});
    assert.equal(headers['content-encoding'], undefined);
    assert.equal(headers.vary, undefined);
    assert.match(body.toString(), /the page/);
  });

  test('the browser has already is a 304, for that encoding alone', async () => {
    const gzip = {'Accept-Encoding': 'gzip'};
    const {headers} = await get('/blikotary.js', gzip);
    assert.equal(headers['cache-control'], 'no-cache');
    const again = await get('/blikotary.js', {...gzip, 'If-None-Match': headers.etag});
    assert.equal(again.status, 304);
    assert.equal(again.body.length, 0);
    assert.equal(again.headers.vary, 'Accept-Encoding');
    const otherEncoding = await get('/blikotary.js', {'If-None-Match': headers.etag});
    assert.equal(otherEncoding.status, 200);
    assert.equal(otherEncoding.body.toString(), script);
  });

  test('to HEAD is its headers alone', async () => {
    const {headers, body} = await get('/blikotary.js', {'Accept-Encoding': 'gzip'}, 'HEAD');
    assert.equal(headers['content-encoding'], 'gzip');
    assert.equal(Number(headers['content-length']), zlib.gzipSync(script).length);
    assert.equal(body.length, 0);
  });
});
