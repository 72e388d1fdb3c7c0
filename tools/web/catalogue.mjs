// The drills' catalogue (drills/catalogue.tsv) for the web tools: each drill's menu name and
// what it drills in one line (the second and third fields of its row), by program name.
import { readFileSync } from 'node:fs';

export const catalogue = Object.fromEntries(
    readFileSync(new URL('../../drills/catalogue.tsv', import.meta.url), 'utf8')
        .split('\n')
        .filter((line) => /^[a-z]/.test(line))
        .map((line) => line.split('\t'))
        .map(([drill, menuName, about]) => [drill, { menuName, about: `${about}.` }]),
);
