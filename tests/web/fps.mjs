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

const server = await serve(options.web);
const browser = await launchBrowser();
let failures = 0;
try {
  for (const level of levels) {
    const context = await browser.createBrowserContext();
    // The browser's frame clock: one time stamp per animation frame, the game's frame among them.
    const { page, log, problems } = await openGame(context, server, {
      args: `--input /input.json --frames ${frames} ${options.args}`.trim(),
      files: {
        '/input.json': fs.readFileSync(path.join(options.content, `input/level${level}_win.json`), 'utf8'),
        '/prefs/prefs.json': JSON.stringify({ CurrentLevel: level - 1 }) + '\n',
      },
      env: { WOBBLE_TIMINGS: '1', ...Object.fromEntries(options.env.split(',').filter(Boolean)
                                                          .map((pair) => pair.split('='))) },
    });
    await page.evaluate(() => {
      window.wobbleFrameTimes = [];
      const tick = (now) => {
        window.wobbleFrameTimes.push(now);
        if (window.wobbleStatus !== 'exited') requestAnimationFrame(tick);
      };
      requestAnimationFrame(tick);
    });
    const code = await waitForExit(page, 600000);
    const times = await page.evaluate(() => window.wobbleFrameTimes);
    const steady = times.slice(warmUp);
    const intervals = steady.slice(1).map((t, i) => t - steady[i]).sort((a, b) => a - b);
    const fps = (1000 * (steady.length - 1)) / (steady[steady.length - 1] - steady[0]);
    const median = intervals[Math.floor(intervals.length / 2)];
    const worst = intervals[Math.floor(intervals.length * 0.95)];
    // The game's own figures (WOBBLE_TIMINGS): where its part of a frame goes.
    const own = problems.filter((line) => /per frame|draw calls/.test(line)).join(' ').replace(/wobble: /g, '');
    const outcome = log.filter((line) => /\t(win|lose|finish|result)/i.test(line)).slice(-1)[0] || '';
    console.log(`level ${level}: ${fps.toFixed(1)} fps (median frame ${median.toFixed(1)} ms, ` +
                `95th percentile ${worst.toFixed(1)} ms) over ${steady.length} frames` +
                `${code === 0 ? '' : `, exit ${code}`}\n    ${own}${outcome ? `\n    ${outcome}` : ''}`);
    if (code !== 0) ++failures;
    await context.close();
  }
} finally {
  await browser.close();
  server.close();
}
process.exit(failures === 0 ? 0 : 1);
