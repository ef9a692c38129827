// PuppeteerTab: one page of a browser puppeteer-core drives (Chromium over
// CDP, Firefox over WebDriver BiDi), as the engine-neutral tab the page's
// sessions use: its window, scripts run before the page's own, the page's
// requests and errors, real key, mouse and touch events.
import {oneAtATime} from './one_at_a_time.mjs';

const holdBegun = 'blikotary-tests: the main thread is held';

export class PuppeteerTab {
  // A tab of a new page of `opener`, the browser or one of its contexts,
  // opened in the browser's turn.
  static async open(opener, inTurn) {
    return new this(await inTurn(() => opener.newPage()), inTurn);
  }

  // `inTurn` runs the closing of the page in its browser's turn.
  constructor(page, inTurn = (work) => work()) {
    this.page = page;
    this.inTurn = inTurn;
    this.requested = [];
    this.errors = [];
    // A data: URL (the page's empty icon) is no request; Firefox reports it.
    page.on('request', (request) => request.url().startsWith('data:') ||
                                    this.requested.push(request.url()));
    page.on('pageerror', (error) => this.errors.push(String(error)));
  }

  // The window's size in CSS pixels, its pixel ratio, and whether it is a
  // phone's (a touch screen).
  setWindow({width, height, ratio = 1, phone = false}) {
    return this.page.setViewport({width, height, deviceScaleFactor: ratio, isMobile: phone,
                                  hasTouch: phone});
  }

  addInitScript(script, ...args) {
    return this.page.evaluateOnNewDocument(script, ...args);
  }

  goto(url) {
    return this.page.goto(url);
  }

  evaluate(script, ...args) {
    return this.page.evaluate(script, ...args);
  }

  // Keys by the names puppeteer gives them ('Enter', 'KeyV', 'a').
  keyDown(name) {
    return this.page.keyboard.down(name);
  }

  keyUp(name) {
    return this.page.keyboard.up(name);
  }

  sendCharacter(text) {
    return this.page.keyboard.sendCharacter(text);
  }

  click(x, y) {
    return this.page.mouse.click(x, y);
  }

  tap(x, y) {
    return this.page.touchscreen.tap(x, y);
  }

  // Holds the page's main thread for `holdMilliseconds`; resolves once the
  // hold has begun, with {held}, which resolves with the hold's end on the
  // page's clock.
  async holdBusy(holdMilliseconds) {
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
      return performance.now();
    }, holdBegun, holdMilliseconds);
    await begun;
    return {held};
  }

  // Every key sent at once while the page's main thread is held: they wait in
  // the browser's input queue, as keys typed while a program is busy.
  async typeAheadWhileBusy(names, holdMilliseconds) {
    const {held} = await this.holdBusy(holdMilliseconds);
    const sent = names.flatMap((name) => [this.page.keyboard.down(name),
                                          this.page.keyboard.up(name)]);
    await Promise.all([held, ...sent]);
  }

  errorsThrown() {
    return Promise.resolve(this.errors);
  }

  close() {
    return this.inTurn(() => this.page.close());
  }
}

// The engine's browser as the sessions take it, each tab a `Tab` of one of
// `browser`'s pages (opened with `tabArguments`): in the browser's own
// profile, or in a context that shares no cache or storage with any other.
// Pages are opened and closed one at a time: Firefox lost a page it was
// opening while another closed ("BrowsingContext does no longer exist").
export function puppeteerBrowser(browser, Tab, ...tabArguments) {
  const inTurn = oneAtATime();
  const tabOf = (opener) => Tab.open(opener, inTurn, ...tabArguments);
  return {
    puppeteer: browser,
    newTab: () => tabOf(browser),
    async newContext() {
      const context = await browser.createBrowserContext();
      return {
        newTab: () => tabOf(context),
        close: () => context.close(),
      };
    },
    close: () => browser.close(),
  };
}
