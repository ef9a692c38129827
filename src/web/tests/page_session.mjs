// PageSession: the built page in Debian's headless Chromium, driven through
// puppeteer-core as a player would use it: real key events, the grid read
// back from the DOM as the page's contract lays it out, and every wait a poll
// for what should appear, with a generous timeout.
import path from 'node:path';
import {fileURLToPath} from 'node:url';

import puppeteer from 'puppeteer-core';

import {upTo} from './expected_games.mjs';

export const siteFolder = path.resolve(
    process.env.BLIKOTARY_SITE ??
    fileURLToPath(new URL('../../../build/web/site/', import.meta.url)));

export const waitTimeout = 15000;

// A desktop window for the 80-column screen, a phone held upright for the 40.
export const viewports = {
  80: {width: 1024, height: 768},
  40: {width: 360, height: 740, isMobile: true, hasTouch: true},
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
const holdBegun = 'blikotary-tests: the main thread is held';

export function launchBrowser() {
  return puppeteer.launch({
    executablePath: process.env.CHROMIUM ?? '/usr/bin/chromium',
    headless: true,
    // Chromium's sandbox cannot start as root, nor in a container without
    // user namespaces; the only page it opens is our own, from 127.0.0.1.
    args: ['--no-sandbox'],
  });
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
// the page before its own script.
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
  // A fresh page at `url`, in the viewport of the console `width` wide;
  // `prepare` sees the page before it loads.
  static async open(browser, url, width = 80, prepare = async () => {}) {
    const page = await browser.newPage();
    await page.setViewport(viewports[width]);
    await prepare(page);
    await page.evaluateOnNewDocument(recordFrames);
    const session = new PageSession(page, width);
    page.on('request', (request) => session.requested.push(request.url()));
    page.on('pageerror', (error) => session.errors.push(String(error)));
    await page.goto(url);
    return session;
  }

  // The frames the page could show since the last call.
  takeFrames() {
    return this.page.evaluate(() => window.blikotaryFrames.splice(0));
  }

  constructor(page, width) {
    this.page = page;
    this.width = width;
    this.requested = [];
    this.errors = [];
    this.breakWay = breakWays[0];
  }

  close() {
    return this.page.close();
  }

  read() {
    return this.page.evaluate(readPage);
  }

  // Waits until the page shows `rows` and the cursor at `cursor`: the line
  // editor waiting there, or the run ended (look 'ended').
  async shows(rows, cursor, look = 'waiting') {
    const expected = {rows, cursor, look, width: this.width};
    try {
      await this.page.waitForFunction(showsInPage, {polling: 'mutation', timeout: waitTimeout},
                                      expected);
    } catch (error) {
      if (error.name !== 'TimeoutError') {
        throw error;
      }
      throw new Error(`the page does not show the expected screen:\n` +
                      difference(expected, await this.read()) + this.#errorsSeen());
    }
  }

  async waitsAfter(prompt, before) {
    try {
      await this.page.waitForFunction(waitsAfterInPage, {polling: 'mutation', timeout: waitTimeout},
                                      prompt, before);
    } catch (error) {
      if (error.name !== 'TimeoutError') {
        throw error;
      }
      const shown = await this.read();
      throw new Error(`no line is read after "${prompt}":\n${shown.rows.join('\n')}` +
                      this.#errorsSeen());
    }
  }

  snapshot() {
    return this.page.evaluate(snapshotInPage);
  }

  // Types `keys` one after another, each a real key event.
  async type(keys) {
    for (const key of keys) {
      await this.press(key);
    }
  }

  // Types `keys` while the page's main thread is held busy, so that all of
  // them wait in its input queue: keys typed while the program is busy.
  async typeAhead(keys) {
    const begun = new Promise((resolve) => {
      const onConsole = (message) => {
        if (message.text() === holdBegun) {
          this.page.off('console', onConsole);
          resolve();
        }
      };
      this.page.on('console', onConsole);
    });
    const held = this.page.evaluate((said, milliseconds) => {
      console.debug(said);
      const end = performance.now() + milliseconds;
      while (performance.now() < end) {
      }
    }, holdBegun, holdMilliseconds);
    await begun;
    const sent = [];
    for (const key of keys) {
      const name = this.#keyName(key);
      sent.push(this.page.keyboard.down(name), this.page.keyboard.up(name));
    }
    await Promise.all([held, ...sent]);
  }

  async press(key) {
    if (key.name !== 'Break') {
      await this.page.keyboard.press(this.#keyName(key));
      return;
    }
    if (this.breakWay === 'break_button') {
      await this.click('#break');
      return;
    }
    await this.page.keyboard.down('Control');
    await this.page.keyboard.press(this.breakWay === 'ctrl_pause' ? 'Pause' : '\\');
    await this.page.keyboard.up('Control');
  }

  // The middle of the element, in the viewport.
  middleOf(selector) {
    return this.page.$eval(selector, (element) => {
      const box = element.getBoundingClientRect();
      return {x: box.x + box.width / 2, y: box.y + box.height / 2};
    });
  }

  // A real click in the middle of the element. By its place rather than by
  // ElementHandle.click, which waits for frames a page in the background of
  // the browser does not draw.
  async click(selector) {
    const middle = await this.middleOf(selector);
    await this.page.mouse.click(middle.x, middle.y);
  }

  #keyName(key) {
    if (key.name === undefined) {
      return key.character;
    }
    const name = browserKeys[key.name];
    if (name === undefined) {
      throw new Error(`{${key.name}} cannot be typed ahead in the page`);
    }
    return name;
  }

  #errorsSeen() {
    return this.errors.length ? `\nerrors in the page:\n${this.errors.join('\n')}` : '';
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
