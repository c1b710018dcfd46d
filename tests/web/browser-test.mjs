// The web build in a real browser: Debian's Chromium, headless, driven over its DevTools protocol.
// It serves build/web/ on this machine, waits for the first frame, drags the joystick with touch
// events and reads the game through the page's test hook (window.depotTest): the courier moves,
// a reload keeps the wallet, and hiding the page stops game time until it is shown again. It
// prints the page's figures (download size, first frame, frame time) and can save a screenshot.
//   node tests/web/browser-test.mjs [--screenshot FILE] [--save FILE]
// --save plays from a copy of that save.db instead of a new game (for the frame time of a long
// game) and then checks nothing else.
import { readFile, readdir } from 'node:fs/promises';
import { mkdtemp, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { gzipSync } from 'node:zlib';
import puppeteer from 'puppeteer-core';

import { serve } from '../../scripts/serve-web.mjs';

const repository = join(dirname(fileURLToPath(import.meta.url)), '..', '..');
const page_folder = join(repository, 'build', 'web');
const chromium = process.env.CHROMIUM || '/usr/bin/chromium';
const frameWait = 60000;    // ms a step may wait for the game's frames before it fails
const dragFrames = 90;      // frames the finger is held on the joystick
const pausedFrames = 30;    // frames that must pass without game time while hidden

const options = process.argv.slice(2);
const optionValue = (name) => {
  const at = options.indexOf(name);
  return at >= 0 ? options[at + 1] : undefined;
};

const results = [];
function check(name, ok, detail) {
  results.push({ name, ok });
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${name}${detail ? ` (${detail})` : ''}`);
}

// Waits until the game has run `count` more frames than now.
async function waitFrames(page, count) {
  const start = await page.evaluate(() => Module.frames);
  await page.waitForFunction((target) => Module.frames >= target, { timeout: frameWait, polling: 'raf' },
    start + count);
}

async function openGame(page, url) {
  await page.goto(url, { waitUntil: 'load' });
  await page.waitForFunction(() => window.Module && (Module.frames > 0 || Module.stopped),
    { timeout: frameWait });
  if (await page.evaluate(() => Module.stopped)) {
    throw new Error('The game stopped before its first frame (see the page\'s log above)');
  }
}

async function downloadBytes() {
  let total = 0;
  for (const name of await readdir(page_folder)) {
    if (/\.(js|wasm|data|html)$/.test(name)) {
      total += gzipSync(await readFile(join(page_folder, name))).length;
    }
  }
  return total;
}

// Drags upwards with one finger from a point of the floor, held for some frames.
async function dragJoystick(page) {
  const box = await (await page.$('#canvas')).boundingBox();
  const x = box.x + box.width / 2;
  const y = box.y + box.height * 0.6;  // on the floor, above the HUD buttons
  const client = await page.createCDPSession();
  const touch = (type, points) => client.send('Input.dispatchTouchEvent', { type, touchPoints: points });
  await touch('touchStart', [{ x, y, id: 1 }]);
  for (let step = 1; step <= 8; ++step) {
    await touch('touchMove', [{ x, y: y - step * 10, id: 1 }]);
  }
  await waitFrames(page, dragFrames);
  await touch('touchEnd', []);
  await client.detach();
}

// Makes the page look hidden (or shown again) to the game, as another tab or a locked phone does,
// while the browser keeps running frames, so that a stop of game time is the game's pause.
async function setHidden(page, hidden) {
  await page.evaluate((value) => {
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => value });
    Object.defineProperty(document, 'visibilityState', { configurable: true,
      get: () => (value ? 'hidden' : 'visible') });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
}

async function main() {
  const server = await serve(page_folder, 0, '127.0.0.1');
  const url = `http://127.0.0.1:${server.address().port}/`;
  const profile = await mkdtemp(join(tmpdir(), 'depot-browser-'));
  const browser = await puppeteer.launch({
    executablePath: chromium,
    headless: true,
    userDataDir: profile,
    args: ['--no-sandbox', '--use-gl=angle', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
      '--window-size=540,960'],
  });
  try {
    const page = await browser.newPage();
    await page.setViewport({ width: 390, height: 844, deviceScaleFactor: 2, isMobile: true, hasTouch: true });
    page.on('console', (message) => console.log(`page: ${message.text()}`));
    page.on('pageerror', (error) => console.log(`page error: ${error.message}`));

    const save = optionValue('--save');
    if (save) {
      const bytes = [...await readFile(save)];
      await page.evaluateOnNewDocument((data) => {
        window.depotStartSave = new Uint8Array(data);
      }, bytes);
    }
    await openGame(page, url);
    const first = await page.evaluate(() => Module.firstFrameMs);
    console.log(`figure: download ${(await downloadBytes() / 1e6).toFixed(2)} MB gzip`);
    console.log(`figure: first frame ${(first / 1000).toFixed(2)} s after the page began to load`);

    if (!save) {
      const before = await page.evaluate(() => depotTest.courier());
      await dragJoystick(page);
      const after = await page.evaluate(() => depotTest.courier());
      const moved = Math.hypot(after.x - before.x, after.z - before.z);
      check('the joystick moves the courier', moved > 0.5, `${moved.toFixed(2)} m`);

      const kept = await page.evaluate(() => Module.saveKept || 0);
      const wallet = await page.evaluate(() => { depotTest.addMoney(1234); return depotTest.wallet(); });
      await page.waitForFunction((last) => (Module.saveKept || 0) > last, { timeout: frameWait }, kept);
      await openGame(page, url);
      const reloaded = await page.evaluate(() => depotTest.wallet());
      check('a reload keeps the wallet', reloaded === wallet, `${wallet} before, ${reloaded} after`);

      await waitFrames(page, 5);
      await setHidden(page, true);
      const hiddenAt = await page.evaluate(() => depotTest.gameTime());
      await waitFrames(page, pausedFrames);
      const hiddenLater = await page.evaluate(() => depotTest.gameTime());
      check('a hidden page stops game time', hiddenLater === hiddenAt, `${hiddenAt} s, then ${hiddenLater} s`);
      await setHidden(page, false);
      await waitFrames(page, pausedFrames);
      const shown = await page.evaluate(() => depotTest.gameTime());
      check('a shown page runs game time again', shown > hiddenLater, `${shown} s`);
    }

    await page.evaluate(() => { Module.frames = 1; Module.frameMs = 0; });
    await waitFrames(page, 120);
    const frame = await page.evaluate(() => Module.frameMs / (Module.frames - 1));
    console.log(`figure: frame ${frame.toFixed(2)} ms of computing (mean of 120 frames)`);

    const screenshot = optionValue('--screenshot');
    if (screenshot) {
      await page.screenshot({ path: screenshot });
      console.log(`screenshot: ${screenshot}`);
    }
  } finally {
    await browser.close();
    server.close();
    await rm(profile, { recursive: true, force: true });
  }
  const failed = results.filter((result) => !result.ok).length;
  console.log(`${results.length - failed} passed, ${failed} failed`);
  process.exitCode = failed ? 1 : 0;
}

await main();
