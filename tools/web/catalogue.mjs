// The drills' catalogue (drills/catalogue.tsv) for the JavaScript tools and tests, the one
// reader of it in JavaScript: each drill's menu name, what it drills in one line and what its
// first screen shows (the second, third and last fields of its row), by program name.
import { readFileSync } from 'node:fs';

export const catalogue = Object.fromEntries(
    readFileSync(new URL('../../drills/catalogue.tsv', import.meta.url), 'utf8')
        .split('\n')
        .filter(line => /^[a-z]/.test(line))
        .map(line => line.split('\t'))
        .map(([drill, menuName, about, , , , firstScreen]) => [
            drill,
            { menuName, about: `${about}.`, firstScreen },
        ]),
);
