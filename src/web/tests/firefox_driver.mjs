// Debian's Firefox ESR through puppeteer-core over WebDriver BiDi, headed on an
// X display of the tests' own with its accessibility on, as on a screen
// reader's desktop, each tab a window of its own that no other covers. A
// screen reader's view is what AT-SPI gives of the page. Its driver hands the
// page one key at a time, each once the page took the last: keys typed ahead
// are real X key presses (xdotool) while the page is held busy.
import puppeteer from 'puppeteer-core';

import {waitTimeout} from './page_session.mjs';
import {PuppeteerTab, puppeteerBrowser} from './puppeteer_tab.mjs';
import {underTitle, XDisplay} from './x_display.mjs';

let reads = 0;

// Each window's size, Firefox's own for a new one: the 1024x768 page of a
// desktop and the browser's bars fit in it.
const windowSize = {width: 1280, height: 1040};

// Places side by side on the display, one window each: Firefox hides the page
// of a window that another covers, and runs its frames 1 s apart, then 2, 4
// and 8 s.
class WindowPlaces {
  #taken = [];
  #columns = Math.floor(XDisplay.screen.width / windowSize.width);
  #count = this.#columns * Math.floor(XDisplay.screen.height / windowSize.height);

  take() {
    const free = this.#taken.indexOf(false);
    const place = free >= 0 ? free : this.#taken.length;
    if (place >= this.#count) {
      throw new Error(`more than ${this.#count} Firefox windows at once`);
    }
    this.#taken[place] = true;
    return place;
  }

  free(place) {
    this.#taken[place] = false;
  }

  bounds(place) {
    return {left: (place % this.#columns) * windowSize.width,
            top: Math.floor(place / this.#columns) * windowSize.height, ...windowSize};
  }
}

class FirefoxTab extends PuppeteerTab {
  // `desktop`: the display and the places of its windows.
  static async open(opener, inTurn, desktop) {
    const place = desktop.places.take();
    try {
      const page = await inTurn(() => opener.newPage({
        type: 'window', windowBounds: desktop.places.bounds(place),
      }));
      return new FirefoxTab(page, inTurn, desktop, place);
    } catch (error) {
      desktop.places.free(place);
      throw error;
    }
  }

  constructor(page, inTurn, desktop, place) {
    super(page, inTurn);
    this.desktop = desktop;
    this.place = place;
  }

  // Once the window has the focus, the page is held for `holdMilliseconds`
  // and the keys are pressed into its window as soon as the hold has begun;
  // each of them must then be stamped before the page was free again. Firefox
  // drops the keys that come while a synchronous request holds the page, so
  // the hold is a busy loop, and what xdotool took is checked after.
  typeAheadWhileBusy(names, holdMilliseconds) {
    return underTitle(this, `blikotary-tab-${this.place}`, async (title) => {
      await this.page.evaluate((count) => {
        const stamps = window.blikotaryKeyStamps = [];
        const note = (event) => {
          if (stamps.push(event.timeStamp) === count) {
            window.removeEventListener('keydown', note, {capture: true});
          }
        };
        window.addEventListener('keydown', note, {capture: true});
      }, names.length);
      let held;
      await this.desktop.display.typeInto(`^${title} `, names, async () => {
        ({held} = await this.holdBusy(holdMilliseconds));
      });
      const freeAt = await held;
      const stamps = await this.page.waitForFunction(
          (count) => window.blikotaryKeyStamps.length === count && window.blikotaryKeyStamps,
          {timeout: waitTimeout}, names.length).then((handle) => handle.jsonValue(), async () => {
        const got = await this.page.evaluate(() => window.blikotaryKeyStamps.length);
        throw new Error(`${got} of the ${names.length} keys typed ahead reached the page`);
      });
      const late = stamps.filter((stamp) => stamp >= freeAt);
      if (late.length > 0) {
        throw new Error(`${late.length} of the ${names.length} keys were typed once the page ` +
                        `was free again, up to ${Math.round(Math.max(...late) - freeAt)} ms after`);
      }
    });
  }

  // Read under a title never given before: once AT-SPI names the document
  // so, Firefox has told it every change the page made before.
  accessibilityTree() {
    return underTitle(this, `blikotary-read-${++reads}`,
                      (title) => this.desktop.display.accessibilityTree(title));
  }

  close() {
    return super.close().finally(() => this.desktop.places.free(this.place));
  }
}

export async function launch() {
  const display = await XDisplay.start();
  const browser = await puppeteer.launch({
    browser: 'firefox',
    executablePath: process.env.FIREFOX ?? '/usr/bin/firefox-esr',
    headless: false,
    // Firefox builds its accessibility only for a desktop that asks for it,
    // and without every part of it cached the first reading lacks the ARIA
    // roles.
    env: display.environment({GNOME_ACCESSIBILITY: '1'}),
    extraPrefsFirefox: {'accessibility.enable_all_cache_domains': true},
  });
  const tabs = puppeteerBrowser(browser, FirefoxTab, {display, places: new WindowPlaces()});
  return {
    ...tabs,
    async close() {
      await tabs.close();
      await display.close();
    },
  };
}
