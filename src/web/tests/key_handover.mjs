// Keys handed to the page as WebKit hands over keys typed while the page was
// busy: each stamped when it was typed, all while the page was held, then
// given to the page one at a time with a pause between; a key given at the
// moment a run's end is on the page, before any frame showed it; and events
// stamped on a clock of their own, as WebKitGTK stamps them. The keys are
// key events made in the page, so they take the same path in every engine.

// The KeyboardEvent of one key of the expected games.
function eventOf(key) {
  const named = {Enter: 'Enter', Space: ' ', Backspace: 'Backspace', Escape: 'Escape'};
  const name = key.name === undefined ? key.character : named[key.name];
  if (name === undefined) {
    throw new Error(`{${key.name}} cannot be handed over`);
  }
  const code = name === ' ' ? 'Space'
    : /^[0-9]$/.test(name) ? `Digit${name}`
    : /^[a-z]$/i.test(name) ? `Key${name.toUpperCase()}`
    : name;
  return {key: name, code};
}

// Types `keys` while the page is held for `heldMs`, then hands them over one
// every `gapMs`; resolves once the last was handled.
export function handOver(session, keys, {heldMs = 150, gapMs = 35} = {}) {
  return session.evaluate((events, held, gap) => new Promise((resolve) => {
    const typed = events.map((init) => new KeyboardEvent('keydown', {...init, bubbles: true,
                                                                       cancelable: true}));
    const end = performance.now() + held;
    while (performance.now() < end) {
    }
    let next = 0;
    const handOne = () => {
      document.dispatchEvent(typed[next++]);
      if (next < typed.length) {
        setTimeout(handOne, gap);
      } else {
        resolve();
      }
    };
    setTimeout(handOne, 0);
  }), keys.map(eventOf), heldMs, gapMs);
}

// Has the page given `key` at the moment its run's end is on the page: in the
// same task as the end, before the browser could paint a frame of it.
export function pressAtTheEnd(session, key) {
  return session.evaluate((init) => {
    const observer = new MutationObserver(() => {
      if (document.body.dataset.state === 'ended') {
        observer.disconnect();
        document.dispatchEvent(new KeyboardEvent('keydown', {...init, bubbles: true,
                                                             cancelable: true}));
      }
    });
    observer.observe(document.body, {attributes: true, attributeFilter: ['data-state']});
  }, eventOf(key));
}

// Has every event of the page `tab` loads next stamped `ms` ahead of the
// page's clock, as WebKitGTK stamps them by the X server's (2.1-3.7 s ahead
// under Xvfb).
export function stampAhead(tab, ms) {
  return tab.addInitScript((ahead) => {
    const stamp = Object.getOwnPropertyDescriptor(Event.prototype, 'timeStamp').get;
    Object.defineProperty(Event.prototype, 'timeStamp', {
      configurable: true,
      get() {
        return stamp.call(this) + ahead;
      },
    });
  }, ms);
}
