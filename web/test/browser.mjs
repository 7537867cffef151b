// Plays the browser build in headless Chromium as a player would: from the
// main menu to a win on level 1 by real pointer input, then reloads the page
// and checks that the win was kept. Fails when the canvas stays black, the
// level is not won or the progress is lost.
//   node browser.mjs [build-web folder]
import path from 'node:path';
import { Events, fail, launch, litShare, mouseDrag, serve, tap, touchDrag, touchTap } from './page_driver.mjs';

const folder = path.resolve(process.argv[2] || path.join(import.meta.dirname, '../../build-web'));

async function main() {
  const server = await serve(folder);
  const url = `http://127.0.0.1:${server.address().port}/index.html?events`;
  const browser = await launch();
  try {
    const context = await browser.newContext({ viewport: { width: 960, height: 640 } });
    const page = await context.newPage();
    const cdp = await context.newCDPSession(page);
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
    // The browser lets sound start only after an input: the first tap.
    const audio = await page.evaluate(() => (Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : 'none'));
    if (audio !== 'running') fail(`after the first tap the sound is ${audio}, not running`);
    await page.waitForTimeout(1500);
    await tap(page, 240, 160);
    await events.wait('scene', (e) => e.name === 'level1', 10000);
    await page.waitForTimeout(1000);
    await mouseDrag(page, [240, 200], [198.3, 51]);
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

    // Touch plays as well: the menu, the chooser (now resting on level 2,
    // the furthest open) and a drag that fires.
    await page.waitForTimeout(1000);
    await touchTap(cdp, page, 349, 191);
    await events.wait('scene', (e) => e.name === 'levelsChooser', 10000);
    await page.waitForTimeout(1500);
    await touchTap(cdp, page, 240, 160);
    await events.wait('scene', (e) => e.name === 'level2', 10000);
    await page.waitForTimeout(1000);
    await touchDrag(cdp, page, [240, 200], [200, 100]);
    await events.wait('fire', () => true, 5000);
    console.log(`browser test: level 1 won from the main menu by pointer input (shot at ${fire.angle} degrees, ` +
      `power ${fire.power.toFixed(2)}); sound on after the first tap; progress kept over a reload; ` +
      `touch fires on level 2; first frame after ${firstFrame} ms; ` +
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
