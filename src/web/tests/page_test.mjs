// The page in a real browser: every expected game the terminal edition is
// held to (tests/games), then what only the page has: its files, the end of
// a run with a fresh start, the cursor shown only while the line editor
// waits, and the grid as real text.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import {after, before, describe, test} from 'node:test';

import {ExpectedGames, upTo} from './expected_games.mjs';
import {
  breakWays, launchBrowser, PageSession, play, siteFolder, waitTimeout,
} from './page_session.mjs';
import {StaticServer} from './static_server.mjs';

const games = new ExpectedGames();
let server;
let browser;

before(async () => {
  assert.ok(fs.existsSync(`${siteFolder}/index.html`), `no page in ${siteFolder}: make web`);
  server = await StaticServer.start(siteFolder);
  browser = await launchBrowser();
});

after(async () => {
  await browser?.close();
  await server?.close();
});

// A fresh page for `body`, closed after it whatever happens; no error may
// have been thrown in it. `prepare` sees the page before it loads.
async function withPage(width, body, prepare = undefined) {
  const session = await PageSession.open(browser, server.url, width, prepare);
  try {
    await body(session);
    assert.deepEqual(session.errors, [], 'errors thrown in the page');
  } finally {
    await session.close();
  }
}

const usesBreak = (run) => run.steps.some((step) => step.keys?.some((key) => key.name === 'Break'));

// Each run on a page of its own, a few at a time.
describe('the expected games', {concurrency: 4}, () => {
  for (const run of games.runs) {
    for (const way of usesBreak(run) ? breakWays : [null]) {
      test(`${run.group}/${run.name}${way ? ` (${way})` : ''}`, () =>
        withPage(run.width, async (session) => {
          session.breakWay = way ?? session.breakWay;
          await play(session, games, run);
        }));
    }
  }
});

describe('the page', () => {
  test('is its four files, and it fetches nothing else', async () => {
    const files = fs.readdirSync(siteFolder).sort();
    const font = files.filter((name) => /\.(woff2?|ttf|otf)$/.test(name));
    assert.deepEqual(files.filter((name) => !font.includes(name)),
                     ['blikotary.css', 'blikotary.js', 'blikotary.wasm', 'index.html']);
    assert.ok(font.length <= 1, `more than one font file: ${font}`);
    await withPage(80, async (session) => {
      await play(session, games, games.run('short_game'));
      const elsewhere = session.requested.filter((url) => !url.startsWith(server.origin));
      assert.deepEqual(elsewhere, [], 'fetched from elsewhere');
      const names = session.requested.map((url) => new URL(url).pathname);
      for (const name of names) {
        assert.ok(name === '/' || files.includes(name.slice(1)), `fetched ${name}`);
      }
    });
  });

  // A fresh run as a new process would start it: the same title, the same
  // secret for the same seed, the instructions offered again.
  test('starts a fresh run after the end, by its button or by Enter', () =>
    withPage(80, async (session) => {
      const shortGame = games.run('short_game');
      await play(session, games, shortGame);
      await session.click('#restart');
      await play(session, games, shortGame);
      await session.press({name: 'Enter'});
      await play(session, games, games.run('instructions'));
    }));

  // Sampled at every animation frame from the first, as a player sees it:
  // between a key and the next wait the page may show the last frame still,
  // so only the states that last are held to a look.
  test('shows the cursor while the line editor waits, never before the start or after the end',
       () => withPage(80, async (session) => {
         await play(session, games, games.run('lost_game'));
         await session.page.evaluate(() => new Promise(requestAnimationFrame));
         const frames = await session.page.evaluate(() => window.framesSeen);
         const seen = [...new Set(frames.map(
             (frame) => `${frame.state} ${frame.shown ? 'shown' : 'hidden'}`))].sort();
         assert.ok(seen.includes('waiting shown'), `seen: ${seen}`);
         assert.ok(seen.includes('ended hidden'), `seen: ${seen}`);
         for (const wrong of ['waiting hidden', 'ended shown', 'starting shown']) {
           assert.ok(!seen.includes(wrong), `a frame with ${wrong}; seen: ${seen}`);
         }
       }, (page) => page.evaluateOnNewDocument(() => {
         window.framesSeen = [];
         const sample = () => {
           const cursor = document.getElementById('cursor');
           if (cursor) {
             window.framesSeen.push({shown: !cursor.hidden, state: document.body.dataset.state});
           }
           requestAnimationFrame(sample);
         };
         requestAnimationFrame(sample);
       })));

  // The 40-column screen is the phone's, held upright.
  test('brings up the keyboard of a touch screen when the grid is tapped', () =>
    withPage(40, async (session) => {
      const title = games.run('short_game').steps[0];
      await session.shows(upTo(games.rows(title.screen), title.cursor), title.cursor);
      const middle = await session.middleOf('#screen');
      await session.page.touchscreen.tap(middle.x, middle.y);
      await session.page.waitForFunction(() => document.activeElement?.id === 'keyboard',
                                         {timeout: waitTimeout});
    }));

  test('shows the grid as real text, selectable and copyable', () =>
    withPage(80, async (session) => {
      const title = games.run('short_game').steps[0];
      await session.shows(upTo(games.rows(title.screen), title.cursor), title.cursor);
      const looks = await session.page.evaluate(() => {
        const row = document.querySelector('#screen .row');
        const style = getComputedStyle(row);
        const range = document.createRange();
        range.selectNodeContents(row);
        const selection = window.getSelection();
        selection.removeAllRanges();
        selection.addRange(range);
        return {whiteSpace: style.whiteSpace, userSelect: style.userSelect,
                selected: selection.toString()};
      });
      assert.equal(looks.whiteSpace, 'pre');
      assert.notEqual(looks.userSelect, 'none');
      assert.equal(looks.selected, games.rows(title.screen)[0].padEnd(80, ' '));
    }));
});
