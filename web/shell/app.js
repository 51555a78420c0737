// The page that runs the game's web build (brindlefort.js, .wasm and .data from emscripten): it
// checks for WebGL 2, downloads the build with a progress bar, sets up window.Module (the
// canvas, the command line from the address, the console, the data folder on the browser's
// storage) and shows what goes wrong on the page instead of leaving a frozen canvas.
//
// What the game calls on the page: Module.brindlefortSyncData() after each save,
// Module.brindlefortFatal(message) when an exception escapes a frame, and
// Module.brindlefortExit(status) when the run ends. What the page calls in the game:
// Module._brindlefort_web_pause(1 or 0) while the portrait hint is up or the page hidden.
// window.brindlefortWeb is the page's state, read by tests/web.

import { AddressError, DATA_DIR, gameArguments } from './args.js';
import { DownloadError, Progress, fetchBytes } from './download.js';
import {
  askPersistentStorageOnce,
  blockBrowserGestures,
  fullscreenOnFirstTap,
  keepCanvasSized,
  pageAudio,
  watchPortrait,
} from './display.js';
import { mountDataFolder } from './storage.js';
import { pickLanguage, textsFor } from './texts.js';

const BUILD = { script: 'brindlefort.js', wasm: 'brindlefort.wasm', data: 'brindlefort.data' };
// Lines of the game's error output kept for the message on the page.
const KEPT_LINES = 40;

const $ = (id) => document.getElementById(id);
const canvas = $('canvas');
const language = pickLanguage(location.search, navigator.languages ?? [navigator.language]);
const T = textsFor(language);
document.documentElement.lang = language;

const web = {
  phase: 'loading', // loading, starting, running, ended, failed
  exitStatus: null,
  failure: null, // { kind, message } once a message is on the page
  storage: null, // the syncer's state
  stdout: [], // the game's own printed lines (not its log lines)
  stderr: [],
  errors: [],
  paused: false,
  newBuildWaiting: false,
};
window.brindlefortWeb = web;

// --- Messages on the page ------------------------------------------------------------------

function showMessage({ kind, title, hint = '', text = '', retry = null, reload = null, ended = false }) {
  web.failure = { kind, message: text || title };
  $('loading').hidden = true;
  $('message-title').textContent = title;
  $('message-hint').textContent = hint;
  $('message-text').textContent = text;
  $('message').classList.toggle('ended', ended);
  const retryButton = $('retry');
  retryButton.hidden = !retry;
  retryButton.textContent = retry?.label ?? T.retry;
  retryButton.onclick = retry?.action ?? null;
  const reloadButton = $('reload');
  reloadButton.hidden = !reload;
  reloadButton.textContent = reload?.label ?? T.reload;
  reloadButton.onclick = reload?.action ?? null;
  $('message').hidden = false;
}

function hideMessage() {
  $('message').hidden = true;
  web.failure = null;
}

const reloadPage = { label: T.reload, action: () => location.reload() };

function fail(title, hint, text) {
  if (web.phase === 'failed' || web.phase === 'ended') return;
  web.phase = 'failed';
  const lines = web.errors.slice(-KEPT_LINES).filter((line) => !text.includes(line));
  const all = [text, ...lines].filter(Boolean).join('\n');
  console.error(`Brindlefort stopped: ${text}`);
  showMessage({ kind: 'crash', title, hint, text: all, reload: reloadPage });
}

function crash(message) {
  fail(T.crashTitle, T.crashHint, String(message));
}

// --- Loading screen -----------------------------------------------------------------------

function setProgress(loaded, total) {
  const bar = $('bar');
  const mb = (bytes) => (bytes / 1048576).toFixed(1);
  bar.classList.toggle('unknown', total == null);
  $('progress').style.width = total ? `${Math.min(100, (100 * loaded) / total)}%` : '';
  $('status').textContent = total ? T.downloading(mb(loaded), mb(total)) : T.downloadingUnknown(mb(loaded));
}

function setStatus(text) {
  if (web.phase !== 'loading' && web.phase !== 'starting') return;
  // emscripten's own texts ("Preparing... (2/3)", "Running...") stand for our "Starting".
  $('status').textContent = text ? T.starting : '';
}

// --- Pause: the portrait hint and a hidden page --------------------------------------------

const pauseReasons = new Set();
function setPauseReason(reason, on) {
  if (on) pauseReasons.add(reason);
  else pauseReasons.delete(reason);
  applyPause();
}
function applyPause() {
  const wanted = pauseReasons.size > 0;
  if (web.phase !== 'running' || wanted === web.paused) return;
  const pause = window.Module?._brindlefort_web_pause;
  if (typeof pause !== 'function') return;
  try {
    pause(wanted ? 1 : 0);
    web.paused = wanted;
  } catch (error) {
    // The runtime has stopped (an exit or an abort): its own message is on the page.
    console.warn(`Pause not passed on: ${error.message ?? error}`);
  }
}

// --- The game's exit ----------------------------------------------------------------------

// Status 2 is a command-line error: the game printed it, with its usage, on its error output,
// starting with a line "brindlefort: <what is wrong>".
const PROGRAM = 'brindlefort';
function usageText() {
  const lines = web.stderr;
  for (let i = lines.length - 1; i >= 0; i -= 1) {
    if (lines[i].startsWith(`${PROGRAM}: `)) return lines.slice(i).join('\n').trim();
  }
  return lines.slice(-KEPT_LINES).join('\n').trim();
}

function onGameExit(status) {
  if (web.exitStatus !== null) return;
  web.exitStatus = status;
  console.info(`The game ended with status ${status}`);
  if (web.phase === 'failed') return;
  if (status === 0) {
    web.phase = 'ended';
    showMessage({
      kind: 'ended',
      title: T.endedTitle,
      ended: true,
      text: web.stdout.slice(-KEPT_LINES).join('\n'),
      reload: { label: T.playAgain, action: () => location.reload() },
    });
  } else if (status === 2) {
    web.phase = 'failed';
    showMessage({
      kind: 'usage',
      title: T.usageTitle,
      hint: T.usageHint,
      text: usageText(),
      retry: { label: T.playPlain, action: () => location.assign(location.pathname) },
    });
  } else {
    crash(`The game ended with status ${status}`);
  }
}

// --- Start ----------------------------------------------------------------------------------

function hasWebGL2() {
  try {
    const probe = document.createElement('canvas');
    const context = probe.getContext('webgl2');
    context?.getExtension('WEBGL_lose_context')?.loseContext();
    return !!context;
  } catch {
    return false;
  }
}

let syncer = null;

function keep(lines, line) {
  lines.push(line);
  if (lines.length > 4 * KEPT_LINES) lines.splice(0, lines.length - KEPT_LINES);
}

function makeModule(args, wasm, data) {
  return {
    canvas,
    arguments: args,
    print(line) {
      if (!line.startsWith('[')) keep(web.stdout, line);
      console.log(line);
    },
    printErr(line) {
      keep(web.stderr, line);
      if (/^\[(error|exception)\]|^Aborted|RuntimeError|uncaught|exception thrown/i.test(line)) {
        keep(web.errors, line);
        console.error(line);
      } else {
        console.warn(line);
      }
    },
    setStatus,
    monitorRunDependencies(left) {
      if (left > 0) setStatus('starting');
    },
    instantiateWasm(imports, receive) {
      WebAssembly.instantiate(wasm, imports).then(
        (instance) => receive(instance, wasm),
        (error) => crash(`The game's code cannot start: ${error.message ?? error}`),
      );
      return {};
    },
    // The data package, downloaded already; the runtime fetches it itself if the name or size
    // differ (a build whose files do not match would fail there with its own message).
    getPreloadedPackage(name, size) {
      if (!name.endsWith(BUILD.data)) return null;
      if (data.byteLength !== size) {
        console.warn(`${BUILD.data}: ${data.byteLength} bytes, the build expects ${size}; fetching it again`);
        return null;
      }
      return data;
    },
    preRun: [
      () => {
        syncer = mountDataFolder(window.Module, DATA_DIR);
        web.storage = syncer.state;
      },
    ],
    postRun: [
      () => {
        if (web.phase !== 'starting') return;
        web.phase = 'running';
        $('loading').hidden = true;
        applyPause();
      },
    ],
    brindlefortSyncData() {
      syncer?.request();
    },
    brindlefortFatal(message) {
      crash(message);
    },
    // The run's end (the autoplay's last level, a quit): the runtime stays, the frames stop.
    brindlefortExit(status) {
      onGameExit(status);
    },
    onAbort(what) {
      crash(`The game aborted: ${what}`);
    },
    onExit: onGameExit,
    // Called for every exit (onExit only when the runtime really ends), main's return
    // included; toThrow is the runtime's ExitStatus, or the error that ended it. main returns 0
    // once it has set up the frame callback, which is no end; a status other than 0 is (a
    // command-line error, a failed start).
    quit(status, toThrow) {
      if (toThrow && toThrow.name !== 'ExitStatus') crash(toThrow.stack ?? toThrow);
      else if (status !== 0) onGameExit(status);
      throw toThrow;
    },
  };
}

function loadScript(src) {
  return new Promise((resolve, reject) => {
    const script = document.createElement('script');
    script.src = src;
    script.async = true;
    script.onload = resolve;
    script.onerror = () => reject(new DownloadError(src, 'the script did not load'));
    document.body.appendChild(script);
  });
}

// The downloads done so far survive a retry: only what failed is fetched again.
const downloaded = {};
async function download() {
  const progress = new Progress(setProgress);
  const get = async (name) => {
    if (downloaded[name]) return downloaded[name];
    const bytes = await fetchBytes(BUILD[name], (loaded, total) => progress.set(name, loaded, total));
    // Compiling the code overlaps the rest of the download.
    downloaded[name] = name === 'wasm' ? await WebAssembly.compile(bytes) : bytes;
    return downloaded[name];
  };
  const [wasm, data] = await Promise.all([get('wasm'), get('data')]);
  return { wasm, data };
}

async function start(args) {
  web.phase = 'loading';
  hideMessage();
  $('loading').hidden = false;
  $('status').textContent = T.loading;
  let files;
  try {
    files = await download();
  } catch (error) {
    if (!(error instanceof DownloadError)) {
      crash(`The game's code cannot be read: ${error.message ?? error}`);
      return;
    }
    console.error(`Download failed: ${error.message}`);
    web.phase = 'download-failed';
    showMessage({ kind: 'download', title: T.downloadTitle, hint: T.downloadHint, text: error.message, retry: { label: T.retry, action: () => start(args) } });
    return;
  }
  web.phase = 'starting';
  $('status').textContent = T.starting;
  window.Module = makeModule(args, files.wasm, files.data);
  try {
    await loadScript(BUILD.script);
  } catch (error) {
    web.phase = 'download-failed';
    showMessage({ kind: 'download', title: T.downloadTitle, hint: T.downloadHint, text: error.message, retry: { label: T.retry, action: () => location.reload() } });
    return;
  }
  registerServiceWorker();
}

// --- Offline: the service worker ------------------------------------------------------------

// Registered once the build is loaded, so that its first caching finds the files in the HTTP
// cache (revalidated, not downloaded twice). A new build's worker waits until this page has all
// its files, then takes over; the page keeps the build it runs, the next visit gets the new one.
function registerServiceWorker() {
  if (!('serviceWorker' in navigator) || !window.isSecureContext) return;
  navigator.serviceWorker.register('sw.js').then((registration) => {
    const activateWaiting = () => {
      if (!registration.waiting || !navigator.serviceWorker.controller) return;
      web.newBuildWaiting = true;
      console.info('A new build of the game is downloaded; it starts on the next visit');
      registration.waiting.postMessage({ type: 'take-over' });
    };
    activateWaiting();
    registration.addEventListener('updatefound', () => {
      const worker = registration.installing;
      worker?.addEventListener('statechange', () => {
        if (worker.state === 'installed') activateWaiting();
      });
    });
  }, (error) => console.warn(`Offline play unavailable: ${error.message}`));
}

// --- The page ------------------------------------------------------------------------------

function main() {
  $('turn-text').textContent = T.turnTitle;
  $('turn-hint').textContent = T.turnHint;
  blockBrowserGestures($('message-text'));
  keepCanvasSized(canvas);
  watchPortrait((portrait) => {
    $('turn').hidden = !portrait;
    setPauseReason('portrait', portrait);
  });
  const audio = pageAudio(() => [window.Module?.SDL2?.audioContext]);
  web.audioStates = audio.states;
  document.addEventListener('visibilitychange', () => {
    const hidden = document.visibilityState === 'hidden';
    setPauseReason('hidden', hidden);
    audio.setAway(hidden);
    if (hidden) syncer?.flush();
  });
  window.addEventListener('pagehide', () => syncer?.flush());
  fullscreenOnFirstTap();
  askPersistentStorageOnce();
  // The runtime ends a run by throwing ExitStatus (or 'unwind'); that is an exit, not a crash.
  const isExit = (error) => error === 'unwind' || error?.name === 'ExitStatus';
  window.addEventListener('error', (event) => {
    if (!isExit(event.error)) crash(event.error?.stack ?? event.message);
  });
  window.addEventListener('unhandledrejection', (event) => {
    if (!isExit(event.reason)) crash(event.reason?.stack ?? event.reason);
  });

  if (!hasWebGL2()) {
    web.phase = 'failed';
    console.error('No WebGL 2: the game is not started');
    showMessage({ kind: 'webgl2', title: T.noWebgl2Title, hint: T.noWebgl2Hint });
    return;
  }
  let args;
  try {
    args = gameArguments(location.search);
  } catch (error) {
    if (!(error instanceof AddressError)) throw error;
    web.phase = 'failed';
    showMessage({ kind: 'usage', title: T.usageTitle, hint: T.usageHint, text: error.message, retry: { label: T.playPlain, action: () => location.assign(location.pathname) } });
    return;
  }
  console.info(`Brindlefort: ${args.join(' ')}`);
  start(args);
}

main();
