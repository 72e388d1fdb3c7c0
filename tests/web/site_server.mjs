// A loopback web server of copies of the site, each under a folder of its own, as a school's
// plain web server serves them; and what the app's tests do to such a copy: rebuild it, hold
// one of its files back, stop the whole server (a network that is down) and start it again.
//
//   const server = await startSiteServer();
//   const { base, folder } = server.copy('drills');       // http://127.0.0.1:PORT/drills/
//   const held = server.holdBack('/drills/pellatch.html'); await held.arrived; held.release();
//   await server.stop(); ... await server.start(); await server.close();
import { execFileSync } from 'node:child_process';
import { cpSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { createServer } from 'node:http';
import { tmpdir } from 'node:os';
import { extname, join, normalize } from 'node:path';
import { root, site } from './browser.mjs';

const types = {
    '.html': 'text/html; charset=utf-8',
    '.js': 'text/javascript',
    '.webmanifest': 'application/manifest+json',
    '.png': 'image/png',
    '.txt': 'text/plain',
};

export async function startSiteServer() {
    const scratch = mkdtempSync(join(tmpdir(), 'drills-site-'));
    const folders = {}; // the served copies, by the path they are served under
    const held = new Map(); // paths whose answers wait, each with the answers waiting
    const served = []; // the paths the server answered, in order
    const sockets = new Set();

    function answer(path, response) {
        if (path === '/outside.txt') {
            response.writeHead(200, { 'content-type': types['.txt'] });
            response.end('outside the folder\n');
            return;
        }
        for (const [prefix, folder] of Object.entries(folders)) {
            if (!path.startsWith(prefix)) continue;
            const relative = normalize(path.slice(prefix.length) || 'index.html').replace(
                /^(\.\.[/\\])+/,
                '',
            );
            try {
                const body = readFileSync(join(folder, relative));
                response.writeHead(200, {
                    'content-type': types[extname(relative)] || 'application/octet-stream',
                });
                response.end(body);
                return;
            } catch {
                break;
            }
        }
        response.writeHead(404);
        response.end();
    }

    const server = createServer((request, response) => {
        const path = decodeURIComponent(new URL(request.url, 'http://host').pathname);
        served.push(path);
        const hold = held.get(path);
        if (hold) hold.arrive(() => answer(path, response));
        else answer(path, response);
    });
    server.on('connection', socket => {
        sockets.add(socket);
        socket.once('close', () => sockets.delete(socket));
    });
    const listen = port => new Promise(resolve => server.listen(port, '127.0.0.1', resolve));
    await listen(0);
    const { port } = server.address();
    const origin = `http://127.0.0.1:${port}`;

    return {
        origin,
        served,

        // A copy of the site (without its SCORM packages), served under /NAME/.
        copy(name) {
            const folder = join(scratch, name);
            cpSync(site, folder, {
                recursive: true,
                filter: source => !source.startsWith(join(site, 'scorm')),
            });
            folders[`/${name}/`] = folder;
            return { folder, base: `${origin}/${name}/`, path: `/${name}/` };
        },

        // Requests for path wait unanswered until release(), which answers them (those whose
        // asker is still there) and every later one at once; arrived: the first has come.
        holdBack(path) {
            const waiting = [];
            let arrived;
            const hold = {
                arrived: new Promise(resolve => {
                    arrived = resolve;
                }),
                arrive(go) {
                    waiting.push(go);
                    arrived();
                },
                release() {
                    held.delete(path);
                    for (const go of waiting.splice(0)) go();
                },
            };
            held.set(path, hold);
            return hold;
        },

        // The server stopped, every connection to it cut: the network is down.
        async stop() {
            const closed = new Promise(resolve => server.close(resolve));
            for (const socket of sockets) socket.destroy();
            await closed;
        },
        start: () => listen(port),

        async close() {
            for (const hold of held.values()) hold.release();
            if (server.listening) await this.stop();
            rmSync(scratch, { recursive: true, force: true });
        },
    };
}

// The service worker's version and files (each with its hash), as the build wrote them.
export function workerOf(folder) {
    const worker = readFileSync(join(folder, 'service-worker.js'), 'utf8');
    return {
        version: worker.match(/const version = '([0-9a-f]+)'/)[1],
        files: Object.keys(JSON.parse(worker.match(/Object\.entries\((\{[\s\S]*?\})\)/)[1])),
    };
}

// The name of the cache that holds a copy's build, served at base.
export const cacheOf = (base, folder) => `electronics-drills ${base} ${workerOf(folder).version}`;

// The page that a rebuild changes: pellatch's (or the first drill's).
export const rebuiltPage = drills => `${drills.includes('pellatch') ? 'pellatch' : drills[0]}.html`;

// The copy's rebuilt page changed as a rebuild would change it (a build mark in its head), and
// its manifest and service worker made again by the build's own tool.
export function rebuild(folder, drills, mark) {
    const page = join(folder, rebuiltPage(drills));
    const html = readFileSync(page, 'utf8').replace(
        /<meta name="build" content="\d+">\n|(?=<title>)/,
        `<meta name="build" content="${mark}">\n`,
    );
    writeFileSync(page, html);
    execFileSync('node', [join(root, 'tools/web/make_app.mjs'), folder], {
        stdio: ['ignore', 'ignore', 'inherit'],
    });
}
