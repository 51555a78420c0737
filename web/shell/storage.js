// The game's data folder on the browser's persistent storage: IDBFS mounted at the data folder,
// read back before the game starts, and written out after every save the game makes.
//
// Writing out is coalesced: one sync in flight, at most one queued behind it (a save made while
// a sync runs is carried by the queued one; any number of them collapse into it). A failed sync
// is logged and tried again after a growing delay; saves made meanwhile ride on that retry.

export const RETRY_DELAYS_MS = [1000, 2000, 4000, 8000, 15000, 30000];

// sync(callback): starts one write-out and calls callback(error or null) when it ends.
// The returned object's request() asks for a write-out; flush() starts a waiting retry now (for
// the page being hidden); state is read by the page's tests.
export function makeSyncer(sync, { log = console, delays = RETRY_DELAYS_MS, timers = globalThis } = {}) {
  const state = {
    syncs: 0,
    failures: 0,
    inFlight: false,
    queued: false,
    retrying: false,
    lastError: null,
    disabled: null,
  };
  let retryTimer = null;

  const run = () => {
    state.inFlight = true;
    state.queued = false;
    let ended = false;
    const done = (error) => {
      if (ended) return; // a callback called twice must not start two syncs
      ended = true;
      state.inFlight = false;
      if (error) {
        const delay = delays[Math.min(state.failures, delays.length - 1)];
        state.failures += 1;
        state.lastError = String(error?.message ?? error);
        log.error(`Saving the game data to the browser's storage failed (${state.lastError}); trying again in ${delay / 1000} s`);
        state.queued = false; // the retry writes everything out, the queued saves included
        state.retrying = true;
        retryTimer = timers.setTimeout(() => {
          retryTimer = null;
          state.retrying = false;
          run();
        }, delay);
        return;
      }
      if (state.failures > 0) log.info(`Saved the game data to the browser's storage after ${state.failures} failed tries`);
      state.failures = 0;
      state.lastError = null;
      state.syncs += 1;
      if (state.queued) run();
    };
    try {
      sync(done);
    } catch (error) {
      done(error);
    }
  };

  return {
    state,
    request() {
      if (state.disabled || state.retrying) return;
      if (state.inFlight) state.queued = true;
      else run();
    },
    flush() {
      if (!state.retrying) return;
      timers.clearTimeout(retryTimer);
      retryTimer = null;
      state.retrying = false;
      run();
    },
    // No more write-outs: what is stored stays as it is (see mountDataFolder).
    disable(reason) {
      state.disabled = reason;
      timers.clearTimeout(retryTimer);
      retryTimer = null;
      state.retrying = false;
      state.queued = false;
    },
    get idle() {
      return !state.inFlight && !state.queued && !state.retrying;
    },
  };
}

// Mounts IDBFS at `dir` and reads the stored files into it; the game's start waits on this run
// dependency. When the stored files cannot be read, the game still starts (from a blank folder,
// which it sets up as on a first start) but nothing is written back: a write-out mirrors the
// folder, so it would delete the saves that could not be read. A browser without IndexedDB
// (some private modes) plays the same way.
export function mountDataFolder(Module, dir, log = console) {
  const FS = Module.FS ?? globalThis.FS;
  const IDBFS = Module.IDBFS ?? FS.filesystems?.IDBFS ?? globalThis.IDBFS;
  FS.mkdirTree ? FS.mkdirTree(dir) : FS.mkdir(dir);
  if (!IDBFS) throw new Error('this build has no IDBFS (link it with -lidbfs.js)');
  const syncer = makeSyncer((done) => FS.syncfs(false, done), { log });
  const dependency = 'brindlefort-data-folder';
  Module.addRunDependency(dependency);
  try {
    FS.mount(IDBFS, {}, dir);
    FS.syncfs(true, (error) => {
      if (error) refuse(`reading the saved game data failed: ${error.message ?? error}`);
      Module.removeRunDependency(dependency);
    });
  } catch (error) {
    refuse(`the browser's storage cannot be opened: ${error.message ?? error}`);
    Module.removeRunDependency(dependency);
  }
  return syncer;

  function refuse(reason) {
    log.error(`Progress is not saved in this visit (${reason}); what was stored before is left untouched`);
    syncer.disable(reason);
  }
}
