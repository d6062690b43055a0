// Keeps this build's files for offline play. The build writes in its version and files, so
// a new build is a new worker: it fetches its own copy, and the old copy goes once it runs.
const VERSION = '__VERSION__';
const FILES = __FILES__;
const CACHE = 'spearwood-' + VERSION;

self.addEventListener('install', (event) => {
  // Past any copy the browser's cache holds, so the offline copy is of this very build.
  const requests = ['./', ...FILES].map((file) => new Request(file, {cache: 'no-cache'}));
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(requests)));
  self.skipWaiting();
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys().then((names) => Promise.all(names
    .filter((name) => name.startsWith('spearwood-') && name !== CACHE)
    .map((name) => caches.delete(name)))));
  self.clients.claim();
});

// This build's files come from the copy (the address's query, a seed, does not matter);
// anything else goes to the network.
self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(caches.open(CACHE)
    .then((cache) => cache.match(request, {ignoreSearch: true}))
    .then((copy) => copy || fetch(request)));
});
