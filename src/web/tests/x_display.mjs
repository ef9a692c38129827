// XDisplay: a desktop of the tests' own for a headed browser, ended with this
// process: an X server (Xvfb, on the first free display) and a session bus
// (dbus-daemon, where the accessibility bus starts as a screen reader's
// would); real key presses typed into one of its windows with xdotool, as a
// player's keyboard types them; and what a screen reader reads there (AT-SPI).
import {execFile, spawn} from 'node:child_process';
import {fileURLToPath} from 'node:url';
import {promisify} from 'node:util';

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

function keysym(name) {
  const found = keysyms[name] ?? (/^[A-Za-z0-9]$/.test(name) ? name : undefined);
  if (found === undefined) {
    throw new Error(`no X key for ${JSON.stringify(name)}`);
  }
  return found;
}

// Runs `body` while the document that `evaluate` runs scripts in is titled
// `title`, so that its window can be found by name; its own title is given
// back after.
export async function whileTitled(evaluate, title, body) {
  const retitle = (named) => {
    const before = document.title;
    document.title = named;
    return before;
  };
  const own = await evaluate(retitle, title);
  try {
    return await body();
  } finally {
    await evaluate(retitle, own);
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
    const bus = spawn('dbus-daemon', ['--session', '--nofork', '--print-address=1'],
                      {stdio: ['ignore', 'pipe', 'ignore']});
    const address = await new Promise((resolve, reject) => {
      bus.once('error', reject);
      bus.stdout.once('data', (data) => resolve(String(data).trim()));
    });
    return new XDisplay(server, `:${number}`, bus, address);
  }

  #server;
  #bus;
  #ended;

  constructor(server, name, bus, address) {
    this.#server = server;
    this.#bus = bus;
    this.name = name;
    this.busAddress = address;
    this.#ended = new Promise((resolve) => server.once('exit', resolve));
    // Also when the tests are ended from outside; the browsers on it end with it.
    process.once('exit', () => {
      server.kill();
      bus.kill();
    });
    for (const signal of ['SIGINT', 'SIGTERM', 'SIGHUP']) {
      process.once(signal, () => process.exit(1));
    }
    // One window at a time holds the keyboard's focus.
    this.typing = Promise.resolve();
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
    const typed = this.typing.then(async () => {
      const env = this.environment();
      await run('xdotool', ['search', '--sync', '--name', windowName, 'windowfocus', '--sync'],
                {env});
      await focused();
      await run('xdotool', ['key', '--delay', '0', ...names.map(keysym)], {env});
    });
    this.typing = typed.catch(() => {});
    return typed;
  }

  async close() {
    this.#bus.kill();
    this.#server.kill();
    await this.#ended;
  }
}

