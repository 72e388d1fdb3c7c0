// Makes the web folder an installable app that works offline: SITE/manifest.webmanifest (the
// app's name, its icons from make_app_icons.sh, a shortcut a drill with its menu name from
// drills/catalogue.tsv) and SITE/service-worker.js (service_worker.js with the files it
// keeps: the index, the drill pages of SITE/drills.txt, report.html where there is one, the
// manifest and the icons, each with its SHA-256, and the version they make together). Each is
// written only when its contents change, so this runs after every build of the folder.
//   node make_app.mjs SITE
import { createHash } from 'node:crypto';
import { existsSync, readdirSync, readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { appName } from './app.mjs';
import { catalogue } from './catalogue.mjs';

const site = process.argv[2];
if (!site) {
    console.error('usage: node make_app.mjs SITE');
    process.exit(2);
}

const drills = readFileSync(join(site, 'drills.txt'), 'utf8').split('\n').filter(Boolean);
const icons = existsSync(join(site, 'icons'))
    ? readdirSync(join(site, 'icons'))
          .filter(name => name.endsWith('.png'))
          .sort()
    : [];
for (const icon of [
    'drills-192.png',
    'drills-512.png',
    'drills-maskable-512.png',
    'apple-touch-icon.png',
    ...drills.map(drill => `${drill}.png`),
])
    if (!icons.includes(icon))
        throw new Error(`no ${join(site, 'icons', icon)} (make_app_icons.sh makes the icons)`);

// Writes a file only when it would change, so that its date says when it last did.
function update(file, text) {
    if (existsSync(file) && readFileSync(file, 'utf8') === text) return false;
    writeFileSync(file, text);
    return true;
}

const black = '#000000'; // the drills' screen around the picture, and the pages' background
const png = (src, size, purpose) => ({
    src,
    sizes: `${size}x${size}`,
    type: 'image/png',
    ...(purpose && { purpose }),
});
// No id: the start URL (the folder's own address) is then the app's id, so that each copy of
// the folder on one server is an app of its own.
const manifest = {
    name: appName,
    short_name: appName,
    description: `Drills in basic DC electronics that work offline: ${drills.map(drill => catalogue[drill]?.menuName ?? drill).join(', ')}.`,
    lang: 'en',
    dir: 'ltr',
    start_url: './',
    scope: './',
    display: 'standalone',
    orientation: 'any',
    background_color: black,
    theme_color: black,
    categories: ['education'],
    icons: [
        png('icons/drills-192.png', 192),
        png('icons/drills-512.png', 512),
        png('icons/drills-maskable-512.png', 512, 'maskable'),
    ],
    shortcuts: drills.map(drill => ({
        name: catalogue[drill]?.menuName ?? drill,
        description: catalogue[drill]?.about ?? '',
        url: `${drill}.html`,
        icons: [png(`icons/${drill}.png`, 256)],
    })),
};
update(join(site, 'manifest.webmanifest'), `${JSON.stringify(manifest, null, 2)}\n`);

const kept = [
    'index.html',
    ...drills.map(drill => `${drill}.html`),
    ...(existsSync(join(site, 'report.html')) ? ['report.html'] : []),
    'manifest.webmanifest',
    ...icons.map(icon => `icons/${icon}`),
];
const files = Object.fromEntries(
    kept.map(path => [
        path,
        createHash('sha256')
            .update(readFileSync(join(site, path)))
            .digest('base64'),
    ]),
);
const version = createHash('sha256')
    .update(kept.map(path => `${path} ${files[path]}\n`).join(''))
    .digest('hex')
    .slice(0, 16);
const worker = readFileSync(new URL('service_worker.js', import.meta.url), 'utf8');
if (!worker.includes('/* FILES */ {}') || !worker.includes("'/* VERSION */'"))
    throw new Error('service_worker.js has no /* FILES */ {} or /* VERSION */ place');
const written = update(
    join(site, 'service-worker.js'),
    worker
        .replace('/* FILES */ {}', () => JSON.stringify(files, null, 4))
        .replace("'/* VERSION */'", () => `'${version}'`),
);
if (written)
    console.log(`web app of ${kept.length} files, version ${version}: ${join(site, 'manifest.webmanifest')}`);
