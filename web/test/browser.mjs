// Plays the browser build in headless Chromium as a player would: from the
// main menu to a win on level 1 by real pointer input, then reloads the page
// and checks that the win was kept. Fails when the canvas stays black, the
// level is not won or the progress is lost.
//   node browser.mjs [build-web folder]
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import { chromium } from 'playwright-core';

const folder = path.resolve(process.argv[2] || path.join(import.meta.dirname, '../../build-web'));
const kStage = { width: 480, height: 320 };
const kTypes = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.data': 'application/octet-stream' };

function fail(message) {
  console.error('browser test: ' + message);
  process.exitCode = 1;
  throw new Error(message);
}

// Only files inside the build folder are served.
function serve() {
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
class Events {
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
async function stagePoint(page, x, y) {
  const box = await page.locator('#canvas').boundingBox();
  return { x: box.x + (x * box.width) / kStage.width, y: box.y + (y * box.height) / kStage.height };
}

async function tap(page, x, y) {
  const p = await stagePoint(page, x, y);
  await page.mouse.click(p.x, p.y);
}

// The share of the canvas's pixels that are not near black.
async function litShare(page, file) {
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

async function main() {
  const server = await serve();
  const url = `http://127.0.0.1:${server.address().port}/index.html?events`;
  const browser = await chromium.launch({
    executablePath: browserPath(),
    args: ['--disable-gpu', '--enable-unsafe-swiftshader', '--disable-quic', '--no-first-run',
      '--disable-background-networking', '--disable-component-update', '--disable-sync'],
  });
  try {
    const context = await browser.newContext({ viewport: { width: 960, height: 640 } });
    const page = await context.newPage();
    const events = new Events(page);
    const opened = Date.now();
    await page.goto(url);
    await events.wait('scene', (e) => e.name === 'mainMenu', 60000);
    await page.waitForTimeout(1500);
    const firstFrame = Date.now() - opened;
    const menuLit = await litShare(page, path.join(folder, 'browser-menu.png'));
    if (menuLit < 0.2) fail(`the main menu shows only ${(menuLit * 100).toFixed(1)}% of lit pixels: the canvas stays black`);

    // Main menu, the chooser's first card, then one shot that wins level 1:
    // the drag turns the arrow up to about -74.5 degrees and shortens it to
    // power 2.0, in the middle of the shots that win it.
    await tap(page, 349, 191);
    await events.wait('scene', (e) => e.name === 'levelsChooser', 10000);
    await page.waitForTimeout(1500);
    await tap(page, 240, 160);
    await events.wait('scene', (e) => e.name === 'level1', 10000);
    await page.waitForTimeout(1000);
    const from = await stagePoint(page, 240, 200), to = await stagePoint(page, 198.3, 51);
    await page.mouse.move(from.x, from.y);
    await page.mouse.down();
    await page.mouse.move(from.x, from.y + 1);
    await page.mouse.move(to.x, to.y, { steps: 12 });
    await page.mouse.up();
    const fire = await events.wait('fire', () => true, 5000);
    const outcome = await events.wait('outcome', (e) => e.level === 1, 20000).catch(() => null);
    if (!outcome || outcome.result !== 'won')
      fail(`level 1 was not won (shot at ${fire.angle} degrees, power ${fire.power}; outcome ${outcome && outcome.result})`);
    await events.wait('save', (e) => e.ok && e.t > outcome.t - 1, 5000);
    await page.waitForTimeout(1000);  // the save reaches IndexedDB
    const wonLit = await litShare(page, path.join(folder, 'browser-won.png'));
    if (wonLit < 0.2) fail('the won level shows a black canvas');

    // A reload keeps the progress: the next level is open.
    events.clear();
    await page.reload();
    await events.wait('scene', (e) => e.name === 'mainMenu', 60000);
    const saved = await page.evaluate(() => FS.readFile('/save/defaults', { encoding: 'utf8' }));
    if (!/^lastLevel=2$/m.test(saved)) fail('after a reload the saves hold no progress:\n' + saved);
    console.log(`browser test: level 1 won from the main menu by pointer input (shot at ${fire.angle} degrees, ` +
      `power ${fire.power.toFixed(2)}); progress kept over a reload; first frame after ${firstFrame} ms; ` +
      `screenshots in ${folder}`);
  } finally {
    await browser.close();
    server.close();
  }
}

main().catch((e) => {
  if (!process.exitCode) console.error('browser test: ' + e.message);
  process.exitCode = 1;
});
