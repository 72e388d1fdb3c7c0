// The class report's figures and its command, on a small class made by the replay tool: the
// figures checked against the rows by a plain count here, merging and filtering, and the
// command's report and its refusals of bad files.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { readFileSync, rmSync, writeFileSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { after, describe, test } from 'node:test';
import {
    figures,
    filterRows,
    mergeRows,
    parseCsv,
    readResults,
    resultsCsv,
} from '../../tools/report/figures.mjs';
import { makeClassFiles, students } from './fixture.mjs';

const root = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
const replayTool = process.env.DRILLS_REPLAY || join(root, 'build/bin/drill-replay');
const reportTool = process.env.DRILLS_REPORT || join(root, 'build/bin/drill-report');
const drillsFile = process.env.DRILLS_REPORT_DATA || join(root, 'build/report/drills.json');
const drills = JSON.parse(readFileSync(drillsFile, 'utf8'));
const { folder, files } = makeClassFiles(replayTool);
after(() => rmSync(folder, { recursive: true, force: true }));

const rowsOf = path => readResults(readFileSync(path, 'utf8'), Object.keys(drills));
const allRows = () => mergeRows(Object.values(files).map(path => rowsOf(path).rows));

describe('the figures are the rows counted', () => {
    test('each student and drill: questions answered, right first try, rounds and the latest round', () => {
        const rows = allRows();
        const { students: table } = figures(rows, drills);
        assert.deepEqual(table.map(entry => entry.student).sort(), Object.values(students).sort());
        for (const entry of table) {
            for (const [name, info] of Object.entries(drills)) {
                const own = rows.filter(row => row.student === entry.student && row.drill === name);
                const found = entry.drills[name];
                if (!own.length) {
                    assert.equal(found, null, `${entry.student} has not started ${name}`);
                    continue;
                }
                // A plain count: the drills of this class never repeat a question within a
                // round, so rounds are the rows taken a round's size at a time.
                const roundCount = Math.ceil(own.length / info.roundSize);
                const latestRows = own.slice((roundCount - 1) * info.roundSize);
                assert.deepEqual(
                    {
                        answered: found.answered,
                        firstTry: found.firstTry,
                        rounds: found.rounds,
                        completed: found.completed,
                        latestRight: found.latest.right,
                        latestComplete: found.latest.complete,
                    },
                    {
                        answered: own.length,
                        firstTry: own.filter(row => row.right && row.tries === 1).length,
                        rounds: roundCount,
                        completed: Math.floor(own.length / info.roundSize),
                        latestRight: latestRows.filter(row => row.right).length,
                        latestComplete: latestRows.length === info.roundSize,
                    },
                    `${entry.student}, ${name}`,
                );
            }
        }
    });

    test('the class as a fixture has what the figures must show', () => {
        const { students: table, questions } = figures(allRows(), drills);
        const ana = table.find(entry => entry.student === students.ana);
        assert.equal(ana.drills.pellatch.completed, 1, 'a whole round of the colour code and a second begun');
        assert.deepEqual(ana.drills.pellatch.latest, {
            right: 1,
            size: drills.pellatch.roundSize,
            complete: false,
            score: 1 / drills.pellatch.roundSize,
        });
        assert.equal(ana.drills.pellatch.scores[0].score, 1, 'the first round all right');
        const ben = table.find(entry => entry.student === students.ben);
        assert.deepEqual(
            [ben.drills.trelvin.answered, ben.drills.trelvin.right, ben.drills.trelvin.firstTry],
            [2, 1, 0],
        );
        assert.equal(ben.drills.pellatch, null);
        // trelvin's first question: Ana missed it, Ben got it on the third try.
        const first = questions.trelvin.find(entry => entry.question === 1);
        assert.deepEqual(
            [first.answered, first.missed, first.later, first.firstTry, first.students, first.meanTries],
            [2, 1, 1, 0, 2, 3],
        );
        assert.ok(first.words.length > 0, 'the question in the words the drill asks it');
        // Most missed first.
        const shares = questions.trelvin.map(entry => entry.missedShare);
        assert.deepEqual(
            shares,
            [...shares].sort((a, b) => b - a),
        );
    });

    test('the same rows in two files count once; a file without the byte-order mark reads the same', () => {
        const ana = readFileSync(files.ana, 'utf8');
        assert.equal(ana.charCodeAt(0), 0xfeff, 'a new results file starts with the byte-order mark');
        const once = mergeRows([rowsOf(files.ana).rows]);
        const twice = mergeRows([
            rowsOf(files.ana).rows,
            readResults(ana.slice(1)).rows,
            rowsOf(files.ana).rows,
        ]);
        assert.deepEqual(twice, once);
        // Saved again, the merged rows read back as the same rows.
        assert.deepEqual(mergeRows([readResults(resultsCsv(allRows())).rows]), allRows());
    });

    test('filters: a drill, and a range of days', () => {
        const rows = allRows();
        assert.ok(filterRows(rows, { drill: 'trelvin' }).every(row => row.drill === 'trelvin'));
        const day = rows[0].time.slice(0, 10);
        assert.equal(filterRows(rows, { from: day, to: day }).length, rows.length);
        assert.equal(filterRows(rows, { to: '1999-12-31' }).length, 0);
    });

    test('CSV fields as RFC 4180 has them: quotes, commas and line breaks in a field', () => {
        const records = parseCsv('\ufeffa,b\r\n"x, ""y""","line\nbreak"\r\n');
        assert.deepEqual(records, [
            { line: 1, fields: ['a', 'b'] },
            { line: 2, fields: ['x, "y"', 'line\nbreak'] },
        ]);
    });
});

describe('the drill-report command', () => {
    const run = (...args) => spawnSync(reportTool, args, { encoding: 'utf8', cwd: folder });

    test('writes one page with the files inside it', () => {
        const output = join(folder, 'class.html');
        const result = run('-o', output, ...Object.values(files));
        assert.equal(result.status, 0, result.stderr);
        assert.equal(result.stderr, '');
        const page = readFileSync(output, 'utf8');
        const embedded = JSON.parse(
            page.match(/<script type="application\/json" id="file-data">(.*?)<\/script>/s)[1],
        );
        assert.deepEqual(
            embedded.map(file => file.name),
            ['ana.csv', 'ben.csv', 'chloe.csv'],
        );
        assert.equal(embedded[0].text, readFileSync(files.ana, 'utf8'));
    });

    test('the default output file', () => {
        const result = run(files.ben);
        assert.equal(result.status, 0, result.stderr);
        assert.match(readFileSync(join(folder, 'results-report.html'), 'utf8'), /<title>Class results/);
    });

    const bad = {
        'not-csv.txt': ['\u0000\u0001 binary', /not-csv\.txt: line 1: not a results file/],
        'wrong-header.csv': ['name,score\r\nana,3\r\n', /wrong-header\.csv: line 1: not a results file/],
        'empty.csv': ['', /empty\.csv: line 1: the file is empty/],
    };
    test('a file that is no results file is one line, and the good files are still reported', () => {
        const broken = join(folder, 'broken.csv');
        const lines = readFileSync(files.ben, 'utf8').split('\r\n');
        lines.splice(2, 0, '2000-01-01T12:00:00+00:00,x,trelvin,1,1,three,right,1,1', 'not,enough,fields');
        writeFileSync(broken, lines.join('\r\n'));
        const paths = Object.entries(bad).map(([name, [text]]) => {
            writeFileSync(join(folder, name), text);
            return join(folder, name);
        });
        const result = run('-o', join(folder, 'some.html'), ...paths, broken, files.chloe);
        assert.equal(result.status, 0, result.stderr);
        const messages = result.stderr.trim().split('\n');
        for (const [, pattern] of Object.values(bad))
            assert.equal(messages.filter(line => pattern.test(line)).length, 1, pattern);
        assert.ok(
            messages.some(line => /broken\.csv: line 3: the tries "three" are not a count/.test(line)),
            result.stderr,
        );
        assert.ok(
            messages.some(line => /broken\.csv: line 4: 3 fields, where the header has 9/.test(line)),
            result.stderr,
        );
        assert.equal(messages.length, 5);
        assert.match(result.stdout, /from 2 files \(3 left out\)/);
    });

    test("a broken row's values are quoted on one line, at most 40 characters of each, escaped", () => {
        const hostile = join(folder, 'hostile.csv');
        const lines = readFileSync(files.ben, 'utf8').split('\r\n');
        lines.splice(
            2,
            0,
            '2000-01-01T12:00:00+00:00,x,trelvin,1,1,1,"right\n\u001b[2J\u001b]0;owned\u0007",1,1',
            `2000-01-01T12:00:00+00:00,x,${'z'.repeat(100000)},1,1,1,right,1,1`,
        );
        writeFileSync(hostile, lines.join('\r\n'));
        const result = run('-o', 'hostile.html', 'hostile.csv'); // in the folder, named as given
        assert.equal(result.status, 0, result.stderr);
        assert.deepEqual(result.stderr.split('\n'), [
            'drill-report: hostile.csv: line 3: the outcome "right\\n\\x1B[2J\\x1B]0;owned\\x07" is neither right nor missed',
            `drill-report: hostile.csv: line 5: no drill is named "${'z'.repeat(37)}..."`,
            '',
        ]);
    });

    test('nothing to report, a file that cannot be read, and bad options', () => {
        const none = run(join(folder, 'missing.csv'));
        assert.equal(none.status, 2);
        assert.match(
            none.stderr,
            /missing\.csv: cannot be read \(ENOENT\)\ndrill-report: no results to report\n$/,
        );
        assert.equal(run('--bogus', files.ben).status, 2);
        assert.equal(run('-o').status, 2);
        assert.equal(run().status, 2);
    });
});
