// What makes the web folder an installable app, as the page-making tools put it into the
// pages: the app's name, and the head block of app_head.html (the manifest link, the
// home-screen tags and the service worker's registration) that make_page.mjs and
// make_index.mjs add and make_scorm.mjs takes out again.
import { readFileSync } from 'node:fs';

export const appName = 'Electronics drills';

const block = /<!-- app:[\s\S]*?<!-- \/app -->\n?/;

// The block for a page's head; its script's comment lines stay in the source, out of every page.
export function appHead() {
    const head = readFileSync(new URL('app_head.html', import.meta.url), 'utf8');
    if (!block.test(head)) throw new Error('app_head.html is not one <!-- app: ... <!-- /app --> block');
    return head.replaceAll('{{{ APP_NAME }}}', appName).replace(/^ *\/\/.*\n/gm, '');
}

// A page without the block.
export function withoutApp(page) {
    return page.replace(block, '');
}
