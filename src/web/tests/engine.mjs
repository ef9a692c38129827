// The engine the page's tests run in (BLIKOTARY_ENGINE: chromium, firefox or
// webkit), its driver, and the one table of what a driver cannot express:
// such a test is skipped in that engine by its name, with the reason, here and
// nowhere else. The tests take `test` and `describe` from here, so that each
// name in the report carries its engine.
import * as nodeTest from 'node:test';

export const engineName = process.env.BLIKOTARY_ENGINE ?? 'chromium';

const drivers = {
  chromium: './chromium_driver.mjs',
  firefox: './firefox_driver.mjs',
  webkit: './webkit_driver.mjs',
};
if (!(engineName in drivers)) {
  throw new Error(`BLIKOTARY_ENGINE=${engineName}: the engines are ${Object.keys(drivers)}`);
}

// Measured: puppeteer over BiDi and selenium-webdriver have no name for them
// ("Unknown key: \"CapsLock\""), nor has WebDriver's table of keys.
const noCapsLock = 'its driver, whose keys are WebDriver\'s, has no CapsLock or context-menu key';
const noInputBox = 'its driver types a phone\'s input-box text one key event per character';
const noClipboard = 'its driver cannot grant the page the clipboard';
// Measured: a paste event made by a script reaches Firefox's page with its
// clipboardData empty.
const noScriptedPaste = 'a paste event made by a script carries no text there, and its ' +
                        'driver cannot grant the page the clipboard';
const noInstallability = 'whether a page is installable is read over CDP, which only ' +
                          'Chromium\'s driver speaks';
const noReturnVisit = 'each tab is a browser of its own with a fresh profile: no visit ' +
                      'returns to what an earlier one kept';
const cannotExpress = {
  chromium: {},
  firefox: {
    'leaves the browser CapsLock and the context-menu key': noCapsLock,
    'of 1 MiB through the input box fills the line and leaves memory as it was': noInputBox,
    'Ctrl+V': noClipboard,
    'paste event': noScriptedPaste,
    'the browser finds the page installable': noInstallability,
  },
  webkit: {
    'leaves the browser CapsLock and the context-menu key': noCapsLock,
    'of 1 MiB through the input box fills the line and leaves memory as it was': noInputBox,
    'Ctrl+V': noClipboard,
    'the browser finds the page installable': noInstallability,
    'after one visit the page loads and plays with no server at all': noReturnVisit,
    'a changed site reaches a returning player, and is kept': noReturnVisit,
    'a first visit costs at most 32 KiB over the wire': noReturnVisit,
  },
};

// A test left waiting on a browser that is gone fails by name in its turn
// instead of holding up the whole run; none takes a minute.
const testTimeout = 5 * 60 * 1000;

function named(define, defaults = {}) {
  return (name, options, body) => {
    if (typeof options === 'function') {
      [options, body] = [{}, options];
    }
    const skip = cannotExpress[engineName][name];
    return define(`[${engineName}] ${name}`,
                  {...defaults, ...options, ...(skip ? {skip: `${engineName}: ${skip}`} : {})},
                  body);
  };
}

export const test = named(nodeTest.test, {timeout: testTimeout});
export const describe = named(nodeTest.describe);

// The engine's browser: newTab() and close().
export async function launchEngine() {
  const driver = await import(drivers[engineName]);
  return driver.launch();
}
