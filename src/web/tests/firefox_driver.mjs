// Debian's Firefox ESR, headless, through puppeteer-core over WebDriver BiDi.
import puppeteer from 'puppeteer-core';

import {PuppeteerTab} from './puppeteer_tab.mjs';

export async function launch() {
  const browser = await puppeteer.launch({
    browser: 'firefox',
    executablePath: process.env.FIREFOX ?? '/usr/bin/firefox-esr',
    headless: true,
  });
  return {
    async newTab() {
      return new PuppeteerTab(await browser.newPage());
    },
    close: () => browser.close(),
  };
}
