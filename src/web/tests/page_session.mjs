// PageSession: the built page in the engine the tests run in (engine.mjs),
// driven through that engine's tab as a player would use it: real key events,
// the grid read back from the DOM as the page's contract lays it out, and
// every wait a poll for what should appear, with a generous timeout.
import path from 'node:path';
import {fileURLToPath} from 'node:url';

import {launchEngine} from './engine.mjs';
import {upTo} from './expected_games.mjs';

export const siteFolder = path.resolve(
    process.env.BLIKOTARY_SITE ??
    fileURLToPath(new URL('../../../build/web/site/', import.meta.url)));

export const waitTimeout = 15000;

// A desktop window for the 80-column screen, a phone held upright for the 40.
export const viewports = {
  80: {width: 1024, height: 768},
  40: {width: 360, height: 740, phone: true},
};

// How the page is asked for the Break.
export const breakWays = ['ctrl_backslash', 'ctrl_pause', 'break_button'];

// The keys of the expected games as the browser names them.
const browserKeys = {
  Enter: 'Enter', Backspace: 'Backspace', Left: 'ArrowLeft', Right: 'ArrowRight',
  Up: 'ArrowUp', Escape: 'Escape', Tab: 'Tab', Space: ' ', F1: 'F1', Delete: 'Delete',
  Home: 'Home', End: 'End', PageUp: 'PageUp',
};

// Long enough for a burst of key events to reach the page's input queue while
// its main thread is held; the screens that follow show whether they did.
const holdMilliseconds = 300;

export function launchBrowser() {
  return launchEngine();
}

// What the page shows: the grid's rows and width, the cursor, the run's state.
function readPage() {
  const screen = document.getElementById('screen');
  const cursor = document.getElementById('cursor');
  const ended = document.getElementById('ended');
  return {
    columns: screen?.dataset.columns,
    rows: screen ? Array.from(screen.children, (row) => row.textContent) : [],
    cursor: cursor ? {row: Number(cursor.dataset.row), column: Number(cursor.dataset.column),
                      hidden: cursor.hidden} : null,
    state: document.body.dataset.state,
    endedShown: ended ? !ended.hidden : false,
  };
}

// Whether the page shows `expected`; runs in the page, so it reads the page
// itself and is written for the page alone.
function showsInPage(expected) {
  const screen = document.getElementById('screen');
  const cursor = document.getElementById('cursor');
  if (!screen || screen.dataset.columns !== String(expected.width) ||
      screen.children.length !== 25) {
    return false;
  }
  for (let row = 0; row < 25; ++row) {
    if (screen.children[row].textContent !==
        (expected.rows[row] ?? '').padEnd(expected.width, ' ')) {
      return false;
    }
  }
  if (cursor.dataset.row !== String(expected.cursor.row) ||
      cursor.dataset.column !== String(expected.cursor.column)) {
    return false;
  }
  const state = document.body.dataset.state;
  if (expected.look === 'waiting') {
    return !cursor.hidden && state === 'waiting';
  }
  return cursor.hidden && state === 'ended' && !document.getElementById('ended').hidden;
}

// Whether the line editor waits right behind `prompt`, all its row holds, on a
// page changed since `before`.
function waitsAfterInPage(prompt, before) {
  const screen = document.getElementById('screen');
  const cursor = document.getElementById('cursor');
  const now = screen.textContent + ' ' + cursor.dataset.row + ',' + cursor.dataset.column;
  if (now === before || cursor.hidden || document.body.dataset.state !== 'waiting') {
    return false;
  }
  const row = screen.children[Number(cursor.dataset.row) - 1]?.textContent ?? '';
  const column = Number(cursor.dataset.column) - 1;
  return row.slice(0, column) === prompt && row.slice(column).trim() === '';
}

// Records each frame the page could show: the grid and the cursor as they
// stand whenever the page's script gives the browser back its thread. Runs in
// the page before its own script, or, where the engine cannot run it first (a
// file in WebKit), once the page has loaded, from the frame it shows then.
function recordFrames() {
  window.blikotaryFrames = [];
  let last = '';
  const record = () => {
    const screen = document.getElementById('screen');
    const cursor = document.getElementById('cursor');
    if (!screen || !cursor || screen.children.length === 0) {
      return;
    }
    const frame = {
      rows: Array.from(screen.children, (row) => row.textContent),
      cursor: {row: Number(cursor.dataset.row), column: Number(cursor.dataset.column)},
      hidden: cursor.hidden,
      state: document.body.dataset.state,
    };
    const seen = JSON.stringify([frame.rows, frame.cursor, frame.hidden]);
    if (seen !== last) {
      last = seen;
      window.blikotaryFrames.push(frame);
    }
  };
  // The document itself, from before its first element: a page whose script
  // is inline can present before the document has finished loading.
  new MutationObserver(record).observe(document,
                                       {subtree: true, childList: true, characterData: true,
                                        attributes: true});
  record();
}

// Resolves once `source`, a function (or one that resolves to its answer),
// holds for `args` in the page, or with false after `milliseconds`: checked in
// a task of its own after each change of the document (not in between two
// steps of the page's own task, which no frame shows), and every 20 ms besides
// (focus, layout, caches).
function waitInPage(source, args, milliseconds) {
  const holds = new Function(`return (${source});`)();
  return new Promise((resolve) => {
    let over = false;
    const done = (result) => {
      over = true;
      observer.disconnect();
      clearInterval(poll);
      clearTimeout(timer);
      resolve(result);
    };
    const check = async () => {
      if (!over && await holds(...args) && !over) {
        done(true);
      }
    };
    const observer = new MutationObserver(() => setTimeout(check));
    observer.observe(document, {subtree: true, childList: true, characterData: true,
                                attributes: true});
    const poll = setInterval(check, 20);
    const timer = setTimeout(() => done(false), milliseconds);
    check();
  });
}

function snapshotInPage() {
  const cursor = document.getElementById('cursor');
  return document.getElementById('screen').textContent + ' ' + cursor.dataset.row + ',' +
         cursor.dataset.column;
}

// Every difference between `shown` and `expected`, one per line.
export function difference(expected, shown) {
  const lines = [];
  if (shown.columns !== String(expected.width)) {
    lines.push(`data-columns: expected ${expected.width}, shown ${shown.columns}`);
  }
  if (shown.rows.length !== 25) {
    lines.push(`rows: expected 25, shown ${shown.rows.length}`);
  }
  for (let row = 0; row < Math.max(25, shown.rows.length); ++row) {
    const want = (expected.rows[row] ?? '').padEnd(expected.width, ' ');
    if (shown.rows[row] !== want) {
      lines.push(`row ${row + 1}: expected |${want}|`, `        shown    |${shown.rows[row]}|`);
    }
  }
  const cursor = shown.cursor;
  if (!cursor || cursor.row !== expected.cursor.row || cursor.column !== expected.cursor.column) {
    lines.push(`cursor: expected ${expected.cursor.row},${expected.cursor.column}, shown ` +
               (cursor ? `${cursor.row},${cursor.column}` : 'none'));
  }
  const wantHidden = expected.look !== 'waiting';
  if (cursor && cursor.hidden !== wantHidden) {
    lines.push(`cursor ${cursor.hidden ? 'hidden' : 'shown'}, expected ` +
               (wantHidden ? 'hidden' : 'shown'));
  }
  const wantState = expected.look === 'waiting' ? 'waiting' : 'ended';
  if (shown.state !== wantState) {
    lines.push(`state: expected ${wantState}, shown ${shown.state}`);
  }
  if (shown.endedShown !== (wantState === 'ended')) {
    lines.push(`the end notice ${shown.endedShown ? 'shown' : 'hidden'}`);
  }
  return lines.join('\n');
}

export class PageSession {
  // A fresh page at `url`, in the window of the console `width` wide;
  // `prepare` sees the tab before the page loads.
  static async open(browser, url, width = 80, prepare = async () => {}) {
    const tab = await browser.newTab();
    await tab.setWindow(viewports[width]);
    await prepare(tab);
    await tab.addInitScript(recordFrames);
    const session = new PageSession(tab, width);
    await tab.goto(url);
    return session;
  }

  // Loads `url` in the session's tab, at the window's size.
  goto(url) {
    return this.tab.goto(url);
  }

  // Resolves once a frame was painted since the call: the next frame has begun.
  async framePainted() {
    for (let frame = 0; frame < 2; ++frame) {
      await this.evaluate(() => new Promise(requestAnimationFrame));
    }
  }

  // The frames the page could show since the last call.
  takeFrames() {
    return this.evaluate(() => window.blikotaryFrames.splice(0));
  }

  constructor(tab, width) {
    this.tab = tab;
    this.width = width;
    this.breakWay = breakWays[0];
  }

  // Every URL the page requested.
  get requested() {
    return this.tab.requested;
  }

  // What was thrown in the page and not caught.
  errorsThrown() {
    return this.tab.errorsThrown();
  }

  close() {
    return this.tab.close();
  }

  evaluate(script, ...args) {
    return this.tab.evaluate(script, ...args);
  }

  // Waits until `condition` holds for `args` in the page; false if it did
  // not within the tests' timeout.
  waitFor(condition, ...args) {
    return this.evaluate(waitInPage, condition.toString(), args, waitTimeout);
  }

  // Waits as waitFor does, and fails with `what` if it did not.
  async waitUntil(what, condition, ...args) {
    if (!await this.waitFor(condition, ...args)) {
      throw new Error(`${what}, within ${waitTimeout} ms${await this.#errorsSeen()}`);
    }
  }

  read() {
    return this.evaluate(readPage);
  }

  // The window's size in CSS pixels, its pixel ratio and whether it is a
  // phone's: {width, height, ratio, phone}.
  setWindow(size) {
    return this.tab.setWindow(size);
  }

  // Waits until the page shows `rows` and the cursor at `cursor`: the line
  // editor waiting there, or the run ended (look 'ended').
  async shows(rows, cursor, look = 'waiting') {
    const expected = {rows, cursor, look, width: this.width};
    if (!await this.waitFor(showsInPage, expected)) {
      throw new Error(`the page does not show the expected screen:\n` +
                      difference(expected, await this.read()) + await this.#errorsSeen());
    }
  }

  async waitsAfter(prompt, before) {
    if (!await this.waitFor(waitsAfterInPage, prompt, before)) {
      const shown = await this.read();
      throw new Error(`no line is read after "${prompt}":\n${shown.rows.join('\n')}` +
                      await this.#errorsSeen());
    }
  }

  snapshot() {
    return this.evaluate(snapshotInPage);
  }

  // Types `keys` one after another, each a real key event.
  async type(keys) {
    for (const key of keys) {
      await this.press(key);
    }
  }

  // Types `keys` while the page's main thread is held busy, so that all of
  // them wait for it as keys typed while the program is busy: real key events
  // the engine queues, however its driver sends them.
  typeAhead(keys) {
    return this.tab.typeAheadWhileBusy(keys.map((key) => this.#keyName(key)), holdMilliseconds);
  }

  async press(key) {
    if (key.name !== 'Break') {
      await this.pressKey(this.#keyName(key));
      return;
    }
    if (this.breakWay === 'break_button') {
      await this.click('#break');
      return;
    }
    await this.pressKey(this.breakWay === 'ctrl_pause' ? 'Pause' : '\\', 'Control');
  }

  // A key by its browser name ('Enter', 'KeyV', 'a'), with a modifier held.
  async pressKey(name, modifier = null) {
    if (modifier) {
      await this.tab.keyDown(modifier);
    }
    await this.tab.keyDown(name);
    await this.tab.keyUp(name);
    if (modifier) {
      await this.tab.keyUp(modifier);
    }
  }

  // Text as a phone's keyboard gives it to the focused input box, at once.
  sendCharacter(text) {
    return this.tab.sendCharacter(text);
  }

  // `text` put on the clipboard, then Ctrl+V as a player presses it; for
  // a page from `origin`.
  pasteWithKeys(text, origin) {
    return this.tab.pasteWithKeys(text, origin);
  }

  // What keeps the browser from installing the page as an app:
  // {manifestErrors, installabilityErrors}.
  installabilityErrors() {
    return this.tab.installabilityErrors();
  }

  focus(selector) {
    return this.evaluate((chosen) => document.querySelector(chosen).focus(), selector);
  }

  // The middle of the element, in the viewport.
  middleOf(selector) {
    return this.evaluate((chosen) => {
      const box = document.querySelector(chosen).getBoundingClientRect();
      return {x: box.x + box.width / 2, y: box.y + box.height / 2};
    }, selector);
  }

  // A real click in the middle of the element, by its place, as a player's.
  async click(selector) {
    const middle = await this.middleOf(selector);
    await this.tab.click(middle.x, middle.y);
  }

  // A touch in the middle of the element.
  async tap(selector) {
    const middle = await this.middleOf(selector);
    await this.tab.tap(middle.x, middle.y);
  }

  // What a screen reader reaches: the engine's accessibility tree, each node
  // {role, name, children}.
  accessibilityTree() {
    return this.tab.accessibilityTree();
  }

  #keyName(key) {
    if (key.name === undefined) {
      return key.character;
    }
    const name = browserKeys[key.name];
    if (name === undefined) {
      throw new Error(`{${key.name}} cannot be typed in the page`);
    }
    return name;
  }

  async #errorsSeen() {
    const errors = await this.errorsThrown();
    return errors.length ? `\nerrors in the page:\n${errors.join('\n')}` : '';
  }
}

// Whether `frame` shows `rows` (the rest blank) with the cursor at `cursor`.
function frameShows(frame, rows, cursor, width) {
  return frame.cursor.row === cursor.row && frame.cursor.column === cursor.column &&
         frame.rows.every((row, index) => row === (rows[index] ?? '').padEnd(width, ' '));
}

// The page shows only the frames the terminal shows: each one a wait for a key
// with the cursor shown, but for the final screen of a run that ended; and
// every wait of the expected game is one of them.
function checkFrames(frames, run, games, width) {
  const hidden = frames.findIndex((frame) => frame.hidden);
  const ended = run.steps.at(-1).kind === 'ended';
  if (hidden >= 0 && !(ended && hidden === frames.length - 1)) {
    const frame = frames[hidden];
    throw new Error(`a frame the terminal never shows, the cursor hidden at ` +
                    `${frame.cursor.row},${frame.cursor.column} (${frame.state}):\n` +
                    frame.rows.join('\n').trimEnd());
  }
  for (const step of run.steps) {
    const wanted = step.kind === 'at' ? upTo(games.rows(step.screen), step.cursor)
                 : step.kind === 'shows' || step.kind === 'ended' ? games.rows(step.screen)
                 : null;
    if (wanted && !frames.some((frame) => frameShows(frame, wanted, step.cursor, width))) {
      throw new Error(`no frame showed the screen of ${run.group}.txt:${step.line}`);
    }
  }
}

// Plays the expected game `run` on `session`, from the page's start, and
// holds the frames it showed to the terminal's.
export async function play(session, games, run) {
  let wait = null;  // the line editor's last wait: a screen and cursor, or a prompt
  let before = await session.snapshot();
  for (const step of run.steps) {
    try {
      await playStep(step);
    } catch (error) {
      error.message += `\nat ${run.group}.txt:${step.line}`;
      throw error;
    }
  }
  checkFrames(await session.takeFrames(), run, games, session.width);

  async function playStep(step) {
    switch (step.kind) {
      case 'at':
        wait = {rows: games.rows(step.screen), cursor: step.cursor};
        return session.shows(upTo(wait.rows, step.cursor), step.cursor);
      case 'shows':
        return session.shows(games.rows(step.screen), step.cursor);
      case 'ended':
        return session.shows(games.rows(step.screen), step.cursor, 'ended');
      case 'prompt':
        wait = {prompt: step.text};
        return session.waitsAfter(step.text, before);
      case 'answer': {
        await session.type(step.keys);
        if (wait.prompt === undefined) {
          const echo = {row: wait.cursor.row, column: wait.cursor.column + step.keys.length};
          await session.shows(upTo(wait.rows, echo), echo);
        } else {
          await session.waitsAfter(wait.prompt + step.text, before);
        }
        before = await session.snapshot();
        return session.press({name: 'Enter'});
      }
      case 'type':
        before = await session.snapshot();
        return session.type(step.keys);
      case 'ahead':
        before = await session.snapshot();
        return session.typeAhead(step.keys);
    }
    throw new Error(`a step of no known kind: ${step.kind}`);
  }
}
