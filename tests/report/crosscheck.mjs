// Random multi-round sessions of every drill from the replay tool, answered right, right on a
// later try or missed at random, each question's answer found by a probe run that misses it:
// the rows of its results file and the drill's own round records (the events log's `round`
// lines), for the report's figures to be held against.
import { execFileSync } from 'node:child_process';
import { readFileSync, rmSync } from 'node:fs';
import { join } from 'node:path';

// How each drill is played: the keys to its first question, the key that goes on after a
// problem, the tries a question has, and a right and a wrong answer from the expected one.
const typedValue = expected => `${expected.split(' ')[0]}{Enter}`;
const wrongValue = () => '99999{Enter}';
export const plays = {
    trelvin: { start: 'x', next: 'y', tries: 3, right: typedValue, wrong: wrongValue },
    // As the drill shows the value ("2.5E+07"): without the sign the entry does not take.
    quastor: {
        start: 'x',
        next: '1',
        tries: 1,
        right: expected => `${expected.replace('+', '').toLowerCase()}{Enter}`,
        wrong: wrongValue,
    },
    bramlin: { start: 'x', next: 'y', tries: 3, right: typedValue, wrong: wrongValue },
    // An equation's number, and one the step does not take (1 and 4 stand in for each other).
    vodrick: {
        start: 'x',
        next: 'y',
        tries: 3,
        right: expected => expected,
        wrong: expected => [...'98765432'].find(key => key !== expected && !['1', '4'].includes(key)),
    },
    halvane: { start: 'x', next: '1', tries: 1, right: typedValue, wrong: wrongValue },
    pellatch: { start: '1', next: '1', tries: 1, right: typedValue, wrong: () => '1{Enter}' },
};

// A small seeded generator, so that a failure can be played again.
function generator(seed) {
    let state = seed >>> 0 || 1;
    return () => {
        state ^= state << 13;
        state ^= state >>> 17;
        state ^= state << 5;
        return (state >>> 0) / 2 ** 32;
    };
}

export function events(replayTool, drill, keys, file, clock = 36000) {
    rmSync(file, { force: true });
    execFileSync(replayTool, [drill, '--clock', String(clock), '--keys', keys, '--events', file], {
        stdio: ['ignore', 'ignore', 'inherit'],
    });
    return readFileSync(file, 'utf8')
        .split('\n')
        .filter(Boolean)
        .map(line => JSON.parse(line));
}

// A session's keys, answering each of `questions` questions with answer(index, expected, play)
// (its keys), each question's expected answer found by a probe run that misses it; the
// drill's own way on to the next problem between problems.
export function sessionKeys(replayTool, scratch, drill, info, questions, answer, clock = 36000) {
    const play = plays[drill];
    const questionsIn = problem =>
        Object.keys(info.words).filter(key => key.startsWith(`${problem}-`)).length;
    const probe = join(scratch, `probe-${drill}.jsonl`);
    let keys = play.start;
    for (let graded = 0; graded < questions; graded++) {
        const missing = events(replayTool, drill, keys + play.wrong('0').repeat(play.tries), probe, clock)
            .filter(event => 'result' in event)
            .map(event => event.result);
        const { expected, problem, question } = missing[graded];
        keys += answer(graded, expected, play);
        const problemDone = info.random || question >= questionsIn(problem);
        if (problemDone && graded + 1 < questions) keys += play.next;
    }
    return keys;
}

// One session of `questions` questions, answered right (55 %), right on a later try or missed
// at random: { keys, rows (the results file's text), rounds (the drill's round records, one a
// question) }.
export function randomSession(replayTool, scratch, drill, info, questions, seed) {
    const random = generator(seed);
    const keys = sessionKeys(replayTool, scratch, drill, info, questions, (_, expected, play) => {
        const way = random();
        if (way < 0.55) return play.right(expected);
        if (way < 0.7 && play.tries > 1) return play.wrong(expected) + play.right(expected);
        return play.wrong(expected).repeat(play.tries);
    });
    const probe = join(scratch, `probe-${drill}.jsonl`);
    const results = join(scratch, `session-${drill}.csv`);
    rmSync(results, { force: true });
    execFileSync(
        replayTool,
        [
            drill,
            '--clock',
            '36000',
            '--student',
            'Sam',
            '--results',
            results,
            '--keys',
            keys,
            '--events',
            probe,
        ],
        { stdio: ['ignore', 'ignore', 'inherit'] },
    );
    const rounds = readFileSync(probe, 'utf8')
        .split('\n')
        .filter(Boolean)
        .map(line => JSON.parse(line))
        .filter(event => 'round' in event)
        .map(event => event.round);
    return { keys, rows: readFileSync(results, 'utf8'), rounds };
}
