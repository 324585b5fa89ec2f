// Frames per second of the browser build in headless chromium's software WebGL at 540 x 960:
// every shipped level played by its winning input script, one fresh browser context each (so
// the stored level index is that level's), the browser's own frame clock read in the page.
// Usage: node fps.mjs --web DIR [--content DIR] [--frames N] [--levels 1,2,3] [--args "..."]
//                     [--env NAME=VALUE,...]
//   --args adds to the game's command line, --env to its environment (e.g. a setting to compare).
import fs from 'node:fs';
import path from 'node:path';
import { launchBrowser, openGame, serve, waitForExit } from './page.mjs';

const options = { content: 'content', frames: '600', levels: '', args: '', env: '' };
for (let i = 2; i < process.argv.length; i += 2) options[process.argv[i].replace(/^--/, '')] = process.argv[i + 1];
if (!options.web) { console.error('fps: --web is missing'); process.exit(2); }
const frames = Number(options.frames);
// The first frames load the scene and build its meshes: not the steady cost of a frame.
const warmUp = Math.min(60, Math.floor(frames / 4));
const levels = options.levels
  ? options.levels.split(',').map(Number)
  : fs.readdirSync(path.join(options.content, 'templates/levels'))
      .map((name) => /^level(\d+)\.json$/.exec(name)).filter(Boolean).map((m) => Number(m[1]))
      .sort((a, b) => a - b);

/// CPU time so far (ms) of the browser's processes by kind (gpu-process, renderer, browser...),
/// from /proc: what a frame costs in all, whatever else the machine is doing meanwhile.
function cpuByKind(rootPid) {
  const ticks = 1000 / 100;  // USER_HZ
  const parents = new Map();
  for (const name of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(name)) continue;
    try {
      const stat = fs.readFileSync(`/proc/${name}/stat`, 'utf8');
      const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      parents.set(Number(name), { ppid: Number(fields[1]), cpu: (Number(fields[11]) + Number(fields[12])) * ticks });
    } catch { /* gone meanwhile */ }
  }
  const inTree = (pid) => { for (let p = pid; p > 1; p = parents.get(p)?.ppid ?? 0) if (p === rootPid) return true; return false; };
  const kinds = {};
  for (const [pid, { cpu }] of parents) {
    if (!inTree(pid)) continue;
    let kind = 'browser';
    try {
      const type = /--type=([a-z-]+)/.exec(fs.readFileSync(`/proc/${pid}/cmdline`, 'utf8'));
      if (type) kind = type[1];
    } catch { continue; }
    kinds[kind] = (kinds[kind] || 0) + cpu;
  }
  return kinds;
}

const server = await serve(options.web);
const browser = await launchBrowser();
let failures = 0;
try {
  for (const level of levels) {
    const context = await browser.createBrowserContext();
    const { page, problems } = await openGame(context, server, {
      args: `--input /input.json --frames ${frames} ${options.args}`.trim(),
      files: {
        '/input.json': fs.readFileSync(path.join(options.content, `input/level${level}_win.json`), 'utf8'),
        '/prefs/prefs.json': JSON.stringify({ CurrentLevel: level - 1 }) + '\n',
      },
      env: { WOBBLE_TIMINGS: '1', ...Object.fromEntries(options.env.split(',').filter(Boolean)
                                                          .map((pair) => pair.split('='))) },
    });
    const rootPid = browser.process().pid;
    // The browser's frame clock: one time stamp per animation frame, the game's frame among them.
    await page.evaluate(() => {
      window.wobbleFrameTimes = [];
      const tick = (now) => {
        window.wobbleFrameTimes.push(now);
        if (window.wobbleStatus !== 'exited') requestAnimationFrame(tick);
      };
      requestAnimationFrame(tick);
    });
    await page.waitForFunction((n) => window.wobbleFrameTimes.length >= n || window.wobbleStatus === 'exited',
                               { timeout: 600000 }, warmUp);
    const cpuAtWarmUp = cpuByKind(rootPid);
    const framesAtWarmUp = await page.evaluate(() => window.wobbleFrameTimes.length);
    const code = await waitForExit(page, 600000);
    const cpuAtEnd = cpuByKind(rootPid);
    const times = await page.evaluate(() => window.wobbleFrameTimes);
    const steady = times.slice(framesAtWarmUp - 1);
    const cpu = Object.entries(cpuAtEnd)
      .map(([kind, ms]) => [kind, (ms - (cpuAtWarmUp[kind] || 0)) / Math.max(1, steady.length - 1)])
      .filter(([, ms]) => ms >= 0.05)
      .map(([kind, ms]) => `${kind} ${ms.toFixed(1)}`).join(', ');
    const intervals = steady.slice(1).map((t, i) => t - steady[i]).sort((a, b) => a - b);
    const fps = (1000 * (steady.length - 1)) / (steady[steady.length - 1] - steady[0]);
    const median = intervals[Math.floor(intervals.length / 2)];
    const worst = intervals[Math.floor(intervals.length * 0.95)];
    // The game's own figures (WOBBLE_TIMINGS): where its part of a frame goes.
    const own = problems.filter((line) => /per frame|draw calls|render quality/.test(line)).join(' ').replace(/wobble: /g, '');
    console.log(`level ${level}: ${fps.toFixed(1)} fps (median frame ${median.toFixed(1)} ms, ` +
                `95th percentile ${worst.toFixed(1)} ms) over ${steady.length} frames; ` +
                `CPU ms per frame: ${cpu}` +
                `${code === 0 ? '' : `, exit ${code}`}\n    ${own}`);
    if (code !== 0) ++failures;
    await context.close();
  }
} finally {
  await browser.close();
  server.close();
}
process.exit(failures === 0 ? 0 : 1);
