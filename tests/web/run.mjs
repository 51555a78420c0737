#!/usr/bin/env node
// The web build in a real browser: Debian's Chromium (headless, WebGL 2 on SwiftShader) as a
// landscape phone with touch, against the build served by scripts/serve-web.
//
//   node tests/web/run.mjs BUILD_WEB_FOLDER [--out DIR] [CASE...]     (make test-web)
//
// One line per case, then "N passed, N failed"; the exit status is 1 if any case failed.
// Screenshots go to DIR (default: web-test beside the build folder). CHROMIUM names another
// browser; WEB_TEST_VERBOSE=1 echoes the game's console.

import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

import { launch, tempProfile, PHONE } from './lib/browser.mjs';
import { LEVEL_PLAYING, MENU_READY, drag, gameTime, openGame, shoot, tap, waitForChange, waitForStill } from './lib/game.mjs';
import { busyness, difference } from './lib/image.mjs';
import { countersRegion, tapPoint } from './lib/layout.mjs';
import { startServer } from './lib/server.mjs';

const WALK = /Change state Game\.Level\.Player\.PlayerWalkState/;
const IDLE_ATTACK = /Change state Game\.Level\.Player\.PlayerIdleAttackState/;
const SAVED = /GameModel\. Save\./;
const PAUSED = /Paused: the game is out of focus/;
const RESUMED = /Resumed: the game has the focus again/;
// "level 2: won, 60.0 s, 23 kills, 460 cash earned, 3601 frames, worst frame 14.2 ms"
const LEVEL_LINE = /^level (\d+): (won|lost), [\d.]+ s, (\d+) kills, (\d+) cash earned, (\d+) frames, worst frame [\d.]+ ms$/;

function fail(message) {
  throw new Error(message);
}

function assert(condition, message) {
  if (!condition) fail(message);
}

// Waits for the message panel of `kind` and returns its texts.
async function messageShown(game, kind, timeoutMs = 60000) {
  await game.waitFor((k) => window.brindlefortWeb?.failure?.kind === k && !document.getElementById('message').hidden, kind, {
    timeoutMs,
    what: `the "${kind}" message`,
  });
  return game.page.evaluate(() => ({
    title: document.getElementById('message-title').textContent,
    hint: document.getElementById('message-hint').textContent,
    text: document.getElementById('message-text').textContent,
    retry: !document.getElementById('retry').hidden,
  }));
}

async function storageIdleAfter(game, syncs) {
  await game.waitFor(
    (n) => {
      const s = window.brindlefortWeb?.storage;
      return s && s.syncs > n && !s.inFlight && !s.queued && !s.retrying;
    },
    syncs,
    { what: 'the data folder written to the browser storage' },
  );
}

const CASES = [
  {
    name: 'menu',
    title: 'the menu opens and a tap on the Levels tab changes the screen',
    async run({ context, url, out }) {
      const game = await openGame(context, url);
      await game.frames(10);
      const before = await shoot(game, out, 'menu-before.png');
      await game.frames(10);
      const noise = difference(before, await shoot(game));
      await tap(game, 'levelsTab');
      const above = Math.max(0.05, 3 * noise);
      const { changed } = await waitForChange(game, before, { above, out, name: 'menu-levels.png' });
      return `${(100 * changed).toFixed(0)}% of the pixels changed (${(100 * noise).toFixed(1)}% between two frames of the menu)`;
    },
  },
  {
    name: 'level-by-taps',
    title: 'a level starts by taps, a drag walks the survivor, a release fires',
    async run({ context, url, out }) {
      const game = await openGame(context, url);
      await game.frames(10);
      const menu = await shoot(game);
      await tap(game, 'levelsTab');
      await waitForChange(game, menu, { above: 0.05, out, name: 'level-levels-window.png' });
      await game.frames(20); // the window's opening animation
      let from = game.mark();
      await tap(game, 'firstLevel');
      await game.waitForLine(LEVEL_PLAYING, { from, what: 'the level (GamePlayState)' });
      await game.frames(30);
      from = game.mark();
      const finger = await drag(game, 'walkFrom', 'walkTo');
      await game.waitForLine(WALK, { from, timeoutMs: 30000, what: 'the walk state while the finger is down' });
      await game.frames(20);
      await shoot(game, out, 'level-walking.png');
      from = game.mark();
      await finger.end();
      await game.waitForLine(IDLE_ATTACK, { from, timeoutMs: 30000, what: 'the idle-attack (firing) state after the release' });
      return 'GamePlayState, then PlayerWalkState under the finger and PlayerIdleAttackState after it';
    },
  },
  {
    name: 'render-scale',
    title: 'at a render scale of 50 % the 3D view is drawn at half the drawing buffer and stretched over it',
    async run({ context, url, out }) {
      const game = await openGame(context, `${url}?level=1&render-scale=50`, { waitForMenu: false });
      const drawn = await game.waitForLine(/3D view drawn at (\d+)x(\d+) \(50%\)/, {
        timeoutMs: 120000,
        what: 'the 3D view drawn at 50 %',
      });
      await game.waitForLine(LEVEL_PLAYING, { timeoutMs: 120000, what: 'the level of ?level=1' });
      await game.frames(30);
      const picture = await shoot(game, out, 'render-scale-50.png');
      const buffer = await game.page.evaluate(() => {
        const canvas = document.getElementById('canvas');
        return { width: canvas.width, height: canvas.height };
      });
      const view = { width: Number(drawn[1]), height: Number(drawn[2]) };
      assert(
        view.width === Math.round(buffer.width / 2) && view.height === Math.round(buffer.height / 2),
        `the 3D view is ${view.width}x${view.height} for a ${buffer.width}x${buffer.height} drawing buffer`,
      );
      // A view that failed to stretch leaves the screen one colour under the HUD.
      const busy = busyness(picture);
      assert(busy > 0.4, `the level shows little but one colour (${(100 * busy).toFixed(0)}% other); see render-scale-50.png`);
      return `the 3D view at ${view.width}x${view.height} under a ${buffer.width}x${buffer.height} buffer, ${(100 * busy).toFixed(0)}% of the picture off its main colour`;
    },
  },
  {
    name: 'two-fingers',
    title: 'one thumb walks the survivor while the other taps the Pause button',
    async run({ context, url }) {
      const game = await openGame(context, `${url}?level=1`, { waitForMenu: false });
      await game.waitForLine(LEVEL_PLAYING, { timeoutMs: 120000, what: 'the level of ?level=1' });
      await game.frames(30);
      let from = game.mark();
      const thumb = await drag(game, 'walkFrom', 'walkTo');
      await game.waitForLine(WALK, { from, timeoutMs: 30000, what: 'the walk state under the first finger' });
      const walking = await gameTime(game);
      await tap(game, 'pause'); // the second finger, while the first stays down
      await game.frames(30);
      const paused = await gameTime(game);
      await game.frames(30);
      const still = await gameTime(game);
      await thumb.end();
      assert(paused > walking, `the clock did not run while walking (${walking} -> ${paused})`);
      assert(still === paused, `the clock ran on after the second finger's tap on Pause (${paused} -> ${still})`);
      return `walking under one finger, then paused by the other at ${paused.toFixed(2)} s of game time, held over 30 frames`;
    },
  },
  {
    name: 'keyboard-mouse',
    title: 'the keyboard walks the survivor and a mouse drag walks it too, as on the desktop',
    async run({ context, url }) {
      const game = await openGame(context, `${url}?level=1`, { waitForMenu: false });
      await game.waitForLine(LEVEL_PLAYING, { timeoutMs: 120000, what: 'the level of ?level=1' });
      await game.frames(30);
      let from = game.mark();
      await game.page.keyboard.down('KeyW');
      await game.waitForLine(WALK, { from, timeoutMs: 30000, what: 'the walk state while W is held' });
      from = game.mark();
      await game.page.keyboard.up('KeyW');
      await game.waitForLine(IDLE_ATTACK, { from, timeoutMs: 30000, what: 'the idle-attack state after W is let go' });
      const a = tapPoint('walkFrom', game.viewport);
      const b = tapPoint('walkTo', game.viewport);
      from = game.mark();
      await game.page.mouse.move(a.x, a.y);
      await game.page.mouse.down();
      for (let i = 1; i <= 12; i += 1) {
        await game.page.mouse.move(a.x + ((b.x - a.x) * i) / 12, a.y + ((b.y - a.y) * i) / 12);
        await game.frames(1);
      }
      await game.waitForLine(WALK, { from, timeoutMs: 30000, what: 'the walk state while the mouse button is held' });
      from = game.mark();
      await game.page.mouse.up();
      await game.waitForLine(IDLE_ATTACK, { from, timeoutMs: 30000, what: 'the idle-attack state after the button is let go' });
      return 'W walks and its release fires; a held mouse button dragged walks and its release fires';
    },
  },
  {
    name: 'pause',
    title: 'pausing the page (the call, then a real hidden tab) stops the level clock and the sound',
    async run({ context, url }) {
      const game = await openGame(context, `${url}?level=1`, { waitForMenu: false });
      await game.waitForLine(LEVEL_PLAYING, { timeoutMs: 120000, what: 'the level of ?level=1' });
      await game.frames(30);
      // The game says so when it pauses for being away and when it comes back.
      let from = game.mark();
      await game.page.evaluate(() => window.Module._brindlefort_web_pause(1));
      await game.waitForLine(PAUSED, { from, timeoutMs: 30000, what: 'the game\'s pause line after _brindlefort_web_pause(1)' });
      from = game.mark();
      await game.page.evaluate(() => window.Module._brindlefort_web_pause(0));
      await game.waitForLine(RESUMED, { from, timeoutMs: 30000, what: 'the game\'s resume line after _brindlefort_web_pause(0)' });

      const start = await gameTime(game);
      assert(start !== null, 'the game exports no _brindlefort_web_game_time (the clock cannot be read)');
      await game.frames(30);
      const running = await gameTime(game);
      assert(running > start, `the clock does not run in the level (${start} -> ${running})`);

      await game.page.evaluate(() => window.Module._brindlefort_web_pause(1));
      await game.frames(2); // the frame that takes the pause in
      const pausedAt = await gameTime(game);
      await game.frames(60);
      const stillPaused = await gameTime(game);
      assert(stillPaused === pausedAt, `the clock ran while paused: ${pausedAt} -> ${stillPaused} over 60 frames`);
      await game.page.evaluate(() => window.Module._brindlefort_web_pause(0));
      await game.frames(30);
      const resumed = await gameTime(game);
      assert(resumed > stillPaused, `the clock did not run again after the pause (${stillPaused} -> ${resumed})`);

      // A real hidden page: another tab brought to the front.
      // A tap lets the sound start (the browser holds it until a gesture).
      await game.page.touchscreen.tap(game.viewport.width / 2, game.viewport.height / 3);
      await game.waitFor(() => window.brindlefortWeb.audioStates().includes('running'), null, { what: 'the sound running after a tap' });
      const other = await context.newPage();
      await other.bringToFront();
      // No frames run in a hidden page: the page itself holds the game and puts the sound away.
      await game.waitFor(
        () => document.visibilityState === 'hidden' && window.brindlefortWeb.paused && !window.brindlefortWeb.audioStates().includes('running'),
        null,
        { what: 'the page hidden, the game paused and the sound suspended' },
      );
      const hiddenAt = await gameTime(game);
      const hiddenSince = Date.now();
      // The page stays hidden long enough that an unpaused clock would show it.
      await new Promise((resolve) => setTimeout(resolve, 3000));
      await game.page.bringToFront();
      await game.waitFor(
        () => document.visibilityState === 'visible' && !window.brindlefortWeb.paused && window.brindlefortWeb.audioStates().includes('running'),
        null,
        { what: 'the page visible, the game running and the sound back' },
      );
      const hiddenSeconds = (Date.now() - hiddenSince) / 1000;
      await game.frames(5);
      const back = await gameTime(game);
      await other.close();
      assert(back - hiddenAt < 1, `the clock ran ${(back - hiddenAt).toFixed(2)} s over ${hiddenSeconds.toFixed(1)} s hidden`);
      await game.frames(30);
      const after = await gameTime(game);
      assert(after > back, 'the clock did not run again once the page was shown');
      return `stood still over 60 paused frames; ${(back - hiddenAt).toFixed(2)} s of game time over ${hiddenSeconds.toFixed(1)} s hidden (and 5 frames)`;
    },
  },
  {
    name: 'portrait',
    title: 'a phone held upright shows "turn your phone" and pauses the game',
    async run({ context, url, out }) {
      const game = await openGame(context, url);
      const upright = { ...PHONE, width: PHONE.height, height: PHONE.width, isLandscape: false };
      await game.page.setViewport(upright);
      await game.waitFor(() => !document.getElementById('turn').hidden && window.brindlefortWeb.paused, null, {
        what: 'the turn-your-phone hint with the game paused',
      });
      await shoot(game, out, 'portrait.png');
      await game.page.setViewport(PHONE);
      await game.waitFor(() => document.getElementById('turn').hidden && !window.brindlefortWeb.paused, null, {
        what: 'the hint gone and the game running',
      });
      const size = await game.page.evaluate(() => [canvas.width, canvas.height]);
      assert(size[0] === 1688 && size[1] === 780, `canvas ${size.join('x')} at 844x390 CSS pixels and DPR 2, not 1688x780`);
      return `hint shown and game paused upright; back in landscape the canvas is ${size.join('x')}`;
    },
  },
  {
    name: 'autoplay',
    title: '?autoplay=1&levels=2&seed=1 prints two level lines and ends',
    async run({ context, url }) {
      const game = await openGame(context, `${url}?autoplay=1&levels=2&seed=1`, { waitForMenu: false });
      const first = await game.waitForLine(LEVEL_LINE, { timeoutMs: 300000, what: 'the first level line' });
      const second = await game.waitForLine(LEVEL_LINE, { from: first.index + 1, timeoutMs: 300000, what: 'the second level line' });
      await game.waitFor(() => window.brindlefortWeb.exitStatus !== null, null, { timeoutMs: 120000, what: 'the end of the run' });
      const web = await game.web();
      assert(web.exitStatus === 0, `the run ended with status ${web.exitStatus}`);
      const lines = game.linesMatching(LEVEL_LINE);
      assert(lines.length === 2, `${lines.length} level lines:\n${lines.join('\n')}`);
      const shown = await messageShown(game, 'ended');
      assert(shown.text.includes(lines[1]), 'the page does not show the level lines at the end');
      return `${first[0]} | ${second[0]}`;
    },
  },
  {
    name: 'save',
    title: 'a save survives a reload and a new browser on the same profile',
    async run({ url, out }) {
      const profile = tempProfile('save');
      let browser = await launch({ userDataDir: profile });
      try {
        let game = await openGame(browser, url);
        const region = countersRegion(game.viewport);
        const fresh = await waitForStill(game, region);
        await tap(game, 'levelsTab');
        await waitForChange(game, fresh, { above: 0.05 });
        await game.frames(20);
        const levels = await shoot(game);
        await tap(game, 'settings');
        await waitForChange(game, levels, { above: 0.05, out, name: 'save-settings.png' });
        await game.frames(20);
        const syncs = (await game.web()).storage.syncs;
        const from = game.mark();
        await tap(game, 'addCash');
        await game.waitForLine(SAVED, { from, what: 'the save after "Add cash"' });
        await storageIdleAfter(game, syncs);

        // Reloaded right after the write-out.
        let mark = game.mark();
        await game.page.reload({ waitUntil: 'domcontentloaded' });
        await game.waitForLine(MENU_READY, { from: mark, timeoutMs: 120000, what: '"menu ready" after the reload' });
        const reloaded = await waitForStill(game, region);
        await shoot(game, out, 'save-after-reload.png');
        const kept = difference(fresh, reloaded, region);
        assert(kept > 0.01, `the counters after the reload look as on a first start (${(100 * kept).toFixed(1)}% differ); see save-after-reload.png`);
        await browser.close();

        // A new browser on the same profile.
        browser = await launch({ userDataDir: profile });
        game = await openGame(browser, url);
        const again = await waitForStill(game, region);
        await shoot(game, out, 'save-new-browser.png');
        const same = difference(reloaded, again, region);
        assert(same < 0.01, `the counters in the new browser differ from those after the reload (${(100 * same).toFixed(1)}%); see save-new-browser.png`);
        return `the counters kept after the reload (${(100 * kept).toFixed(0)}% of them differ from a first start) and in a new browser`;
      } finally {
        await browser.close();
        fs.rmSync(profile, { recursive: true, force: true });
      }
    },
  },
  {
    name: 'offline',
    title: 'a reload with the network gone, after the first visit, opens the menu',
    async run({ context, url, server, restartServer }) {
      const game = await openGame(context, url);
      const cached = await game.page.evaluate(async () => {
        const registration = await navigator.serviceWorker.ready;
        const names = await caches.keys();
        const cache = await caches.open(names.find((n) => n.startsWith('brindlefort-')));
        const keys = (await cache.keys()).map((r) => new URL(r.url).pathname);
        return { state: registration.active?.state, names, keys };
      });
      assert(cached.keys.some((k) => k.endsWith('/brindlefort.data')), `the cache holds no data package: ${cached.keys.join(' ')}`);
      await server.stop();
      try {
        await game.page.setOfflineMode(true);
        const mark = game.mark();
        await game.page.reload({ waitUntil: 'domcontentloaded' });
        await game.waitForLine(MENU_READY, { from: mark, timeoutMs: 120000, what: '"menu ready" offline' });
        await game.page.setOfflineMode(false);
      } finally {
        await restartServer();
      }
      return `served from ${cached.names.join(', ')} (${cached.keys.length} files) with the server stopped`;
    },
  },
  {
    name: 'new-build',
    title: 'a new build replaces the cached one on the next visit',
    async run({ context, folder }) {
      // A copy of the build served on its own, then rebuilt in place: a new id and a changed script.
      const copy = fs.mkdtempSync(path.join(os.tmpdir(), 'brindlefort-web-build-'));
      fs.cpSync(folder, copy, { recursive: true });
      const own = await startServer(copy);
      try {
        const game = await openGame(context, own.url);
        const first = await game.page.evaluate(async () => {
          await navigator.serviceWorker.ready;
          return caches.keys();
        });
        const oldId = fs.readFileSync(path.join(copy, 'build-id.txt'), 'utf8').trim();
        const newId = `${oldId}-next`;
        const worker = fs.readFileSync(path.join(copy, 'sw.js'), 'utf8');
        assert(worker.includes(`'${oldId}'`), `sw.js does not carry the build id ${oldId} (is @BUILD_ID@ replaced?)`);
        // A later build's files are newer (the server answers revalidations by their time).
        const later = new Date(Date.now() + 5000);
        const rewrite = (name, text) => {
          fs.writeFileSync(path.join(copy, name), text);
          fs.utimesSync(path.join(copy, name), later, later);
        };
        rewrite('sw.js', worker.replace(`'${oldId}'`, `'${newId}'`));
        rewrite('build-id.txt', `${newId}\n`);
        rewrite('brindlefort.js', `${fs.readFileSync(path.join(copy, 'brindlefort.js'), 'utf8')}\nwindow.brindlefortTestBuild = 'next';\n`);

        // The next visit still runs the cached build, and fetches the new one behind it.
        let mark = game.mark();
        await game.page.reload({ waitUntil: 'domcontentloaded' });
        await game.waitForLine(MENU_READY, { from: mark, timeoutMs: 120000, what: '"menu ready" on the second visit' });
        const during = await game.page.evaluate(() => window.brindlefortTestBuild ?? 'old');
        assert(during === 'old', 'the visit that found the new build switched to it mid-way');
        await game.waitFor((name) => caches.keys().then((k) => k.length === 1 && k[0] === name), `brindlefort-${newId}`, {
          timeoutMs: 120000,
          what: `the new build's cache alone (the old one deleted)`,
        });
        // The one after runs the new build.
        mark = game.mark();
        await game.page.reload({ waitUntil: 'domcontentloaded' });
        await game.waitForLine(MENU_READY, { from: mark, timeoutMs: 120000, what: '"menu ready" on the third visit' });
        const now = await game.page.evaluate(() => window.brindlefortTestBuild ?? 'old');
        assert(now === 'next', 'the visit after the update still runs the old build');
        return `${first.join(', ')} replaced by brindlefort-${newId}; the new script ran on the visit after`;
      } finally {
        await own.stop();
        fs.rmSync(copy, { recursive: true, force: true });
      }
    },
  },
  {
    name: 'no-webgl2',
    title: 'without WebGL 2 the page says so and does not start the game',
    async run({ context, url, out }) {
      const requested = [];
      const game = await openGame(context, url, {
        waitForMenu: false,
        beforeLoad: async (page) => {
          await page.evaluateOnNewDocument(() => {
            const original = HTMLCanvasElement.prototype.getContext;
            HTMLCanvasElement.prototype.getContext = function (type, ...rest) {
              return type === 'webgl2' ? null : original.call(this, type, ...rest);
            };
          });
          page.on('request', (request) => requested.push(new URL(request.url()).pathname));
        },
      });
      const shown = await messageShown(game, 'webgl2');
      await shoot(game, out, 'no-webgl2.png');
      assert(/WebGL 2/.test(shown.title + shown.hint), `the message does not name WebGL 2: ${shown.title} ${shown.hint}`);
      assert(!requested.some((p) => /brindlefort\.(js|wasm|data)$/.test(p)), `the game was loaded anyway: ${requested.join(' ')}`);
      return `"${shown.title}"`;
    },
  },
  {
    name: 'download-retry',
    title: 'a failed download shows a message, and Retry starts the game',
    async run({ context, url }) {
      let refused = 0;
      const game = await openGame(context, url, {
        waitForMenu: false,
        beforeLoad: async (page) => {
          await page.setRequestInterception(true);
          page.on('request', (request) => {
            if (request.url().endsWith('/brindlefort.data') && refused === 0) {
              refused += 1;
              request.abort('connectionrefused');
            } else request.continue();
          });
        },
      });
      const shown = await messageShown(game, 'download');
      assert(shown.retry, 'no Retry button');
      const mark = game.mark();
      await game.page.tap('#retry');
      await game.waitForLine(MENU_READY, { from: mark, timeoutMs: 120000, what: '"menu ready" after Retry' });
      return `"${shown.title}: ${shown.text}", then the menu after Retry`;
    },
  },
  {
    name: 'errors',
    title: 'a command-line error and an exception escaping a frame show on the page',
    async run({ context, url, out }) {
      const game = await openGame(context, `${url}?level=0`, { waitForMenu: false });
      const usage = await messageShown(game, 'usage');
      await shoot(game, out, 'usage-error.png');
      const web = await game.web();
      assert(web.exitStatus === 2, `exit status ${web.exitStatus}, not 2`);
      assert(/--level/.test(usage.text) && /Usage/.test(usage.text), `the message lacks the game's usage text:\n${usage.text}`);

      const running = await openGame(context, url);
      await running.page.evaluate(() => window.Module.brindlefortFatal('std::runtime_error: a frame failed'));
      const fatal = await messageShown(running, 'crash');
      assert(fatal.text.includes('a frame failed'), `the crash message lacks the exception's text: ${fatal.text}`);
      return `usage: "${usage.text.split('\n')[0]}"; crash: "${fatal.text.split('\n')[0]}"`;
    },
  },
];

function parseArgs(argv) {
  const options = { folder: null, out: null, only: [] };
  for (let i = 0; i < argv.length; i += 1) {
    if (argv[i] === '--out') options.out = argv[++i];
    else if (!options.folder) options.folder = argv[i];
    else options.only.push(argv[i]);
  }
  if (!options.folder) {
    console.error(`usage: node tests/web/run.mjs BUILD_WEB_FOLDER [--out DIR] [CASE...]\ncases: ${CASES.map((c) => c.name).join(' ')}`);
    process.exit(2);
  }
  options.folder = path.resolve(options.folder);
  options.out = path.resolve(options.out ?? path.join(options.folder, '..', 'web-test'));
  for (const name of options.only) {
    if (!CASES.some((c) => c.name === name)) {
      console.error(`run.mjs: no case "${name}"; cases: ${CASES.map((c) => c.name).join(' ')}`);
      process.exit(2);
    }
  }
  return options;
}

async function main() {
  const options = parseArgs(process.argv.slice(2));
  for (const file of ['index.html', 'brindlefort.js', 'brindlefort.wasm', 'brindlefort.data', 'sw.js']) {
    if (!fs.existsSync(path.join(options.folder, file))) {
      console.error(`run.mjs: no ${file} in ${options.folder} (make web first)`);
      process.exit(2);
    }
  }
  fs.mkdirSync(options.out, { recursive: true });
  let server = await startServer(options.folder);
  const port = server.port;
  const profile = tempProfile('shared');
  const browser = await launch({ userDataDir: profile });
  console.log(`web tests: ${options.folder} at ${server.url}, ${(await browser.version())}, pictures in ${options.out}`);
  let passed = 0;
  let failed = 0;
  try {
    for (const test of CASES) {
      if (options.only.length && !options.only.includes(test.name)) continue;
      const started = Date.now();
      // Each case in a browser context of its own: its own storage, service worker and cache.
      const context = await browser.createBrowserContext();
      const proxy = {
        context,
        folder: options.folder,
        url: server.url,
        out: options.out,
        server,
        restartServer: async () => {
          server = await startServer(options.folder, { port });
        },
      };
      try {
        const note = await test.run(proxy);
        passed += 1;
        console.log(`ok    ${test.name}: ${test.title} (${((Date.now() - started) / 1000).toFixed(1)} s): ${note}`);
      } catch (error) {
        failed += 1;
        console.log(`FAIL  ${test.name}: ${test.title} (${((Date.now() - started) / 1000).toFixed(1)} s): ${error.message}`);
      } finally {
        await context.close().catch(() => {});
      }
    }
  } finally {
    await browser.close().catch(() => {});
    await server.stop();
    fs.rmSync(profile, { recursive: true, force: true });
  }
  console.log(`${passed} passed, ${failed} failed`);
  process.exit(failed ? 1 : 0);
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
