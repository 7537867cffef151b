// What the browser tests share: a server for the build folder, Debian's
// Chromium, the game's event log read from the console, and pointer input
// in stage pixels.
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import { chromium } from 'playwright-core';

const kStage = { width: 480, height: 320 };
const kTypes = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.data': 'application/octet-stream' };

export function fail(message) {
  console.error('browser test: ' + message);
  process.exitCode = 1;
  throw new Error(message);
}

// Only files inside the build folder are served.
export function serve(folder) {
  const server = http.createServer((req, res) => {
    const name = decodeURIComponent(new URL(req.url, 'http://x').pathname).replace(/^\/+/, '') || 'index.html';
    const file = path.resolve(folder, name);
    if (!file.startsWith(folder + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      res.writeHead(404).end();
      return;
    }
    res.writeHead(200, { 'Content-Type': kTypes[path.extname(file)] || 'application/octet-stream' });
    fs.createReadStream(file).pipe(res);
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

function browserPath() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  try {
    return execFileSync('sh', ['-c', 'command -v chromium || command -v chromium-browser'], { encoding: 'utf8' }).trim();
  } catch {
    fail('no chromium on PATH (set CHROMIUM to its path)');
  }
}

// The game's event log arrives on the console, one JSON object a line.
export class Events {
  constructor(page) {
    this.list = [];
    this.waiters = [];
    page.on('console', (m) => {
      let e;
      try {
        e = JSON.parse(m.text());
      } catch {
        if (m.type() === 'error' || m.type() === 'warning') console.log('page: ' + m.text());
        return;
      }
      e.wall = Date.now();
      this.list.push(e);
      this.waiters = this.waiters.filter((w) => !w(e));
    });
    page.on('pageerror', (err) => console.log('page error: ' + err.message));
  }
  // The first event, past or to come, that matches.
  wait(what, is, ms) {
    const seen = this.list.find((e) => e.event === what && is(e));
    if (seen) return Promise.resolve(seen);
    return new Promise((resolve, reject) => {
      const timer = setTimeout(() => reject(new Error(`no "${what}" event within ${ms} ms`)), ms);
      this.waiters.push((e) => {
        if (e.event !== what || !is(e)) return false;
        clearTimeout(timer);
        resolve(e);
        return true;
      });
    });
  }
  clear() {
    this.list = [];
  }
}

// Stage pixels to page pixels on the canvas as the page shows it.
export async function stagePoint(page, x, y) {
  const box = await page.locator('#canvas').boundingBox();
  return { x: box.x + (x * box.width) / kStage.width, y: box.y + (y * box.height) / kStage.height };
}

// Resolves once the page has drawn two more frames: the game has then run
// a frame since the last input, so each input reaches it as its own sample
// (the browser merges moves that arrive within one frame).
export function nextFrames(page) {
  return page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(() => r()))));
}

export async function tap(page, x, y) {
  const p = await stagePoint(page, x, y);
  await page.mouse.click(p.x, p.y);
}

// A finger, through the browser's own touch events.
async function touch(cdp, type, points) {
  await cdp.send('Input.dispatchTouchEvent', { type, touchPoints: points.map((p) => ({ x: p.x, y: p.y, id: 1 })) });
}

export async function touchTap(cdp, page, x, y) {
  const p = await stagePoint(page, x, y);
  await touch(cdp, 'touchStart', [p]);
  await page.waitForTimeout(50);
  await touch(cdp, 'touchEnd', []);
}

// A drag that starts with a one-pixel move, as a hand does: the game's first
// move sample only sets where the drag measures from, so the straight steps
// after it are all applied.
export async function mouseDrag(page, from, to, steps = 12) {
  const a = await stagePoint(page, ...from), b = await stagePoint(page, ...to);
  await page.mouse.move(a.x, a.y);
  await page.mouse.down();
  await nextFrames(page);
  await page.mouse.move(a.x, a.y + 1);
  await nextFrames(page);
  for (let i = 1; i <= steps; ++i) {
    await page.mouse.move(a.x + ((b.x - a.x) * i) / steps, a.y + ((b.y - a.y) * i) / steps);
    await nextFrames(page);
  }
  await page.mouse.up();
}

export async function touchDrag(cdp, page, from, to, steps = 12) {
  const a = await stagePoint(page, ...from), b = await stagePoint(page, ...to);
  await touch(cdp, 'touchStart', [a]);
  for (let i = 1; i <= steps; ++i) {
    await nextFrames(page);
    await touch(cdp, 'touchMove', [{ x: a.x + ((b.x - a.x) * i) / steps, y: a.y + ((b.y - a.y) * i) / steps }]);
  }
  await touch(cdp, 'touchEnd', []);
}

// The share of the canvas's pixels that are not near black.
export async function litShare(page, file) {
  const png = await page.locator('#canvas').screenshot({ path: file });
  return page.evaluate(async (b64) => {
    const img = new Image();
    img.src = 'data:image/png;base64,' + b64;
    await img.decode();
    const c = document.createElement('canvas');
    c.width = img.width;
    c.height = img.height;
    const g = c.getContext('2d');
    g.drawImage(img, 0, 0);
    const d = g.getImageData(0, 0, c.width, c.height).data;
    let lit = 0;
    for (let i = 0; i < d.length; i += 4) if (d[i] + d[i + 1] + d[i + 2] > 60) ++lit;
    return lit / (d.length / 4);
  }, png.toString('base64'));
}

export function launch() {
  return chromium.launch({
    executablePath: browserPath(),
    args: ['--disable-gpu', '--enable-unsafe-swiftshader', '--disable-quic', '--no-first-run',
      '--disable-background-networking', '--disable-component-update', '--disable-sync'],
  });
}
