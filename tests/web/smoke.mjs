// The browser build's smoke test: the page in Debian's headless chromium plays input scripts
// and must give the native host's log, line for line, and nearly its picture:
// - the scripted press (content/input/press.json): the page loads, the press starts the run, the
//   log equals the native one, and the last frame's screenshot matches the native screenshot;
// - a winning run of the first level (content/input/level1_win.json) to its result screen: the
//   same outcome, Kg and multiplier as natively (the whole log, line for line).
// Usage: node smoke.mjs --web DIR --native WOBBLE [--content DIR] [--tolerance SHARE] [--out DIR]
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';
import { launchBrowser, openGame, serve, waitForExit } from './page.mjs';

const options = { content: 'content', tolerance: '0.01', out: '', 'press-frames': '240',
                  'win-frames': '2200' };
for (let i = 2; i < process.argv.length; i += 2) options[process.argv[i].replace(/^--/, '')] = process.argv[i + 1];
for (const key of ['web', 'native'])
  if (!options[key]) { console.error(`smoke: --${key} is missing`); process.exit(2); }
if (!options.out) options.out = fs.mkdtempSync(path.join(os.tmpdir(), 'wobble-web-'));
fs.mkdirSync(options.out, { recursive: true });
const results = [];
const check = (name, ok, detail = '') => {
  results.push(ok);
  console.log(`${ok ? 'PASS' : 'FAIL'} ${name}${detail ? ': ' + detail : ''}`);
};

/// The lines of the native host for a script: headless for the log, windowed (SDL's offscreen
/// driver) for the screenshot; each in a fresh data folder, as a first visit to the page is.
function runNative(script, frames, extra) {
  const data = fs.mkdtempSync(path.join(os.tmpdir(), 'wobble-native-'));
  const run = spawnSync(options.native, ['--content', options.content, '--input', script,
                                         '--frames', String(frames), '--data-dir', data, ...extra],
                        { encoding: 'utf8' });
  if (run.status !== 0) throw new Error(`native run failed (${run.status}): ${run.stderr}`);
  return run.stdout.split('\n').filter((line) => line.length > 0);
}

/// Where two logs first differ, or -1.
function firstDifference(a, b) {
  for (let i = 0; i < Math.max(a.length, b.length); ++i) if (a[i] !== b[i]) return i;
  return -1;
}

/// Decodes the screenshots PngWriter writes: 8-bit RGBA, rows with any of PNG's filters.
function readPng(bytes) {
  let offset = 8;
  let width = 0, height = 0;
  const data = [];
  while (offset < bytes.length) {
    const length = bytes.readUInt32BE(offset);
    const type = bytes.toString('latin1', offset + 4, offset + 8);
    const body = bytes.subarray(offset + 8, offset + 8 + length);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0); height = body.readUInt32BE(4);
      if (body[8] !== 8 || body[9] !== 6) throw new Error('not an 8-bit RGBA PNG');
    } else if (type === 'IDAT') data.push(body);
    offset += 12 + length;
  }
  const raw = zlib.inflateSync(Buffer.concat(data));
  const stride = width * 4;
  const pixels = Buffer.alloc(stride * height);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    for (let x = 0; x < stride; ++x) {
      const value = raw[y * (stride + 1) + 1 + x];
      const a = x >= 4 ? pixels[y * stride + x - 4] : 0;
      const b = y > 0 ? pixels[(y - 1) * stride + x] : 0;
      const c = x >= 4 && y > 0 ? pixels[(y - 1) * stride + x - 4] : 0;
      const p = a + b - c;
      const pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
      const predictor = [0, a, b, (a + b) >> 1,
                         pa <= pb && pa <= pc ? a : pb <= pc ? b : c][filter];
      pixels[y * stride + x] = (value + predictor) & 255;
    }
  }
  return { width, height, pixels };
}

/// Plays `script` for `frames` frames in a fresh browser context and checks its log against the
/// native headless host's; `shared` (an argument list) goes to both, `pageArgs` to the page
/// only. The page, for further checks, and its log.
async function playInPage(browser, server, name, script, frames, { shared = [], pageArgs = [] } = {}) {
  const nativeLog = runNative(script, frames, ['--headless', ...shared]);
  const context = await browser.createBrowserContext();
  const { page, log, problems, started } = await openGame(context, server, {
    args: ['--input', '/input.json', '--frames', String(frames), ...shared, ...pageArgs].join(' '),
    files: { '/input.json': fs.readFileSync(script, 'utf8') } });
  check(`${name}: page loads and the game starts`, true, `${Date.now() - started} ms`);
  const code = await waitForExit(page, 600000);
  const seconds = (Date.now() - started) / 1000;
  check(`${name}: the run ends cleanly`, code === 0,
        `exit ${code}, ${frames} frames in ${seconds.toFixed(1)} s`);
  if (problems.length > 0) console.log('browser said:\n  ' + problems.slice(0, 20).join('\n  '));

  // The page's standard output: console.log, one call per line, as the native lines split.
  const webLog = log.filter((line) => line.length > 0);
  fs.writeFileSync(path.join(options.out, `${name}-native.log`), nativeLog.join('\n') + '\n');
  fs.writeFileSync(path.join(options.out, `${name}-web.log`), webLog.join('\n') + '\n');
  const at = firstDifference(webLog, nativeLog);
  check(`${name}: the log equals the native host's`, at < 0,
        at < 0 ? `${webLog.length} lines`
               : `line ${at + 1}: web "${webLog[at]}" native "${nativeLog[at]}"`);
  return { page, context, webLog };
}

async function pressCase(browser, server) {
  const script = path.join(options.content, 'input/press.json');
  const frames = Number(options['press-frames']);
  const { page, context, webLog } = await playInPage(browser, server, 'press', script, frames,
                                                     { pageArgs: ['--screenshot', '/shot.png'] });
  check('press: the scripted press starts the run', webLog.some((line) => /start/i.test(line)));

  const nativeShot = path.join(options.out, 'press-native.png');
  runNative(script, frames, ['--screenshot', nativeShot]);
  const shot = await page.evaluate(() => {
    const bytes = Module.FS.readFile('/shot.png');
    let text = '';
    for (let i = 0; i < bytes.length; i += 0x8000) text += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
    return btoa(text);
  });
  fs.writeFileSync(path.join(options.out, 'press-web.png'), Buffer.from(shot, 'base64'));
  const a = readPng(fs.readFileSync(nativeShot));
  const b = readPng(Buffer.from(shot, 'base64'));
  if (a.width !== b.width || a.height !== b.height) {
    check('press: the screenshot matches the native one', false,
          `${b.width}x${b.height} against ${a.width}x${a.height}`);
  } else {
    let differing = 0;
    for (let i = 0; i < a.pixels.length; i += 4) {
      const d = Math.max(Math.abs(a.pixels[i] - b.pixels[i]), Math.abs(a.pixels[i + 1] - b.pixels[i + 1]),
                         Math.abs(a.pixels[i + 2] - b.pixels[i + 2]));
      if (d > 16) ++differing;
    }
    const share = differing / (a.width * a.height);
    check('press: the screenshot matches the native one', share <= Number(options.tolerance),
          `${differing} of ${a.width * a.height} pixels differ (${(share * 100).toFixed(3)} %)`);
  }
  await context.close();
}

/// The first level won to its result screen: outcome, multiplier (the analytics and the result
/// panel's texts) and the jelly's Kg on every frame, as natively. Headless in the page too: the
/// game's code is the same wasm as in the windowed run, and 2,200 frames of software WebGL
/// would take minutes; the press case covers the windowed page.
async function winCase(browser, server) {
  const script = path.join(options.content, 'input/level1_win.json');
  const { context, webLog } = await playInPage(
    browser, server, 'win', script, Number(options['win-frames']),
    { shared: ['--trace', 'analytics,ui', '--watch', 'ColDetect._level'], pageArgs: ['--headless'] });
  // Equal logs of runs that never finish would prove less: the run must reach its result.
  const outcome = webLog.filter((line) => /LevelComplete|SuccessPanel\/Multiplier/.test(line));
  check('win: the run completes the level', outcome.length === 2,
        outcome.map((line) => line.split('\t').pop()).join(', ') || 'no result');
  await context.close();
}

const server = await serve(options.web);
const browser = await launchBrowser();
let failed = false;
try {
  await pressCase(browser, server);
  await winCase(browser, server);
} catch (error) {
  failed = true;
  console.log(`FAIL smoke test: ${error.message}`);
} finally {
  await browser.close();
  server.close();
}
const passed = results.filter((ok) => ok).length;
const failedCount = results.length - passed + (failed ? 1 : 0);
console.log(`files in ${options.out}`);
console.log(`${passed} passed, ${failedCount} failed`);
process.exit(failedCount === 0 ? 0 : 1);
