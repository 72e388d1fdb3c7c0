// The drills' service worker: make_app.mjs makes it into SITE/service-worker.js, with the
// app's files (each with its SHA-256) and the build's version (a hash of them all) filled in.
// It keeps those files in one cache of this build, so that the folder works offline after
// the first visit:
//   install:  each file fetched past the browser's HTTP cache and checked against its hash
//             (a folder half copied, or an old copy from a proxy, never fills the cache);
//   activate: this folder's caches of earlier builds deleted, and its open pages taken over
//             (a page reloads itself when nothing was done on it yet: app_head.html);
//   fetch:    a file of the app, asked with any query, from the cache; every other request,
//             in the folder or outside it, goes to the network untouched.
const files = new Map(Object.entries(/* FILES */ {}));
const version = '/* VERSION */';
const scope = new URL(self.registration.scope);
const cachePrefix = `electronics-drills ${scope.href} `; // caches are the origin's: other folders keep theirs
const cacheName = cachePrefix + version;
const types = {
    html: 'text/html; charset=utf-8',
    webmanifest: 'application/manifest+json',
    png: 'image/png',
};

async function sha256(bytes) {
    const digest = new Uint8Array(await crypto.subtle.digest('SHA-256', bytes));
    return btoa(String.fromCharCode(...digest));
}

async function fill(cache) {
    await Promise.all(
        [...files].map(async ([path, hash]) => {
            const response = await fetch(path, { cache: 'reload' });
            if (!response.ok) throw new Error(`${path}: ${response.status} ${response.statusText}`);
            const bytes = await response.arrayBuffer();
            if ((await sha256(bytes)) !== hash) throw new Error(`${path} is not the file of this build`);
            const type = types[path.slice(path.lastIndexOf('.') + 1)] || 'application/octet-stream';
            await cache.put(path, new Response(bytes, { headers: { 'Content-Type': type } }));
        }),
    );
}

self.addEventListener('install', event => {
    event.waitUntil(
        (async () => {
            // A cache of this version is whole: it is kept only when it was filled.
            if (!(await caches.has(cacheName))) {
                try {
                    await fill(await caches.open(cacheName));
                } catch (error) {
                    await caches.delete(cacheName);
                    throw error;
                }
            }
            await self.skipWaiting();
        })(),
    );
});

self.addEventListener('activate', event => {
    event.waitUntil(
        (async () => {
            for (const name of await caches.keys())
                if (name.startsWith(cachePrefix) && name !== cacheName) await caches.delete(name);
            await self.clients.claim();
        })(),
    );
});

self.addEventListener('fetch', event => {
    const url = new URL(event.request.url);
    if (
        event.request.method !== 'GET' ||
        url.origin !== scope.origin ||
        !url.pathname.startsWith(scope.pathname)
    )
        return;
    const path = url.pathname.slice(scope.pathname.length) || 'index.html';
    if (!files.has(path)) return;
    event.respondWith((async () => (await caches.match(path, { cacheName })) || fetch(event.request))());
});
