// The page's side of the platform (src/web/page.cpp): the grid and the cursor
// in the DOM, the key events handed to the run, the waits the run awaits, and
// the end of a run with its restart.
var blikotaryPage = (function () {
  'use strict';

  // The console's rows, the same at either width.
  var ROWS = 25;
  // 80 columns are readable when the 80 x 25 grid, fitted to the window, gets
  // a font of at least this many CSS pixels; below it the 40-column screen.
  var READABLE_FONT_PX = 10;
  // The natural size of the grid is measured at this font size.
  var PROBE_FONT_PX = 100;

  var body = document.body;
  var display = document.getElementById('display');
  var screen = document.getElementById('screen');
  var cursor = document.getElementById('cursor');
  var ended = document.getElementById('ended');
  var restartButton = document.getElementById('restart');
  var breakButton = document.getElementById('break');
  var keyboard = document.getElementById('keyboard');

  var rows = [];
  var columns = 0;
  var accepting = false;
  // Key events that came while no run could take them yet: the first run gets
  // them as keys typed ahead.
  var early = [];
  // Resolves the run's wait for a key, or the wait for a restart.
  var wake = null;
  var restart = null;
  // The times of the key events taken since the last present.
  var pendingStamps = [];
  var firstPresent = true;

  function setState(state) {
    body.dataset.state = state;
  }

  // The size of the grid per CSS pixel of font, for `count` columns.
  function gridSize(count) {
    var probe = document.createElement('div');
    probe.className = 'probe';
    probe.style.fontSize = PROBE_FONT_PX + 'px';
    probe.textContent = ' '.repeat(count);
    display.appendChild(probe);
    var box = probe.getBoundingClientRect();
    display.removeChild(probe);
    return {width: box.width / PROBE_FONT_PX, height: (box.height * ROWS) / PROBE_FONT_PX};
  }

  function room() {
    var controls = document.getElementById('controls').getBoundingClientRect().height;
    return {width: window.innerWidth, height: Math.max(window.innerHeight - controls, 1)};
  }

  function fittedFont(count) {
    var size = gridSize(count);
    var space = room();
    return Math.min(space.width / size.width, space.height / size.height);
  }

  function fit() {
    if (columns) {
      display.style.fontSize = fittedFont(columns) + 'px';
    }
  }

  function width() {
    return fittedFont(80) >= READABLE_FONT_PX ? 80 : 40;
  }

  function open(count) {
    if (count !== columns) {
      columns = count;
      screen.dataset.columns = String(count);
      var blank = ' '.repeat(count);
      screen.textContent = '';
      rows = [];
      for (var i = 0; i < ROWS; i++) {
        var row = document.createElement('div');
        row.className = 'row';
        row.textContent = blank;
        screen.appendChild(row);
        rows.push(row);
      }
    }
    fit();
    ended.hidden = true;
    setState('starting');
  }

  function showRow(row, text) {
    rows[row - 1].textContent = text;
  }

  function presented(row, column, shown) {
    cursor.dataset.row = String(row);
    cursor.dataset.column = String(column);
    cursor.style.setProperty('--row', String(row - 1));
    cursor.style.setProperty('--column', String(column - 1));
    cursor.hidden = !shown;
    var now = performance.now();
    for (var i = 0; i < pendingStamps.length; i++) {
      performance.measure('key-to-echo', {start: pendingStamps[i], end: now});
    }
    pendingStamps = [];
    if (body.dataset.state === 'starting') {
      setState('running');
    }
    if (firstPresent) {
      firstPresent = false;
      requestAnimationFrame(function () {
        performance.mark('title-painted');
      });
    }
  }

  function nextEvent() {
    setState('waiting');
    return new Promise(function (resolve) {
      wake = resolve;
    }).then(function () {
      setState('running');
    });
  }

  // One turn of the event loop: key events the browser already holds reach
  // the run's queue before the run looks at it, as typed-ahead keys already
  // wait in a terminal. A message is the quickest turn that is not a timer.
  var turns = new MessageChannel();
  var turnTaken = null;
  turns.port1.onmessage = function () {
    var resolve = turnTaken;
    turnTaken = null;
    resolve();
  };

  function letEventsIn() {
    return new Promise(function (resolve) {
      turnTaken = resolve;
      turns.port2.postMessage(null);
    });
  }

  function wakeRun() {
    if (wake) {
      var resolve = wake;
      wake = null;
      resolve();
    }
  }

  function endedRun() {
    cursor.hidden = true;
    ended.hidden = false;
    setState('ended');
    accepting = false;
    return new Promise(function (resolve) {
      restart = resolve;
    });
  }

  function startAgain() {
    if (restart) {
      var resolve = restart;
      restart = null;
      resolve();
    }
  }

  // One key event to the run: its name when it types no character, the code
  // point it types, its place, and the modifiers held (AltGr types characters
  // and counts as none).
  function send(name, character, place, modifiers, stamp) {
    if (!accepting) {
      early.push([name, character, place, modifiers]);
      return true;
    }
    var taken = Module.ccall('blikotary_key', 'number', ['string', 'number', 'string', 'number'],
                             [name, character, place, modifiers]);
    if (taken) {
      if (stamp !== null) {
        pendingStamps.push(stamp);
      }
      wakeRun();
    }
    return taken !== 0;
  }

  function acceptKeys() {
    accepting = true;
    var waiting = early;
    early = [];
    // Their echo waited for the program to load, not for the page.
    for (var i = 0; i < waiting.length; i++) {
      send(waiting[i][0], waiting[i][1], waiting[i][2], waiting[i][3], null);
    }
  }

  function requestBreak() {
    if (!accepting) {
      return;
    }
    Module.ccall('blikotary_break', null, [], []);
    wakeRun();
  }

  function selectionShown() {
    var selection = window.getSelection();
    return selection !== null && !selection.isCollapsed;
  }

  // Keys the browser keeps: shortcuts with the system key, and copying a
  // selection (Ctrl+C, Ctrl+Insert), which on the PC would type a key.
  function browsersKey(event) {
    if (event.metaKey) {
      return true;
    }
    var copy = event.ctrlKey && (event.code === 'KeyC' || event.key === 'Insert');
    return copy && selectionShown();
  }

  function modifiersOf(event, character) {
    var altGraph = character !== 0 && event.getModifierState && event.getModifierState('AltGraph');
    var modifiers = event.shiftKey ? 1 : 0;
    if (!altGraph) {
      modifiers |= (event.ctrlKey ? 2 : 0) | (event.altKey ? 4 : 0);
    }
    return modifiers;
  }

  function onKeyDown(event) {
    if (body.dataset.state === 'ended') {
      if (event.key === 'Enter') {
        event.preventDefault();
        startAgain();
      }
      return;
    }
    // A key being composed, or one the browser cannot name (a touch keyboard's),
    // arrives as text through the input element.
    if (event.isComposing || event.key === 'Unidentified' || event.key === 'Process' ||
        event.key === 'Dead' || browsersKey(event)) {
      return;
    }
    var characters = Array.from(event.key);
    var character = characters.length === 1 ? event.key.codePointAt(0) : 0;
    var name = character ? '' : event.key;
    if (send(name, character, event.code, modifiersOf(event, character), event.timeStamp)) {
      event.preventDefault();
    }
  }

  // Text from the input element (touch keyboards, composed characters).
  function takeTyped(stamp) {
    var text = keyboard.value;
    keyboard.value = '';
    if (body.dataset.state === 'ended') {
      return;
    }
    Array.from(text).forEach(function (character) {
      send('', character.codePointAt(0), '', 0, stamp);
    });
  }

  var INPUT_KEYS = {
    deleteContentBackward: 'Backspace',
    insertLineBreak: 'Enter',
    insertParagraph: 'Enter',
  };

  function onBeforeInput(event) {
    var name = INPUT_KEYS[event.inputType];
    if (!name) {
      return;
    }
    event.preventDefault();
    if (body.dataset.state === 'ended') {
      if (name === 'Enter') {
        startAgain();
      }
      return;
    }
    send(name, 0, '', 0, event.timeStamp);
  }

  document.addEventListener('keydown', onKeyDown);
  keyboard.addEventListener('beforeinput', onBeforeInput);
  keyboard.addEventListener('input', function (event) {
    if (!event.isComposing) {
      takeTyped(event.timeStamp);
    }
  });
  keyboard.addEventListener('compositionend', function (event) {
    takeTyped(event.timeStamp);
  });
  // A tap on the grid brings up a touch screen's keyboard; a drag that
  // selects text is left alone.
  display.addEventListener('click', function () {
    if (!selectionShown()) {
      keyboard.focus({preventScroll: true});
    }
  });
  breakButton.addEventListener('click', requestBreak);
  restartButton.addEventListener('click', startAgain);
  window.addEventListener('resize', fit);

  return {
    width: width,
    open: open,
    showRow: showRow,
    presented: presented,
    nextEvent: nextEvent,
    letEventsIn: letEventsIn,
    ended: endedRun,
    acceptKeys: acceptKeys,
  };
})();
