// The web edition's budgets, printed as the whole-run benchmark prints its
// own and failing the run when one is missed: the bytes of the hosted folder
// and of the single file, the program's memory at the first prompt, the title
// painted against a floor page of our own, key to echo, a 1 MiB paste, the
// cursor's blink against the CSS blink the page had before, and a page with
// no cursor doing nothing. Each limit is written once, in the table below.
import fs from 'node:fs';
import path from 'node:path';
import {fileURLToPath} from 'node:url';
import zlib from 'node:zlib';

import {ExpectedGames, upTo} from '../src/web/tests/expected_games.mjs';
import {launchBrowser, PageSession, play, siteFolder} from '../src/web/tests/page_session.mjs';
import {StaticServer} from '../src/web/static_server.mjs';

const benchFolder = path.dirname(fileURLToPath(import.meta.url));
const singleFile = path.resolve(siteFolder, '..', 'blikotary.html');
const loads = 15;
const blinkMilliseconds = 5000;
const stillMilliseconds = 2000;
// A page's own start (compiling, first frames) is over by then.
const settleMilliseconds = 1000;
const frameMilliseconds = 1000 / 60;
const pasteBytes = 1 << 20;

const budgets = [
  {name: 'hosted', rule: 'hosted folder, gzip <= %g KiB', limit: 32},
  {name: 'single', rule: 'single file, gzip <= %g KiB', limit: 64},
  {name: 'memory', rule: 'program memory at the first prompt <= %g MiB', limit: 2},
  {name: 'title', rule: 'title painted, median <= %g x the floor page', limit: 1.5},
  {name: 'echo_median', rule: 'key to echo, median <= %g ms', limit: 4},
  {name: 'echo_max', rule: 'key to echo, max <= %g ms (one frame)', limit: frameMilliseconds},
  {name: 'paste', rule: '1 MiB pasted at a prompt, settled <= %g ms', limit: 1000},
  {name: 'blink_cpu', rule: 'cursor blinking: browser CPU <= %g x the CSS blink', limit: 0.25},
  {name: 'no_cursor', rule: 'no cursor shown: <= %g timers and frames', limit: 0},
];

let failed = 0;

function check(name, appliedTo, figures, keeps) {
  const budget = budgets.find((each) => each.name === name);
  const pass = keeps(budget.limit);
  failed += pass ? 0 : 1;
  const rule = budget.rule.replace('%g', String(Number(budget.limit.toPrecision(6))));
  const label = `${rule} (${appliedTo})`;
  console.log(`  ${(pass ? 'PASS' : 'FAIL').padEnd(4)} ${label.padEnd(64)} ${figures}`);
}

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
}

const kib = (bytes) => (bytes / 1024).toFixed(1);

// A file as a server sends it compressed, at gzip's default level.
const gzipSize = (file) => zlib.gzipSync(fs.readFileSync(file)).length;

// Counts the timer and animation frame callbacks the page runs, from before
// its own script starts.
function countCallbacks() {
  window.callbacksRun = 0;
  for (const name of ['setTimeout', 'setInterval', 'requestAnimationFrame']) {
    const original = window[name];
    window[name] = function (callback, ...rest) {
      if (typeof callback !== 'function') {
        return original.call(this, callback, ...rest);
      }
      return original.call(this, function (...given) {
        window.callbacksRun += 1;
        return callback.apply(this, given);
      }, ...rest);
    };
  }
}

// The CPU every process of the browser spent, in milliseconds.
async function browserCpuMilliseconds(browserSession) {
  const {processInfo} = await browserSession.send('SystemInfo.getProcessInfo');
  return processInfo.reduce((sum, each) => sum + each.cpuTime * 1000, 0);
}

// The browser's CPU while `page` sits still for `milliseconds`, and the
// callbacks its script ran meanwhile.
async function sitStill(browserSession, page, milliseconds) {
  await new Promise((resolve) => setTimeout(resolve, settleMilliseconds));
  const before = {cpu: await browserCpuMilliseconds(browserSession),
                  callbacks: await page.evaluate(() => window.callbacksRun ?? 0)};
  await new Promise((resolve) => setTimeout(resolve, milliseconds));
  return {cpu: await browserCpuMilliseconds(browserSession) - before.cpu,
          callbacks: await page.evaluate(() => window.callbacksRun ?? 0) - before.callbacks};
}

// Navigation to the first contentful paint, which on both pages is the title.
async function titlePainted(context, url) {
  const page = await context.newPage();
  await page.goto(url);
  const painted = await page.waitForFunction(() =>
    performance.getEntriesByName('first-contentful-paint')[0]?.startTime);
  const milliseconds = await painted.jsonValue();
  await page.close();
  return milliseconds;
}

const games = new ExpectedGames();
const shortGame = games.run('short_game');
const title = shortGame.steps[0];

const server = await StaticServer.start(siteFolder);
const benchServer = await StaticServer.start(benchFolder);
const browser = await launchBrowser();
const browserSession = await browser.target().createCDPSession();
try {
  console.log('\nWeb budgets');
  const files = fs.readdirSync(siteFolder).sort()
      .map((name) => ({name, gzip: gzipSize(path.join(siteFolder, name))}));
  const hosted = files.reduce((sum, each) => sum + each.gzip, 0);
  check('hosted', files.map((each) => each.name).join(' '),
        `${kib(hosted)} KiB (` + files.map((each) => `${each.name} ${kib(each.gzip)}`).join(', ') +
        ')', (limit) => hosted <= limit * 1024);
  const single = gzipSize(singleFile);
  check('single', path.basename(singleFile), `${kib(single)} KiB`,
        (limit) => single <= limit * 1024);

  // Loads of the page and of the floor, one after the other, each in a
  // context of its own so that nothing is cached.
  const painted = {page: [], floor: []};
  for (let load = 0; load < loads; ++load) {
    for (const [which, url] of [['page', server.url], ['floor', `${benchServer.url}floor.html`]]) {
      const context = await browser.createBrowserContext();
      painted[which].push(await titlePainted(context, url));
      await context.close();
    }
  }
  const pageMedian = median(painted.page);
  const floorMedian = median(painted.floor);
  check('title', `${loads} loads each`,
        `${(pageMedian / floorMedian).toFixed(2)} x: page ${pageMedian.toFixed(1)} ms, ` +
        `floor ${floorMedian.toFixed(1)} ms`,
        (limit) => pageMedian <= limit * floorMedian);

  const echoes = [];
  let memory = null;
  for (let load = 0; load < 3; ++load) {
    const context = await browser.createBrowserContext();
    const session = await PageSession.open(context, server.url);
    await session.shows(upTo(games.rows(title.screen), title.cursor), title.cursor);
    memory ??= await session.page.evaluate(() => HEAPU8.length);
    await play(session, games, shortGame);
    echoes.push(...await session.page.evaluate(
        () => performance.getEntriesByName('key-to-echo').map((entry) => entry.duration)));
    await context.close();
  }
  check('memory', 'the instructions question', `${kib(memory)} KiB`,
        (limit) => memory <= limit * 1024 * 1024);
  if (echoes.length === 0) {
    throw new Error('the page measured no key-to-echo');
  }
  const echoMedian = median(echoes);
  const echoMax = Math.max(...echoes);
  check('echo_median', `${echoes.length} keys of the short game`,
        `median ${echoMedian.toFixed(2)} ms`, (limit) => echoMedian <= limit);
  check('echo_max', `${echoes.length} keys of the short game`, `max ${echoMax.toFixed(2)} ms`,
        (limit) => echoMax <= limit);

  // The phone keyboard's paste, the one that hung the tab: from the call to
  // the line's last character on the screen.
  {
    const context = await browser.createBrowserContext();
    const session = await PageSession.open(context, server.url);
    await session.shows(upTo(games.rows(title.screen), title.cursor), title.cursor);
    await session.page.focus('#keyboard');
    const text = '1'.repeat(pasteBytes);
    const start = performance.now();
    await session.page.keyboard.sendCharacter(text);
    await session.page.waitForFunction(() => document.getElementById('screen').textContent
        .includes('1'.repeat(38)), {polling: 'mutation'});
    const settled = performance.now() - start;
    check('paste', 'through the input box, at the instructions question',
          `${settled.toFixed(0)} ms`, (limit) => settled <= limit);
    await context.close();
  }

  // The blink at the instructions question; the page's end, where no cursor
  // is shown; then the CSS blink, beside the ended page.
  const context = await browser.createBrowserContext();
  const session = await PageSession.open(context, server.url, 80,
                                         (page) => page.evaluateOnNewDocument(countCallbacks));
  await session.shows(upTo(games.rows(title.screen), title.cursor), title.cursor);
  const blinking = await sitStill(browserSession, session.page, blinkMilliseconds);
  await session.press({name: 'Break'});
  await session.page.waitForFunction(() => document.body.dataset.state === 'ended');
  const still = await sitStill(browserSession, session.page, stillMilliseconds);
  const cssPage = await context.newPage();
  await cssPage.setViewport({width: 1024, height: 768});
  await cssPage.goto(`${benchServer.url}css_blink.html`);
  const css = await sitStill(browserSession, cssPage, blinkMilliseconds);
  check('blink_cpu', `${blinkMilliseconds / 1000} s each`,
        `${(blinking.cpu / css.cpu).toFixed(2)} x: ${blinking.cpu.toFixed(0)} ms, ` +
        `CSS blink ${css.cpu.toFixed(0)} ms`, (limit) => blinking.cpu <= limit * css.cpu);
  check('no_cursor', `${stillMilliseconds / 1000} s at the end`,
        `${still.callbacks} callbacks run, browser CPU ${still.cpu.toFixed(0)} ms`,
        (limit) => still.callbacks <= limit);
  await context.close();
} finally {
  await browser.close();
  await server.close();
  await benchServer.close();
}
console.log(`  ${budgets.length - failed} of ${budgets.length} web budgets kept`);
process.exit(failed === 0 ? 0 : 1);
