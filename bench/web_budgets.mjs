// The web edition's budgets, in Chromium, printed as the whole-run benchmark
// prints its own and failing the run when one is missed: the bytes of the
// hosted folder and of the single file, the program's memory at the first
// prompt, the title painted against floor pages of the same layout (hosted,
// and in one file), key to echo, a 1 MiB paste, the cursor's blink against a
// floor page that blinks one cell by CSS at the same pace, and a page with no
// cursor doing nothing. A page and its floor are measured by turns, and held
// to the median of the ratios of each pair, printed with their quartiles and
// range. The browser's CPU is that of the processes doing the tab's work
// (TabCpu). Each limit is written once, in the table below. Only the budgets
// named on the command line are run, or all of them when none is named;
// --settled loads each title in a window whose own start is over.
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {fileURLToPath, pathToFileURL} from 'node:url';
import zlib from 'node:zlib';

import {launch} from '../src/web/tests/chromium_driver.mjs';
import {ExpectedGames, upTo} from '../src/web/tests/expected_games.mjs';
import {PageSession, play, siteFolder, viewports} from '../src/web/tests/page_session.mjs';
import {inlineProgram} from '../src/web/inline_program.mjs';
import {StaticServer} from '../src/web/static_server.mjs';
import {QuietBrowser} from './quiet_browser.mjs';
import {TabCpu} from './tab_cpu.mjs';

const benchFolder = path.dirname(fileURLToPath(import.meta.url));
const singleFile = path.resolve(siteFolder, '..', 'blikotary.html');
// The floor page's module, built by make bench (BLIKOTARY_FLOOR_WASM).
const floorWasm = process.env.BLIKOTARY_FLOOR_WASM;
// A load's time to its title varies by a third from one to the next, more
// than the budget's margin: each median takes this many pairs (at 40, two
// runs' medians were 0.1 apart). A new window's start takes the browser's CPU
// for some hundreds of milliseconds and slows a load during it by as much in
// its first 20-30 ms, the floor's as much as the page's, which brings their
// ratio nearer to 1; --settled waits for it to end before each load, which
// costs 0.4 s a load, and takes fewer pairs.
const settled = process.argv.includes('--settled');
const loads = settled ? 60 : 100;
// A blink's CPU in a window of a few seconds varies by half with the load of
// the machine around it, and the browser process has bursts of its own: many
// short pairs, each two windows side by side.
const blinkPairs = 20;
const blinkMilliseconds = 3000;
// A tab brought to the front draws itself whole once.
const frontMilliseconds = 1000;
const stillMilliseconds = 2000;
// A new window's start (the renderer of its address bar's popup, the
// browser's work for it) and a page's own (compiling, first frames, its
// service worker's install) are over 2 s after the load.
const settleMilliseconds = 3000;
const frameMilliseconds = 1000 / 60;
const pasteBytes = 1 << 20;

const budgets = [
  {name: 'hosted', rule: 'hosted folder, gzip <= %g KiB', limit: 32},
  {name: 'single', rule: 'single file, gzip <= %g KiB', limit: 64},
  {name: 'memory', rule: 'program memory at the first prompt <= %g MiB', limit: 2},
  {name: 'title', rule: 'title painted, median <= %g x the floor page', limit: 1.3},
  {name: 'single_title', rule: 'one file\'s title painted, median <= %g x its floor', limit: 1.3},
  {name: 'echo_median', rule: 'key to echo, median <= %g ms', limit: 4},
  {name: 'echo_max', rule: 'key to echo, max <= %g ms (one frame)', limit: frameMilliseconds},
  {name: 'paste', rule: '1 MiB pasted at a prompt, settled <= %g ms', limit: 1000},
  {name: 'blink_cpu', rule: 'cursor blinking: browser CPU, median <= %g x a CSS blink',
   limit: 1.15},
  {name: 'no_cursor', rule: 'no cursor shown: <= %g timers and frames', limit: 0},
];

const named = process.argv.slice(2).filter((each) => each !== '--settled');
for (const name of named) {
  if (!budgets.some((each) => each.name === name)) {
    throw new Error(`no web budget is named ${name}`);
  }
}
// Whether any of these budgets is to be run.
const runs = (...names) => named.length === 0 || names.some((name) => named.includes(name));

let failed = 0;
let checked = 0;

function check(name, appliedTo, figures, keeps) {
  // A budget measured with a named one, from the same runs, is not reported.
  if (!runs(name)) {
    return;
  }
  const budget = budgets.find((each) => each.name === name);
  const pass = keeps(budget.limit);
  failed += pass ? 0 : 1;
  checked += 1;
  const rule = budget.rule.replace('%g', String(Number(budget.limit.toPrecision(6))));
  const label = `${rule} (${appliedTo})`;
  console.log(`  ${(pass ? 'PASS' : 'FAIL').padEnd(4)} ${label.padEnd(64)} ${figures}`);
}

// The value a `fraction` of the way from the lowest to the highest, between
// the two nearest values.
function quantile(values, fraction) {
  const sorted = [...values].sort((a, b) => a - b);
  const at = fraction * (sorted.length - 1);
  const below = Math.floor(at);
  const above = Math.min(below + 1, sorted.length - 1);
  return sorted[below] + (sorted[above] - sorted[below]) * (at - below);
}

const median = (values) => quantile(values, 0.5);

// "0.86x (quartiles 0.80-0.92, range 0.70-1.05)".
const ratioSpread = (ratios) =>
  `${median(ratios).toFixed(2)}x (quartiles ${quantile(ratios, 0.25).toFixed(2)}-` +
  `${quantile(ratios, 0.75).toFixed(2)}, range ${Math.min(...ratios).toFixed(2)}-` +
  `${Math.max(...ratios).toFixed(2)})`;

// "95.1 ms (quartiles 90.2-99.0)".
const figureSpread = (values, unit, digits = 1) =>
  `${median(values).toFixed(digits)} ${unit} (quartiles ` +
  `${quantile(values, 0.25).toFixed(digits)}-${quantile(values, 0.75).toFixed(digits)})`;

const sleep = (milliseconds) => new Promise((resolve) => setTimeout(resolve, milliseconds));

// `measure` of the page and of its floor by turns, `pairs` times, the one
// that goes first changing each time: the ratio of each pair, and each one's
// figures.
async function pairedRatios(pairs, measure) {
  const ratios = [];
  const page = [];
  const floor = [];
  for (let pair = 0; pair < pairs; ++pair) {
    const order = pair % 2 ? ['floor', 'page'] : ['page', 'floor'];
    const taken = {};
    for (const which of order) {
      taken[which] = await measure(which);
    }
    page.push(taken.page);
    floor.push(taken.floor);
    ratios.push(taken.page / taken.floor);
  }
  return {ratio: median(ratios), ratios, page, floor};
}

const ratioFigures = (paired, unit, floorName) =>
  `${ratioSpread(paired.ratios)}: page ${figureSpread(paired.page, unit)}, ` +
  `${floorName} ${figureSpread(paired.floor, unit)}`;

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

// The browser's CPU while `page` sits still for `milliseconds`, once it has
// settled, and the callbacks its script ran meanwhile.
async function sitStill(page, milliseconds) {
  const tabCpu = await TabCpu.of(browserSession, page);
  await sleep(settleMilliseconds);
  const callbacksBefore = await page.evaluate(() => window.callbacksRun ?? 0);
  const cpu = await tabCpu.spentDuring(() => sleep(milliseconds));
  return {cpu, callbacks: await page.evaluate(() => window.callbacksRun ?? 0) - callbacksBefore};
}

// Navigation to the first contentful paint, which on every page here is the
// title; in a context of its own, so that nothing is cached. Read from the
// browser's trace: the page's own entry for it is rounded up to 4 ms, a tenth
// of the figure. Awaited by an observer in the page, not by polling it, which
// would run in its frames.
async function titlePainted(url) {
  const context = await browser.newContext();
  const tab = await context.newTab();
  await tab.page.tracing.start({categories: ['loading', 'blink.user_timing']});
  if (settled) {
    await quietBrowser.settle();
  }
  await tab.goto(url);
  await tab.evaluate(() => new Promise((resolve) => new PerformanceObserver((list, observer) => {
    if (list.getEntriesByName('first-contentful-paint').length > 0) {
      observer.disconnect();
      resolve();
    }
  }).observe({type: 'paint', buffered: true})));
  const trace = JSON.parse(Buffer.from(await tab.page.tracing.stop()).toString('utf8'));
  await context.close();
  const navigation = trace.traceEvents.find((event) => event.name === 'navigationStart' &&
      event.args?.data?.isLoadingMainFrame && event.args.data.documentLoaderURL === url);
  const painted = trace.traceEvents.find((event) => event.name === 'firstContentfulPaint' &&
      event.args?.frame === navigation?.args.frame);
  if (!painted) {
    throw new Error(`the trace of ${url} holds no first contentful paint`);
  }
  return (painted.ts - navigation.ts) / 1000;
}

// The floor pages, the page's own index.html with the floor's script and
// module in place of the program: its styles and its elements, so the same
// layout, without what is not (the manifest, the service worker's
// registration). The hosted one (index.html, floor.js, floor.wasm) in a folder
// of its own, and the one file with its script and module inline, as the
// page's single file carries them.
function floorPages() {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'blikotary-floor-'));
  const site = path.join(folder, 'site');
  fs.mkdirSync(site);
  fs.copyFileSync(path.join(benchFolder, 'floor_page', 'floor.js'), path.join(site, 'floor.js'));
  fs.copyFileSync(floorWasm, path.join(site, 'floor.wasm'));
  const replaced = (text, pattern, by) => {
    if (!pattern.test(text)) {
      throw new Error(`the page's index.html holds no ${pattern}: the floor would not be its layout`);
    }
    return text.replace(pattern, by);
  };
  let hosted = fs.readFileSync(path.join(siteFolder, 'index.html'), 'utf8');
  hosted = replaced(hosted, /<link rel="manifest"[^>]*>\n/, '');
  hosted = replaced(hosted, /<script>[^<]*serviceWorker[^<]*<\/script>\n/, '');
  hosted = replaced(hosted, /href="blikotary\.wasm"/, 'href="floor.wasm"');
  hosted = replaced(hosted, /<script src="blikotary\.js"/, '<script src="floor.js"');
  fs.writeFileSync(path.join(site, 'index.html'), hosted);
  const script = fs.readFileSync(path.join(site, 'floor.js'), 'utf8');
  let single = replaced(hosted, /<link rel="preload"[^>]*>\n/, '');
  single = replaced(single, /<script src="floor\.js" async blocking="render"><\/script>/,
                    inlineProgram('floorProgram', fs.readFileSync(floorWasm)) + '\n' +
                    `<script>${script}</script>`);
  fs.writeFileSync(path.join(folder, 'floor.html'), single);
  return {folder, site, single: path.join(folder, 'floor.html')};
}

async function titleBudget(floorServer) {
  const paired = await pairedRatios(loads, (which) =>
    titlePainted(which === 'page' ? server.url : floorServer.url));
  check('title', `${loads} pairs of loads${settled ? ', settled' : ''}`,
        ratioFigures(paired, 'ms', 'floor'), (limit) => paired.ratio <= limit);
}

async function singleFileBudget(floors) {
  const paired = await pairedRatios(loads, (which) =>
    titlePainted(pathToFileURL(which === 'page' ? singleFile : floors.single).href));
  check('single_title', `${loads} pairs of loads from disk${settled ? ', settled' : ''}`,
        ratioFigures(paired, 'ms', 'floor'), (limit) => paired.ratio <= limit);
}

// The browser's CPU while the page blinks its cursor at its first prompt,
// against the floor's CSS blink: both loaded once, as two tabs of one window
// on two sites (so in two renderers), and shown by turns, the hidden one
// drawing nothing. The page without the tests' recorder of its frames, which
// would run at each blink.
async function blinkBudget() {
  const context = await browser.newContext();
  const tabs = {page: await context.newTab(), floor: await context.newTab()};
  for (const tab of Object.values(tabs)) {
    await tab.setWindow(viewports[80]);
  }
  await tabs.page.goto(server.url);
  await tabs.page.page.waitForFunction(() => document.body.dataset.state === 'waiting' &&
                                             !document.getElementById('cursor').hidden);
  await tabs.page.evaluate(() => navigator.serviceWorker.ready);
  await tabs.floor.goto(`${floorSiteServer.url}css_blink.html`);
  const tabCpus = {page: await TabCpu.of(browserSession, tabs.page.page),
                   floor: await TabCpu.of(browserSession, tabs.floor.page)};
  if (tabCpus.page.pids.renderer === tabCpus.floor.pids.renderer) {
    throw new Error('the page and the CSS blink share a renderer');
  }
  await sleep(settleMilliseconds);
  const spent = {page: [], floor: []};
  const paired = await pairedRatios(blinkPairs, async (which) => {
    const other = which === 'page' ? 'floor' : 'page';
    await tabs[which].page.bringToFront();
    await sleep(frontMilliseconds);
    if (await tabs[other].evaluate(() => document.visibilityState) !== 'hidden') {
      throw new Error(`the ${other} stayed visible behind the ${which}`);
    }
    const cpu = await tabCpus[which].spentDuring(() => sleep(blinkMilliseconds));
    spent[which].push(cpu);
    return cpu.total;
  });
  await context.close();
  check('blink_cpu', `${blinkPairs} pairs of ${blinkMilliseconds / 1000} s`,
        ratioFigures(paired, 'ms', 'CSS blink'), (limit) => paired.ratio <= limit);
  const processes = (which) => ['renderer', 'gpu', 'browser'].map((name) =>
    `${name} ${median(spent[which].map((each) => each[name])).toFixed(1)}`).join(', ');
  console.log(`       medians, ms: page ${processes('page')}; CSS blink ${processes('floor')}`);
}

const games = new ExpectedGames();
const shortGame = games.run('short_game');
const title = shortGame.steps[0];

const server = await StaticServer.start(siteFolder);
// Another loopback address is another site, whose pages Chromium renders in
// a process of their own.
const floorSiteServer = await StaticServer.start(benchFolder, {host: '127.0.0.2'});
const floors = floorPages();
const floorServer = await StaticServer.start(floors.site);
const browser = await launch();
const browserSession = await browser.puppeteer.target().createCDPSession();
const quietBrowser = new QuietBrowser(browser.puppeteer.process().pid);
try {
  console.log('\nWeb budgets');
  if (runs('hosted', 'single')) {
    // make web writes a .gz and a .br copy beside each file: each counts once.
    const files = fs.readdirSync(siteFolder).filter((name) => !/\.(gz|br)$/.test(name)).sort()
        .map((name) => ({name, gzip: gzipSize(path.join(siteFolder, name))}));
    const hosted = files.reduce((sum, each) => sum + each.gzip, 0);
    check('hosted', files.map((each) => each.name).join(' '),
          `${kib(hosted)} KiB (` + files.map((each) => `${each.name} ${kib(each.gzip)}`).join(', ') +
          ')', (limit) => hosted <= limit * 1024);
    const single = gzipSize(singleFile);
    check('single', path.basename(singleFile), `${kib(single)} KiB`,
          (limit) => single <= limit * 1024);
  }

  if (runs('title')) {
    await titleBudget(floorServer);
  }
  if (runs('single_title')) {
    await singleFileBudget(floors);
  }

  if (runs('memory', 'echo_median', 'echo_max')) {
    const echoes = [];
    let memory = null;
    for (let load = 0; load < 3; ++load) {
      const context = await browser.newContext();
      const session = await PageSession.open(context, server.url);
      await session.shows(upTo(games.rows(title.screen), title.cursor), title.cursor);
      memory ??= await session.evaluate(() => HEAPU8.length);
      await play(session, games, shortGame);
      echoes.push(...await session.evaluate(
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
          `median ${figureSpread(echoes, 'ms', 2)}`, (limit) => echoMedian <= limit);
    check('echo_max', `${echoes.length} keys of the short game`, `max ${echoMax.toFixed(2)} ms`,
          (limit) => echoMax <= limit);
  }

  if (runs('paste')) {
    // The phone keyboard's paste, the one that hung the tab: from the call to
    // the line's last character on the screen.
    const context = await browser.newContext();
    const session = await PageSession.open(context, server.url);
    await session.shows(upTo(games.rows(title.screen), title.cursor), title.cursor);
    await session.focus('#keyboard');
    const text = '1'.repeat(pasteBytes);
    const start = performance.now();
    await session.sendCharacter(text);
    await session.tab.page.waitForFunction(() => document.getElementById('screen').textContent
        .includes('1'.repeat(38)), {polling: 'mutation'});
    const settled = performance.now() - start;
    check('paste', 'through the input box, at the instructions question',
          `${settled.toFixed(0)} ms`, (limit) => settled <= limit);
    await context.close();
  }

  if (runs('blink_cpu')) {
    await blinkBudget();
  }

  if (runs('no_cursor')) {
    // The page's end, where no cursor is shown: nothing runs.
    const context = await browser.newContext();
    const session = await PageSession.open(context, server.url, 80,
                                           (tab) => tab.addInitScript(countCallbacks));
    await session.shows(upTo(games.rows(title.screen), title.cursor), title.cursor);
    await session.press({name: 'Break'});
    await session.waitUntil('the run does not end', () => document.body.dataset.state === 'ended');
    const still = await sitStill(session.tab.page, stillMilliseconds);
    check('no_cursor', `${stillMilliseconds / 1000} s at the end`,
          `${still.callbacks} callbacks run, browser CPU ${still.cpu.total.toFixed(1)} ms`,
          (limit) => still.callbacks <= limit);
    await context.close();
  }
} finally {
  await browser.close();
  await server.close();
  await floorSiteServer.close();
  await floorServer.close();
  fs.rmSync(floors.folder, {recursive: true, force: true});
}
console.log(`  ${checked - failed} of ${checked} web budgets kept`);
process.exit(failed === 0 ? 0 : 1);
