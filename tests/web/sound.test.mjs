// The drills' sound in Chromium, Firefox and WebKitGTK, for real: the tests' own PulseAudio
// server lets each engine's AudioContext run, and sound starts only at the gestures a test
// gives (a key, a click, a tap), as a student's would. Each case checks the tones the page
// asked for (the replay tool's), that each was scheduled in WebAudio whole, and what came out
// of the sound server, recorded from its sink's monitor.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { assertSameTones, clock, pageUrl, pressKeys, replay, settle, siteDrills } from './browser.mjs';
import { engineAbilities, engineNames, launchEngine } from './engines.mjs';
import { sinkRate, startSoundServer } from './sound_server.mjs';

const drills = siteDrills();
const engines = process.env.DRILLS_ENGINES ? process.env.DRILLS_ENGINES.split(',') : engineNames;
const sampleRate = 44100; // the page's audio context's
let sound;

before(async () => {
    sound = await startSoundServer();
});
after(async () => {
    await sound?.stop();
});

// How the recorded samples sound, in 10 ms blocks louder than a whisper: the seconds that
// sound, and the seconds from the first such block to the end of the last. To the sample: the
// length from the first loud sample to the last, and the samples of the first half-cycle (a
// start that an engine lost shows as a shorter one, or one of the other sign).
function heard(samples) {
    const block = sinkRate / 100;
    const sounding = [];
    for (let start = 0; start + block <= samples.length; start += block) {
        let loudest = 0;
        for (let i = start; i < start + block; i++) loudest = Math.max(loudest, Math.abs(samples[i]));
        if (loudest > 1000) sounding.push(start / block);
    }
    const loud = i => Math.abs(samples[i]) > 1000;
    let first = 0;
    while (first < samples.length && !loud(first)) first++;
    let last = samples.length - 1;
    while (last > first && !loud(last)) last--;
    let firstHalfCycle = 0;
    while (first + firstHalfCycle < samples.length && samples[first + firstHalfCycle] > 1000)
        firstHalfCycle++;
    return {
        seconds: sounding.length / 100,
        span: sounding.length ? (sounding.at(-1) + 1 - sounding[0]) / 100 : 0,
        length: first < samples.length ? (last + 1 - first) / sinkRate : 0,
        firstHalfCycle,
    };
}

const sleep = milliseconds => new Promise(resolve => setTimeout(resolve, milliseconds));

// The tones a step asks for, each scheduled in WebAudio, and the seconds of sound that came out
// of the sound server meanwhile (recorded until the audio clock has passed the last of them).
async function heardDuring(page, step) {
    const recording = sound.record();
    await recording.ready;
    const before = await page.evaluate(() => window.drillStatus.tones.length);
    await step();
    await page.waitForFunction(
        () => window.drillStatus.tones.every(tone => tone.startFrame !== undefined),
        null,
        { timeout: 15000, polling: 20 },
    );
    const tones = (await page.evaluate(() => window.drillStatus.tones)).slice(before);
    const end = Math.max(0, ...tones.map(tone => tone.startFrame + tone.frames));
    await page.waitForFunction(end => window.drillStatus.audioFrame >= end, end, {
        timeout: 15000,
        polling: 20,
    });
    // The sound reaches the server some time after the audio clock has passed it (more on a
    // busy machine): until half a second has been quiet, for up to five seconds.
    for (let waited = 0; waited < 5000; waited += 100) {
        await sleep(100);
        const samples = recording.samples();
        if (
            samples.length > sinkRate / 2 &&
            heard(samples.subarray(samples.length - sinkRate / 2)).seconds === 0
        )
            break;
    }
    return { tones, ...heard(await recording.stop()) };
}

// Every tone whole in WebAudio, and heard from its start to its end (none when muted). A
// busy machine may drop a little of the sound on its way out: most of it must sound.
function assertPlayedWhole({ tones, seconds, span }, { muted = false } = {}) {
    assert.ok(tones.length > 0, 'tones were asked for');
    for (const [i, tone] of tones.entries())
        assert.ok(
            Math.abs(tone.frames - tone.seconds * sampleRate) <= 1,
            `tone ${i}: ${tone.frames} frames for ${tone.seconds} s`,
        );
    const length = tones.reduce((sum, tone) => sum + tone.seconds, 0);
    if (muted) {
        assert.equal(seconds, 0, 'nothing heard while muted');
        return;
    }
    const what = `${seconds} s heard over ${span} s, of ${length.toFixed(3)} s of tones`;
    assert.ok(span >= 0.75 * length && span <= length + 0.1, what);
    assert.ok(seconds >= 0.75 * length, what);
}

// A sound after a silence heard from its very first sample to its end: its first half-cycle
// whole (a fresh square wave starts high), and its recorded length the tones' length (a busy
// machine may drop a few samples on their way to the sound server: up to 0.3 ms, never a start).
function assertHeardToTheSample({ tones, length, firstHalfCycle }) {
    assert.equal(
        firstHalfCycle,
        Math.ceil(sampleRate / (2 * tones[0].hz)),
        'the first half-cycle, in samples',
    );
    const expected = tones.reduce((sum, tone) => sum + tone.frames, 0) / sampleRate;
    assert.ok(
        length >= expected - 0.0003 && length <= expected + 0.1,
        `${(length * 1000).toFixed(1)} ms recorded, of ${(expected * 1000).toFixed(1)} ms of tones`,
    );
}

const wrongAnswer = ['1', 'Enter']; // trelvin answers it with its tune
const cases = {
    // The page lets the audio device go after a second of silence; the second wrong answer's
    // tune comes after the drill's two-second pause.
    "a tune after a pause longer than the page's sleep plays whole": [
        'trelvin',
        async open => {
            const page = await open('trelvin');
            await pressKeys(page, [' ', ...wrongAnswer]);
            await page.waitForFunction(() => window.drillStatus.audio === 'suspended', null, {
                timeout: 15000,
                polling: 20,
            });
            const tune = await heardDuring(page, () => pressKeys(page, wrongAnswer));
            assertPlayedWhole(tune);
            assertHeardToTheSample(tune);
            // Held while the context woke, every tone but the first right after the one before.
            assert.deepEqual(
                tune.tones.map(tone => tone.fresh),
                tune.tones.map((_, i) => i === 0),
            );
            assertSameTones(
                await page.evaluate(() => window.drillStatus.tones),
                replay('trelvin', [' ', ...wrongAnswer, ...wrongAnswer]).tones,
            );
        },
    ],
    // WebKitGTK used to lose up to 4.4 ms of the start of a sound after a silence.
    'a beep after a short silence sounds from its first sample, each time': [
        'pellatch',
        async open => {
            const page = await open('pellatch');
            await heardDuring(page, () => pressKeys(page, ['x'])); // sound starts, and this beep ends
            for (let beep = 0; beep < 3; beep++) {
                const heard = await heardDuring(page, () => pressKeys(page, ['x']));
                assertPlayedWhole(heard);
                assertHeardToTheSample(heard);
            }
        },
    ],
    // The context is made at this key, and some engines take a second to start it.
    'the first beep after the first key plays': [
        'pellatch',
        async open => {
            const page = await open('pellatch');
            const beep = await heardDuring(page, () => pressKeys(page, ['x']));
            assertPlayedWhole(beep);
            assertSameTones(beep.tones, replay('pellatch', ['x']).tones);
        },
    ],
    // A tap on the picture is the key that "press any key" waits for. WebKitGTK's WebDriver
    // has no touch: there the tap is the mouse's, pointer events with pointerType "mouse".
    'the first tap on a touch page starts sound': [
        'trelvin',
        async (open, engine) => {
            const page = await open('trelvin', {
                viewport: { width: 390, height: 844 },
                touch: engineAbilities[engine.name].touch,
            });
            await page.tap('#screen');
            await settle(page);
            await page.waitForFunction(() => window.drillStatus.audio === 'running', null, {
                timeout: 15000,
                polling: 20,
            });
            assertPlayedWhole(await heardDuring(page, () => pressKeys(page, wrongAnswer)));
            assertSameTones(
                await page.evaluate(() => window.drillStatus.tones),
                replay('trelvin', [' ', ...wrongAnswer]).tones,
            );
        },
    ],
    "F1 switches the drill's sound off and on": [
        'trelvin',
        async open => {
            const page = await open('trelvin');
            await pressKeys(page, [' ', 'F1', ...wrongAnswer]); // off: the wrong answer is silent
            assert.deepEqual(await page.evaluate(() => window.drillStatus.tones), []);
            const tune = await heardDuring(page, () => pressKeys(page, ['F1', ...wrongAnswer]));
            assertPlayedWhole(tune);
            assertSameTones(
                tune.tones,
                replay('trelvin', [' ', 'F1', ...wrongAnswer, 'F1', ...wrongAnswer]).tones,
            );
        },
    ],
    // Muted through the page's gain alone: the beep is scheduled, and silent.
    "the page's mute silences the beep and unmuting brings it back": [
        'pellatch',
        async open => {
            const page = await open('pellatch');
            await page.click('#sound'); // a click: sound starts, muted
            assert.equal(
                await page.evaluate(() => document.getElementById('sound').getAttribute('aria-pressed')),
                'false',
            );
            await page.waitForFunction(() => window.drillStatus.audio === 'running', null, {
                timeout: 15000,
                polling: 20,
            });
            assertPlayedWhole(await heardDuring(page, () => pressKeys(page, ['x'])), { muted: true });
            await page.click('#sound');
            assertPlayedWhole(await heardDuring(page, () => pressKeys(page, ['x'])));
            assertSameTones(
                await page.evaluate(() => window.drillStatus.tones),
                replay('pellatch', ['x', 'x']).tones,
            );
        },
    ],
};

for (const engineName of engines) {
    describe(`sound in ${engineName}`, () => {
        let engine;
        before(async () => {
            engine = await launchEngine(engineName, { env: sound.env });
        });
        after(async () => {
            await engine?.close();
        });
        for (const [name, [drill, run]] of Object.entries(cases)) {
            test(name, { skip: !drills.includes(drill) && `no ${drill} in this site` }, async () => {
                let page = null;
                const open = async (name, options) => {
                    page = await engine.newPage(options);
                    await page.goto(pageUrl(`${name}.html`, `?clock=${clock}`));
                    await settle(page);
                    return page;
                };
                try {
                    await run(open, engine);
                    assert.deepEqual(await page.problems(), []);
                } finally {
                    await page?.close();
                }
            });
        }
    });
}
