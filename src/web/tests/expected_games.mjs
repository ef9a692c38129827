// The expected games of tests/games, which the terminal edition's end-to-end
// tests play too, read the same way: the named screens and, for each run, the
// steps that play it (tests/games/README.md describes the format).
import fs from 'node:fs';
import path from 'node:path';
import {fileURLToPath} from 'node:url';

export const gamesFolder = fileURLToPath(new URL('../../../tests/games/', import.meta.url));

export const keyNames = [
  'Enter', 'Backspace', 'Left', 'Right', 'Up', 'Escape', 'Tab',
  'Space', 'F1', 'Delete', 'Home', 'End', 'PageUp', 'Break',
];

const stepWords = ['at', 'shows', 'ended', 'prompt', 'answer', 'type', 'ahead'];
const runKey = '{key}';

class Fault extends Error {}

function wholeNumber(text) {
  if (!/^[0-9]+$/.test(text)) {
    throw new Fault(`"${text}" is no whole number`);
  }
  return Number(text);
}

function cursorOf(text) {
  const parts = text.split(',');
  if (parts.length !== 2) {
    throw new Fault(`"${text}" is no row,column`);
  }
  return {row: wholeNumber(parts[0]), column: wholeNumber(parts[1])};
}

// A typed text as keys: {character} or {name}.
export function keysOf(text) {
  const keys = [];
  for (let at = 0; at < text.length; ++at) {
    if (text[at] !== '{') {
      keys.push({character: text[at]});
      continue;
    }
    const end = text.indexOf('}', at);
    const name = end < 0 ? text.slice(at) : text.slice(at + 1, end);
    if (!keyNames.includes(name)) {
      throw new Fault(`no key is named {${name}}`);
    }
    keys.push({name});
    at = end;
  }
  return keys;
}

function stepOf(kind, rest, line) {
  const step = {kind, line};
  if (kind === 'at' || kind === 'shows' || kind === 'ended') {
    const words = rest.split(' ').filter((word) => word !== '');
    if (words.length !== 2) {
      throw new Fault('expected a screen and its cursor row,column');
    }
    step.screen = words[0];
    step.cursor = cursorOf(words[1]);
  } else if (kind === 'prompt') {
    if (rest.length < 2 || !rest.startsWith('"') || !rest.endsWith('"')) {
      throw new Fault("a prompt's text is written in double quotes");
    }
    step.text = rest.slice(1, -1);
  } else {
    step.text = rest;
    step.keys = keysOf(rest);
  }
  return step;
}

function splitWord(line) {
  const blank = line.indexOf(' ');
  return blank < 0 ? [line, ''] : [line.slice(0, blank), line.slice(blank + 1)];
}

export class ExpectedGames {
  // Reads every .txt file of `folder`; a fault throws, naming file and line.
  constructor(folder = gamesFolder) {
    this.screens = new Map();
    this.runs = [];
    const files = fs.readdirSync(folder).filter((name) => name.endsWith('.txt')).sort();
    if (files.length === 0) {
      throw new Error(`no expected games in ${folder}`);
    }
    for (const file of files) {
      this.#readFile(path.join(folder, file));
    }
    this.#checkReferences();
  }

  #readFile(file) {
    const group = path.basename(file, '.txt');
    let screen = null;
    let runs = [];  // the runs the steps go to, each with its key for {key}
    const lines = fs.readFileSync(file, 'utf8').split('\n');
    if (lines.at(-1) === '') {
      lines.pop();
    }
    lines.forEach((line, index) => {
      const number = index + 1;
      try {
        if (line.startsWith('|')) {
          if (screen === null) {
            throw new Fault('a row outside a screen');
          }
          screen.push(line.slice(1).replace(/ +$/, ''));
          return;
        }
        screen = null;
        if (line === '' || line.startsWith('#')) {
          return;
        }
        const [word, rest] = splitWord(line);
        if (word === 'screen') {
          if (rest === '' || rest.includes(' ')) {
            throw new Fault('a screen has a name of one word');
          }
          if (this.screens.has(rest)) {
            throw new Fault(`a second screen named ${rest}`);
          }
          screen = [];
          this.screens.set(rest, screen);
        } else if (word === 'run') {
          runs = this.#startRuns(group, rest.split(' ').filter((each) => each !== ''));
        } else if (stepWords.includes(word)) {
          if (runs.length === 0) {
            throw new Fault('a step outside a run');
          }
          for (const {run, key} of runs) {
            run.steps.push(stepOf(word, rest.replaceAll(runKey, key ? `{${key}}` : runKey),
                                  number));
          }
        } else {
          throw new Fault(`unknown word "${word}"`);
        }
      } catch (fault) {
        if (fault instanceof Fault) {
          throw new Error(`${file}:${number}: ${fault.message}`);
        }
        throw fault;
      }
    });
  }

  #startRuns(group, words) {
    if (words.length === 0) {
      throw new Fault('a run has a name');
    }
    const run = {group, name: words[0], width: 80, steps: []};
    let keys = [];
    for (let at = 1; at < words.length; ++at) {
      if (words[at] === 'width' && at + 1 < words.length) {
        run.width = wholeNumber(words[++at]);
      } else if (words[at] === 'for') {
        keys = words.slice(at + 1);
        break;
      } else {
        throw new Fault("after a run's name: width N, for KEY...");
      }
    }
    if (keys.length === 0) {
      this.runs.push(run);
      return [{run, key: ''}];
    }
    return keys.map((key) => {
      keysOf(`{${key}}`);
      const each = {...run, name: `${run.name}_${key}`, steps: []};
      this.runs.push(each);
      return {run: each, key};
    });
  }

  // Every screen a step names exists, and an answer comes right after the
  // wait its echo is read against.
  #checkReferences() {
    for (const run of this.runs) {
      let waited = false;
      for (const step of run.steps) {
        if (step.screen !== undefined) {
          this.rows(step.screen);
        }
        if (step.kind === 'answer' && !waited) {
          throw new Error(
              `${run.group}.txt:${step.line}: an answer comes right after an at or a prompt`);
        }
        waited = step.kind === 'at' || step.kind === 'prompt';
      }
    }
  }

  rows(screen) {
    const rows = this.screens.get(screen);
    if (rows === undefined) {
      throw new Error(`no expected screen is named ${screen}`);
    }
    return rows;
  }

  run(name) {
    const found = this.runs.find((run) => run.name === name);
    if (found === undefined) {
      throw new Error(`no expected run is named ${name}`);
    }
    return found;
  }
}

// The screen as it stood when the player had typed up to `cursor`: the rows
// above as written, its own row up to the cursor, nothing below.
export function upTo(rows, cursor) {
  const kept = rows.slice(0, cursor.row);
  while (kept.length < cursor.row) {
    kept.push('');
  }
  kept[cursor.row - 1] = kept[cursor.row - 1].slice(0, cursor.column - 1);
  return kept;
}
