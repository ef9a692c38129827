// Debian's Firefox ESR through puppeteer-core over WebDriver BiDi, headed on
// an X display of the tests' own with its accessibility on, as on a screen
// reader's desktop: a screen reader's view is what AT-SPI gives of the page.
import puppeteer from 'puppeteer-core';

import {PuppeteerTab, puppeteerBrowser} from './puppeteer_tab.mjs';
import {underTitle, XDisplay} from './x_display.mjs';

let reads = 0;

class FirefoxTab extends PuppeteerTab {
  static display;

  // Read under a title never given before: once AT-SPI names the document
  // so, Firefox has told it every change the page made before.
  accessibilityTree() {
    return underTitle(this, `blikotary-read-${++reads}`,
                      (title) => FirefoxTab.display.accessibilityTree(title));
  }
}

export async function launch() {
  const display = await XDisplay.start();
  FirefoxTab.display = display;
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
  const tabs = puppeteerBrowser(browser, FirefoxTab);
  return {
    ...tabs,
    async close() {
      await tabs.close();
      await display.close();
    },
  };
}
