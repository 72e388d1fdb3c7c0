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
import { duration, reportHtml } from '../../tools/report/render.mjs';
import { randomSession } from './crosscheck.mjs';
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
                // round, so rounds are the rows taken a round's size at a time. (The latest
                // round's score is held against the drills' own records below.)
                const roundCount = Math.ceil(own.length / info.roundSize);
                const latestRows = own.slice((roundCount - 1) * info.roundSize);
                assert.deepEqual(
                    {
                        answered: found.answered,
                        firstTry: found.firstTry,
                        rounds: found.rounds,
                        completed: found.completed,
                        latestComplete: found.latest.complete,
                    },
                    {
                        answered: own.length,
                        firstTry: own.filter(row => row.right && row.tries === 1).length,
                        rounds: roundCount,
                        completed: Math.floor(own.length / info.roundSize),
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
        // The second round's two answers (one right, one missed), and the first round's answers
        // at the eight places it has not reached yet, as the drill counts them.
        assert.deepEqual(ana.drills.pellatch.latest, {
            right: 9,
            size: drills.pellatch.roundSize,
            complete: false,
            score: 9 / drills.pellatch.roundSize,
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

    test('CSV fields as RFC 4180 has them; what is broken is said by its line, the rest is read', () => {
        const cases = [
            [
                '\ufeffa,b\r\n"x, ""y""","line\nbreak"\r\n',
                [
                    [1, ['a', 'b']],
                    [2, ['x, "y"', 'line\nbreak']],
                ],
                [],
            ],
            // One quote left open in the last row: that row alone is left out.
            [
                'a,b\r\nc,d\r\n"e,f\r\n',
                [
                    [1, ['a', 'b']],
                    [2, ['c', 'd']],
                ],
                ['3: a quoted field is never closed'],
            ],
            // One in the middle: the rows after it are still read.
            [
                'a,b\r\n"c,d\r\ne,f\r\n',
                [
                    [1, ['a', 'b']],
                    [3, ['e', 'f']],
                ],
                ['2: a quoted field is never closed'],
            ],
            // Read again after one left open, a quoted field ends at its line's end.
            [
                'a,b\r\n"x\r\ny"z,"w\r\nk,l\r\n',
                [
                    [1, ['a', 'b']],
                    [4, ['k', 'l']],
                ],
                ['2: a quoted field is never closed', '3: a quoted field is not closed on its line'],
            ],
            [
                `a,b\r\n${'x'.repeat(20000)},1\r\ng,h\r\n`,
                [
                    [1, ['a', 'b']],
                    [3, ['g', 'h']],
                ],
                ['2: longer than 10000 characters'],
            ],
            [
                `a,b\r\n"${'x'.repeat(20000)}\r\n${'y'.repeat(9)}",1\r\ng,h`,
                [
                    [1, ['a', 'b']],
                    [4, ['g', 'h']],
                ],
                ['2: longer than 10000 characters'],
            ],
        ];
        for (const [text, records, problems] of cases) {
            const parsed = parseCsv(text);
            assert.deepEqual(
                parsed.records.map(record => [record.line, record.fields]),
                records,
                text.slice(0, 40),
            );
            assert.deepEqual(
                parsed.problems.map(problem => `${problem.line}: ${problem.message}`),
                problems,
                text.slice(0, 40),
            );
        }
    });

    test("a spreadsheet's formula is written with an apostrophe, and read back without it", () => {
        const names = [
            '=HYPERLINK("http://x","y")',
            '+1+1',
            '-A1',
            '@SUM(A1)',
            '\tx',
            '\rx',
            "'=x",
            "'plain",
            '-12.5',
            '1E5',
        ];
        const rows = names.map((name, i) => ({
            ...allRows()[0],
            student: name,
            answer: name,
            time: `2000-01-01T12:00:${String(i).padStart(2, '0')}+00:00`,
            at: Date.parse(`2000-01-01T12:00:${String(i).padStart(2, '0')}+00:00`),
        }));
        const csv = resultsCsv(rows);
        const fields = parseCsv(csv)
            .records.slice(1)
            .map(record => record.fields[1]);
        assert.deepEqual(fields, [
            '\'=HYPERLINK("http://x","y")',
            "'+1+1",
            "'-A1",
            "'@SUM(A1)",
            "'\tx",
            "'\rx",
            "''=x",
            "'plain",
            '-12.5',
            '1E5',
        ]);
        assert.deepEqual(
            readResults(csv).rows.map(row => [row.student, row.answer]),
            names.map(name => [name, name]),
        );
        // The same from a drill's own results file.
        const file = join(folder, 'formula.csv');
        spawnSync(replayTool, ['pellatch', '--keys', '11{Enter}', '--student', names[0], '--results', file]);
        assert.match(readFileSync(file, 'utf8'), /,"'=HYPERLINK\(""http:\/\/x"",""y""\)",pellatch,/);
        assert.equal(rowsOf(file).rows[0].student, names[0]);
    });

    test('time spent: one answer alone and answers seconds apart read alike', () => {
        assert.deepEqual([0, 20000, 59999, 60000, 3900000].map(duration), [
            'under a minute',
            'under a minute',
            'under a minute',
            '1 min',
            '1 h 05 min',
        ]);
    });

    test('two students whose names differ only in letters outside Latin have charts of their own', () => {
        const rows = ['Иван', 'Олег'].map(student => ({ ...allRows()[0], student }));
        const html = reportHtml(figures(rows, drills), drills);
        const ids = [...html.matchAll(/aria-labelledby="(scores-[^"]*)"/g)].map(match => match[1]);
        assert.equal(ids.length, 2);
        assert.notEqual(ids[0], ids[1]);
        for (const id of ids) assert.equal(html.split(`id="${id}"`).length, 2, `${id} is one element's`);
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
        assert.deepEqual(readResults(embedded[0].text).rows, rowsOf(files.ana).rows);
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
        lines.splice(
            2,
            0,
            '2000-01-01T12:00:00+00:00,x,trelvin,1,1,three,right,1,1',
            'not,enough,fields',
            '2000-01-01T12:00:00+00:00,x,trelvin,1,1,4,right,1,1',
        );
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
        assert.ok(
            messages.some(line => /broken\.csv: line 5: the tries 4 are more than a drill's 3/.test(line)),
            result.stderr,
        );
        assert.equal(messages.length, 6);
        assert.match(result.stdout, /from 2 files \(3 left out\)/);
    });

    test("a broken row's values are quoted on one line, at most 40 characters of each, escaped", () => {
        const hostile = join(folder, 'hostile.csv');
        const lines = readFileSync(files.ben, 'utf8').split('\r\n');
        lines.splice(
            2,
            0,
            '2000-01-01T12:00:00+00:00,x,trelvin,1,1,1,"right\n\u001b[2J\u001b]0;owned\u0007",1,1',
            `2000-01-01T12:00:00+00:00,x,${'z'.repeat(5000)},1,1,1,right,1,1`,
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

    test('a file given twice is read once, and the rows counted are distinct rows', () => {
        const result = run(
            '-o',
            join(folder, 'twice.html'),
            files.ana,
            files.ben,
            join(folder, '.', 'ana.csv'),
        );
        assert.equal(result.status, 0, result.stderr);
        assert.match(
            result.stderr,
            /^drill-report: .*ana\.csv: given twice \(as .*ana\.csv too\): read once\n$/,
        );
        const distinct = mergeRows([rowsOf(files.ana).rows, rowsOf(files.ben).rows]).length;
        assert.match(result.stdout, new RegExp(`: ${distinct} distinct rows from 2 files: `));
    });

    test('an output that is one of the inputs is refused, and the input stays as it was', () => {
        const before = readFileSync(files.chloe, 'utf8');
        const result = run('-o', files.chloe, files.ben, files.chloe);
        assert.equal(result.status, 2);
        assert.match(result.stderr, /would replace its own input .*chloe\.csv/);
        assert.equal(readFileSync(files.chloe, 'utf8'), before);
    });

    test('a file that is not UTF-8 is read as Windows-1252, and its line says so', () => {
        const file = join(folder, 'excel.csv');
        const text = readFileSync(files.chloe, 'utf8').slice(1).replaceAll(students.chloe, 'Zoë');
        writeFileSync(file, Buffer.from(text, 'latin1'));
        const output = join(folder, 'excel.html');
        const result = run('-o', output, file);
        assert.equal(result.status, 0, result.stderr);
        assert.match(result.stderr, /excel\.csv: not UTF-8, so read as Windows-1252\n$/);
        const embedded = JSON.parse(
            readFileSync(output, 'utf8').match(
                /<script type="application\/json" id="file-data">(.*?)<\/script>/s,
            )[1],
        );
        assert.equal(readResults(embedded[0].text).rows[0].student, 'Zoë');
        assert.equal(embedded[0].encoding, 'Windows-1252');
    });

    test('an over-long line is refused by its number, in little memory, and the rest is read', () => {
        const file = join(folder, 'huge.csv');
        const lines = readFileSync(files.ben, 'utf8').split('\r\n');
        lines.splice(
            2,
            0,
            `2000-01-01T12:00:00+00:00,${'x'.repeat(120 * 1024 * 1024)},trelvin,1,1,1,right,1,1`,
        );
        writeFileSync(file, lines.join('\r\n'));
        const result = spawnSync(reportTool, ['-o', join(folder, 'huge.html'), file], {
            encoding: 'utf8',
            env: { ...process.env, NODE_OPTIONS: '--max-old-space-size=400' },
        });
        rmSync(file);
        assert.equal(result.status, 0, result.stderr);
        assert.match(result.stderr, /huge\.csv: line 3: longer than 10000 characters\n$/);
        assert.match(result.stdout, /: 2 distinct rows from 1 file: /);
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

describe("the report's figures are the drills' own", () => {
    // For each drill, sessions of one to three rounds and a bit, answered at random: the
    // latest round's score in the report is the one the drill's last round record gives
    // (right ÷ a whole round, cut off), and so is the percentage the table shows.
    for (const [drill, info] of Object.entries(drills))
        test(`${drill}: random sessions over several rounds`, () => {
            for (const seed of [1, 2]) {
                const random = (seed * 7919) % 1000;
                const questions = info.roundSize + 1 + ((random * info.roundSize * 2) % (info.roundSize * 2));
                const session = randomSession(replayTool, folder, drill, info, questions, seed);
                const own = session.rounds.at(-1);
                const { rows } = readResults(session.rows, Object.keys(drills));
                assert.equal(rows.length, questions);
                const found = figures(rows, drills).students[0].drills[drill];
                const right = found.latest.right;
                const size = found.latest.size;
                const context = `${drill}, seed ${seed}, ${questions} questions: ${session.keys}`;
                assert.equal(found.rounds, own.round, context);
                assert.equal(Math.floor((right * 1e7) / size) / 1e7, own.scaled, context);
                assert.equal(Math.floor((right * 1e4) / size) / 1e2, own.raw, context);
                const cell = `${right}/${size} (${Math.floor(own.raw)} %)`;
                assert.ok(reportHtml(figures(rows, drills), drills).includes(cell), `${cell}: ${context}`);
            }
        });
});
