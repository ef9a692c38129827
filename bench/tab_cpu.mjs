// TabCpu: the CPU one tab of Chromium costs, to the nanosecond, in the
// processes that do a tab's work: its own renderer, the GPU process that
// composites and draws its frames, and the browser process that drives them.
import {execFile} from 'node:child_process';
import {promisify} from 'node:util';

const run = promisify(execFile);

// Chromium's own figure (SystemInfo.getProcessInfo) and /proc's are in 10 ms
// ticks, as much as a blink costs in a second; the kernel's CPU clock of a
// process is exact and counts its threads that have ended too. Node cannot
// read another process's clock; Python can, by the clock's id
// (CPUCLOCK_SCHED of the process: (~pid << 3) | 2).
const readClocks = `import sys, time
for pid in sys.argv[1:]:
    print(time.clock_gettime_ns((~int(pid) << 3) | 2))`;

export class TabCpu {
  // Every other process is left out: the other renderers are other pages'
  // (each window's own address bar popup is one, and it starts for hundreds
  // of milliseconds after its window opens; the spare one kept for the next
  // page; the browser's first tab), and the utility processes (network,
  // storage, tracing) serve no frame.
  static async of(browserSession, page) {
    const {processInfo} = await browserSession.send('SystemInfo.getProcessInfo');
    const pidOf = (type) => processInfo.find((each) => each.type === type).id;
    return new TabCpu({renderer: await rendererOf(page), gpu: pidOf('GPU'),
                       browser: pidOf('browser')});
  }

  constructor(pids) {
    this.pids = pids;
  }

  // The CPU each process spent while `wait` ran, and their sum, in
  // milliseconds.
  async spentDuring(wait) {
    const before = await this.read();
    await wait();
    const after = await this.read();
    const spent = Object.fromEntries(Object.keys(before).map((name) =>
      [name, after[name] - before[name]]));
    spent.total = Object.values(spent).reduce((sum, each) => sum + each, 0);
    return spent;
  }

  // The CPU each process has spent since it started, in milliseconds.
  async read() {
    const names = Object.keys(this.pids);
    const {stdout} = await run('python3', ['-c', readClocks,
                                           ...names.map((name) => String(this.pids[name]))]);
    const clocks = stdout.trim().split('\n');
    return Object.fromEntries(names.map((name, i) => [name, Number(clocks[i]) / 1e6]));
  }
}

// Only a trace says which process renders a page: its start names each
// frame's.
async function rendererOf(page) {
  await page.tracing.start({categories: ['disabled-by-default-devtools.timeline']});
  const {traceEvents} = JSON.parse(Buffer.from(await page.tracing.stop()).toString());
  const started = traceEvents.find((event) => event.name === 'TracingStartedInBrowser');
  const frame = started?.args.data.frames.find((each) => each.isOutermostMainFrame);
  if (!frame) {
    throw new Error('the trace names no process for the page');
  }
  return frame.processId;
}

