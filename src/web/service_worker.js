// The page's service worker: it keeps the site's files, so that after one
// visit the page loads and plays without a network. Its version is the hash of
// those files, written in by finish_site.mjs: a changed site is a changed
// worker, which the browser installs at the next visit, and which fetches the
// new files and drops the old ones; that visit's page is the last from them.
const version = 'blikotary-@VERSION@';
const files = ['./', 'index.html', 'blikotary.js', 'blikotary.wasm', 'manifest.webmanifest',
               'blikotary.svg'];

// Asked of the server, not taken from the browser's cache unasked: a file the
// browser has already costs a 304.
self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(version)
      .then((cache) => cache.addAll(files.map((file) => new Request(file, {cache: 'no-cache'}))))
      .then(() => self.skipWaiting()));
});

// Only this page's caches: the origin may host others.
self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
      .then((names) => Promise.all(names.filter((name) => name.startsWith('blikotary-') &&
                                                          name !== version)
                                        .map((name) => caches.delete(name))))
      .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  event.respondWith(caches.open(version)
      .then((cache) => cache.match(event.request, {ignoreSearch: true, ignoreVary: true}))
      .then((kept) => kept ?? fetch(event.request)));
});
