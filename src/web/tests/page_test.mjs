// The page in a real browser: every expected game the terminal edition is
// held to (tests/games), then what only the page has: its files, the end of
// a run with a fresh start, the cursor shown only while the line editor
// waits, the grid as real text, the browser's own keys, pastes, phones, the
// live region, and the page from disk.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import {pathToFileURL} from 'node:url';
import {after, before} from 'node:test';

import {describe, test} from './engine.mjs';
import {ExpectedGames, upTo} from './expected_games.mjs';
import {
  breakWays, launchBrowser, PageSession, play, siteFolder,
} from './page_session.mjs';
import {handOver, pressAtTheEnd, stampAhead} from './key_handover.mjs';
import {layout, outsideTheWindow, windowOf} from './window_layout.mjs';
import {StaticServer} from '../static_server.mjs';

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

// A fresh page at `url` for `body`, closed after it whatever happens; no
// error may have been thrown in it. `prepare` sees the tab before it loads.
async function withPageAt(url, body, width = 80, prepare = undefined) {
  const session = await PageSession.open(browser, url, width, prepare);
  try {
    await body(session);
    assert.deepEqual(await session.errorsThrown(), [], 'errors thrown in the page');
  } finally {
    await session.close();
  }
}

function withPage(width, body, prepare = undefined) {
  return withPageAt(server.url, body, width, prepare);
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
  test('is its three files and the app\'s three, and it fetches nothing else', async () => {
    const files = fs.readdirSync(siteFolder).sort();
    const font = files.filter((name) => /\.(woff2?|ttf|otf)$/.test(name));
    const compressed = (name) => /\.(gz|br)$/.test(name);
    assert.deepEqual(files.filter((name) => !font.includes(name) && !compressed(name)),
                     ['blikotary.js', 'blikotary.svg', 'blikotary.wasm', 'index.html',
                      'manifest.webmanifest', 'service_worker.js']);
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
      // A player clicks once the end is shown.
      await session.framePainted();
      await session.click('#restart');
      await play(session, games, shortGame);
      await session.framePainted();
      await session.press({name: 'Enter'});
      await play(session, games, games.run('instructions'));
    }));

  // Sampled at every animation frame from the first, as a player sees it:
  // between a key and the next wait the page may show the last frame still,
  // so only the states that last are held to a look.
  test('shows the cursor while the line editor waits, never before the start or after the end',
       () => withPage(80, async (session) => {
         await play(session, games, games.run('lost_game'));
         await session.evaluate(() => new Promise(requestAnimationFrame));
         const frames = await session.evaluate(() => window.framesSeen);
         const seen = [...new Set(frames.map(
             (frame) => `${frame.state} ${frame.shown ? 'shown' : 'hidden'}`))].sort();
         assert.ok(seen.includes('waiting shown'), `seen: ${seen}`);
         assert.ok(seen.includes('ended hidden'), `seen: ${seen}`);
         for (const wrong of ['waiting hidden', 'ended shown', 'starting shown']) {
           assert.ok(!seen.includes(wrong), `a frame with ${wrong}; seen: ${seen}`);
         }
       }, (tab) => tab.addInitScript(() => {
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

  // As older Chromium does, for a module of more than 4 KiB.
  test('plays where the browser compiles no large program on the page\'s own thread', () =>
    withPage(80, (session) => play(session, games, games.run('short_game')),
             (tab) => tab.addInitScript(() => {
               const Compiled = WebAssembly.Module;
               WebAssembly.Module = function (bytes) {
                 if (bytes.byteLength > 4096) {
                   throw new RangeError('WebAssembly.Compile is disallowed on the main thread');
                 }
                 return new Compiled(bytes);
               };
               WebAssembly.Module.prototype = Compiled.prototype;
             })));

  // The 40-column screen is the phone's, held upright.
  test('brings up the keyboard of a touch screen when the grid is tapped', () =>
    withPage(40, async (session) => {
      const title = games.run('short_game').steps[0];
      await session.shows(upTo(games.rows(title.screen), title.cursor), title.cursor);
      await session.tap('#screen');
      await session.waitUntil('the keyboard\'s input box has no focus',
                              () => document.activeElement?.id === 'keyboard');
    }));

  test('shows the grid as real text, selectable and copyable', () =>
    withPage(80, async (session) => {
      const title = games.run('short_game').steps[0];
      await session.shows(upTo(games.rows(title.screen), title.cursor), title.cursor);
      const looks = await session.evaluate(() => {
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

// Waits for the instructions question, the first wait of every run.
async function atTheQuestion(session) {
  const title = games.run('short_game').steps[0];
  await session.shows(upTo(games.rows(title.screen), title.cursor), title.cursor);
  return title;
}

// What the program's memory and stack stand at, from the page's own globals.
const machineState = (session) => session.evaluate(() => ({
  memory: HEAPU8.length, stack: stackSave(),
}));

describe('the keys', () => {
  // Whether the page left each key's default to the browser, seen after every
  // handler of the page ran; the test then keeps the browser from acting on
  // it, so that the page stays. A key the console gives no effect at any
  // prompt is the browser's; the line editor's keys and the break are the
  // game's. The break, last, ends the run.
  const pressedInTurn = (cases) => withPage(80, async (session) => {
    const title = await atTheQuestion(session);
    await session.evaluate(() => {
      window.defaults = [];
      window.addEventListener('keydown', (event) => {
        if (event.key !== 'Control') {
          window.defaults.push(`${event.ctrlKey ? 'Control+' : ''}${event.code} ` +
                               (event.defaultPrevented ? 'taken' : 'left'));
        }
        event.preventDefault();
      });
    });
    const pressed = [...cases, ['Control', 'Backslash', 'taken']];
    for (const [modifier, code] of pressed) {
      await session.pressKey(code, modifier);
    }
    const seen = await session.evaluate(() => window.defaults);
    assert.deepEqual(seen, pressed.map(([modifier, code, kept]) =>
      `${modifier ? 'Control+' : ''}${code} ${kept}`));
    await session.shows(upTo(games.rows(title.screen), title.cursor), title.cursor, 'ended');
  });
  const cases = [
    ['Control', 'Equal', 'left'], ['Control', 'Digit0', 'left'], ['Control', 'Minus', 'left'],
    [null, 'F5', 'left'], ['Control', 'KeyR', 'left'], ['Control', 'KeyL', 'left'],
    ['Control', 'KeyT', 'left'], ['Control', 'KeyW', 'left'], ['Control', 'Tab', 'left'],
    [null, 'F12', 'left'], ['Control', 'KeyA', 'left'], [null, 'F1', 'left'],
    [null, 'ArrowUp', 'left'], ['Control', 'ArrowLeft', 'left'], [null, 'CapsLock', 'left'],
    [null, 'ContextMenu', 'left'], ['Control', 'KeyV', 'left'],
    // The line editor's: typing, Backspace and Ctrl+H, the left arrow, Escape.
    [null, 'Digit5', 'taken'], [null, 'Backspace', 'taken'], [null, 'Digit5', 'taken'],
    ['Control', 'KeyH', 'taken'], [null, 'Digit5', 'taken'], [null, 'ArrowLeft', 'taken'],
    [null, 'Digit5', 'taken'], [null, 'Escape', 'taken'],
  ];
  // Keys that not every engine's driver can press, in a test of their own.
  const notEverywhere = ['CapsLock', 'ContextMenu'];
  test('leaves the browser the keys the console does not take, and only those', () =>
    pressedInTurn(cases.filter(([, code]) => !notEverywhere.includes(code))));
  test('leaves the browser CapsLock and the context-menu key', () =>
    pressedInTurn(cases.filter(([, code]) => notEverywhere.includes(code))));

  // Keys the line editor ignores, then an answer: the game goes on as ever.
  test('keeps its stack and memory over 100,000 keys', () =>
    withPage(80, async (session) => {
      await atTheQuestion(session);
      const before = await machineState(session);
      await session.evaluate(() => {
        for (let i = 0; i < 100000; ++i) {
          document.dispatchEvent(new KeyboardEvent('keydown', {key: 'ArrowRight', code: 'ArrowRight'}));
        }
      });
      assert.deepEqual(await machineState(session), before);
      await play(session, games, {...games.run('short_game'), steps: games.run('short_game').steps.slice(0, 4)});
    }));
});

// A paste is typed keys: its line breaks are Enter, and a line holds 255.
describe('a paste', () => {
  describe('of lines plays them, from Ctrl+V or the paste event', () => {
    for (const way of ['Ctrl+V', 'paste event']) {
      test(way, () => withPage(80, async (session) => {
        await atTheQuestion(session);
        if (way === 'Ctrl+V') {
          await session.pasteWithKeys('0\n42\r\n', server.origin);
        } else {
          await session.evaluate(() => {
            const data = new DataTransfer();
            data.setData('text/plain', '0\n42\r\n');
            document.dispatchEvent(new ClipboardEvent('paste', {clipboardData: data}));
          });
        }
        const shortGame = games.run('short_game');
        const guess = shortGame.steps[4];
        await session.shows(upTo(games.rows(guess.screen), guess.cursor), guess.cursor);
      }));
    }
  });

  // The phone keyboard's paste comes through the input box; 1 MiB of it
  // leaves the line's 255 characters and nothing else behind.
  test('of 1 MiB through the input box fills the line and leaves memory as it was', () =>
    withPage(40, async (session) => {
      const title = await atTheQuestion(session);
      const before = await machineState(session);
      await session.focus('#keyboard');
      await session.sendCharacter('1234567890'.repeat(104858).slice(0, 1 << 20));
      const line = '1234567890'.repeat(26).slice(0, 255);
      const rows = upTo(games.rows(title.screen), title.cursor);
      const typed = (rows.at(-1) + line).match(/.{1,40}/g);
      const shown = [...rows.slice(0, -1), ...typed];
      const cursor = {row: rows.length + typed.length - (typed.at(-1).length === 40 ? 0 : 1),
                      column: typed.at(-1).length % 40 + 1};
      await session.shows(shown, cursor);
      assert.deepEqual(await machineState(session), before);
    }));
});

// Each width a phone has, upright and sideways, at each pixel ratio, and with
// its keyboard open (the window a third lower).
describe('fits the whole screen and its buttons into every phone window', () => {
  for (const ratio of [1, 2, 3]) {
    test(`at ${ratio}x`, () => withPage(40, async (session) => {
      await session.waitUntil('the page does not wait', () => document.body.dataset.state === 'waiting');
      const faults = [];
      for (let width = 320; width <= 430; width += 10) {
        const height = Math.round(width * 16 / 9);
        for (const [x, y] of [[width, height], [height, width], [width, Math.round(height * 2 / 3)]]) {
          const size = {width: x, height: y, ratio, phone: true};
          await session.setWindow(size);
          for (const fault of outsideTheWindow(await layout(session), size)) {
            faults.push(`${x}x${y} at ${ratio}x: ${fault}`);
          }
        }
      }
      assert.deepEqual(faults, []);
    }, (tab) => tab.setWindow({width: 360, height: 640, ratio, phone: true})));
  }
});

// Every run starts at its window's size: phones, tablets and desktops, upright
// and sideways, at each pixel ratio, then with a touch keyboard open (the
// window a third lower). The sizes where WebKit's per-size rounding of glyph
// advances and Firefox's of row heights made a grid fitted by extrapolation
// overflow are among them.
test('fits the whole screen and its buttons into every window from 320x480 to 2560x1440',
     () => withPage(80, async (session) => {
       const sizes = [[320, 480], [360, 640], [375, 667], [390, 844], [412, 915], [430, 932],
                      [600, 900], [700, 500], [768, 1024], [1100, 880], [1280, 720],
                      [1366, 768], [1440, 900], [1920, 1080], [2560, 1440]];
       const faults = [];
       for (const ratio of [1, 2, 3]) {
         for (const [long, short] of sizes) {
           for (const [width, height] of [[long, short], [short, long]]) {
             await session.setWindow(windowOf(width, height, ratio));
             await session.goto(server.url);
             await session.waitUntil(`the page does not wait at ${width}x${height}`,
                                     () => document.body.dataset.state === 'waiting');
             const keyboardOpen = Math.round(height * 2 / 3);
             for (const windowHeight of [height, keyboardOpen]) {
               // The same device with its keyboard open: a tablet stays one.
               const size = {...windowOf(width, height, ratio), height: windowHeight};
               if (windowHeight !== height) {
                 await session.setWindow(size);
                 await session.waitUntil(`the page does not wait at ${width}x${windowHeight}`,
                                         () => document.body.dataset.state === 'waiting');
               }
               const box = await layout(session);
               for (const fault of outsideTheWindow(box, size)) {
                 faults.push(`${width}x${windowHeight} at ${ratio}x, ${box.columns} columns: ` +
                             fault);
               }
             }
           }
         }
       }
       assert.deepEqual(faults, []);
     }));

describe('the end', () => {
  // The answer and two Enters in one burst: the first ends the run, the
  // second was typed before the end was shown.
  test('is not skipped by keys typed ahead of it, and a key after it starts again', () =>
    withPage(80, async (session) => {
      const shortGame = games.run('short_game');
      const toTheLast = shortGame.steps.slice(0, -2);
      await play(session, games, {...shortGame, steps: toTheLast});
      assert.equal(await session.evaluate(() => document.getElementById('break').hidden), false);
      await session.typeAhead(
          [{character: 'n'}, {character: 'e'}, {name: 'Enter'}, {name: 'Enter'}]);
      const end = shortGame.steps.at(-1);
      await session.shows(games.rows(end.screen), end.cursor, 'ended');
      await session.framePainted();
      await session.shows(games.rows(end.screen), end.cursor, 'ended');
      const breakShown = await session.evaluate(
          () => document.getElementById('break').checkVisibility());
      assert.equal(breakShown, false, 'the Break button is there with nothing to break');
      await session.press({name: 'Enter'});
      await atTheQuestion(session);
    }));

  // The Enter comes in the same task as the end, as Chromium gave it 2.6-8 ms
  // after the end's text with no frame between: the end was never shown.
  test('is not skipped by a key that comes before its first frame', () =>
    withPage(80, async (session) => {
      const shortGame = games.run('short_game');
      await play(session, games, {...shortGame, steps: shortGame.steps.slice(0, -2)});
      await pressAtTheEnd(session, {name: 'Enter'});
      await session.type([{character: 'n'}, {character: 'e'}, {name: 'Enter'}]);
      const end = shortGame.steps.at(-1);
      await session.framePainted();
      await session.shows(games.rows(end.screen), end.cursor, 'ended');
      await session.press({name: 'Enter'});
      await atTheQuestion(session);
    }));
});

// Keys handed over one at a time after a busy page, as WebKit hands them:
// each stamped when typed, the next 35 ms after the last. The poll takes those
// typed before it, and keys typed before the end never start a run; so too
// when the events are stamped on a clock 3 s ahead of the page's.
describe('keys handed over one at a time', () => {
  const runUntil = (run, kind) => run.steps.findIndex((step) => step.kind === kind);
  for (const ahead of [0, 3000]) {
    const clock = ahead ? ', stamped 3 s ahead' : '';
    const stamped = (page) => stampAhead(page, ahead);
    for (const name of ['space_typed_ahead_ends_the_run',
                        'key_typed_ahead_is_taken_by_the_poll']) {
      test(`${name}${clock}`, () => withPage(80, async (session) => {
        const run = games.run(name);
        const typedAhead = runUntil(run, 'ahead');
        await play(session, games, {...run, steps: run.steps.slice(0, typedAhead)});
        await handOver(session, run.steps[typedAhead].keys);
        await play(session, games, {...run, steps: run.steps.slice(typedAhead + 1)});
      }, stamped));
    }

    test(`after a win, "ne" and two Enters end the run and start none${clock}`, () =>
      withPage(80, async (session) => {
        const shortGame = games.run('short_game');
        await play(session, games, {...shortGame, steps: shortGame.steps.slice(0, -2)});
        await handOver(session, [{character: 'n'}, {character: 'e'}, {name: 'Enter'},
                                 {name: 'Enter'}]);
        const end = shortGame.steps.at(-1);
        await session.framePainted();
        await session.shows(games.rows(end.screen), end.cursor, 'ended');
        await session.press({name: 'Enter'});
        await atTheQuestion(session);
      }, stamped));
  }
});

// Through the engine's accessibility tree, as a screen reader gets the page.
describe('a screen reader', () => {
  const names = (node) => [node.name ?? '', ...(node.children ?? []).flatMap(names)];
  const find = (node, role) => node.role === role ? node
    : (node.children ?? []).map((child) => find(child, role)).find(Boolean);

  test('is told each line and prompt in a log, and the end', () =>
    withPage(80, async (session) => {
      await play(session, games, games.run('short_game'));
      const tree = await session.accessibilityTree();
      const log = find(tree, 'log');
      assert.ok(log, 'no log in the accessibility tree');
      const told = names(log).filter((name) => name !== '');
      for (const line of ['Blikotary - hadani cisel', 'Chces instrukce (1=ano,0=ne)?',
                          'Random Number Seed?', 'O.K. myslim si cislo.Muzes zacit hadat.',
                          'Tvuj odhad = ?', 'Tvuj odhad = ? 500', 'The program has ended.']) {
        assert.ok(told.includes(line), `not told "${line}"; told:\n${told.join('\n')}`);
      }
      assert.equal(told.at(-1), 'The program has ended.');
    }));

  // The grid is for the eyes: a reader moving through the page meets each line
  // once, in the log, and no row of blanks. Each line is told once as it is
  // completed; a prompt once each time the editor waits behind it.
  test('hears each line once: the grid is not in the accessibility tree', () =>
    withPage(80, async (session) => {
      const shortGame = games.run('short_game');
      await play(session, games, shortGame);
      const tree = await session.accessibilityTree();
      const log = find(tree, 'log');
      const outside = (node) => node === log ? []
        : [node.name ?? '', ...(node.children ?? []).flatMap(outside)];
      const rows = games.rows('short_game').map((row) => row.trimEnd());
      const heardOutside = outside(tree).filter((name) => name !== '' &&
          (name.trim() === '' || rows.some((row) => row !== '' && name.includes(row))));
      assert.deepEqual(heardOutside, [], 'the grid is heard beside the log');
      // What is heard of a line is the leaf of the tree that holds its text.
      const texts = (node) => node.children?.length ? node.children.flatMap(texts)
        : node.name ? [node.name] : [];
      const told = texts(log);
      const times = (line) => told.filter((name) => name === line).length;
      for (const [line, count] of [['Tvuj odhad = ? 500', 1], ['*', 1], ['Tvuj odhad = ?', 4],
                                   ['O.K. myslim si cislo.Muzes zacit hadat.', 1],
                                   ['The program has ended.', 1]]) {
        assert.equal(times(line), count,
                     `"${line}" told ${times(line)} times:\n${told.join('\n')}`);
      }
    }));

  // Tab reaches the Break button, which the game never needs; Enter there
  // presses it, while typing for the game leaves it.
  test('reaches the buttons from the keyboard', () =>
    withPage(80, async (session) => {
      const title = await atTheQuestion(session);
      await session.pressKey('Tab');
      const focused = () => session.evaluate(() => document.activeElement.id);
      assert.equal(await focused(), 'break');
      const tree = await session.accessibilityTree();
      assert.ok(find(tree, 'button')?.name === 'Break', JSON.stringify(tree));
      await session.pressKey('5');
      assert.notEqual(await focused(), 'break');
      const echo = {row: title.cursor.row, column: title.cursor.column + 1};
      await session.shows(upTo([...games.rows(title.screen).slice(0, 3), '? 5'], echo), echo);
      await session.pressKey('Tab');
      await session.pressKey('Enter');
      await session.shows(upTo([...games.rows(title.screen).slice(0, 3), '? 5'], echo), echo,
                          'ended');
      await session.pressKey('Tab');
      assert.equal(await focused(), 'restart');
    }));
});

describe('from disk', () => {
  const fileUrl = (file) => pathToFileURL(file).href;
  const singleFile = path.resolve(siteFolder, '..', 'blikotary.html');

  test('the single file plays and fetches nothing', () => {
    assert.ok(fs.existsSync(singleFile), `no ${singleFile}: make web`);
    return withPageAt(fileUrl(singleFile), async (session) => {
      await play(session, games, games.run('short_game'));
      assert.deepEqual(session.requested.filter((url) => url !== fileUrl(singleFile) &&
                                                         !url.startsWith('data:')), []);
    });
  });

  test('the hosted page says in one line what to do', () =>
    withPageAt(fileUrl(path.join(siteFolder, 'index.html')), async (session) => {
      await session.waitUntil('no notice is shown',
                              () => document.getElementById('from-disk')?.checkVisibility());
      const text = await session.evaluate(() => document.getElementById('from-disk').innerText);
      assert.match(text, /blikotary\.html/);
      assert.equal(text.split('\n').length, 1);
    }));
});
