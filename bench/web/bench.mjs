#!/usr/bin/env node
// Figures of the web build, with their goals (make bench-web):
//   - the wasm's size and its gzip size, the data package's size;
//   - page load to the interactive menu: navigation start to the game's "menu ready" line, in
//     headless Chromium over loopback, the median of several loads, each in a fresh profile;
//   - a drawn level (?level=1) at 844x390 CSS pixels, DPR 2, on SwiftShader: the median time
//     from one of the game's frames to the next over ~10 s (a figure, no goal yet), and beside
//     it the time spent inside a frame (the game's update and its GL calls; SwiftShader draws in
//     the GPU process, outside it). Both from the runtime's Module.preMainLoop/postMainLoop.
// Figures measured elsewhere join the same table: --figures FILE reads rows in the benches' goal
// format (bench<TAB>figure<TAB>goal<TAB>measured<TAB>met|NOT MET, as Bench::Goals writes them to
// BENCH_GOALS_FILE), and --run "COMMAND" runs a command with BENCH_GOALS_FILE set and reads what
// it wrote (the native frame time, the simulation under node against native, ...).
//
//   node bench/web/bench.mjs BUILD_WEB_FOLDER [--loads N] [--seconds S] [--figures FILE]... [--run CMD]...
//
// Exits 1 when a goal is missed (BENCH_REPORT_ONLY=1: reports only). Every row is also appended
// to BENCH_GOALS_FILE when that is set.

import { execSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';

import { PHONE, launch, tempProfile } from '../../tests/web/lib/browser.mjs';
import { LEVEL_PLAYING, MENU_READY, openGame } from '../../tests/web/lib/game.mjs';
import { startServer } from '../../tests/web/lib/server.mjs';

const BENCH = 'bench_web';
const MB = 1024 * 1024;
const rows = [];

function row(figure, goal, measured, met) {
  rows.push([BENCH, figure, goal, measured, met]);
}

function atMost(figure, value, limit, unit, digits = 2) {
  const ok = Number.isFinite(value) && value <= limit;
  row(figure, `<= ${limit.toFixed(digits)} ${unit}`, Number.isFinite(value) ? `${value.toFixed(digits)} ${unit}` : 'not measured', ok ? 'met' : 'NOT MET');
}

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
}

function percentile(values, p) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.floor((p / 100) * sorted.length))];
}

function sizes(folder) {
  const wasm = fs.readFileSync(path.join(folder, 'brindlefort.wasm'));
  const gzip = zlib.gzipSync(wasm, { level: 9 });
  const data = fs.statSync(path.join(folder, 'brindlefort.data')).size;
  atMost('wasm size', wasm.length / MB, 8, 'MB');
  atMost('wasm gzip size (level 9)', gzip.length / MB, 3, 'MB');
  atMost('data package size', data / MB, 20, 'MB');
}

// The moment of the menu line, on the page's clock (0 = navigation start).
function markMenuReady() {
  const log = console.log.bind(console);
  const pattern = /^menu ready$|Main menu interactive at frame/;
  console.log = (...args) => {
    if (window.__menuReadyAt === undefined && pattern.test(String(args[0]))) window.__menuReadyAt = performance.now();
    log(...args);
  };
}

async function pageLoads(url, loads) {
  const times = [];
  for (let i = 0; i < loads; i += 1) {
    const profile = tempProfile('bench');
    const browser = await launch({ userDataDir: profile });
    try {
      const page = await browser.newPage();
      await page.setViewport(PHONE);
      await page.evaluateOnNewDocument(markMenuReady);
      await page.goto(url, { waitUntil: 'domcontentloaded' });
      await page.waitForFunction(() => window.__menuReadyAt !== undefined, { timeout: 120000, polling: 50 });
      times.push((await page.evaluate(() => window.__menuReadyAt)) / 1000);
    } finally {
      await browser.close();
      fs.rmSync(profile, { recursive: true, force: true });
    }
  }
  console.log(`page loads to "menu ready": ${times.map((t) => t.toFixed(2)).join(' ')} s`);
  atMost(`page load to the interactive menu (median of ${loads}, fresh profile each)`, median(times), 3, 's');
}

async function drawnLevel(url, seconds) {
  const profile = tempProfile('bench-level');
  // At the display's pace, as a player sees it: with vsync and the frame-rate limit off the
  // compositor drops the frames SwiftShader has not finished, and the interval says nothing.
  const browser = await launch({ userDataDir: profile });
  try {
    const game = await openGame(browser, `${url}?level=1&seed=1`, { waitForMenu: false });
    await game.waitForLine(LEVEL_PLAYING, { timeoutMs: 120000, what: 'the level' });
    await game.frames(60); // past the level's first frames (loading, first draws)
    // The runtime's hooks around each of the game's frames, however the runtime schedules them
    // (display refreshes, or timers when the game turns vertical sync off).
    const { starts, work, refreshes } = await game.page.evaluate(
      (ms) =>
        new Promise((resolve) => {
          const starts = [];
          const work = [];
          const refreshes = [];
          let began = 0;
          const refresh = (t) => {
            refreshes.push(t);
            if (!starts.length || began - starts[0] < ms) requestAnimationFrame(refresh);
          };
          requestAnimationFrame(refresh);
          window.Module.preMainLoop = () => {
            began = performance.now();
          };
          window.Module.postMainLoop = () => {
            starts.push(began);
            work.push(performance.now() - began);
            if (began - starts[0] >= ms) {
              window.Module.preMainLoop = window.Module.postMainLoop = undefined;
              resolve({ starts, work, refreshes });
            }
          };
        }),
      seconds * 1000,
    );
    const deltas = starts.slice(1).map((s, i) => s - starts[i]);
    const size = await game.page.evaluate(() => `${canvas.width}x${canvas.height}`);
    row(
      `drawn level 1, ${PHONE.width}x${PHONE.height} CSS px (canvas ${size}), SwiftShader: median frame time`,
      'figure, no goal',
      `${median(deltas).toFixed(1)} ms (p95 ${percentile(deltas, 95).toFixed(1)} ms, ${deltas.length} frames)`,
      'figure',
    );
    // What reaches the screen: the page's own animation frames over the same time. Beside the
    // game's frames they show a game that runs on timers (vertical sync off) rather than once
    // per display refresh.
    const shown = refreshes.slice(1).map((s, i) => s - refreshes[i]);
    row(
      'drawn level 1: median time between display refreshes (requestAnimationFrame)',
      'figure, no goal',
      `${median(shown).toFixed(1)} ms (p95 ${percentile(shown, 95).toFixed(1)} ms, ${shown.length} refreshes)`,
      'figure',
    );
    row(
      'drawn level 1: median time inside a frame (the game\'s update and its GL calls)',
      'figure, no goal',
      `${median(work).toFixed(1)} ms (p95 ${percentile(work, 95).toFixed(1)} ms)`,
      'figure',
    );
  } finally {
    await browser.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
}

function readFigures(file) {
  for (const line of fs.readFileSync(file, 'utf8').split('\n')) {
    if (!line.trim()) continue;
    const cells = line.split('\t');
    if (cells.length !== 5) throw new Error(`${file}: not a figure row (bench, figure, goal, measured, met): ${line}`);
    rows.push(cells);
  }
}

function runCommand(command) {
  const file = path.join(fs.mkdtempSync(path.join(os.tmpdir(), 'bench-web-')), 'goals.tsv');
  fs.writeFileSync(file, '');
  console.log(`== ${command}`);
  let status = 0;
  try {
    execSync(command, { stdio: 'inherit', env: { ...process.env, BENCH_GOALS_FILE: file }, shell: '/bin/bash' });
  } catch (error) {
    status = error.status ?? 1;
  }
  const before = rows.length;
  readFigures(file);
  if (status !== 0 && !rows.slice(before).some((r) => r[4] === 'NOT MET')) {
    rows.push([command.split(' ')[0], 'runs to its end', 'exit status 0', `exit status ${status}`, 'NOT MET']);
  }
}

function printTable() {
  const head = ['benchmark', 'figure', 'goal', 'measured', 'met'];
  const widths = head.map((h, i) => Math.max(h.length, ...rows.map((r) => r[i].length)));
  const line = (cells) => cells.map((c, i) => (i < 4 ? c.padEnd(widths[i]) : c)).join('  ');
  console.log('== web figures');
  console.log(line(head));
  for (const r of rows) console.log(line(r));
  const goals = rows.filter((r) => r[4] !== 'figure');
  const missed = goals.filter((r) => r[4] === 'NOT MET').length;
  console.log(`${goals.length - missed} of ${goals.length} goals met`);
  if (process.env.BENCH_GOALS_FILE) {
    fs.appendFileSync(process.env.BENCH_GOALS_FILE, rows.filter((r) => r[0] === BENCH).map((r) => `${r.join('\t')}\n`).join(''));
  }
  return missed;
}

async function main() {
  const argv = process.argv.slice(2);
  const options = { folder: null, loads: 5, seconds: 10, figures: [], run: [] };
  for (let i = 0; i < argv.length; i += 1) {
    const a = argv[i];
    if (a === '--loads') options.loads = Number(argv[++i]);
    else if (a === '--seconds') options.seconds = Number(argv[++i]);
    else if (a === '--figures') options.figures.push(argv[++i]);
    else if (a === '--run') options.run.push(argv[++i]);
    else if (!options.folder && !a.startsWith('--')) options.folder = path.resolve(a);
    else {
      console.error(`bench-web: unknown argument ${a}`);
      process.exit(2);
    }
  }
  if (!options.folder || !(options.loads >= 1) || !(options.seconds > 0)) {
    console.error('usage: node bench/web/bench.mjs BUILD_WEB_FOLDER [--loads N] [--seconds S] [--figures FILE]... [--run CMD]...');
    process.exit(2);
  }
  sizes(options.folder);
  const server = await startServer(options.folder);
  try {
    await pageLoads(server.url, options.loads);
    await drawnLevel(server.url, options.seconds);
  } finally {
    await server.stop();
  }
  for (const file of options.figures) readFigures(file);
  for (const command of options.run) runCommand(command);
  const missed = printTable();
  process.exit(missed && process.env.BENCH_REPORT_ONLY !== '1' ? 1 : 0);
}

main().catch((error) => {
  console.error(`bench-web: ${error.stack ?? error}`);
  process.exit(1);
});
