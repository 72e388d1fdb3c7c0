// The class report from the command line: reads results files, says what is wrong with each
// (one line a problem, with its line number), and writes the report of the good rows as one
// self-contained HTML page with each file's good rows and problems inside it, the same page
// the web folder's report.html shows for files chosen there.
//   node drill_report.mjs DRILLS.json [-o REPORT.html] FILE...
import { readFileSync, statSync, writeFileSync } from 'node:fs';
import { basename } from 'node:path';
import { decodeResults, encodingNote, mergeRows, quoted, readResults, resultsCsv } from './figures.mjs';
import { reportPage } from './page.mjs';

const usage = 'usage: drill-report [-o REPORT.html] RESULTS.csv...';
const [drillsFile, ...args] = process.argv.slice(2);
let output = 'results-report.html';
const inputs = [];
for (let i = 0; i < args.length; i++) {
    if (args[i] === '-h' || args[i] === '--help') {
        console.log(`${usage}\nWrites the class report of the results files (default: ${output}).`);
        process.exit(0);
    } else if (args[i] === '-o' || args[i] === '--output') {
        if (i + 1 >= args.length) fail(`${args[i]} needs a file name`);
        output = args[++i];
    } else if (args[i].startsWith('-') && args[i] !== '-') fail(`unknown option ${quoted(args[i])}`);
    else inputs.push(args[i]);
}
if (!drillsFile || !inputs.length) fail(usage);

// A file's path, escaped as a message quotes a value, and whole up to the longest a system call
// takes, since a person must find the file by it.
function quotedPath(path) {
    return quoted(path, 4096);
}

function fail(message) {
    console.error(`drill-report: ${message}`);
    process.exit(2);
}

// The same file, however it is named: its device and inode (null for one that is not there).
function identity(path) {
    try {
        const { dev, ino } = statSync(path);
        return `${dev}:${ino}`;
    } catch {
        return null;
    }
}
const outputIdentity = identity(output);
if (outputIdentity && inputs.some(input => input !== '-' && identity(input) === outputIdentity))
    fail(
        `the report would replace its own input ${quotedPath(output)}: write it to another file (-o REPORT.html)`,
    );

const drills = JSON.parse(readFileSync(drillsFile, 'utf8'));
const files = [];
const lists = [];
const read = new Map(); // identity -> the name it was given as first
let refused = 0;
for (const input of inputs) {
    const same = input === '-' ? null : identity(input);
    if (same && read.has(same)) {
        console.error(
            `drill-report: ${quotedPath(input)}: given twice (as ${quotedPath(read.get(same))} too): read once`,
        );
        continue;
    }
    if (same) read.set(same, input);
    let bytes;
    try {
        bytes = readFileSync(input === '-' ? 0 : input);
    } catch (error) {
        console.error(`drill-report: ${quotedPath(input)}: cannot be read (${error.code || error.message})`);
        refused++;
        continue;
    }
    const { text, encoding } = decodeResults(bytes);
    if (encodingNote(encoding))
        console.error(`drill-report: ${quotedPath(input)}: ${encodingNote(encoding)}`);
    const { rows, problems } = readResults(text, Object.keys(drills));
    for (const problem of problems) console.error(`drill-report: ${quotedPath(input)}: ${problem}`);
    if (!rows.length) {
        refused++;
        continue;
    }
    lists.push(rows);
    // The page reads the good rows again, and lists what was wrong as this command said it.
    files.push({
        name: input === '-' ? 'standard input' : basename(input),
        text: resultsCsv(rows),
        encoding,
        problems,
    });
}
if (!files.length) fail('no results to report');
try {
    writeFileSync(output, reportPage({ drills, files }));
} catch (error) {
    console.error(`drill-report: ${quotedPath(output)}: cannot be written (${error.code || error.message})`);
    process.exit(1);
}
// Distinct rows, as the page counts them: a row in two files counts once.
const distinct = mergeRows(lists).length;
console.log(
    `drill-report: ${distinct} distinct ${distinct === 1 ? 'row' : 'rows'} from ${files.length} ${files.length === 1 ? 'file' : 'files'}` +
        `${refused ? ` (${refused} left out)` : ''}: ${quotedPath(output)}`,
);
