// Start-up to first drawing and peak memory: the application against the bare WebKit window.
//   node bench/startup/startup.mjs APP BARE_WINDOW   (with DISPLAY set; scripts/bench.sh runs it under Xvfb)
// Each start gets fresh, empty data folders. "First drawing" is the probe's answer: once the view
// has finished loading, wait until the page has put something in #root, then for two animation
// frames, and report the wall clock; the start is the moment just before the process is spawned.
// Peak memory is the sum of the high-water RSS (VmHWM) of the UI process and every process below
// it (WebKit's web and network processes), read while the window stays up for a moment.
import { spawn } from 'node:child_process';
import { existsSync, mkdtempSync, readdirSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { median, notBuilt, publish, table } from '../lib/report.mjs';

const TITLE = 'Start-up to first drawing and peak memory';
const RUNS = Number(process.env.BENCH_STARTUP_RUNS ?? 7);
const SETTLE_MS = 1500;
const TIMEOUT_MS = 30000;
const PROBE = `
  const root = document.getElementById('root');
  while (root && root.childElementCount === 0) await new Promise((r) => requestAnimationFrame(r));
  await new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r)));
  return Date.now();`;

const [app, bare] = process.argv.slice(2);

function parentOf(pid) {
  try {
    const stat = readFileSync(`/proc/${pid}/stat`, 'utf8');
    return Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]);
  } catch {
    return -1;
  }
}

function tree(root) {
  const parents = new Map();
  for (const name of readdirSync('/proc')) {
    if (/^\d+$/.test(name)) parents.set(Number(name), parentOf(name));
  }
  const found = [root];
  for (let i = 0; i < found.length; i++) {
    for (const [pid, ppid] of parents) if (ppid === found[i]) found.push(pid);
  }
  return found;
}

function status(pid) {
  try {
    const text = readFileSync(`/proc/${pid}/status`, 'utf8');
    const hwm = /VmHWM:\s+(\d+) kB/.exec(text);
    return { name: /Name:\s+(.*)/.exec(text)[1], hwmKb: hwm ? Number(hwm[1]) : 0 };
  } catch {
    return null;
  }
}

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

async function startOnce(command, args, extraEnv) {
  const home = mkdtempSync(join(tmpdir(), 'vantrel-bench-home.'));
  const env = {
    ...process.env,
    HOME: home,
    XDG_DATA_HOME: join(home, 'data'),
    XDG_CACHE_HOME: join(home, 'cache'),
    XDG_CONFIG_HOME: join(home, 'config'),
    ...extraEnv,
  };
  const peaks = new Map();
  const t0 = Date.now();
  const child = spawn(command, args, { env, stdio: ['ignore', 'pipe', 'pipe'] });
  const sample = () => {
    for (const pid of tree(child.pid)) {
      const s = status(pid);
      if (s) peaks.set(pid, { name: s.name, hwmKb: Math.max(s.hwmKb, peaks.get(pid)?.hwmKb ?? 0) });
    }
  };
  const sampler = setInterval(sample, 20);
  let output = '';
  const drawn = new Promise((resolve, reject) => {
    const timer = setTimeout(() => reject(new Error(`no first drawing within ${TIMEOUT_MS} ms:\n${output}`)), TIMEOUT_MS);
    const onData = (chunk) => {
      output += chunk;
      const m = /test eval: (\d+)/.exec(output);
      if (m) {
        clearTimeout(timer);
        resolve(Number(m[1]));
      } else if (/test eval failed/.test(output)) {
        clearTimeout(timer);
        reject(new Error(output));
      }
    };
    child.stdout.on('data', onData);
    child.stderr.on('data', onData);
    child.on('exit', (code) => reject(new Error(`${command} ended (${code}) before drawing:\n${output}`)));
  });
  const exited = new Promise((r) => child.on('exit', r));
  try {
    const at = await drawn;
    await sleep(SETTLE_MS);
    sample();
    let total = 0;
    for (const p of peaks.values()) total += p.hwmKb;
    return { firstDrawingMs: at - t0, totalMb: total / 1024, uiMb: (peaks.get(child.pid)?.hwmKb ?? 0) / 1024 };
  } finally {
    clearInterval(sampler);
    child.kill('SIGTERM');
    await Promise.race([exited, sleep(3000)]);
    // WebKit's helpers end with the UI process; any left over are ours to end.
    for (const pid of peaks.keys()) {
      try {
        process.kill(pid, 'SIGKILL');
      } catch {}
    }
    rmSync(home, { recursive: true, force: true });
  }
}

// Under Xvfb there is no GPU: WebKit's default path composites with GL on Mesa's software
// rasteriser, where large blurred shadows are slow; Skia's CPU path is what a GPU-less desktop
// would be better off with. Both are measured, the default one against the aims.
const MODES = [
  { label: 'default rendering', env: {}, aims: true },
  { label: 'Skia CPU rendering (WEBKIT_SKIA_ENABLE_CPU_RENDERING=1)', env: { WEBKIT_SKIA_ENABLE_CPU_RENDERING: '1' } },
];

async function measure(mode) {
  const subjects = {
    app: () => startOnce(app, [], { ...mode.env, VANTREL_TEST_EVAL: PROBE }),
    bare: () => startOnce(bare, [PROBE], mode.env),
  };
  // One start of each first, not counted: it warms the disk cache for both alike.
  await subjects.app();
  await subjects.bare();
  const results = { app: [], bare: [] };
  for (let i = 0; i < RUNS; i++) {
    for (const name of ['app', 'bare']) results[name].push(await subjects[name]());
  }
  const med = (name, key) => median(results[name].map((r) => r[key]));
  const rowFor = (measure, unit, key, aimRatio) => {
    const subject = med('app', key);
    const baseline = med('bare', key);
    return {
      measure,
      unit,
      subject,
      baseline,
      digits: 0,
      aim: aimRatio && mode.aims ? { text: `<= ${aimRatio}x`, met: subject <= aimRatio * baseline } : undefined,
    };
  };
  return table(
    `${TITLE}: ${mode.label}`,
    `Application (\`vantrel\`, test-hooks build) against a bare GTK window with one WebKit view loading ` +
      `one small page over a custom scheme; medians of ${RUNS} starts each under Xvfb, fresh data folders. ` +
      `First drawing: from the spawn to two animation frames after the page has filled #root. Peak memory: ` +
      `the sum of the peak RSS (VmHWM) of the UI process and every process below it (WebKit's web and network processes).`,
    [
      rowFor('start-up to first drawing', 'ms', 'firstDrawingMs', 1.3),
      rowFor('peak memory, all processes', 'MiB', 'totalMb', 1.3),
      rowFor('peak memory, UI process', 'MiB', 'uiMb'),
    ],
  );
}

async function main() {
  if (!app || !existsSync(app) || !bare || !existsSync(bare)) {
    publish('startup', notBuilt(TITLE, `the application (${app}) or the bare window (${bare}) is missing`));
    return;
  }
  const sections = [];
  for (const mode of MODES) sections.push(await measure(mode));
  publish('startup', sections.join('\n'));
}

main().catch((e) => {
  console.error(e);
  process.exit(1);
});
