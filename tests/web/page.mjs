// The browser tests' common ground: build/web served on a loopback port, Debian's chromium
// started headless with software WebGL 2, and the game's page opened with a command line, files
// put in place before main and environment variables for the game.
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import puppeteer from 'puppeteer-core';

/// Serves the files of `root` on 127.0.0.1 at a free port; nothing outside it.
export function serve(root) {
  root = path.resolve(root);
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

/// The installed chromium (never a downloaded one), headless, WebGL through SwiftShader: what a
/// machine without a GPU has, and the same on every machine.
export function launchBrowser() {
  return puppeteer.launch({
    executablePath: process.env.WOBBLE_CHROMIUM || '/usr/bin/chromium',
    headless: true,
    args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
           '--ignore-gpu-blocklist', '--window-size=540,960'],
  });
}

/// Opens the game at 540 x 960 CSS pixels (device pixel ratio 1) in `target` (the browser or one
/// of its contexts) and collects what the page prints. `files` ({path: text}) are written into
/// the page's file system before main starts, `env` ({name: value}) is the game's environment.
/// Resolves once the game runs (or has already exited); `started` is when loading began.
export async function openGame(target, server, { args, files = {}, env = {} }) {
  const page = await target.newPage();
  await page.setViewport({ width: 540, height: 960, deviceScaleFactor: 1 });
  const log = [];
  const problems = [];
  page.on('console', (message) => {
    if (message.type() === 'log') log.push(message.text());
    else if (message.type() === 'error' || message.type() === 'warn') problems.push(message.text());
  });
  page.on('pageerror', (error) => problems.push(String(error)));
  await page.evaluateOnNewDocument((files, env) => {
    window.wobbleFiles = files;
    window.wobbleEnv = env;
  }, files, env);
  const started = Date.now();
  const url = `http://127.0.0.1:${server.address().port}/?args=${encodeURIComponent(args)}`;
  await page.goto(url);
  await page.waitForFunction(() => window.wobbleStatus === 'running' || window.wobbleStatus === 'exited',
                             { timeout: 60000 });
  return { page, log, problems, started };
}

/// Waits for the run to end; its exit code.
export async function waitForExit(page, timeoutMs) {
  await page.waitForFunction(() => window.wobbleStatus === 'exited', { timeout: timeoutMs });
  return page.evaluate(() => window.wobbleExit);
}
