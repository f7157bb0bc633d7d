// serve_browser_test.mjs: `pshelp serve` in a real browser: Debian's chromium, headless,
// driven by playwright-core (no browser of its own is downloaded). Opens the start page,
// searches as a reader types, follows a help link, opens an about topic, and checks that no
// request left the loopback and no page logged an error; saves a screenshot of a command page
// and checks that it is not blank.
//
//   node serve_browser_test.mjs PSHELP DATA_HOME SCREENSHOT
// Exit status: 0 passed, 1 failed, 77 skipped (chromium cannot start).
import { spawn, execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { chromium } from 'playwright-core';

const [pshelp, dataHome, screenshotPath] = process.argv.slice(2);
const SKIP = 77;
const failures = [];
function check(ok, what) {
  console.log((ok ? 'ok   ' : 'FAIL ') + what);
  if (!ok) failures.push(what);
}

function chromiumOnPath() {
  for (const name of ['chromium', 'chromium-browser']) {
    try {
      return execFileSync('sh', ['-c', 'command -v "$0"', name]).toString().trim();
    } catch { /* not this one */ }
  }
  return '';
}

// Starts the server and resolves with its printed address.
function startServer() {
  const child = spawn(pshelp, ['serve'], {
    env: { ...process.env, XDG_DATA_HOME: dataHome, PSHELP_COMMON_APPDATA: dataHome },
    stdio: ['ignore', 'pipe', 'inherit'],
  });
  return new Promise((resolve, reject) => {
    let out = '';
    child.stdout.on('data', (chunk) => {
      out += chunk;
      const found = out.match(/http:\/\/127\.0\.0\.1:\d+\/\?token=[0-9a-f]+/);
      if (found) resolve({ child, address: found[0] });
    });
    child.on('exit', (code) => reject(new Error('pshelp serve ended with ' + code + ': ' + out)));
  });
}

const executablePath = chromiumOnPath();
if (!executablePath) {
  console.log('SKIP: no chromium on PATH');
  process.exit(SKIP);
}

const { child, address } = await startServer();
const origin = new URL(address).origin;
const profile = mkdtempSync(join(tmpdir(), 'pshelp-chromium-'));
let context;
try {
  const args = ['--disable-background-networking', '--disable-component-update', '--disable-sync',
    '--no-first-run', '--disable-gpu', '--disable-quic'];
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  try {
    context = await chromium.launchPersistentContext(profile, {
      executablePath, headless: true, args, viewport: { width: 1000, height: 800 },
    });
  } catch (error) {
    console.log('SKIP: chromium cannot start: ' + String(error.message).split('\n')[0]);
    process.exitCode = SKIP;
    throw null;
  }
  const requests = [];
  const errors = [];
  context.on('request', (request) => requests.push(request.url()));
  const page = context.pages()[0] ?? await context.newPage();
  page.on('console', (message) => { if (message.type() === 'error') errors.push(message.text()); });
  page.on('pageerror', (error) => errors.push(String(error)));

  // The start page, and search as one types: '/' reaches the box, the first hit is picked.
  const start = await page.goto(address);
  check(start.status() === 200, 'the start page answers');
  check((await page.title()) === 'Help', 'the start page has its title');
  await page.keyboard.press('/');
  check(await page.evaluate(() => document.activeElement?.id === 'pshelp-q'), '/ focuses the search box');
  await page.keyboard.type('larkite');
  // The time from the last keystroke to the hits on screen, measured in the page (a figure
  // to read, not a check: timings depend on the machine's load).
  await page.evaluate(() => {
    window.pshelpShown = new Promise((resolve) => {
      document.addEventListener('keydown', () => {
        const typed = performance.now();
        const list = document.getElementById('pshelp-results');
        new MutationObserver((changes, observer) => {
          const li = list.querySelector('li');
          if (li && li.textContent.startsWith('Get-LarkItem')) {
            observer.disconnect();
            resolve(performance.now() - typed);
          }
        }).observe(list, { childList: true, subtree: true });
      }, { once: true });
    });
  });
  await page.keyboard.type('m');
  const shownAfter = await page.evaluate(() => window.pshelpShown);
  console.log('info: hits shown ' + shownAfter.toFixed(1) + ' ms after the last keystroke');
  const first = page.locator('#pshelp-results li').first();
  check((await first.textContent()).startsWith('Get-LarkItem'), 'the first hit for "larkitem" is Get-LarkItem');
  await page.keyboard.press('ArrowDown');
  await page.keyboard.press('ArrowUp');
  await Promise.all([page.waitForURL('**/show/Get-LarkItem'), page.keyboard.press('Enter')]);
  check(page.url() === origin + '/show/Get-LarkItem', 'Enter opens the picked hit');
  check((await page.locator('body').textContent()).includes('Synopsis'), 'the command page shows its sections');

  // A screenshot of the command page, not blank.
  const shot = await page.screenshot({ path: screenshotPath, fullPage: false });
  const blank = await context.newPage();
  const colours = await blank.evaluate(async (base64) => {
    const image = new Image();
    image.src = 'data:image/png;base64,' + base64;
    await image.decode();
    const canvas = document.createElement('canvas');
    canvas.width = image.width;
    canvas.height = image.height;
    const g = canvas.getContext('2d');
    g.drawImage(image, 0, 0);
    const data = g.getImageData(0, 0, image.width, image.height).data;
    const seen = new Set();
    for (let i = 0; i < data.length; i += 4 * 97) seen.add(data[i] << 16 | data[i + 1] << 8 | data[i + 2]);
    return seen.size;
  }, shot.toString('base64'));
  await blank.close();
  check(colours > 8, 'the screenshot of the command page is not blank (' + colours + ' colours)');

  // A help link from one page to another.
  const link = page.locator('body > a[href^="/show/"], body p a[href^="/show/"], body td a[href^="/show/"]').first();
  const target = await link.getAttribute('href');
  await Promise.all([page.waitForURL('**' + target), link.click()]);
  const followed = await page.evaluate(() => document.title);
  check(target !== '/show/Get-LarkItem' && followed.length > 0, 'a help link opens ' + target);

  // An about topic by the name a reader types.
  const about = await page.goto(origin + '/show/larkspur_bins');
  check(about.status() === 200, 'an about topic answers');
  check((await page.locator('body').textContent()).includes('about_Larkspur_Bins'), 'the about topic shows its name');
  await page.goto(origin + '/list/commands');
  check(await page.locator('a[href="/show/Get-LarkItem"]').count() === 1, 'the commands list links its pages');

  const away = requests.filter((url) => !url.startsWith(origin + '/') && !url.startsWith('data:'));
  check(away.length === 0, 'no request left the loopback' + (away.length ? ': ' + away.join(' ') : ''));
  check(errors.length === 0, 'no console error' + (errors.length ? ': ' + errors.join(' | ') : ''));
} catch (error) {
  if (error !== null) {
    console.log('FAIL ' + (error?.stack ?? error));
    failures.push(String(error));
  }
} finally {
  if (context) await context.close();
  const ended = new Promise((resolve) => child.once('exit', (code) => resolve(code)));
  child.kill('SIGINT');
  check(await ended === 0, 'Ctrl-C stops the server cleanly');
  rmSync(profile, { recursive: true, force: true });
}
if (process.exitCode !== SKIP) {
  console.log(failures.length === 0 ? 'browser test passed' : failures.length + ' checks failed');
  process.exitCode = failures.length === 0 ? 0 : 1;
}
