// The class report's figures, from the drills' results files: the files read and checked,
// their rows merged (a row in two files counts once), and what a teacher reads off them, per
// student and drill and per question. The report page and the drill-report command both run
// this module, so the two always show the same figures. No DOM, no Node: plain data in and out.

import { csvField, unguardedField } from '../../services/results/csv.mjs';

// The header of a results file, and the one before the student column (still read: such rows
// have no student).
export const header = [
    'time',
    'student',
    'drill',
    'problem',
    'question',
    'tries',
    'outcome',
    'answer',
    'expected',
];
const headerWithoutStudent = header.filter(field => field !== 'student');

// Two graded questions further apart than this belong to two sittings: the time between them
// does not count as time spent on the drill.
export const sittingGap = 10 * 60 * 1000;

// The longest record a results file can hold, in characters: a drill's row is a few hundred at
// most. A longer one is left out unread, so a damaged file never takes all of the memory.
export const longestRecord = 10000;

// The fields of a CSV text (RFC 4180: quoted fields with doubled quotes, CRLF or LF line ends),
// each record with the line it starts on; a byte-order mark at the start is dropped. What is
// broken is left out and said in problems, as { line, message }: a record longer than
// longestRecord, and a quoted field never closed (from there on a quoted field ends at its
// line's end, so the rows after it are still read).
export function parseCsv(text) {
    const start = text.charCodeAt(0) === 0xfeff ? 1 : 0;
    const records = [];
    const problems = [];
    let lineEndsQuotes = false; // after a quote left open to the end of the text
    let i = start;
    let line = 1;
    while (i < text.length) {
        const recordStart = i;
        const recordLine = line;
        const fields = [];
        let field = '';
        let fresh = true; // nothing of the field read yet
        let quoted = false;
        let tooLong = false;
        let broken = '';
        let ended = false;
        const take = c => {
            if (!tooLong) field += c;
            fresh = false;
        };
        while (i < text.length && !ended) {
            if (!tooLong && i - recordStart > longestRecord) {
                tooLong = true;
                field = '';
            }
            const c = text[i];
            if (quoted) {
                if (c === '"' && text[i + 1] === '"') {
                    take('"');
                    i += 2;
                    continue;
                }
                if (c === '"') quoted = false;
                else if ((c === '\n' || c === '\r') && lineEndsQuotes) {
                    broken = 'a quoted field is not closed on its line';
                    quoted = false;
                    continue; // the line break ends the record below
                } else {
                    if (c === '\n') line++;
                    take(c);
                }
                i++;
                continue;
            }
            if (c === '"' && fresh) {
                quoted = true;
                fresh = false;
            } else if (c === ',') {
                if (!tooLong) fields.push(field);
                field = '';
                fresh = true;
            } else if (c === '\n' || c === '\r') {
                if (c === '\r' && text[i + 1] === '\n') i++;
                line++;
                ended = true;
            } else take(c);
            i++;
        }
        if (quoted) {
            // Open to the end: this record is left out, and the text after its first line read again.
            problems.push({ line: recordLine, message: 'a quoted field is never closed' });
            lineEndsQuotes = true;
            i = recordStart;
            line = recordLine;
            while (i < text.length && text[i] !== '\n' && text[i] !== '\r') i++;
            if (text[i] === '\r' && text[i + 1] === '\n') i++;
            if (i < text.length) i++;
            line++;
            continue;
        }
        if (tooLong) {
            problems.push({ line: recordLine, message: `longer than ${longestRecord} characters` });
            continue;
        }
        if (broken) {
            problems.push({ line: recordLine, message: broken });
            continue;
        }
        fields.push(field);
        if (!(fields.length === 1 && fields[0] === '')) records.push({ line: recordLine, fields });
    }
    return { records, problems };
}

// A file's bytes as text: UTF-8 (its byte-order mark or none), else Windows-1252, as a
// spreadsheet on Windows saves a CSV file. { text, encoding }.
export function decodeResults(bytes) {
    try {
        return {
            text: new TextDecoder('utf-8', { fatal: true, ignoreBOM: true }).decode(bytes),
            encoding: 'UTF-8',
        };
    } catch {
        return { text: new TextDecoder('windows-1252').decode(bytes), encoding: 'Windows-1252' };
    }
}
export const encodingNote = encoding =>
    encoding === 'Windows-1252' ? 'not UTF-8, so read as Windows-1252' : '';

// The most tries a drill gives a question.
const mostTries = 3;

const timePattern = /^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d(\.\d+)?(Z|[+-]\d\d:\d\d)$/;

// One results file's rows, checked: { rows, problems }, where problems are "line N: why" for
// each row left out. A file that is no results file at all (no header of one) gives no rows
// and one problem. drills: the names of the drills known, or null to take any.
export function readResults(text, drills = null) {
    const { records, problems: broken } = parseCsv(text);
    const said = broken.map(({ line, message }) => ({ line, text: `line ${line}: ${message}` }));
    if (!records.length)
        return {
            rows: [],
            problems: said.length ? said.map(p => p.text) : ['line 1: the file is empty, with no header'],
        };
    const names = records[0].fields.map(name => name.trim());
    const withStudent = names.join(',') === header.join(',');
    if (!withStudent && names.join(',') !== headerWithoutStudent.join(','))
        return {
            rows: [],
            problems: [`line ${records[0].line}: not a results file (its header is not ${header.join(',')})`],
        };
    const rows = [];
    const problems = said;
    for (const { line, fields } of records.slice(1)) {
        if (fields.length !== names.length) {
            problems.push({
                line,
                text: `line ${line}: ${fields.length} fields, where the header has ${names.length}`,
            });
            continue;
        }
        const row = Object.fromEntries(names.map((name, i) => [name, unguardedField(fields[i])]));
        if (!withStudent) row.student = '';
        const why = rowProblem(row, drills);
        if (why) problems.push({ line, text: `line ${line}: ${why}` });
        else
            rows.push({
                time: row.time,
                student: row.student,
                drill: row.drill,
                problem: Number(row.problem),
                question: Number(row.question),
                tries: Number(row.tries),
                right: row.outcome === 'right',
                answer: row.answer,
                expected: row.expected,
                at: Date.parse(row.time),
            });
    }
    return { rows, problems: problems.sort((a, b) => a.line - b.line).map(problem => problem.text) };
}

// A value as a message quotes it, whatever a file holds: on one line (a line break, a tab or a
// byte outside printable ASCII as an escape such as \n or \xC3, its UTF-8 bytes one by one) and
// at most `most` characters, the end of a longer one cut to "...".
export function quoted(value, most = 40) {
    let text = '';
    let fits = 0; // how much of text leaves room for the "..."
    for (const character of String(value)) {
        let piece = character;
        if (character === '\n') piece = '\\n';
        else if (character === '\r') piece = '\\r';
        else if (character === '\t') piece = '\\t';
        else if (!/^[ -~]$/.test(character))
            piece = [...new TextEncoder().encode(character)]
                .map(byte => `\\x${byte.toString(16).toUpperCase().padStart(2, '0')}`)
                .join('');
        if (text.length + piece.length + 3 <= most) fits = text.length + piece.length;
        text += piece;
        if (text.length > most) return `${text.slice(0, fits)}...`;
    }
    return text;
}

function rowProblem(row, drills) {
    if (!timePattern.test(row.time) || Number.isNaN(Date.parse(row.time)))
        return `the time "${quoted(row.time)}" is not an ISO 8601 time`;
    if (drills && !drills.includes(row.drill)) return `no drill is named "${quoted(row.drill)}"`;
    for (const field of ['problem', 'question'])
        if (!/^\d+$/.test(row[field])) return `the ${field} "${quoted(row[field])}" is not a whole number`;
    if (!/^[1-9]\d*$/.test(row.tries)) return `the tries "${quoted(row.tries)}" are not a count`;
    if (Number(row.tries) > mostTries) return `the tries ${row.tries} are more than a drill's ${mostTries}`;
    if (row.outcome !== 'right' && row.outcome !== 'missed')
        return `the outcome "${quoted(row.outcome)}" is neither right nor missed`;
    return '';
}

// The rows of all the files in time order, each distinct row once (the same row saved twice,
// or a file given twice, counts once).
export function mergeRows(lists) {
    const seen = new Set();
    const merged = [];
    for (const rows of lists)
        for (const row of rows) {
            const key = rowKey(row);
            if (seen.has(key)) continue;
            seen.add(key);
            merged.push(row);
        }
    return merged.sort((a, b) => a.at - b.at || (a.student < b.student ? -1 : a.student > b.student ? 1 : 0));
}

function rowKey(row) {
    return JSON.stringify([
        row.time,
        row.student,
        row.drill,
        row.problem,
        row.question,
        row.tries,
        row.right,
        row.answer,
        row.expected,
    ]);
}

// The merged rows as one results file again (with the byte-order mark and CRLF line ends, as
// the drills write it).
export function resultsCsv(rows) {
    const lines = rows.map(row =>
        [
            row.time,
            row.student,
            row.drill,
            row.problem,
            row.question,
            row.tries,
            row.right ? 'right' : 'missed',
            row.answer,
            row.expected,
        ]
            .map(csvField)
            .join(','),
    );
    return `\ufeff${[header.join(','), ...lines].map(line => `${line}\r\n`).join('')}`;
}

// Only the rows of one drill (or all, with ''), from the day `from` to the day `to` (dates
// "YYYY-MM-DD" of each row's own time, or '' for no bound).
export function filterRows(rows, { drill = '', from = '', to = '' } = {}) {
    return rows.filter(
        row =>
            (!drill || row.drill === drill) &&
            (!from || row.time.slice(0, 10) >= from) &&
            (!to || row.time.slice(0, 10) <= to),
    );
}

// A student's rows of one drill, in time order, cut into rounds. A round holds each question
// of the drill's round once: it ends when it has as many as the whole round has, and a
// question it already holds starts the next one (the drill dealt its deck again). A drill that
// draws its problems at random repeats nothing on purpose, so its rounds are counted off.
// Each round's score is the drills' own: its questions right, and for a round not complete,
// at the places it has not reached yet, the answers of the latest whole round before it (in
// the order asked), all over the questions of a whole round.
export function rounds(rows, drillInfo) {
    const size = drillInfo.roundSize;
    const list = [];
    let current = null;
    for (const row of rows) {
        const key = `${row.problem}-${row.question}`;
        if (!current || current.rows.length >= size || (!drillInfo.random && current.keys.has(key))) {
            current = { rows: [], keys: new Set() };
            list.push(current);
        }
        current.rows.push(row);
        current.keys.add(key);
    }
    let whole = null; // the latest whole round so far
    return list.map(({ rows: roundRows }) => {
        const complete = roundRows.length >= size;
        let right = roundRows.filter(row => row.right).length;
        if (!complete && whole) right += whole.slice(roundRows.length).filter(row => row.right).length;
        if (complete) whole = roundRows;
        return {
            rows: roundRows,
            right,
            size,
            complete,
            end: roundRows[roundRows.length - 1].time,
            score: right / size,
        };
    });
}

// Time spent: the gaps between a student's graded questions of one drill, each sitting's
// gaps alone (see sittingGap).
function timeSpent(rows) {
    let spent = 0;
    for (let i = 1; i < rows.length; i++) {
        const gap = rows[i].at - rows[i - 1].at;
        if (gap > 0 && gap <= sittingGap) spent += gap;
    }
    return spent;
}

// The figures for the rows given (already filtered): drills is { name: { menuName,
// roundSize, random, words: { "P-Q": text } } } in the drills' order.
//   students: [{ student, drills: { name: null (not started) or { rounds, completed,
//              latest: { right, size, complete, score }, answered, firstTry, right, spent,
//              scores: [{ end, score, complete }] } } }]
//   questions: { name: [{ problem, question, words, expected, answered, missed, missedShare,
//               firstTry, later, meanTries, students }] }, most missed first
export function figures(rows, drills) {
    const names = Object.keys(drills);
    const byStudent = new Map();
    for (const row of rows) {
        if (!drills[row.drill]) continue;
        if (!byStudent.has(row.student)) byStudent.set(row.student, new Map());
        const perDrill = byStudent.get(row.student);
        if (!perDrill.has(row.drill)) perDrill.set(row.drill, []);
        perDrill.get(row.drill).push(row);
    }
    const students = [...byStudent.keys()]
        .sort((a, b) => a.localeCompare(b))
        .map(student => {
            const perDrill = byStudent.get(student);
            const entry = { student, drills: {} };
            for (const name of names) {
                const drillRows = perDrill.get(name);
                if (!drillRows) {
                    entry.drills[name] = null;
                    continue;
                }
                const drillRounds = rounds(drillRows, drills[name]);
                const latest = drillRounds[drillRounds.length - 1];
                entry.drills[name] = {
                    rounds: drillRounds.length,
                    completed: drillRounds.filter(round => round.complete).length,
                    latest: {
                        right: latest.right,
                        size: latest.size,
                        complete: latest.complete,
                        score: latest.score,
                    },
                    answered: drillRows.length,
                    right: drillRows.filter(row => row.right).length,
                    firstTry: drillRows.filter(row => row.right && row.tries === 1).length,
                    spent: timeSpent(drillRows),
                    scores: drillRounds.map(round => ({
                        end: round.end,
                        score: round.score,
                        complete: round.complete,
                    })),
                };
            }
            return entry;
        });

    const questions = {};
    for (const name of names) {
        const byQuestion = new Map();
        for (const row of rows) {
            if (row.drill !== name) continue;
            const key = `${row.problem}-${row.question}`;
            if (!byQuestion.has(key))
                byQuestion.set(key, {
                    problem: row.problem,
                    question: row.question,
                    rows: [],
                    students: new Set(),
                    expected: new Set(),
                });
            const entry = byQuestion.get(key);
            entry.rows.push(row);
            entry.students.add(row.student);
            entry.expected.add(row.expected);
        }
        questions[name] = [...byQuestion.entries()]
            .map(([key, entry]) => {
                const answered = entry.rows.length;
                const missed = entry.rows.filter(row => !row.right).length;
                const firstTry = entry.rows.filter(row => row.right && row.tries === 1).length;
                return {
                    problem: entry.problem,
                    question: entry.question,
                    words: drills[name].words?.[key] ?? '',
                    expected: [...entry.expected].join(' / '),
                    answered,
                    missed,
                    missedShare: missed / answered,
                    firstTry,
                    later: answered - missed - firstTry,
                    meanTries: entry.rows.reduce((sum, row) => sum + row.tries, 0) / answered,
                    students: entry.students.size,
                };
            })
            .sort(
                (a, b) =>
                    b.missedShare - a.missedShare ||
                    b.answered - a.answered ||
                    a.problem - b.problem ||
                    a.question - b.question,
            );
    }
    return { students, questions };
}
