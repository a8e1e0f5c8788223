// Offline play after the first visit: the page and the game are kept in a cache named
// after the build's content, so a new build is fetched once and the old cache dropped.
// A page's address options (?seed=...) are the same files.
const CACHE = "@CACHE_NAME@";
const FILES = ["./", "index.html", "squid_page.js", "squid.js", "squid.wasm", "squid.data",
               "manifest.webmanifest", "icon-192.png", "icon-512.png"];

self.addEventListener("install", (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)));
  self.skipWaiting();
});

self.addEventListener("activate", (event) => {
  event.waitUntil(caches.keys().then((names) =>
    Promise.all(names.filter((n) => n.startsWith("squid-") && n !== CACHE)
                     .map((n) => caches.delete(n)))).then(() => self.clients.claim()));
});

// The game's own files come from the cache first; anything else (a script named in the
// address, remote configuration) goes to the network as usual.
self.addEventListener("fetch", (event) => {
  const url = new URL(event.request.url);
  if (event.request.method !== "GET" || url.origin !== self.location.origin) return;
  const name = url.pathname.split("/").pop() || "./";
  if (!FILES.includes(name) && url.pathname !== new URL("./", self.location).pathname) return;
  event.respondWith(caches.open(CACHE).then((cache) =>
    cache.match(event.request, { ignoreSearch: true }).then((hit) => hit || fetch(event.request))));
});
