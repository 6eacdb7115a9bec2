// The site's service worker, and the script that installs it. The build
// appends coi-serviceworker (from npm) to this file: that part gives the page
// the cross-origin isolation its shared memory needs on any static host, by
// answering every request of the page through fetch() with the isolation
// headers added. This part keeps the site for offline play: every file of
// this build in a cache named by the build's version (a digest of the files),
// filled when the worker installs, so that after one visit the page plays
// with no network. A new build is a new worker, which replaces the old cache.
if (typeof window === 'undefined') {
  const cacheName = 'late-again-@KRV_SITE_VERSION@';
  const siteFiles = [@KRV_SITE_FILES@];
  const network = self.fetch.bind(self);

  self.addEventListener('install', (event) => {
    event.waitUntil(caches.open(cacheName).then((cache) => cache.addAll(siteFiles)));
  });
  self.addEventListener('activate', (event) => {
    const older = (name) => name.startsWith('late-again-') && name !== cacheName;
    event.waitUntil(caches.keys().then((names) => Promise.all(names.filter(older).map((name) => caches.delete(name)))));
  });
  // What the isolation part below fetches comes from this build's cache
  // first (the address's query, ?keys=Y2 and the like, names the same file).
  self.fetch = async (request) =>
    (await caches.match(request, { cacheName, ignoreSearch: true })) || network(request);
} else {
  // In the page: the isolation part reloads it once the worker is there;
  // the reload waits until the worker is active (its cache filled), so that
  // the page comes through it.
  window.coi = { doReload: () => navigator.serviceWorker.ready.then(() => window.location.reload()) };
}
