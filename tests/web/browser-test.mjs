// The web build in a real browser: Debian's Chromium, headless, driven over its DevTools protocol.
// It serves build/web/ on this machine, waits for the first frame and reads the game through the
// page's test hook (window.depotTest): the page fills a phone's screen inside its safe areas at
// four screen shapes, the joystick moves the courier under touch, hiding the page stops game
// time, and, with the CPU slowed six times as on a mid-range phone, a reload and a tab close one
// frame after a change keep it, the save stays small over a long play and a broken copy in
// localStorage is not played. It prints the page's figures (download size, first frame, frame
// time).
//   node tests/web/browser-test.mjs [--screenshot FILE] [--shapes FOLDER] [--save-table]
//   node tests/web/browser-test.mjs --save FILE [--seconds S] [--screenshot FILE]
// --shapes saves a screenshot of each screen shape there; --save-table also tries a reload and a
// tab close 0 to 30 frames after a change and prints which kept it. --save plays from a copy of
// that save.db instead of a new game, checks that the game starts from its wallet and reports
// the frame time over S seconds (30 by default).
import { execFileSync } from 'node:child_process';
import { mkdtemp, readFile, readdir, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { gzipSync } from 'node:zlib';
import puppeteer from 'puppeteer-core';

import { serve } from '../../scripts/serve-web.mjs';

const repository = join(dirname(fileURLToPath(import.meta.url)), '..', '..');
const pageFolder = join(repository, 'build', 'web');
const chromium = process.env.CHROMIUM || '/usr/bin/chromium';
const frameWait = 120000;   // ms a step may wait for the game's frames before it fails
const dragFrames = 90;      // frames the finger is held on the joystick
const pausedFrames = 30;    // frames that must pass without game time while hidden
const phoneSlowdown = 6;    // CPU throttling of a mid-range phone
const leavings = 4;         // reloads and tab closes one frame after a change, each
const longPlayFrames = 300; // frames with a change each for the save's size
const saveBound = 64 * 1024; // bytes the save folder and its localStorage copy may each reach
const phone = { width: 390, height: 844, deviceScaleFactor: 2, isMobile: true, hasTouch: true };
// Screen shapes, with the safe areas of a notched phone (a tablet has a status bar only).
const shapes = [
  { width: 360, height: 800, insets: { top: 24, bottom: 0, left: 0, right: 0 } },
  { width: 390, height: 844, insets: { top: 47, bottom: 34, left: 0, right: 0 } },
  { width: 412, height: 915, insets: { top: 32, bottom: 24, left: 0, right: 0 } },
  { width: 768, height: 1024, insets: { top: 24, bottom: 20, left: 0, right: 0 } },
];

function parseOptions(words) {
  const valued = new Set(['--screenshot', '--shapes', '--save', '--seconds']);
  const flags = new Set(['--save-table']);
  const options = {};
  for (let at = 0; at < words.length; ++at) {
    const word = words[at];
    if (valued.has(word) && at + 1 < words.length) {
      options[word.slice(2)] = words[++at];
    } else if (flags.has(word)) {
      options[word.slice(2)] = true;
    } else {
      throw new Error(`Unknown option or missing value: ${word}\n` +
        'usage: browser-test.mjs [--screenshot FILE] [--shapes FOLDER] [--save-table] ' +
        '| --save FILE [--seconds S] [--screenshot FILE]');
    }
  }
  if (options.seconds !== undefined && !(Number(options.seconds) > 0)) {
    throw new Error(`--seconds wants a positive number, not ${options.seconds}`);
  }
  // An option that the chosen test would not use is an error, not a silent no-op.
  const unused = options.save ? ['shapes', 'save-table'] : ['seconds'];
  for (const name of unused.filter((option) => options[option] !== undefined)) {
    throw new Error(`--${name} does not go ${options.save ? 'with' : 'without'} --save`);
  }
  return options;
}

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
  await page.goto(url, { waitUntil: 'load', timeout: frameWait });
  await page.waitForFunction(() => window.Module && (Module.frames > 0 || Module.stopped),
    { timeout: frameWait });
  if (await page.evaluate(() => Module.stopped)) {
    throw new Error('The game stopped before its first frame (see the page\'s log above)');
  }
}

async function newPage(browser) {
  const page = await browser.newPage();
  await page.setViewport(phone);
  page.on('console', (message) => console.log(`page: ${message.text()}`));
  page.on('pageerror', (error) => console.log(`page error: ${error.message}`));
  return page;
}

async function downloadBytes() {
  let total = 0;
  for (const name of await readdir(pageFolder)) {
    if (/\.(js|wasm|data|html)$/.test(name)) {
      total += gzipSync(await readFile(join(pageFolder, name))).length;
    }
  }
  return total;
}

// The canvas fills the safe area of each screen shape (a portrait column on a wide one) and the
// game draws it at the screen's full resolution.
async function checkShapes(page, folder) {
  const client = await page.createCDPSession();
  for (const shape of shapes) {
    const { width, height, insets } = shape;
    await page.setViewport({ ...phone, width, height });
    await client.send('Emulation.setSafeAreaInsetsOverride', { insets });
    await waitFrames(page, 10);
    const box = await page.evaluate(() => {
      const canvas = document.getElementById('canvas');
      const rect = canvas.getBoundingClientRect();
      return { x: rect.x, y: rect.y, width: rect.width, height: rect.height,
        pixels: canvas.width, ratio: window.devicePixelRatio };
    });
    const safeWidth = width - insets.left - insets.right;
    const safeHeight = height - insets.top - insets.bottom;
    const near = (a, b) => Math.abs(a - b) <= 1;
    const fills = near(box.y, insets.top) && near(box.height, safeHeight) &&
      near(box.width, Math.min(safeWidth, (safeHeight * 3) / 4)) &&
      near(box.x, insets.left + (safeWidth - box.width) / 2);
    check(`the page fills the safe area at ${width}x${height}`, fills,
      `canvas ${box.width}x${box.height} at ${box.x},${box.y}`);
    check(`the game draws at full resolution at ${width}x${height}`,
      near(box.pixels, box.width * box.ratio), `${box.pixels} pixels wide`);
    if (folder) {
      const file = join(folder, `${width}x${height}.png`);
      await page.screenshot({ path: file });
      console.log(`screenshot: ${file}`);
    }
  }
  await client.send('Emulation.setSafeAreaInsetsOverride', { insets: { top: 0, bottom: 0, left: 0, right: 0 } });
  await client.detach();
  await page.setViewport(phone);
  await waitFrames(page, 5);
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

async function slowDown(page) {
  await page.emulateCPUThrottling(phoneSlowdown);
  return page;
}

// Earns 1, lets `frames` frames run and then reloads the page or closes its tab and opens the
// game in a new one. Returns the page that plays on and whether the wallet was kept.
async function changeAndLeave(browser, page, url, frames, how) {
  const wallet = await page.evaluate(() => { depotTest.addMoney(1); return depotTest.wallet(); });
  if (frames > 0) {
    await waitFrames(page, frames);
  }
  if (how === 'reload') {
    await openGame(page, url);
  } else {
    await page.close();
    page = await slowDown(await newPage(browser));
    await openGame(page, url);
  }
  const after = await page.evaluate(() => depotTest.wallet());
  return { page, kept: after === wallet, detail: `${wallet} before, ${after} after` };
}

// The bytes of the save folder's files and of localStorage's copy.
async function saveBytes(page) {
  return page.evaluate(() => {
    const folder = Module.saveFolder;
    let files = 0;
    for (const name of FS.readdir(folder)) {
      if (name !== '.' && name !== '..') {
        files += FS.stat(`${folder}/${name}`).size;
      }
    }
    const copy = localStorage.getItem(Module.saveCopyKey) || '';
    return { files, copy: copy.length };
  });
}

// Earns 1 in each of `frames` frames; gives the wallet then.
async function playWithChanges(page, frames) {
  return page.evaluate((count) => new Promise((done) => {
    let left = count;
    let last = Module.frames;
    const step = () => {
      if (Module.frames !== last) {
        last = Module.frames;
        depotTest.addMoney(1);
        --left;
      }
      if (left > 0) {
        requestAnimationFrame(step);
      } else {
        done(depotTest.wallet());
      }
    };
    step();
  }), frames);
}

async function testNewGame(browser, url, options) {
  let page = await newPage(browser);
  await openGame(page, url);
  const first = await page.evaluate(() => Module.firstFrameMs);
  console.log(`figure: download ${(await downloadBytes() / 1e6).toFixed(2)} MB gzip`);
  console.log(`figure: first frame ${(first / 1000).toFixed(2)} s after the page began to load`);
  const firstFrame = await page.evaluate(() => ({
    loading: getComputedStyle(document.getElementById('loading')).display,
    level: depotTest.wallet() >= 0 && depotTest.gameTime() >= 0,
  }));
  check('the first frame shows the level in place of the loading bar',
    firstFrame.loading === 'none' && firstFrame.level, `loading bar ${firstFrame.loading}`);

  await checkShapes(page, options.shapes);

  const before = await page.evaluate(() => depotTest.courier());
  await dragJoystick(page);
  const after = await page.evaluate(() => depotTest.courier());
  const moved = Math.hypot(after.x - before.x, after.z - before.z);
  check('the joystick moves the courier', moved > 0.5, `${moved.toFixed(2)} m`);

  await setHidden(page, true);
  const hiddenAt = await page.evaluate(() => depotTest.gameTime());
  await waitFrames(page, pausedFrames);
  const hiddenLater = await page.evaluate(() => depotTest.gameTime());
  check('a hidden page stops game time', hiddenLater === hiddenAt, `${hiddenAt} s, then ${hiddenLater} s`);
  await setHidden(page, false);
  // The game may greet the player back with an app-open ad of a few seconds first, which holds
  // game time too.
  const runsAgain = await page.waitForFunction((last) => depotTest.gameTime() > last,
    { timeout: frameWait, polling: 'raf' }, hiddenLater).then(() => true, () => false);
  const shown = await page.evaluate(() => depotTest.gameTime());
  check('a shown page runs game time again', runsAgain, `${shown} s`);

  await page.evaluate(() => { Module.frames = 1; Module.frameMs = 0; });
  await waitFrames(page, 120);
  const frame = await page.evaluate(() => Module.frameMs / (Module.frames - 1));
  console.log(`figure: frame ${frame.toFixed(2)} ms of computing (mean of 120 frames)`);
  if (options.screenshot) {
    await page.screenshot({ path: options.screenshot });
    console.log(`screenshot: ${options.screenshot}`);
  }

  await slowDown(page);
  // Each a few times over: a page that starts from a save of its own leaves once more.
  for (const how of ['reload', 'tab close']) {
    const details = [];
    let keptAll = true;
    for (let time = 0; time < leavings; ++time) {
      let outcome;
      ({ page, ...outcome } = await changeAndLeave(browser, page, url, 1, how));
      keptAll &&= outcome.kept;
      details.push(outcome.detail);
    }
    check(`a ${how} one frame after a change keeps it, ${leavings} times (CPU ${phoneSlowdown}x slower)`,
      keptAll, details.join('; '));
  }
  if (options['save-table']) {
    for (const how of ['reload', 'tab close']) {
      const row = [];
      for (const frames of [0, 1, 2, 3, 5, 10, 30]) {
        let outcome;
        ({ page, ...outcome } = await changeAndLeave(browser, page, url, frames, how));
        row.push(`${frames}: ${outcome.kept ? 'kept' : 'lost'}`);
      }
      console.log(`table: ${how} after N frames: ${row.join(', ')}`);
    }
  }

  const start = await saveBytes(page);
  const copiesBefore = await page.evaluate(() => Module.saveKept || 0);
  await playWithChanges(page, longPlayFrames);
  const end = await saveBytes(page);
  const copies = (await page.evaluate(() => Module.saveKept || 0)) - copiesBefore;
  check(`the save stays small over ${longPlayFrames} frames with a change each`,
    end.files <= saveBound && end.copy <= saveBound,
    `save folder ${start.files} then ${end.files} bytes, localStorage copy ${end.copy} characters, ` +
    `${copies} copies to IndexedDB`);
  const wallet = await page.evaluate(() => depotTest.wallet());
  await openGame(page, url);
  const reloaded = await page.evaluate(() => depotTest.wallet());
  check('the save opens after the long play', reloaded === wallet, `${wallet} before, ${reloaded} after`);

  // A copy in localStorage that claims to be the newest but is no save leaves IndexedDB's,
  // which holds everything once the page has been hidden (the game stands still) and the copy
  // to IndexedDB has ended.
  await setHidden(page, true);
  await waitFrames(page, 5);
  await page.waitForFunction(() => !Module.saveCopying, { timeout: frameWait });
  const hiddenWallet = await page.evaluate(() => depotTest.wallet());
  const broken = await page.evaluateOnNewDocument(() => {
    localStorage.setItem('parcel-depot-save', '999999:bm90IGEgc2F2ZQ==');
  });
  await openGame(page, url);
  await page.removeScriptToEvaluateOnNewDocument(broken.identifier);
  const afterBroken = await page.evaluate(() => depotTest.wallet());
  check('a broken copy in localStorage is not played', afterBroken === hiddenWallet,
    `${hiddenWallet} before, ${afterBroken} after`);
}

function savedWallet(file) {
  const text = execFileSync('sqlite3', ['-readonly', file,
    "SELECT value FROM prefs WHERE key = 'currentMoney'"], { encoding: 'utf8' }).trim();
  if (text === '') {
    throw new Error(`${file} holds no wallet (no currentMoney in its prefs table)`);
  }
  return Number(text);
}

async function testSave(browser, url, options) {
  const expected = savedWallet(options.save);
  const page = await newPage(browser);
  const bytes = [...await readFile(options.save)];
  await page.evaluateOnNewDocument((data) => {
    window.depotStartSave = new Uint8Array(data);
  }, bytes);
  await openGame(page, url);
  const wallet = await page.evaluate(() => depotTest.wallet());
  check(`the game plays from ${options.save}`, wallet === expected,
    `wallet ${wallet} at the first frame, ${expected} in the save`);
  const seconds = Number(options.seconds || 30);
  await page.evaluate(() => { Module.frames = 1; Module.frameMs = 0; Module.playStart = performance.now(); });
  await new Promise((done) => { setTimeout(done, seconds * 1000); });
  const figures = await page.evaluate(() => ({ frames: Module.frames - 1, frameMs: Module.frameMs,
    elapsed: performance.now() - Module.playStart }));
  const fps = (figures.frames * 1000) / figures.elapsed;
  console.log(`figure: ${fps.toFixed(1)} fps over ${seconds} s from the save, ` +
    `${(figures.frameMs / figures.frames).toFixed(2)} ms of computing a frame`);
  check('the game from the save runs frames', figures.frames > seconds, `${figures.frames} frames`);
  if (options.screenshot) {
    await page.screenshot({ path: options.screenshot });
    console.log(`screenshot: ${options.screenshot}`);
  }
}

async function main() {
  let options;
  try {
    options = parseOptions(process.argv.slice(2));
  } catch (error) {
    console.error(error.message);
    process.exitCode = 2;
    return;
  }
  const server = await serve(pageFolder, 0, '127.0.0.1');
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
    if (options.save) {
      await testSave(browser, url, options);
    } else {
      await testNewGame(browser, url, options);
    }
  } finally {
    await browser.close();
    server.close();
    await rm(profile, { recursive: true, force: true });
  }
  const failed = results.filter((result) => !result.ok).length;
  console.log(`${results.length - failed} passed, ${failed} failed`);
  process.exitCode = failed || results.length === 0 ? 1 : 0;
}

await main();
