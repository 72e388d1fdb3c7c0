// A small class's results files, made by the replay tool: three students, two drills, a
// second round begun, a question missed and one right on a later try. Each student's file is
// what that student's run appended with --results. Shared by the report's command test and
// its page test.
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { readResults } from '../../tools/report/figures.mjs';

export const students = { ana: 'Ana Lima', ben: 'Ben "BJ" Okafor, Jr.', chloe: 'Chloé 陳' };

function run(replayTool, drill, keys, student, results) {
    execFileSync(
        replayTool,
        [drill, '--clock', '43200', '--student', student, '--results', results, '--keys', keys],
        { stdio: ['ignore', 'ignore', 'inherit'] },
    );
}

// The expected answers a run meets, in order, when every answer is "1": the colour code's
// mode 1 draws the same resistances whatever is answered, so a second run can answer them.
function expectedAnswers(replayTool, scratch, drill, keys) {
    const file = join(scratch, `probe-${drill}.csv`);
    rmSync(file, { force: true });
    run(replayTool, drill, keys, 'probe', file);
    return readResults(readFileSync(file, 'utf8')).rows.map(row => row.expected);
}

// Makes the files in a new temporary folder: { folder, files: { ana, ben, chloe } (paths) }.
export function makeClassFiles(replayTool) {
    const folder = mkdtempSync(join(tmpdir(), 'drills-report-'));
    const files = {
        ana: join(folder, 'ana.csv'),
        ben: join(folder, 'ben.csv'),
        chloe: join(folder, 'chloe.csv'),
    };
    // Ana: twelve colour-code problems (a whole round of ten and two of the next), the first
    // eleven right, then trelvin's first question missed three times.
    const colourCode = answers => `1${answers.map(answer => `${answer}{Enter}`).join('1')}23`;
    const values = expectedAnswers(replayTool, folder, 'pellatch', colourCode(Array(12).fill('1'))).map(
        text => text.replace(/\s*Ω$/, ''),
    );
    run(
        replayTool,
        'pellatch',
        colourCode(values.map((value, i) => (i < 11 ? value : '1'))),
        students.ana,
        files.ana,
    );
    run(replayTool, 'trelvin', ' 1{Enter}1{Enter}1{Enter}', students.ana, files.ana);
    // Ben: trelvin's first question right on the third try (its expected answer after two
    // wrong ones), then the second missed.
    const trelvinExpected = expectedAnswers(replayTool, folder, 'trelvin', ' 1{Enter}1{Enter}1{Enter}')[0];
    run(
        replayTool,
        'trelvin',
        ` 1{Enter}2{Enter}${trelvinExpected}{Enter}1{Enter}1{Enter}1{Enter}`,
        students.ben,
        files.ben,
    );
    // Chloé: three colour-code problems, the second right.
    run(replayTool, 'pellatch', colourCode(['1', values[1], '1']), students.chloe, files.chloe);
    return { folder, files };
}
