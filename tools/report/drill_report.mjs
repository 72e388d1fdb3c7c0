// The class report from the command line: reads results files, says what is wrong with each
// (one line a problem, with its line number), and writes the report of the good rows as one
// self-contained HTML page with the files inside it, the same page the web folder's
// report.html shows for files chosen there.
//   node drill_report.mjs DRILLS.json [-o REPORT.html] FILE...
import { readFileSync, writeFileSync } from 'node:fs';
import { basename } from 'node:path';
import { quoted, readResults } from './figures.mjs';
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

const drills = JSON.parse(readFileSync(drillsFile, 'utf8'));
const files = [];
let rowCount = 0;
let refused = 0;
for (const input of inputs) {
    let text;
    try {
        text = readFileSync(input === '-' ? 0 : input, 'utf8');
    } catch (error) {
        console.error(`drill-report: ${quotedPath(input)}: cannot be read (${error.code || error.message})`);
        refused++;
        continue;
    }
    const { rows, problems } = readResults(text, Object.keys(drills));
    for (const problem of problems) console.error(`drill-report: ${quotedPath(input)}: ${problem}`);
    if (!rows.length) {
        refused++;
        continue;
    }
    rowCount += rows.length;
    files.push({ name: input === '-' ? 'standard input' : basename(input), text });
}
if (!files.length) fail('no results to report');
try {
    writeFileSync(output, reportPage({ drills, files }));
} catch (error) {
    console.error(`drill-report: ${quotedPath(output)}: cannot be written (${error.code || error.message})`);
    process.exit(1);
}
console.log(
    `drill-report: ${rowCount} rows from ${files.length} ${files.length === 1 ? 'file' : 'files'}` +
        `${refused ? ` (${refused} left out)` : ''}: ${quotedPath(output)}`,
);
