// QuietBrowser: waits until every process of a browser has stopped using the
// CPU, as a new window's start (its address bar popup's renderer, the
// browser's work for it) ends some hundreds of milliseconds after it opened.
// Read from /proc, not through the browser, which a question would wake.
import fs from 'node:fs';

export class QuietBrowser {
  // `pid`: the browser's own process, whose descendants are all of it.
  constructor(pid) {
    this.pid = pid;
  }

  // Resolves once `window` ms went by in which the browser's processes spent
  // less than `fraction` of one CPU, looked at every `step` ms, or after
  // `limit` ms on a machine too busy for that.
  async settle({window = 100, fraction = 0.02, step = 10, limit = 3000} = {}) {
    const start = performance.now();
    const readings = [{at: start, cpu: this.cpu()}];
    for (;;) {
      await new Promise((resolve) => setTimeout(resolve, step));
      const now = performance.now();
      readings.push({at: now, cpu: this.cpu()});
      // The oldest reading kept is the last one at least `window` ago.
      while (readings.length > 2 && now - readings[1].at >= window) {
        readings.shift();
      }
      const span = now - readings[0].at;
      if ((span >= window && (readings.at(-1).cpu - readings[0].cpu) / span < fraction) ||
          now - start >= limit) {
        return;
      }
    }
  }

  // The CPU the browser and every process under it have spent, in ms: each
  // thread's time on a CPU (schedstat, in nanoseconds). A thread or process
  // that ended meanwhile is left out, which only makes a moment look busier.
  cpu() {
    let total = 0;
    for (const pid of this.processes()) {
      for (const thread of listOrEmpty(`/proc/${pid}/task`)) {
        total += Number(readOrEmpty(`/proc/${pid}/task/${thread}/schedstat`).split(' ')[0]) || 0;
      }
    }
    return total / 1e6;
  }

  // The browser's process and its descendants (renderers, the GPU process,
  // the utilities, the zygotes they are forked from).
  processes() {
    const parents = new Map();
    for (const name of listOrEmpty('/proc')) {
      if (/^\d+$/.test(name)) {
        const stat = readOrEmpty(`/proc/${name}/stat`);
        // The name, in parentheses, may hold blanks: the parent's pid is the
        // second field after it.
        parents.set(Number(name), Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]));
      }
    }
    const found = new Set([this.pid]);
    for (let grew = true; grew;) {
      grew = false;
      for (const [pid, parent] of parents) {
        if (!found.has(pid) && found.has(parent)) {
          found.add(pid);
          grew = true;
        }
      }
    }
    return found;
  }
}

// A process may end between the listing and the read.
function listOrEmpty(folder) {
  try {
    return fs.readdirSync(folder);
  } catch {
    return [];
  }
}

function readOrEmpty(file) {
  try {
    return fs.readFileSync(file, 'utf8');
  } catch {
    return '';
  }
}
