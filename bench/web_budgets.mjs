// The web edition's budgets, printed as the whole-run benchmark prints its
// own and failing the run when one is missed: the page's transfer size, the
// title painted after navigation, key to echo, and the page idle at a prompt.
// Each limit is written once, in the table below.
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';

import {ExpectedGames} from '../src/web/tests/expected_games.mjs';
import {launchBrowser, PageSession, play, siteFolder} from '../src/web/tests/page_session.mjs';
import {StaticServer} from '../src/web/static_server.mjs';

const loads = 15;
const idleMilliseconds = 3000;
const frameMilliseconds = 1000 / 60;

// The idle CPU limit holds the page's own work while it waits, measured with
// the cursor's blink paused: the blink is CSS and costs what the browser's
// compositor makes of it, which headless software rendering makes large, so
// it is printed beside, not budgeted. Waiting on a promise costs nothing;
// 30 ms over 3 s (1 % of a core) leaves room for the measurement's own
// protocol calls, and a page polling for keys with a timer, even every 50 ms,
// spends more.
const budgets = [
  {name: 'transfer', rule: 'page transfer, gzip <= %g KiB', limit: 96},
  {name: 'title', rule: 'navigation to title painted, median <= %g ms', limit: 150},
  {name: 'echo_median', rule: 'key to echo, median <= %g ms', limit: 4},
  {name: 'echo_max', rule: 'key to echo, max <= %g ms (one frame)', limit: frameMilliseconds},
  {name: 'idle_cpu', rule: 'idle at a prompt: renderer CPU <= %g ms', limit: 30},
  {name: 'idle_wakeups', rule: 'idle at a prompt: <= %g timers and frames', limit: 0},
];

let failed = 0;

function check(name, appliedTo, figures, keeps) {
  const budget = budgets.find((each) => each.name === name);
  const pass = keeps(budget.limit);
  failed += pass ? 0 : 1;
  const rule = budget.rule.replace('%g', String(Number(budget.limit.toPrecision(6))));
  const label = `${rule} (${appliedTo})`;
  console.log(`  ${(pass ? 'PASS' : 'FAIL').padEnd(4)} ${label.padEnd(56)} ${figures}`);
}

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
}

// Each file as a server sends it compressed, at gzip's default level.
function transferSizes() {
  return fs.readdirSync(siteFolder).sort().map((name) => {
    const bytes = fs.readFileSync(path.join(siteFolder, name));
    return {name, bytes: bytes.length, gzip: zlib.gzipSync(bytes).length};
  });
}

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

async function rendererCpuMilliseconds(browserSession) {
  const {processInfo} = await browserSession.send('SystemInfo.getProcessInfo');
  return processInfo.filter((each) => each.type === 'renderer')
      .reduce((sum, each) => sum + each.cpuTime * 1000, 0);
}

const games = new ExpectedGames();
const shortGame = games.run('short_game');
// The short game up to its second guess, where the page is left idle.
const toTheGuess = {...shortGame, steps: shortGame.steps.slice(0, 6)};

const server = await StaticServer.start(siteFolder);
const browser = await launchBrowser();
try {
  console.log('\nWeb budgets');
  const sizes = transferSizes();
  const total = sizes.reduce((sum, each) => sum + each.gzip, 0);
  check('transfer', sizes.map((each) => each.name).join(' '),
        `${(total / 1024).toFixed(1)} KiB (` +
        sizes.map((each) => `${each.name} ${(each.gzip / 1024).toFixed(1)}`).join(', ') + ')',
        (limit) => total <= limit * 1024);

  const painted = [];
  const echoes = [];
  for (let load = 0; load < loads; ++load) {
    const context = await browser.createBrowserContext();
    const session = await PageSession.open(context, server.url);
    await play(session, games, shortGame);
    const marks = await session.page.evaluate(() => ({
      painted: performance.getEntriesByName('title-painted').map((entry) => entry.startTime),
      echoes: performance.getEntriesByName('key-to-echo').map((entry) => entry.duration),
    }));
    if (marks.painted.length !== 1) {
      throw new Error(`the page marked title-painted ${marks.painted.length} times`);
    }
    painted.push(marks.painted[0]);
    echoes.push(...marks.echoes);
    await context.close();
  }
  const paintedMedian = median(painted);
  check('title', `${loads} loads`,
        `median ${paintedMedian.toFixed(1)} ms, from ${Math.min(...painted).toFixed(1)} to ` +
        `${Math.max(...painted).toFixed(1)} ms`,
        (limit) => paintedMedian <= limit);
  if (echoes.length === 0) {
    throw new Error('the page measured no key-to-echo');
  }
  const echoMedian = median(echoes);
  const echoMax = Math.max(...echoes);
  check('echo_median', `${echoes.length} keys of the short game`,
        `median ${echoMedian.toFixed(2)} ms`, (limit) => echoMedian <= limit);
  check('echo_max', `${echoes.length} keys of the short game`, `max ${echoMax.toFixed(2)} ms`,
        (limit) => echoMax <= limit);

  const context = await browser.createBrowserContext();
  const session = await PageSession.open(context, server.url, 80,
                                         (page) => page.evaluateOnNewDocument(countCallbacks));
  await play(session, games, toTheGuess);
  const browserSession = await browser.target().createCDPSession();
  const pageSession = await session.page.createCDPSession();
  await pageSession.send('Performance.enable');
  const taskMilliseconds = async () =>
    (await pageSession.send('Performance.getMetrics')).metrics
        .find((metric) => metric.name === 'TaskDuration').value * 1000;
  // The renderers' CPU, the main thread's tasks and the callbacks run while
  // the page waits.
  const idle = async () => {
    const before = {cpu: await rendererCpuMilliseconds(browserSession),
                    tasks: await taskMilliseconds(),
                    callbacks: await session.page.evaluate(() => window.callbacksRun)};
    await new Promise((resolve) => setTimeout(resolve, idleMilliseconds));
    return {callbacks: await session.page.evaluate(() => window.callbacksRun) - before.callbacks,
            tasks: await taskMilliseconds() - before.tasks,
            cpu: await rendererCpuMilliseconds(browserSession) - before.cpu};
  };
  const blink = await session.page.evaluate(
      () => getComputedStyle(document.getElementById('cursor')).animationName);
  const blinking = await idle();
  await session.page.addStyleTag({content: '#cursor { animation-play-state: paused; }'});
  const still = await idle();
  const seconds = `${idleMilliseconds / 1000} s at the guess prompt`;
  check('idle_cpu', `${seconds}, the blink paused`,
        `${still.cpu.toFixed(1)} ms; with the blink ${blinking.cpu.toFixed(1)} ms, ` +
        `${blinking.tasks.toFixed(1)} ms main-thread tasks`,
        (limit) => still.cpu <= limit);
  check('idle_wakeups', seconds, `${blinking.callbacks} callbacks run; the blink: CSS ${blink}`,
        (limit) => blinking.callbacks <= limit);
  await context.close();
} finally {
  await browser.close();
  await server.close();
}
console.log(`  ${budgets.length - failed} of ${budgets.length} web budgets kept`);
process.exit(failed === 0 ? 0 : 1);
