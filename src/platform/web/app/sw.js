// The page's service worker: it keeps the page's files in a cache of this build's own, so the game
// starts (and reloads) without the network, and a repeat visit downloads nothing. The build stamps its
// version and the hash of the files below into the cache's name; a new build is a new worker, which
// fills its own cache, takes over at once and removes every older one, so the files of two versions are
// never mixed. Whatever is not one of the page's files (a promotion, a recording, another site) goes to
// the network as if there were no worker. A file that comes compressed from the server is kept as the
// browser received it, decoded.
'use strict';
const kCache = 'snackline-@SNACKLINE_APP_VERSION@';
const kPrefix = 'snackline-';
const kFiles = ['index.html', 'index.js', 'index.wasm', 'index.data', 'manifest.webmanifest', 'icon-192.png',
                'icon-512.png'];

self.addEventListener('install', (event) => {
  // Fresh from the server (revalidated), not from the browser's own cache, which may hold another version.
  event.waitUntil(caches.open(kCache)
                    .then((cache) => cache.addAll(kFiles.map((f) => new Request(f, { cache: 'no-cache' }))))
                    .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
                    .then((names) => Promise.all(names.filter((n) => n.startsWith(kPrefix) && n !== kCache)
                                                   .map((n) => caches.delete(n))))
                    .then(() => self.clients.claim()));
});

// The page's address, whatever it carries after '?', is the page itself.
function cachedName(request) {
  const url = new URL(request.url);
  const scope = new URL(self.registration.scope);
  if (url.origin !== scope.origin || !url.pathname.startsWith(scope.pathname)) return null;
  const name = url.pathname.slice(scope.pathname.length);
  if (request.mode === 'navigate' && (name === '' || name === 'index.html')) return 'index.html';
  return kFiles.includes(name) && !url.search ? name : null;
}

self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET') return;
  const name = cachedName(event.request);
  if (!name) return;
  event.respondWith(caches.open(kCache).then((cache) => cache.match(name)).then((hit) => hit || fetch(event.request)));
});
