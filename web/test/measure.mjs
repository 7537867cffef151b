// Measures the browser build in headless Chromium: the time to the first
// frame, and on one level (default the busiest, 37) the frames a second
// and the share of one core the page's main thread takes, at rest and
// while a shot plays out.
//   node measure.mjs [build-web folder] [level]
import fs from 'node:fs';
import path from 'node:path';
import { Events, launch, mouseDrag, serve } from './page_driver.mjs';

const folder = path.resolve(process.argv[2] || path.join(import.meta.dirname, '../../build-web'));
const level = Number(process.argv[3] || 37);

async function sample(page, cdp, ms) {
  const busy = async () => (await cdp.send('Performance.getMetrics')).metrics.find((m) => m.name === 'TaskDuration').value;
  const before = await busy();
  const frames = await page.evaluate(
    (ms) => new Promise((resolve) => {
      let n = 0;
      const end = performance.now() + ms;
      const tick = (t) => (t < end ? (++n, requestAnimationFrame(tick)) : resolve(n));
      requestAnimationFrame(tick);
    }),
    ms);
  const share = (await busy()) - before;
  return { fps: (frames * 1000) / ms, core: share / (ms / 1000) };
}

const server = await serve(folder);
const browser = await launch();
try {
  const page = await (await browser.newContext({ viewport: { width: 960, height: 640 } })).newPage();
  const cdp = await page.context().newCDPSession(page);
  await cdp.send('Performance.enable');
  const events = new Events(page);
  const opened = Date.now();
  await page.goto(`http://127.0.0.1:${server.address().port}/index.html?events&scene=level${level}`);
  const menu = await events.wait('scene', (e) => e.name === 'mainMenu', 60000);
  await page.waitForFunction(() => document.getElementById('loading').style.display === 'none');
  const firstFrame = menu.wall - opened;
  await events.wait('scene', (e) => e.name === `level${level}`, 10000);
  await page.waitForTimeout(2000);
  const rest = await sample(page, cdp, 5000);
  await mouseDrag(page, [240, 200], [200, 80], 10);
  const play = await sample(page, cdp, 5000);
  const size = (f) => fs.statSync(path.join(folder, f)).size;
  console.log(JSON.stringify({ firstFrameMs: firstFrame, level, rest, play,
    wasm: size('gorvanta.wasm'), data: size('gorvanta.data'), js: size('gorvanta.js') }));
} finally {
  await browser.close();
  server.close();
}
