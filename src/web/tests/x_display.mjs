// XDisplay: a desktop of the tests' own for a headed browser, ended with this
// process: an X server (Xvfb, on the first free display) and a session bus
// (dbus-daemon, where the accessibility bus starts as a screen reader's
// would); real key presses typed into one of its windows with xdotool, as a
// player's keyboard types them; and what a screen reader reads there (AT-SPI).
import {execFile, spawn} from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {fileURLToPath} from 'node:url';
import {promisify} from 'node:util';

import {oneAtATime} from './one_at_a_time.mjs';

const run = promisify(execFile);
const accessibilityReader = fileURLToPath(new URL('accessibility_tree.py', import.meta.url));

// X's names of the keys the tests type (xdotool's keysyms); a letter or a
// digit is its own.
const keysyms = {
  'Enter': 'Return', ' ': 'space', 'Backspace': 'BackSpace', 'ArrowLeft': 'Left',
  'ArrowRight': 'Right', 'ArrowUp': 'Up', 'Escape': 'Escape', 'Tab': 'Tab', 'F1': 'F1',
  'Delete': 'Delete', 'Home': 'Home', 'End': 'End', 'PageUp': 'Prior', '-': 'minus',
  '=': 'equal', '.': 'period', ',': 'comma', '\\': 'backslash', '+': 'plus',
};

// A window that closes while xdotool reads every window's name fails the
// search (BadWindow), whichever window was searched for: the search is made
// again.
async function focus(windowName, env) {
  for (let attempt = 1; ; attempt++) {
    try {
      return await run('xdotool', ['search', '--sync', '--name', windowName, 'windowfocus',
                                   '--sync'], {env});
    } catch (error) {
      if (attempt === 5 || !/BadWindow/.test(String(error.stderr))) {
        throw error;
      }
    }
  }
}

function keysym(name) {
  const found = keysyms[name] ?? (/^[A-Za-z0-9]$/.test(name) ? name : undefined);
  if (found === undefined) {
    throw new Error(`no X key for ${JSON.stringify(name)}`);
  }
  return found;
}

// Runs `body` with the document of `tab` (whose evaluate runs a script in it)
// titled `title`, by which its window and its document are found, then gives
// the document its own title back.
export async function underTitle(tab, title, body) {
  const own = await tab.evaluate((named) => {
    const before = document.title;
    document.title = named;
    return before;
  }, title);
  try {
    return await body(title);
  } finally {
    await tab.evaluate((named) => {
      document.title = named;
    }, own);
  }
}

export class XDisplay {
  // Big enough for a window of 2560x1440 CSS pixels at a pixel ratio of 3.
  static screen = {width: 7800, height: 4500};

  static async start() {
    const {width, height} = XDisplay.screen;
    const server = spawn('Xvfb', ['-displayfd', '3', '-screen', '0', `${width}x${height}x24`,
                                  '-nolisten', 'tcp'],
                         {stdio: ['ignore', 'ignore', 'ignore', 'pipe']});
    const number = await new Promise((resolve, reject) => {
      server.once('error', reject);
      server.once('exit', (status) => reject(new Error(`Xvfb ended with status ${status}`)));
      server.stdio[3].once('data', (data) => resolve(String(data).trim()));
    });
    // The accessibility bus, which the session bus starts, has its socket in
    // the runtime folder (else always ~/.cache/at-spi/bus): one for each
    // desktop, as two desktops at once shared one and lost it when either ended.
    const runtime = fs.mkdtempSync(path.join(os.tmpdir(), 'blikotary-desktop-'));
    const bus = spawn('dbus-daemon', ['--session', '--nofork', '--print-address=1'],
                      {stdio: ['ignore', 'pipe', 'ignore'],
                       env: {...process.env, XDG_RUNTIME_DIR: runtime}});
    const address = await new Promise((resolve, reject) => {
      bus.once('error', reject);
      bus.stdout.once('data', (data) => resolve(String(data).trim()));
    });
    return new XDisplay(server, `:${number}`, bus, address, runtime);
  }

  #server;
  #bus;
  #runtime;
  #ended;

  constructor(server, name, bus, address, runtime) {
    this.#server = server;
    this.#bus = bus;
    this.#runtime = runtime;
    this.name = name;
    this.busAddress = address;
    this.#ended = new Promise((resolve) => server.once('exit', resolve));
    // Also when the tests are ended from outside; the browsers on it end with it.
    process.once('exit', () => {
      server.kill();
      bus.kill();
      fs.rmSync(runtime, {recursive: true, force: true});
    });
    for (const signal of ['SIGINT', 'SIGTERM', 'SIGHUP']) {
      process.once(signal, () => process.exit(1));
    }
    // One window at a time holds the keyboard's focus.
    this.typing = oneAtATime();
  }

  // The environment a program on this display is started with.
  environment(extra = {}) {
    return {...process.env, DISPLAY: this.name, DBUS_SESSION_BUS_ADDRESS: this.busAddress,
            ...extra};
  }

  // The accessibility tree of the document titled `title`, as AT-SPI gives it
  // to a screen reader: each node its role, its name (or, for text, what it
  // says) and its children.
  async accessibilityTree(title) {
    const {stdout} = await run('/usr/bin/python3', [accessibilityReader, title],
                               {env: this.environment(), maxBuffer: 1 << 24});
    return JSON.parse(stdout);
  }

  // Gives the window whose name matches `windowName` (a regular expression)
  // the focus, runs `focused` (whose window may then be busy: focusing needs
  // its browser's answer), and presses each key of `names` (browser names),
  // each down and up, with no pause between them. One window's keys at a time.
  // With no window manager only the focus set here takes keys: xdotool's
  // windowactivate needs one, and keys sent to a window (--window) went to
  // another Firefox window.
  typeInto(windowName, names, focused = async () => {}) {
    return this.typing(async () => {
      const env = this.environment();
      await focus(windowName, env);
      await focused();
      await run('xdotool', ['key', '--delay', '0', ...names.map(keysym)], {env});
    });
  }

  async close() {
    this.#bus.kill();
    this.#server.kill();
    await this.#ended;
    fs.rmSync(this.#runtime, {recursive: true, force: true});
  }
}

