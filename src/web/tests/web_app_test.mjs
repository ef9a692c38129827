// The page as an app: installable, playing without a network after one
// visit, taking a changed site at a player's return, and light over the wire;
// the single file keeps neither manifest nor worker.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import net from 'node:net';
import os from 'node:os';
import path from 'node:path';
import {after, before} from 'node:test';
import {fileURLToPath} from 'node:url';

import {test} from './engine.mjs';
import {ExpectedGames} from './expected_games.mjs';
import {launchBrowser, PageSession, play, siteFolder} from './page_session.mjs';
import {finishSite} from '../finish_site.mjs';
import {StaticServer} from '../static_server.mjs';

const games = new ExpectedGames();
const workerSource = fileURLToPath(new URL('../service_worker.js', import.meta.url));
const kib = 1024;
let browser;
let copies;

before(async () => {
  assert.ok(fs.existsSync(`${siteFolder}/service_worker.js`), `no page in ${siteFolder}: make web`);
  browser = await launchBrowser();
  copies = fs.mkdtempSync(path.join(os.tmpdir(), 'blikotary-web-app-'));
});

after(async () => {
  await browser?.close();
  fs.rmSync(copies, {recursive: true, force: true});
});

// The built site in a folder of its own, for a test that changes it.
function siteCopy(name) {
  const copy = path.join(copies, name);
  fs.cpSync(siteFolder, copy, {recursive: true});
  return copy;
}

// The cache the worker keeps the files in, named by their hash.
const cacheOf = (site) =>
  /'(blikotary-[0-9a-f]{16})'/.exec(fs.readFileSync(path.join(site, 'service_worker.js'), 'utf8'))[1];

// Waits until the page's worker keeps `cache` and no other of the page's.
function keeps(session, cache) {
  return session.waitUntil(`the worker does not keep the files in ${cache} alone`,
                           async (name) => {
                             const names = (await caches.keys())
                                 .filter((each) => each.startsWith('blikotary-'));
                             return names.length === 1 && names[0] === name &&
                                    (await (await caches.open(name)).keys()).length === 6;
                           }, cache);
}

// A visit in `context` (or the browser's own): the page at `url`, `body` run
// on it, then closed.
async function visit(context, url, body) {
  const session = await PageSession.open(context, url);
  try {
    await body(session);
    assert.deepEqual(await session.errorsThrown(), [], 'errors thrown in the page');
  } finally {
    await session.close();
  }
}

// In the browser's own profile: a context of its own is private, where no
// page can be installed.
test('the browser finds the page installable', async () => {
  const server = await StaticServer.start(siteFolder);
  try {
    await visit(browser, server.url, async (session) => {
      await keeps(session, cacheOf(siteFolder));
      const {manifestErrors, installabilityErrors} = await session.installabilityErrors();
      assert.deepEqual(manifestErrors, []);
      assert.deepEqual(installabilityErrors, []);
    });
  } finally {
    await server.close();
  }
});

test('after one visit the page loads and plays with no server at all', async () => {
  const site = siteCopy('offline');
  const server = await StaticServer.start(site);
  const url = server.url;
  const context = await browser.newContext();
  try {
    await visit(context, url, (session) => keeps(session, cacheOf(site)));
    await server.close();
    await visit(context, url, (session) => play(session, games, games.run('short_game')));
  } finally {
    await context.close();
    await server.close();
  }
});

test('a changed site reaches a returning player, and is kept', async () => {
  const site = siteCopy('changed');
  const server = await StaticServer.start(site);
  const url = server.url;
  const context = await browser.newContext();
  try {
    await visit(context, url, (session) => keeps(session, cacheOf(site)));
    const index = path.join(site, 'index.html');
    fs.writeFileSync(index, fs.readFileSync(index, 'utf8')
        .replace('<title>blikotary</title>', '<title>blikotary, changed</title>'));
    finishSite(workerSource, site);
    // The return: the page as it was kept, while the new worker takes the
    // changed files; then, with no server, the changed page.
    await visit(context, url, (session) => keeps(session, cacheOf(site)));
    await server.close();
    await visit(context, url, async (session) => {
      assert.equal(await session.evaluate(() => document.title), 'blikotary, changed');
      await play(session, games, games.run('short_game'));
    });
  } finally {
    await context.close();
    await server.close();
  }
});

// Every byte make serve's server sends, headers included, through a proxy
// that counts them.
async function countingProxy(server) {
  const counted = {bytes: 0};
  const proxy = net.createServer((client) => {
    const upstream = net.connect(Number(new URL(server.origin).port), '127.0.0.1');
    upstream.on('data', (data) => {
      counted.bytes += data.length;
    });
    for (const [from, to] of [[client, upstream], [upstream, client]]) {
      from.pipe(to);
      from.on('error', () => to.destroy());
    }
  });
  await new Promise((resolve) => proxy.listen(0, '127.0.0.1', resolve));
  counted.url = `http://127.0.0.1:${proxy.address().port}/`;
  counted.close = () => new Promise((resolve) => proxy.close(resolve));
  return counted;
}

// A first visit: the page, the worker and what the worker keeps.
test('a first visit costs at most 32 KiB over the wire', async () => {
  const server = await StaticServer.start(siteFolder);
  const proxy = await countingProxy(server);
  const context = await browser.newContext();
  try {
    await visit(context, proxy.url, async (session) => {
      await keeps(session, cacheOf(siteFolder));
      await play(session, games, games.run('short_game'));
    });
    console.log(`a first visit: ${(proxy.bytes / kib).toFixed(1)} KiB over the wire`);
    assert.ok(proxy.bytes > 16 * kib && proxy.bytes <= 32 * kib, `${proxy.bytes} bytes`);
  } finally {
    await context.close();
    await proxy.close();
    await server.close();
  }
});

test('the hosted folder is at most 32 KiB gzip, its icon and worker included', () => {
  const own = fs.readdirSync(siteFolder).filter((name) => !/\.(gz|br)$/.test(name));
  assert.deepEqual(own.sort(), ['blikotary.js', 'blikotary.svg', 'blikotary.wasm', 'index.html',
                                'manifest.webmanifest', 'service_worker.js']);
  const gzip = own.reduce((sum, name) => sum + fs.statSync(path.join(siteFolder, `${name}.gz`)).size, 0);
  console.log(`the hosted folder: ${(gzip / kib).toFixed(1)} KiB gzip`);
  assert.ok(gzip <= 32 * kib, `${gzip} bytes`);
});

test('the single file has no manifest and no worker', () => {
  const single = fs.readFileSync(path.resolve(siteFolder, '..', 'blikotary.html'), 'utf8');
  assert.ok(!single.includes('manifest.webmanifest'));
  assert.ok(!single.includes('serviceWorker'));
});
