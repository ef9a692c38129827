// Debian's WebKitGTK: MiniBrowser started by WebKitWebDriver with --automation,
// headed on an X display of the tests' own, through selenium-webdriver; one
// browser for each tab, so that tabs never share a window's focus. Pages are
// served through a proxy of ours that notes their requests and runs scripts
// before their own. Its window is at least 447 px wide, so a narrower page is
// shown in a same-origin frame of its size (a frame's document is not on the
// accessibility bus: a screen reader's tests are wide). Its driver sends one key at
// a time, waiting for the page: keys typed ahead are real X key presses
// (xdotool) while the page is held busy.
import http from 'node:http';

import {Builder, Capabilities} from 'selenium-webdriver';
import {Command, Name} from 'selenium-webdriver/lib/command.js';
import {Key} from 'selenium-webdriver/lib/input.js';
import remote from 'selenium-webdriver/remote/index.js';

import {oneAtATime} from './one_at_a_time.mjs';
import {underTitle, XDisplay} from './x_display.mjs';

const miniBrowser = process.env.MINIBROWSER ??
                    '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser';
const driverProgram = process.env.WEBKITWEBDRIVER ?? '/usr/bin/WebKitWebDriver';
const narrowest = 447;
// A session begins in well under a second, and in a few on a loaded machine.
const sessionBeginMilliseconds = 30000;
const sessionAttempts = 3;
const sessionStarts = oneAtATime();

// The WebDriver key values of the browser's key names; a character is its own.
const webdriverKeys = {
  Enter: Key.ENTER, Backspace: Key.BACK_SPACE, ArrowLeft: Key.ARROW_LEFT,
  ArrowRight: Key.ARROW_RIGHT, ArrowUp: Key.ARROW_UP, ArrowDown: Key.ARROW_DOWN,
  Escape: Key.ESCAPE, Tab: Key.TAB, F1: Key.F1, Delete: Key.DELETE, Home: Key.HOME,
  End: Key.END, PageUp: Key.PAGE_UP, Control: Key.CONTROL, Pause: Key.PAUSE,
  Equal: '=', Minus: '-', Backslash: '\\', F5: Key.F5, F12: Key.F12,
};

function webdriverKey(name) {
  const key = webdriverKeys[name] ?? name.match(/^(?:Key|Digit)(.)$/)?.[1]?.toLowerCase() ?? name;
  if ([...key].length !== 1) {
    throw new Error(`WebDriver has no key ${name}`);
  }
  return key;
}

// The frame that shows a tab's page at the window's size, in CSS pixels.
const harness = (id, src) => `<!DOCTYPE html><html><head><meta charset="utf-8">
<title>blikotary-tab-${id}</title><link rel="icon" href="data:,"></head>
<body style="margin:0;overflow:hidden"><iframe id="page" src="${src}"
style="border:0;display:block;width:100vw;height:100vh"></iframe></body></html>`;

// Injected before everything in each page the proxy serves: the errors
// thrown in it, kept for errorsThrown, and the tab's scripts.
function collectErrors() {
  window.blikotaryErrors = [];
  window.addEventListener('error', (event) => window.blikotaryErrors.push(
      String(event.error ?? event.message)));
  window.addEventListener('unhandledrejection', (event) => window.blikotaryErrors.push(
      String(event.reason)));
}

const invocation = (script, args) => `(${script})(...${JSON.stringify(args)});`;

// Serves each tab's pages from their server under /tab<id>/, the tab's
// scripts in front of every HTML document, and notes each request as the URL
// the page meant.
class TabProxy {
  static async start() {
    const proxy = new TabProxy();
    await new Promise((resolve) => proxy.#server.listen(0, '127.0.0.1', resolve));
    return proxy;
  }

  #server = http.createServer((request, response) => this.#serve(request, response));
  #tabs = new Map();

  get origin() {
    return `http://127.0.0.1:${this.#server.address().port}`;
  }

  add(id, tab) {
    this.#tabs.set(id, tab);
  }

  remove(id) {
    this.#tabs.delete(id);
  }

  close() {
    this.#server.closeAllConnections();
    return new Promise((resolve) => this.#server.close(resolve));
  }

  async #serve(request, response) {
    const [, id, rest] = request.url.match(/^\/tab(\d+)(\/.*)$/) ?? [];
    const tab = this.#tabs.get(Number(id));
    if (!tab) {
      response.writeHead(404).end();
      return;
    }
    if (rest.startsWith('/__harness__?')) {
      response.writeHead(200, {'Content-Type': 'text/html'})
          .end(harness(id, new URLSearchParams(rest.slice(13)).get('src')));
      return;
    }
    if (rest === '/__held__') {
      tab.holdBegun();
      response.writeHead(204).end();
      return;
    }
    if (rest === '/__typed__') {
      await tab.keysTyped;
      response.writeHead(204).end();
      return;
    }
    const target = new URL(rest, tab.target);
    tab.requested.push(target.href);
    const answer = await fetch(target, {method: request.method, redirect: 'manual'});
    const type = answer.headers.get('content-type') ?? 'application/octet-stream';
    let body = Buffer.from(await answer.arrayBuffer());
    if (type.startsWith('text/html')) {
      const scripts = [invocation(collectErrors, []), ...tab.initScripts]
          .map((script) => `<script>${script}</script>`).join('');
      body = Buffer.concat([Buffer.from(scripts), body]);
    }
    response.writeHead(answer.status, {'Content-Type': type, 'Cache-Control': 'no-store'})
        .end(body);
  }
}

class WebKitTab {
  constructor(browser, id) {
    this.browser = browser;
    this.id = id;
    this.requested = [];
    this.initScripts = [];
    this.target = null;  // the origin of the page shown, through the proxy
    this.framed = false;  // shown in the harness's frame
    this.size = {width: 1024, height: 768, ratio: 1};
    this.driver = null;
    this.service = null;
    this.holdBegun = () => {};
    this.keysTyped = Promise.resolve();
  }

  // A browser at the tab's pixel ratio: GTK scales its windows by GDK_SCALE.
  // WebKitWebDriver gives its browser a port for the automation that it found
  // free, and a driver starting at the same time may find the same one: that
  // browser cannot listen, and the second driver's session never begins (the
  // first browser says "already has an active automation session"). So this
  // process begins its sessions one at a time, and begins again one that
  // another process's start kept from beginning.
  async #start() {
    await sessionStarts(async () => {
      for (let attempt = 1; ; attempt++) {
        try {
          return await this.#beginSession();
        } catch (error) {
          await this.#stop();
          if (attempt === sessionAttempts) {
            throw error;
          }
        }
      }
    });
    // The window's toolbar, above the page.
    this.chrome = await this.driver.executeScript('return outerHeight - innerHeight;');
    await this.#fitWindow();
  }

  async #beginSession() {
    this.service = new remote.DriverService.Builder(driverProgram)
        .setHostname('127.0.0.1')
        .setEnvironment(this.browser.display.environment({GDK_SCALE: String(this.size.ratio)}))
        .build();
    const url = await this.service.start();
    const session = new Builder().usingServer(url).withCapabilities(new Capabilities({
      'browserName': 'MiniBrowser',
      'webkitgtk:browserOptions': {binary: miniBrowser, args: ['--automation']},
    })).build();
    // Given up on, it fails once its driver is ended.
    session.catch(() => {});
    let timer;
    const late = new Promise((resolve, reject) => {
      timer = setTimeout(() => reject(new Error('the WebKit session did not begin')),
                         sessionBeginMilliseconds);
    });
    try {
      this.driver = await Promise.race([session, late]);
    } finally {
      clearTimeout(timer);
    }
  }

  async #stop() {
    await this.driver?.quit();
    await this.service?.kill();
    this.driver = null;
  }

  #fitWindow() {
    return this.driver.manage().window().setRect({
      x: 0, y: 0, width: Math.max(this.size.width, narrowest), height: this.size.height + this.chrome,
    });
  }

  async setWindow({width, height, ratio = 1}) {
    const restart = this.driver !== null && ratio !== this.size.ratio;
    this.size = {width, height, ratio};
    if (restart) {
      await this.#stop();
    }
    if (this.driver === null) {
      await this.#start();
      return;
    }
    await this.#fitWindow();
    if (this.framed) {
      await this.driver.switchTo().defaultContent();
      await this.#fitFrame();
      await this.driver.switchTo().frame(0);
    }
  }

  #fitFrame() {
    const {width, height} = this.size;
    return this.driver.executeScript(
        (w, h) => Object.assign(document.getElementById('page').style,
                                {width: `${w}px`, height: `${h}px`}), width, height);
  }

  addInitScript(script, ...args) {
    this.initScripts.push(invocation(script, args));
  }

  // An http page through the proxy, in the frame when narrower than the
  // window can be; a file, which the proxy cannot serve, in the window, its
  // scripts run once it has loaded.
  async goto(url) {
    await this.driver.switchTo().defaultContent();
    this.framed = false;
    if (url.startsWith('file:')) {
      this.target = null;
      await this.driver.get(url);
      for (const script of [invocation(collectErrors, []), ...this.initScripts]) {
        await this.driver.executeScript(script);
      }
      return;
    }
    const page = new URL(url);
    this.target = page.origin;
    const base = `${this.browser.proxy.origin}/tab${this.id}`;
    if (this.size.width >= narrowest) {
      await this.driver.get(base + page.pathname + page.search);
      return;
    }
    this.framed = true;
    await this.driver.get(`${base}/__harness__?src=${
      encodeURIComponent(base + page.pathname + page.search)}`);
    await this.#fitFrame();
    await this.driver.switchTo().frame(0);
    await this.driver.executeScript(() => window.focus());
  }

  evaluate(script, ...args) {
    return this.driver.executeScript(`return (${script}).apply(null, arguments);`, ...args);
  }

  #perform(actions) {
    return this.driver.execute(new Command(Name.ACTIONS).setParameter('actions', actions));
  }

  #keys(...steps) {
    return this.#perform([{type: 'key', id: 'keyboard', actions: steps}]);
  }

  keyDown(name) {
    return this.#keys({type: 'keyDown', value: webdriverKey(name)});
  }

  keyUp(name) {
    return this.#keys({type: 'keyUp', value: webdriverKey(name)});
  }

  sendCharacter(text) {
    return this.#keys(...[...text].flatMap((character) => [{type: 'keyDown', value: character},
                                                           {type: 'keyUp', value: character}]));
  }

  #pointer(kind, x, y) {
    return this.#perform([{
      type: 'pointer', id: kind, parameters: {pointerType: kind},
      actions: [{type: 'pointerMove', x: Math.round(x), y: Math.round(y), origin: 'viewport'},
                {type: 'pointerDown', button: 0}, {type: 'pointerUp', button: 0}],
    }]);
  }

  click(x, y) {
    return this.#pointer('mouse', x, y);
  }

  tap(x, y) {
    return this.#pointer('touch', x, y);
  }

  // Once the window has the focus, the page tells the proxy, synchronously,
  // that it is about to hold its thread, and holds it in a second request,
  // which the proxy answers only once the keys were pressed, as real X key
  // presses, into this tab's window; then for `holdMilliseconds` more, while
  // the browser takes them from the X server and queues them for the page.
  // However long xdotool takes, every key is typed while the page is busy.
  typeAheadWhileBusy(names, holdMilliseconds) {
    return this.#titled(async (title) => {
      let typed;
      this.keysTyped = new Promise((resolve) => {
        typed = resolve;
      });
      let held;
      // The script's answer comes only once the page is free again.
      const hold = async () => {
        const begun = new Promise((resolve) => {
          this.holdBegun = resolve;
        });
        held = this.evaluate((base, milliseconds) => {
          setTimeout(() => {
            for (const said of ['__held__', '__typed__']) {
              const request = new XMLHttpRequest();
              request.open('GET', base + said, false);
              request.send();
            }
            const end = performance.now() + milliseconds;
            while (performance.now() < end) {
            }
          });
        }, `/tab${this.id}/`, holdMilliseconds);
        await begun;
      };
      try {
        // MiniBrowser's windows under automation are titled "[Automation] title".
        await this.browser.display.typeInto(`(^|] )${title}$`, names, hold);
      } finally {
        typed();
      }
      await held;
    });
  }

  // A window title of the tab's own: the harness's, or the page's while
  // `body` runs.
  #titled(body) {
    return this.framed ? body(this.#title()) : underTitle(this, this.#title(), body);
  }

  #title() {
    return `blikotary-tab-${this.id}`;
  }

  accessibilityTree() {
    return this.#titled((title) => this.browser.display.accessibilityTree(title));
  }

  errorsThrown() {
    return this.evaluate(() => window.blikotaryErrors ?? []);
  }

  async close() {
    this.browser.proxy.remove(this.id);
    await this.#stop();
  }
}

export async function launch() {
  const display = await XDisplay.start();
  const proxy = await TabProxy.start();
  let tabs = 0;
  const browser = {
    display,
    proxy,
    async newTab() {
      const tab = new WebKitTab(browser, ++tabs);
      proxy.add(tab.id, tab);
      return tab;
    },
    async close() {
      await proxy.close();
      await display.close();
    },
  };
  return browser;
}
