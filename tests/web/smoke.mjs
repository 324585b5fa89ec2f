// The browser build's smoke test: the page in Debian's headless chromium plays an input script
// and must give the native host's log, line for line, and nearly its picture.
// Usage: node smoke.mjs --web DIR --native WOBBLE --script FILE --frames N --out DIR
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';
import puppeteer from 'puppeteer-core';

const options = { frames: '240', tolerance: '0.01', out: '' };
for (let i = 2; i < process.argv.length; i += 2) options[process.argv[i].replace(/^--/, '')] = process.argv[i + 1];
for (const key of ['web', 'native', 'script'])
  if (!options[key]) { console.error(`smoke: --${key} is missing`); process.exit(2); }
if (!options.out) options.out = fs.mkdtempSync(path.join(os.tmpdir(), 'wobble-web-'));
fs.mkdirSync(options.out, { recursive: true });
const frames = Number(options.frames);
const results = [];
const check = (name, ok, detail = '') => {
  results.push(ok);
  console.log(`${ok ? 'PASS' : 'FAIL'} ${name}${detail ? ': ' + detail : ''}`);
};

/// The lines of the native host for the script: headless for the log, windowed (SDL's offscreen
/// driver) for the screenshot; each in a fresh data folder, as a first visit to the page is.
function runNative(extra) {
  const data = fs.mkdtempSync(path.join(os.tmpdir(), 'wobble-native-'));
  const run = spawnSync(options.native, ['--input', options.script, '--frames', String(frames),
                                         '--data-dir', data, ...extra], { encoding: 'utf8' });
  if (run.status !== 0) throw new Error(`native run failed (${run.status}): ${run.stderr}`);
  return run.stdout.split('\n').filter((line) => line.length > 0);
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

function serve(root) {
  const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
                  '.data': 'application/octet-stream' };
  const server = http.createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, 'http://x').pathname);
    const file = path.join(root, name === '/' ? 'index.html' : name);
    if (!file.startsWith(root) || !fs.existsSync(file)) { response.writeHead(404); response.end(); return; }
    response.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream' });
    fs.createReadStream(file).pipe(response);
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

const nativeLog = runNative(['--headless']);
const nativeShot = path.join(options.out, 'native.png');
runNative(['--screenshot', nativeShot]);

const server = await serve(path.resolve(options.web));
const browser = await puppeteer.launch({
  executablePath: process.env.WOBBLE_CHROMIUM || '/usr/bin/chromium',
  headless: true,
  args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
         '--ignore-gpu-blocklist', '--window-size=540,960'],
});
let failed = false;
try {
  const page = await browser.newPage();
  await page.setViewport({ width: 540, height: 960, deviceScaleFactor: 1 });
  const webLog = [];
  const problems = [];
  page.on('console', (message) => {
    if (message.type() === 'log') webLog.push(message.text());
    else if (message.type() === 'error' || message.type() === 'warn') problems.push(message.text());
  });
  page.on('pageerror', (error) => problems.push(String(error)));
  await page.evaluateOnNewDocument((script) => { window.wobbleFiles = { '/input.json': script }; },
                                   fs.readFileSync(options.script, 'utf8'));
  const args = `--input /input.json --frames ${frames} --screenshot /shot.png`;
  const started = Date.now();
  const url = `http://127.0.0.1:${server.address().port}/?args=${encodeURIComponent(args)}`;
  await page.goto(url);
  await page.waitForFunction(() => window.wobbleStatus === 'running' || window.wobbleStatus === 'exited',
                             { timeout: 60000 });
  check('page loads and the game starts', true, `${Date.now() - started} ms`);
  await page.waitForFunction(() => window.wobbleStatus === 'exited', { timeout: 240000 });
  const seconds = (Date.now() - started) / 1000;
  const code = await page.evaluate(() => window.wobbleExit);
  check('the run ends cleanly', code === 0, `exit ${code}, ${frames} frames in ${seconds.toFixed(1)} s`);
  if (problems.length > 0) console.log('browser said:\n  ' + problems.slice(0, 20).join('\n  '));

  // The page's standard output: console.log, one call per line, as the native lines split.
  const webLines = webLog.filter((line) => line.length > 0);
  fs.writeFileSync(path.join(options.out, 'native.log'), nativeLog.join('\n') + '\n');
  fs.writeFileSync(path.join(options.out, 'web.log'), webLines.join('\n') + '\n');
  check('the scripted press starts the run', webLines.some((line) => /start/i.test(line)));
  let firstDifference = -1;
  for (let i = 0; i < Math.max(webLines.length, nativeLog.length); ++i)
    if (webLines[i] !== nativeLog[i]) { firstDifference = i; break; }
  check('the log equals the native host\'s', firstDifference < 0,
        firstDifference < 0 ? `${webLines.length} lines`
                            : `line ${firstDifference + 1}: web "${webLines[firstDifference]}" native "${nativeLog[firstDifference]}"`);

  const shot = await page.evaluate(() => {
    const bytes = Module.FS.readFile('/shot.png');
    let text = '';
    for (let i = 0; i < bytes.length; i += 0x8000) text += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
    return btoa(text);
  });
  fs.writeFileSync(path.join(options.out, 'web.png'), Buffer.from(shot, 'base64'));
  const a = readPng(fs.readFileSync(nativeShot));
  const b = readPng(Buffer.from(shot, 'base64'));
  if (a.width !== b.width || a.height !== b.height) {
    check('the screenshot matches the native one', false, `${b.width}x${b.height} against ${a.width}x${a.height}`);
  } else {
    let differing = 0;
    for (let i = 0; i < a.pixels.length; i += 4) {
      const d = Math.max(Math.abs(a.pixels[i] - b.pixels[i]), Math.abs(a.pixels[i + 1] - b.pixels[i + 1]),
                         Math.abs(a.pixels[i + 2] - b.pixels[i + 2]));
      if (d > 16) ++differing;
    }
    const share = differing / (a.width * a.height);
    check('the screenshot matches the native one', share <= Number(options.tolerance),
          `${differing} of ${a.width * a.height} pixels differ (${(share * 100).toFixed(3)} %)`);
  }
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
