// Debian's Chromium, headless, through puppeteer-core over CDP; a screen
// reader's view is its accessibility tree.
import puppeteer from 'puppeteer-core';

import {PuppeteerTab, puppeteerBrowser} from './puppeteer_tab.mjs';

class ChromiumTab extends PuppeteerTab {
  // `text` put on the clipboard, then Ctrl+V as a player presses it.
  async pasteWithKeys(text, origin) {
    await this.page.browserContext().overridePermissions(
        origin, ['clipboard-read', 'clipboard-write', 'clipboard-sanitized-write']);
    await this.page.evaluate((copied) => navigator.clipboard.writeText(copied), text);
    await this.page.keyboard.down('Control');
    await this.page.keyboard.press('KeyV', {commands: ['paste']});
    await this.page.keyboard.up('Control');
  }

  async installabilityErrors() {
    const client = await this.page.createCDPSession();
    const {errors: manifestErrors} = await client.send('Page.getAppManifest');
    const {installabilityErrors} = await client.send('Page.getInstallabilityErrors');
    await client.detach();
    return {manifestErrors, installabilityErrors};
  }

  // What a screen reader reaches: the accessibility tree, each node its
  // role, its name and its children.
  accessibilityTree() {
    return this.page.accessibility.snapshot({interestingOnly: false});
  }
}

export async function launch() {
  const browser = await puppeteer.launch({
    executablePath: process.env.CHROMIUM ?? '/usr/bin/chromium',
    headless: true,
    // Chromium's sandbox cannot start as root, nor in a container without
    // user namespaces; the only page it opens is our own, from 127.0.0.1.
    args: ['--no-sandbox'],
  });
  return puppeteerBrowser(browser, ChromiumTab);
}
