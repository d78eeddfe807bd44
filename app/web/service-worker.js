// Keeps the game's files on the phone so that a second visit starts from them and plays
// without a network. The files of one build live together in one cache named by that build's
// version (tools/web_build.sh writes it below from the files' contents): a new build fills a
// cache of its own while the old one still serves, and once it takes over the old cache is
// deleted whole, so a start never mixes the files of two builds.
'use strict';
const VERSION = '@DUSK_VERSION@';
const CACHE = 'duskpatrol-' + VERSION;
const FILES = ['./', 'index.html', 'manifest.webmanifest', 'icon-192.png', 'icon-512.png',
               'duskpatrol.js', 'duskpatrol.wasm', 'duskpatrol.data', 'duskpatrol-rest.js',
               'duskpatrol-rest.data'];

self.addEventListener('install', (event) => {
  // Every file as the server has it now, all or nothing: the browser asks whether its own copy
  // (the one the page just loaded) is still current, so the files are not downloaded twice.
  event.waitUntil(caches.open(CACHE).then((cache) =>
    cache.addAll(FILES.map((file) => new Request(file, { cache: 'no-cache' })))));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys().then((names) => Promise.all(names
    .filter((name) => name.startsWith('duskpatrol-') && name !== CACHE)
    .map((name) => caches.delete(name)))));
});

// The game's own files from this build's cache; anything else (and a file the cache lacks)
// from the network. The page's address may carry options (?seed=...), so a page is looked up
// without its query.
self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET') return;
  event.respondWith(caches.open(CACHE).then((cache) =>
    cache.match(request, { ignoreSearch: request.mode === 'navigate' }).then((hit) =>
      hit || fetch(request))));
});
