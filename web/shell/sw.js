// The service worker: keeps one build of the game in the browser's cache so that it starts with
// the network gone. The build writes its id over the placeholder below, so every build is a new
// worker with a cache of its own: it caches the build on install, serves from that cache first
// (the network for anything else), and on activation deletes the caches of older builds. A new
// build's worker waits until the page running the old one has its files (app.js posts
// "take-over"), so a page never mixes the files of two builds; the next visit runs the new one.

const BUILD_ID = '@BUILD_ID@';
const PREFIX = 'brindlefort-';
const CACHE = `${PREFIX}${BUILD_ID}`;

// Every file the page needs, the page's own modules included (keep in step with web/shell).
const FILES = [
  './',
  'index.html',
  'app.js',
  'args.js',
  'display.js',
  'download.js',
  'storage.js',
  'texts.js',
  'style.css',
  'manifest.webmanifest',
  'build-id.txt',
  'brindlefort.js',
  'brindlefort.wasm',
  'brindlefort.data',
];
// Wanted but not needed to play (the install does not fail without them).
const OPTIONAL = ['icons/icon-192.png', 'icons/icon-512.png'];

self.addEventListener('install', (event) => {
  event.waitUntil(
    (async () => {
      const cache = await caches.open(CACHE);
      // Revalidated with the server (304 when the page has just fetched them), never an older
      // copy from the HTTP cache.
      await cache.addAll(FILES.map((url) => new Request(url, { cache: 'no-cache' })));
      await Promise.all(
        OPTIONAL.map((url) => cache.add(new Request(url, { cache: 'no-cache' })).catch(() => {})),
      );
    })(),
  );
});

self.addEventListener('activate', (event) => {
  event.waitUntil(
    (async () => {
      for (const name of await caches.keys()) {
        if (name.startsWith(PREFIX) && name !== CACHE) await caches.delete(name);
      }
    })(),
  );
});

self.addEventListener('message', (event) => {
  if (event.data?.type === 'take-over') self.skipWaiting();
  if (event.data?.type === 'build-id') event.source?.postMessage({ type: 'build-id', id: BUILD_ID });
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(
    (async () => {
      const cache = await caches.open(CACHE);
      // A page address with parameters (?level=3) is the same page.
      const cached = await cache.match(request, { ignoreSearch: request.mode === 'navigate' });
      return cached ?? fetch(request);
    })(),
  );
});
