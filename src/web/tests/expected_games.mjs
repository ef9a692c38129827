// The expected games of tests/games, which the terminal edition's end-to-end
// tests play too: the named screens and, for each run, the steps that play it,
// as the one reader of those files writes them (make games-json, into the file
// BLIKOTARY_GAMES names).
import fs from 'node:fs';

export class ExpectedGames {
  constructor(file = process.env.BLIKOTARY_GAMES) {
    if (!file) {
      throw new Error('BLIKOTARY_GAMES names no file: make games-json writes it');
    }
    const games = JSON.parse(fs.readFileSync(file, 'utf8'));
    this.screens = new Map(Object.entries(games.screens));
    this.runs = games.runs;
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
