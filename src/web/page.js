// The page's side of the platform (src/web/page.cpp): the grid, the cursor and
// the live region in the DOM, the key events and pasted text handed to the
// run, the waits the run sleeps in, and the start of each run and its end.
var blikotaryPage = (function () {
  'use strict';

  // The console's rows, the same at either width.
  var ROWS = 25;
  // 80 columns are readable when the 80 x 25 grid, fitted to the window, gets
  // a font of at least this many CSS pixels; below it the 40-column screen.
  var READABLE_FONT_PX = 10;
  // The PC's cursor blinks once in sixteen frames of its 60 Hz display: on for
  // eight, off for eight.
  var BLINK_MS = 8000 / 60;
  // The live region keeps the lines a screen reader may still be reading.
  var SPOKEN_LINES = 50;
  // A key event handled within this time of its typing came while the page
  // was free; a later one was held up behind a busy page.
  var ON_TIME_MS = 10;
  // Longer than a browser takes to hand over the next of the key events it
  // held while the page was busy (WebKitGTK: 1-4 ms here, 20-40 ms seen, and
  // over 60 ms on a loaded machine). Only a poll after a busy page waits.
  var HANDOVER_MS = 250;

  var body = document.body;
  var display = document.getElementById('display');
  var screen = document.getElementById('screen');
  var cursor = document.getElementById('cursor');
  var ended = document.getElementById('ended');
  var restartButton = document.getElementById('restart');
  var breakButton = document.getElementById('break');
  var keyboard = document.getElementById('keyboard');
  var spoken = document.getElementById('spoken');
  var controls = document.getElementById('controls');

  var rows = [];
  var columns = 0;
  var accepting = false;
  // Key events that came while no run could take them yet: the first run gets
  // them as keys typed ahead.
  var early = [];
  // Wakes the run from its wait for a key, or from its turn at the poll.
  var wake = null;
  var turnTaken = null;
  var restartable = false;
  // The end of a run, thrown through its frames; the stack they stood on is
  // given back to the next run.
  var runEnded = {};
  var runStack = 0;
  // When the end's first frame was painted: only a key pressed after it starts
  // a new run.
  var endShownAt = 0;
  // Text pasted or typed into the input box, typed as the run takes it.
  var typed = '';
  var typedAt = 0;
  var lastTyped = 0;
  var blinking = null;
  // The times of the key events taken since the last present.
  var pendingStamps = [];
  // When the last key event or paste was typed, null for keys typed before
  // the program had loaded.
  var lastKeyStamp = null;

  function setState(state) {
    body.dataset.state = state;
  }

  // The grid is fitted on a copy of it out of sight: 25 rows, the first one
  // `count` cells wide, at the font size tried. Engines lay text out
  // differently at each size (WebKit rounds each glyph's advance to a whole
  // pixel, Firefox each row's height to its own units), so only a size the
  // copy was laid out at is chosen, never one extrapolated. Its box has no
  // size, so that it never widens the page. Measured only when the room or
  // the width changed: at a run's start and at a resize, never in a frame.
  // The copy is made at the first fit, in the run's start: a change to the
  // page before it would have the browser draw a frame without the title, and
  // the title wait a whole frame for the next one.
  var probe = null;

  function gridAt(size, count) {
    if (!probe) {
      var probeHolder = document.createElement('div');
      probeHolder.className = 'probe-holder';
      probe = document.createElement('div');
      probe.className = 'probe';
      probe.innerHTML = '<div class="row"></div>'.repeat(ROWS);
      probeHolder.appendChild(probe);
      display.appendChild(probeHolder);
    }
    probe.style.fontSize = size + 'px';
    probe.firstChild.textContent = ' '.repeat(count);
    return probe.getBoundingClientRect();
  }

  // The grid's width per cell and its height, per CSS pixel of font, as last
  // laid out; before that, those of the usual monospace fonts (DejaVu Sans
  // Mono's and Menlo's cells are 0.602 em wide) in rows of 1.2 em, so that the
  // first size tried mostly fits as it is.
  var perPixel = {cellWidth: 0.602, height: 1.2 * ROWS};
  // The controls' height, which their style fixes whatever they show, and the
  // window's room for the grid: read once, and the room again at every resize.
  var controlsHeight = 0;
  var space = null;
  // The last size fitted, for the room and the width it was fitted to.
  var fitted = {space: null, count: 0, size: 0};

  function measure() {
    if (space) {
      return;
    }
    controlsHeight = controls.getBoundingClientRect().height;
    space = room();
  }

  // The window's layout width, which overflowing content never widens, and the
  // visible height, which an open touch keyboard shortens.
  function room() {
    var viewport = window.visualViewport;
    var width = document.documentElement.clientWidth;
    var height = viewport ? viewport.height : window.innerHeight;
    return {width: width, height: Math.max(height - controlsHeight, 1)};
  }

  // Each size tried is the last one scaled by the room over what the copy laid
  // out at it took, aimed a little inside the room: by more than rounding the
  // rows' heights to layout units adds, which a size shrunk only by what the
  // copy overflowed would overflow again. The first size whose grid takes
  // nearly all of the room is kept, else the largest tried that fits.
  var FIT_TRIES = 6;
  var FIT_AIM = 0.998;
  var NEARLY_ALL = 0.995;

  function fittedFont(count) {
    measure();
    if (fitted.space === space && fitted.count === count) {
      return fitted.size;
    }
    var size = FIT_AIM *
      Math.min(space.width / (perPixel.cellWidth * count), space.height / perPixel.height);
    var fits = 0;
    for (var i = 0; i < FIT_TRIES; i++) {
      var grid = gridAt(size, count);
      perPixel = {cellWidth: grid.width / count / size, height: grid.height / size};
      var scale = Math.min(space.width / grid.width, space.height / grid.height);
      if (scale >= 1) {
        fits = Math.max(fits, size);
        if (scale * NEARLY_ALL <= 1) {
          break;
        }
      }
      if (size * scale * FIT_AIM <= fits) {
        break;
      }
      size *= scale * FIT_AIM;
    }
    fitted = {space: space, count: count, size: fits || size};
    return fitted.size;
  }

  function fit() {
    if (columns) {
      display.style.fontSize = fittedFont(columns) + 'px';
    }
  }

  function resized() {
    if (space) {
      space = room();
    }
    fit();
  }

  function width() {
    return fittedFont(80) >= READABLE_FONT_PX ? 80 : 40;
  }

  // The rows start empty: a run's first present writes every one of them, so
  // the grid is laid out once, with the run's text.
  function open(count) {
    if (count !== columns) {
      columns = count;
      screen.dataset.columns = String(count);
      screen.textContent = '';
      rows = [];
      for (var i = 0; i < ROWS; i++) {
        var row = document.createElement('div');
        row.className = 'row';
        screen.appendChild(row);
        rows.push(row);
      }
    }
    ended.hidden = true;
    breakButton.hidden = false;
    fit();
    setState('starting');
  }

  function showRow(row, text) {
    rows[row - 1].textContent = text;
  }

  // The blink is a class toggled at the PC's pace: a CSS animation would have
  // the browser draw sixty frames a second to show fifteen changes.
  function blink(shown) {
    if (shown && blinking === null) {
      cursor.classList.remove('off');
      blinking = setInterval(function () {
        cursor.classList.toggle('off');
      }, BLINK_MS);
    } else if (!shown && blinking !== null) {
      clearInterval(blinking);
      blinking = null;
    }
  }

  function presented(row, column, shown) {
    cursor.dataset.row = String(row);
    cursor.dataset.column = String(column);
    cursor.style.setProperty('--row', String(row - 1));
    cursor.style.setProperty('--column', String(column - 1));
    cursor.hidden = !shown;
    cursor.classList.remove('off');
    blink(shown);
    var now = performance.now();
    for (var i = 0; i < pendingStamps.length; i++) {
      performance.measure('key-to-echo', {start: pendingStamps[i], end: now});
    }
    pendingStamps = [];
    if (body.dataset.state === 'starting') {
      setState('running');
    }
  }

  function say(text) {
    var line = document.createElement('div');
    line.textContent = text;
    spoken.appendChild(line);
    while (spoken.childElementCount > SPOKEN_LINES) {
      spoken.removeChild(spoken.firstElementChild);
    }
  }

  function waitForEvent(wakeUp) {
    setState('waiting');
    wake = wakeUp;
  }

  // Runs the program until it waits again, or until its run ends.
  function resume(wakeUp) {
    try {
      wakeUp();
    } catch (thrown) {
      if (thrown !== runEnded) {
        throw thrown;
      }
      stackRestore(runStack);
      endedRun();
    }
  }

  function startRun() {
    runStack = stackSave();
    resume(_blikotary_run);
  }

  function endRun() {
    throw runEnded;
  }

  // Wakes the run at once: it takes the key and is back in its next wait
  // before the event that brought the key is done.
  function wakeRun() {
    if (wake) {
      var wakeUp = wake;
      wake = null;
      setState('running');
      resume(wakeUp);
    }
  }

  // When the key of `event` was typed, on the page's clock. An engine may
  // stamp its events on a clock of its own (WebKitGTK's is the X server's,
  // seconds off the page's): the two clocks' difference is that of the event
  // handled soonest after its stamp, which came while the page was free.
  var clockOffset = Infinity;

  function whenTyped(event) {
    clockOffset = Math.min(clockOffset, performance.now() - event.timeStamp);
    return event.timeStamp + clockOffset;
  }

  // The poll's turn of the event loop: key events typed before it reach the
  // run's queue first, as typed-ahead keys already wait in a terminal. When
  // the run's last key came on time, the browser holds no older one, and one
  // turn lets in what it does hold: a message is the quickest turn that is
  // not a timer. When it came late, the page was busy and keys typed
  // meanwhile may still be on their way (WebKit hands them over one at a
  // time, each when the last was handled): the poll waits until a key typed
  // after it began shows that all before it are in, or until none has come
  // for longer than the browser takes to hand over the next.
  var turns = new MessageChannel();
  turns.port1.onmessage = endTurn;
  var pollStartedAt = 0;
  var quiet = null;

  function letEventsIn(wakeUp) {
    turnTaken = wakeUp;
    pollStartedAt = performance.now();
    if (lastKeyStamp !== null && pollStartedAt - lastKeyStamp <= ON_TIME_MS) {
      turns.port2.postMessage(null);
    } else {
      quiet = setTimeout(endTurn, HANDOVER_MS);
    }
  }

  function endTurn() {
    if (turnTaken === null) {
      return;
    }
    clearTimeout(quiet);
    quiet = null;
    var wakeUp = turnTaken;
    turnTaken = null;
    resume(wakeUp);
  }

  // A key event or a paste while the poll takes its turn: one typed after the
  // poll began is the line editor's, and every key before it is in.
  function arrivedAtThePoll(stamp) {
    lastKeyStamp = stamp;
    if (turnTaken === null) {
      return;
    }
    if (stamp !== null && stamp >= pollStartedAt) {
      endTurn();
    } else if (quiet !== null) {
      clearTimeout(quiet);
      quiet = setTimeout(endTurn, HANDOVER_MS);
    }
  }

  function endedRun() {
    cursor.hidden = true;
    blink(false);
    ended.hidden = false;
    breakButton.hidden = true;
    setState('ended');
    say('The program has ended.');
    accepting = false;
    discardTyped();
    afterPaint(function (paintedAt) {
      endShownAt = paintedAt;
      restartable = true;
    });
  }

  // Calls `then` with the time right after the next frame was painted: the
  // frame callback comes before the paint, a message posted from it after.
  var painted = new MessageChannel();
  function afterPaint(then) {
    requestAnimationFrame(function () {
      painted.port1.onmessage = function () {
        then(performance.now());
      };
      painted.port2.postMessage(null);
    });
  }

  // A key pressed before the end was shown was typed for the run that ended.
  function startAgain(stamp) {
    if (restartable && stamp >= endShownAt) {
      restartable = false;
      startRun();
    }
  }

  // The key event's name and place go into the program's memory, so that the
  // call needs nothing of the stack.
  var names = 0;
  var namesSize = 0;

  function writeName(text, at) {
    for (var i = 0; i < text.length; i++) {
      HEAPU8[names + at + i] = text.charCodeAt(i);
    }
  }

  // One key event to the run: its name when it types no character, the code
  // point it types, its place, and the modifiers held (AltGr types characters
  // and counts as none). Whether the console takes it is known at once.
  function send(name, character, place, modifiers, stamp) {
    if (!accepting) {
      early.push([name, character, place, modifiers]);
      return true;
    }
    if (name.length + place.length > namesSize || /[^\x20-\x7e]/.test(name + place)) {
      return false;
    }
    arrivedAtThePoll(stamp);
    if (!accepting) {
      return false;  // the poll it let in ended the run
    }
    writeName(name, 0);
    writeName(place, name.length);
    var taken = _blikotary_key(name.length, character, place.length, modifiers) !== 0;
    if (taken) {
      if (stamp !== null) {
        pendingStamps.push(stamp);
      }
      wakeRun();
    }
    return taken;
  }

  function acceptKeys() {
    if (!names) {
      names = _blikotary_key_names();
      namesSize = _blikotary_key_names_size();
    }
    accepting = true;
    var waiting = early;
    early = [];
    // Their echo waited for the program to load, not for the page.
    for (var i = 0; i < waiting.length; i++) {
      send(waiting[i][0], waiting[i][1], waiting[i][2], waiting[i][3], null);
    }
  }

  // Text typed as keys, as a terminal types a paste: the run takes it all
  // before the event that brought it is done, so the page holds nothing of it
  // afterwards and no key event can come between its characters.
  function type(text, stamp) {
    if (body.dataset.state === 'ended' || text === '') {
      return;
    }
    if (accepting) {
      arrivedAtThePoll(stamp);
      if (!accepting) {
        return;  // the poll it let in ended the run
      }
    }
    typed = typed.slice(typedAt) + text;
    typedAt = 0;
    if (accepting) {
      pendingStamps.push(stamp);
      wakeRun();
    }
  }

  // The next character of the typed text for the run; a CR LF is one Enter.
  function nextTyped() {
    while (typedAt < typed.length) {
      var character = typed.codePointAt(typedAt);
      typedAt += character > 0xffff ? 2 : 1;
      var crlf = character === 10 && lastTyped === 13;
      lastTyped = character;
      if (!crlf) {
        return character;
      }
    }
    discardTyped();
    return -1;
  }

  function discardTyped() {
    typed = '';
    typedAt = 0;
    lastTyped = 0;
  }

  function requestBreak() {
    if (!accepting) {
      return;
    }
    _blikotary_break();
    wakeRun();
  }

  function selectionShown() {
    var selection = window.getSelection();
    return selection !== null && !selection.isCollapsed;
  }

  function onButton() {
    return document.activeElement instanceof HTMLButtonElement;
  }

  // Keys the browser keeps though the console would take them: shortcuts with
  // the system key, and Enter and Space on a button, which press it. The
  // console itself leaves the browser every key it has no use for.
  function browsersKey(event) {
    return event.metaKey || (onButton() && (event.key === 'Enter' || event.key === ' '));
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
      if (event.key === 'Enter' && !onButton()) {
        event.preventDefault();
        startAgain(whenTyped(event));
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
    if (send(name, character, event.code, modifiersOf(event, character), whenTyped(event))) {
      event.preventDefault();
      // Typing for the game leaves the buttons, for the grid: the next Tab
      // reaches them again.
      if (onButton()) {
        display.focus({preventScroll: true});
      }
    }
  }

  function onPaste(event) {
    event.preventDefault();
    type(event.clipboardData.getData('text/plain'), whenTyped(event));
  }

  // Text from the input element (touch keyboards, composed characters, its
  // paste).
  function takeTyped(stamp) {
    var text = keyboard.value;
    keyboard.value = '';
    type(text, stamp);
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
        startAgain(whenTyped(event));
      }
      return;
    }
    send(name, 0, '', 0, whenTyped(event));
  }

  document.addEventListener('keydown', onKeyDown);
  document.addEventListener('paste', onPaste);
  keyboard.addEventListener('beforeinput', onBeforeInput);
  keyboard.addEventListener('input', function (event) {
    if (!event.isComposing) {
      takeTyped(whenTyped(event));
    }
  });
  keyboard.addEventListener('compositionend', function (event) {
    takeTyped(whenTyped(event));
  });
  // A tap on the grid brings up a touch screen's keyboard; a drag that
  // selects text is left alone.
  display.addEventListener('click', function () {
    if (!selectionShown()) {
      keyboard.focus({preventScroll: true});
    }
  });
  breakButton.addEventListener('click', requestBreak);
  restartButton.addEventListener('click', function (event) {
    startAgain(whenTyped(event));
  });
  window.addEventListener('resize', resized);
  if (window.visualViewport) {
    window.visualViewport.addEventListener('resize', resized);
  }

  Module.onRuntimeInitialized = startRun;
  // The program is compiled at once from its bytes, its functions only when
  // first called: a fraction of a millisecond, where compiling it in the
  // background takes turns of the event loop to start and to finish, any of
  // which may let a frame be drawn without the title. The single file brings
  // its bytes along: its run starts within this script, and the page's first
  // frame shows the title. Otherwise they are fetched (whatever type the
  // server gives them), the page left as it is meanwhile.
  // Opened from disk, a browser fetches no program for the page: it says so
  // in one line instead of starting.
  Module.instantiateWasm = function (imports, receiveInstance) {
    function start(bytes) {
      var program;
      try {
        program = new WebAssembly.Module(bytes);
      } catch (refused) {
        if (!(refused instanceof RangeError)) {
          throw refused;
        }
        // Chromium before 2023 compiles at most 4 KiB on the page's own
        // thread: in the background then.
        WebAssembly.instantiate(bytes, imports).then(function (result) {
          receiveInstance(result.instance);
        });
        return;
      }
      receiveInstance(new WebAssembly.Instance(program, imports));
    }
    if (window.blikotaryProgram) {
      start(window.blikotaryProgram);
      return {};
    }
    if (location.protocol === 'file:') {
      document.getElementById('from-disk').hidden = false;
      return {};
    }
    fetch('blikotary.wasm').then(function (response) {
      return response.arrayBuffer();
    }).then(start);
    return {};
  };

  return {
    width: width,
    open: open,
    showRow: showRow,
    presented: presented,
    say: say,
    waitForEvent: waitForEvent,
    letEventsIn: letEventsIn,
    endRun: endRun,
    acceptKeys: acceptKeys,
    nextTyped: nextTyped,
    discardTyped: discardTyped,
  };
})();
