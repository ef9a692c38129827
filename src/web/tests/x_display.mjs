// XDisplay: an X server of the tests' own (Xvfb, on the first free display,
// ended with this process) for a headed browser, and real key presses typed
// into one of its windows with xdotool, as a player's keyboard types them.
import {execFile, spawn} from 'node:child_process';
import {promisify} from 'node:util';

const run = promisify(execFile);

// X's names of the keys the tests type (xdotool's keysyms); a letter or a
// digit is its own.
const keysyms = {
  'Enter': 'Return', ' ': 'space', 'Backspace': 'BackSpace', 'ArrowLeft': 'Left',
  'ArrowRight': 'Right', 'ArrowUp': 'Up', 'Escape': 'Escape', 'Tab': 'Tab', 'F1': 'F1',
  'Delete': 'Delete', 'Home': 'Home', 'End': 'End', 'PageUp': 'Prior', '-': 'minus',
  '=': 'equal', '.': 'period', ',': 'comma', '\\': 'backslash', '+': 'plus',
};

export function keysym(name) {
  const found = keysyms[name] ?? (/^[A-Za-z0-9]$/.test(name) ? name : undefined);
  if (found === undefined) {
    throw new Error(`no X key for ${JSON.stringify(name)}`);
  }
  return found;
}

export class XDisplay {
  // Big enough for a window of 2560x1440 CSS pixels at a pixel ratio of 3.
  static async start() {
    const server = spawn('Xvfb', ['-displayfd', '3', '-screen', '0', '7800x4500x24',
                                  '-nolisten', 'tcp'],
                         {stdio: ['ignore', 'ignore', 'ignore', 'pipe']});
    const number = await new Promise((resolve, reject) => {
      server.once('error', reject);
      server.once('exit', (status) => reject(new Error(`Xvfb ended with status ${status}`)));
      server.stdio[3].once('data', (data) => resolve(String(data).trim()));
    });
    return new XDisplay(server, `:${number}`);
  }

  #server;
  #ended;

  constructor(server, name) {
    this.#server = server;
    this.name = name;
    this.#ended = new Promise((resolve) => server.once('exit', resolve));
    // Also when the tests are ended from outside; the browsers on it end with it.
    process.once('exit', () => server.kill());
    for (const signal of ['SIGINT', 'SIGTERM', 'SIGHUP']) {
      process.once(signal, () => process.exit(1));
    }
    // One window at a time holds the keyboard's focus.
    this.typing = Promise.resolve();
  }

  // The environment a program on this display is started with.
  environment(extra = {}) {
    return {...process.env, DISPLAY: this.name, ...extra};
  }

  // Gives the window whose title is `title` the focus and presses each key of
  // `names` (browser names), each down and up, with no pause between them.
  // One window's keys at a time.
  typeInto(title, names) {
    const typed = this.typing.then(async () => {
      // MiniBrowser's windows under automation are titled "[Automation] title".
      const env = this.environment();
      await run('xdotool', ['search', '--sync', '--name', `(^|] )${title}$`, 'windowfocus', '--sync'],
                {env});
      await run('xdotool', ['key', '--delay', '0', ...names.map(keysym)], {env});
    });
    this.typing = typed.catch(() => {});
    return typed;
  }

  async close() {
    this.#server.kill();
    await this.#ended;
  }
}

