// The drills' service worker: make_app.mjs makes it into SITE/service-worker.js, with the
// app's files (each with its SHA-256) and the build's version (a hash of them all) filled in.
// It keeps those files in one cache of this build, so that the folder works offline after
// the first visit:
//   install:  the cache made whole: each file already in it checked against its hash, and
//             each missing or wrong one fetched past the browser's HTTP cache and checked
//             (what a stopped install left is never trusted, and a folder half copied or
//             changed in transit never fills it: its open pages are told the first file
//             that differs); the install succeeds only once every file is in;
//   activate: this folder's caches of earlier builds deleted (the new one is whole by then),
//             and its open pages taken over (a page reloads itself when nothing was done on it
//             yet: app_head.html);
//   fetch:    a file of the app, asked with any query, from the cache; one missing there (a
//             cache deleted under the worker) from the network, and kept again, with every
//             other missing file, as each visit to a page refills what is missing; every other
//             request, in the folder or outside it, goes to the network untouched.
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

// A file of this copy that is not the build's: changed, or missing from the folder.
class Differs extends Error {}

// Puts a file's bytes in the cache when they are the build's; false when they are not.
async function keep(cache, path, bytes) {
    if ((await sha256(bytes)) !== files.get(path)) return false;
    const type = types[path.slice(path.lastIndexOf('.') + 1)] || 'application/octet-stream';
    await cache.put(path, new Response(bytes, { headers: { 'Content-Type': type } }));
    return true;
}

// Fetches a file from the folder (past the HTTP cache) into the cache.
async function fetchInto(cache, path) {
    const response = await fetch(path, { cache: 'reload' });
    if (response.status === 404 || response.status === 410) throw new Differs(`${path} is missing`);
    if (!response.ok) throw new Error(`${path}: ${response.status} ${response.statusText}`);
    if (!(await keep(cache, path, await response.arrayBuffer())))
        throw new Differs(`${path} is not the file of this build`);
}

// Every file of the build in its cache, each one there checked against its hash. Once all are
// tried, the first failure in the build's order of files is thrown: the first file that
// differs from the build, where one does.
async function fillWhole() {
    const cache = await caches.open(cacheName);
    const outcomes = await Promise.allSettled(
        [...files.keys()].map(async path => {
            const cached = await cache.match(path);
            if (cached && (await sha256(await cached.arrayBuffer())) === files.get(path)) return;
            await fetchInto(cache, path);
        }),
    );
    const failures = outcomes.filter(outcome => outcome.status === 'rejected').map(outcome => outcome.reason);
    if (failures.length) throw failures.find(error => error instanceof Differs) ?? failures[0];
}

// Tells this folder's open pages (controlled or not) that the copy differs from its build.
async function tellDiffers(error) {
    for (const client of await self.clients.matchAll({ type: 'window', includeUncontrolled: true }))
        if (client.url.startsWith(scope.href)) client.postMessage({ drillsCopyDiffers: error.message });
}

// The files missing from the cache fetched again (each checked); those that cannot be (no
// network, or a new build copied in, which its own worker brings) are left for the next visit.
// One refill at a time.
let refilling = null;
function refill() {
    refilling ??= (async () => {
        try {
            const cache = await caches.open(cacheName);
            const present = new Set((await cache.keys()).map(request => request.url));
            await Promise.allSettled(
                [...files.keys()]
                    .filter(path => !present.has(new URL(path, self.location).href))
                    .map(path => fetchInto(cache, path)),
            );
        } finally {
            refilling = null;
        }
    })();
    return refilling;
}

self.addEventListener('install', event => {
    event.waitUntil(
        (async () => {
            try {
                await fillWhole();
            } catch (error) {
                if (error instanceof Differs) await tellDiffers(error);
                throw error;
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
    let missed = null; // the network's answer to a file missing from the cache, to keep
    const answer = (async () => {
        const cached = await caches.match(path, { cacheName });
        if (cached) return cached;
        const response = await fetch(event.request);
        if (response.ok) missed = response.clone();
        return response;
    })();
    event.respondWith(answer);
    event.waitUntil(
        (async () => {
            await answer.catch(() => {});
            if (missed) await keep(await caches.open(cacheName), path, await missed.arrayBuffer());
            if (missed || event.request.mode === 'navigate') await refill();
        })().catch(() => {}),
    );
});
