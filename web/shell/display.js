// The screen side of the page: the canvas's drawing buffer, the portrait hint, fullscreen and the
// landscape lock on the first tap, sound unlocked by the first gesture, and no browser gestures
// (scroll, zoom, pull-to-refresh) over the game.

// Render-scale cap: at most 2 device pixels per CSS pixel and at most ~2.5 megapixels, so that a
// 3x phone or a large tablet does not render several times the pixels it can show at 60 fps.
export const MAX_PIXEL_RATIO = 2;
export const MAX_PIXELS = 2.5e6;

// The drawing-buffer size for a CSS size and device pixel ratio.
export function bufferSize(cssWidth, cssHeight, devicePixelRatio) {
  let scale = Math.min(devicePixelRatio || 1, MAX_PIXEL_RATIO);
  const pixels = cssWidth * cssHeight * scale * scale;
  if (pixels > MAX_PIXELS) scale *= Math.sqrt(MAX_PIXELS / pixels);
  return {
    width: Math.max(1, Math.round(cssWidth * scale)),
    height: Math.max(1, Math.round(cssHeight * scale)),
  };
}

// Keeps canvas.width/height at bufferSize of its CSS size, now and on every resize, rotation or
// change of zoom; the game reads the canvas size each frame.
export function keepCanvasSized(canvas) {
  const fit = () => {
    const rect = canvas.getBoundingClientRect();
    const { width, height } = bufferSize(
      rect.width || window.innerWidth,
      rect.height || window.innerHeight,
      window.devicePixelRatio,
    );
    if (canvas.width !== width) canvas.width = width;
    if (canvas.height !== height) canvas.height = height;
  };
  // Again after the other resize listeners (SDL's sets its own size on resize): the page's wins.
  const fitNowAndAfter = () => {
    fit();
    requestAnimationFrame(fit);
  };
  fit();
  window.addEventListener('resize', fitNowAndAfter);
  window.addEventListener('orientationchange', fitNowAndAfter);
  if (typeof ResizeObserver === 'function') new ResizeObserver(fit).observe(canvas);
  // A change of devicePixelRatio (page zoom, a move to another monitor) fires no resize.
  const watchRatio = () => {
    const query = window.matchMedia(`(resolution: ${window.devicePixelRatio}dppx)`);
    query.addEventListener('change', () => {
      fit();
      watchRatio();
    }, { once: true });
  };
  watchRatio();
  return fit;
}

export function isTouchDevice() {
  return navigator.maxTouchPoints > 0 || window.matchMedia('(pointer: coarse)').matches;
}

// Calls onChange(portrait) now and whenever it changes; a portrait window counts only on a
// touch device (a narrow desktop window is not a phone held upright).
export function watchPortrait(onChange) {
  const query = window.matchMedia('(orientation: portrait)');
  let last = null;
  const check = () => {
    const portrait = query.matches && isTouchDevice();
    if (portrait !== last) onChange((last = portrait));
  };
  query.addEventListener('change', check);
  window.addEventListener('resize', check);
  check();
}

// Browser gestures off: no scroll, pinch zoom, double-tap zoom or pull-to-refresh over the page.
// `scrollable` is the one element (the message text) that may still scroll.
export function blockBrowserGestures(scrollable) {
  const inside = (event) => scrollable && scrollable.contains(event.target);
  document.addEventListener('touchmove', (event) => {
    if (!inside(event) && event.cancelable) event.preventDefault();
  }, { passive: false });
  for (const name of ['gesturestart', 'gesturechange', 'dblclick', 'contextmenu']) {
    document.addEventListener(name, (event) => {
      if (!inside(event)) event.preventDefault();
    }, { passive: false });
  }
  // Ctrl + wheel is a trackpad pinch: the page would zoom.
  document.addEventListener('wheel', (event) => {
    if (event.ctrlKey) event.preventDefault();
  }, { passive: false });
}

// On the first tap (a touch, not a mouse click): fullscreen, then the landscape lock, each where
// the browser allows it; a refusal is not an error.
export function fullscreenOnFirstTap() {
  const go = async (event) => {
    if (event.pointerType && event.pointerType !== 'touch') return;
    window.removeEventListener('pointerup', go, true);
    window.removeEventListener('touchend', go, true);
    const root = document.documentElement;
    try {
      const request = root.requestFullscreen ?? root.webkitRequestFullscreen;
      const standalone = window.matchMedia('(display-mode: fullscreen), (display-mode: standalone)').matches;
      if (request && !document.fullscreenElement && !standalone) await request.call(root, { navigationUI: 'hide' });
    } catch (error) {
      console.info(`Fullscreen refused: ${error.message}`);
    }
    try {
      await screen.orientation?.lock?.('landscape');
    } catch (error) {
      console.info(`Landscape lock refused: ${error.message}`);
    }
  };
  window.addEventListener('pointerup', go, true);
  window.addEventListener('touchend', go, true);
}

// Browsers keep an AudioContext suspended until a gesture. Every context made on the page is
// remembered (SDL's and the mixer's, whatever their names), and each gesture resumes those still
// suspended, unless the page has put the sound away (a hidden page: no frames run then, so the
// game cannot mute itself, and its audio callback would play on). `extra()` returns contexts
// made elsewhere (Module.SDL2.audioContext).
export function pageAudio(extra = () => []) {
  const contexts = new Set();
  for (const name of ['AudioContext', 'webkitAudioContext']) {
    const Native = window[name];
    if (typeof Native !== 'function') continue;
    const Tracked = class extends Native {
      constructor(...args) {
        super(...args);
        contexts.add(this);
      }
    };
    window[name] = Tracked;
  }
  const all = () => [...new Set([...contexts, ...extra()])].filter(Boolean);
  let away = false;
  const resume = () => {
    if (away) return;
    for (const context of all()) {
      if (context.state === 'suspended') context.resume().catch(() => {});
    }
  };
  for (const name of ['pointerdown', 'pointerup', 'touchstart', 'touchend', 'mousedown', 'keydown']) {
    window.addEventListener(name, resume, { capture: true, passive: true });
  }
  return {
    states: () => all().map((context) => context.state),
    // Sound off while the page is hidden, back on (where a gesture has allowed it) when shown.
    setAway(hidden) {
      away = hidden;
      if (hidden) for (const context of all()) context.state === 'running' && context.suspend().catch(() => {});
      else resume();
    },
  };
}

// Asks once ever (on the first gesture, where some browsers ask the player) that the saves are
// kept when the browser runs short of space.
export function askPersistentStorageOnce(storageKey = 'brindlefort.persist-asked') {
  if (!navigator.storage?.persist) return;
  const ask = async () => {
    window.removeEventListener('pointerup', ask, true);
    window.removeEventListener('keydown', ask, true);
    try {
      if (localStorage.getItem(storageKey)) return;
      localStorage.setItem(storageKey, '1');
      if (await navigator.storage.persisted()) return;
      const granted = await navigator.storage.persist();
      console.info(granted ? 'Storage: the saves are kept' : 'Storage: the browser may clear the saves when short of space');
    } catch (error) {
      console.info(`Storage: no answer on persistence (${error.message})`);
    }
  };
  window.addEventListener('pointerup', ask, true);
  window.addEventListener('keydown', ask, true);
}
