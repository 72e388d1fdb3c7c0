// The learning platform's run-time, for a page inside a SCORM package: make_scorm.mjs marks
// each package's copy of the page with its standard (<body data-scorm="1.2"> or "2004"), and
// the page then speaks that standard's interface alone (1.2: API, 2004: API_1484_11). A page
// outside a package reports nowhere.
//
// One attempt can span several page loads: a launch that resumes (cmi.entry "resume") hands
// the drill its suspend_data and appends interactions after those already there; "Start again"
// reloads the page inside the same open session (nothing is terminated until the page is really
// left); a page shown again from the back-forward cache reloads itself and resumes. What was
// reported is never lowered: neither the score nor the status of a finished round.
//
// results.js calls it: resumeState and learner before the drill starts, start, record for each
// graded question (its score, status and suspend state from the drill), end, and restart for
// "Start again". A platform that refuses a call or throws never stops the drill: one warning.
Module.drillPlatform = (() => {
    const version = document.body.dataset.scorm || null; // '1.2', '2004', or null outside a package
    const drill = document.body.dataset.drill || 'drill';
    const restartKey = `drill-platform-restart:${drill}`; // in sessionStorage across a "Start again" reload
    const interactionLimit = 250; // what both standards oblige a platform to keep

    // Each standard's calls, elements and vocabularies.
    const standards = {
        1.2: {
            apiName: 'API',
            hops: 7,
            initialize: 'LMSInitialize',
            finish: 'LMSFinish',
            get: 'LMSGetValue',
            set: 'LMSSetValue',
            commit: 'LMSCommit',
            lastError: 'LMSGetLastError',
            entry: 'cmi.core.entry',
            learnerName: 'cmi.core.student_name',
            learnerId: 'cmi.core.student_id',
            passing: 'cmi.student_data.mastery_score',
            score: 'cmi.core.score',
            sessionTime: 'cmi.core.session_time',
            exit: 'cmi.core.exit',
            response: 'student_response',
            wrong: 'wrong',
        },
        2004: {
            apiName: 'API_1484_11',
            hops: 500,
            initialize: 'Initialize',
            finish: 'Terminate',
            get: 'GetValue',
            set: 'SetValue',
            commit: 'Commit',
            lastError: 'GetLastError',
            entry: 'cmi.entry',
            learnerName: 'cmi.learner_name',
            learnerId: 'cmi.learner_id',
            passing: 'cmi.scaled_passing_score',
            score: 'cmi.score',
            sessionTime: 'cmi.session_time',
            exit: 'cmi.exit',
            response: 'learner_response',
            wrong: 'incorrect',
        },
    };
    const names = version ? standards[version] : null;
    // How far along each status is: a status is only ever moved up.
    const lessonRanks = { 'not attempted': 0, browsed: 0, incomplete: 1, completed: 2, failed: 2, passed: 3 };
    const completionRanks = { unknown: 0, 'not attempted': 0, incomplete: 1, completed: 2 };
    const successRanks = { unknown: 0, failed: 1, passed: 2 };

    let api = null;
    let open = false;
    let sessionStart = Date.now();
    let resume = ''; // the state the drill takes up, when the attempt goes on
    let learner = null; // { name, id }, as the platform knows the learner
    let passing = null; // the platform's passing value as it gave it (text), or null
    let interactionBase = 0; // interactions the attempt held before this page
    let interactionsWritten = 0;
    let interactionsFull = false;
    let lastRecordAt = Date.now();
    // What the attempt shows now (read at the start, raised by this page).
    const shown = {
        lesson: 'not attempted',
        completion: 'unknown',
        success: 'unknown',
        score: null,
        progress: null,
    };

    // ---- Calls ----

    let warned = false;
    function warn(what) {
        if (warned) return;
        warned = true;
        console.warn(
            `${drill}: the learning platform did not take ${what}; the drill goes on, reporting what it can`,
        );
    }

    function errorCode() {
        try {
            return String(api[names.lastError]());
        } catch {
            return '';
        }
    }

    // One call of the platform's API; "false", or an exception, is warned of once.
    function call(method, ...args) {
        try {
            const result = api[method](...args);
            if (result === false || result === 'false') {
                const code = errorCode();
                warn(`${method}(${args.join(', ')})${code ? ` (error ${code})` : ''}`);
            }
            return result;
        } catch (error) {
            warn(`${method}(${args.join(', ')}) (${error && error.message ? error.message : error})`);
            return '';
        }
    }
    const accepted = result => result === true || result === 'true';
    const get = element => {
        const value = call(names.get, element);
        return typeof value === 'string' ? value : value == null ? '' : String(value);
    };
    const set = (element, value) => accepted(call(names.set, element, String(value)));
    const commit = () => call(names.commit, '');

    // The standards' search: the window's own chain of parents, then its opener's.
    function findApi() {
        function upFrom(start) {
            let win = start;
            for (let hop = 0; win && hop <= names.hops; hop++) {
                try {
                    if (win[names.apiName]) return win[names.apiName];
                } catch {
                    return null; // a window of another origin: nothing further up is reachable
                }
                if (!win.parent || win.parent === win) return null;
                win = win.parent;
            }
            return null;
        }
        let opener = null;
        try {
            opener = window.opener;
        } catch {
            // no opener to look in
        }
        return upFrom(window) || (opener ? upFrom(opener) : null);
    }

    // ---- Values in the standards' forms ----

    // A number as a plain decimal (no exponent), at most seven places.
    function decimalText(value) {
        const number = Number(value);
        if (!Number.isFinite(number)) return null;
        return number.toFixed(7).replace(/\.?0+$/, '') || '0';
    }
    // The exact decimal of a number typed or shown in decimal or exponent form ("25E6" is
    // 25000000, "6E-05" 0.00006, "-.5" -0.5), worked on its digits so nothing is rounded; null
    // for a text that is no number ("1.2.3", ".", "").
    function exactDecimal(text) {
        const match = /^\s*([+-]?)(\d*)(?:\.(\d*))?(?:[eE]([+-]?\d{1,4}))?\s*$/.exec(text);
        if (!match || `${match[2]}${match[3] || ''}` === '') return null;
        const sign = match[1];
        const whole = match[2];
        const fraction = match[3] || '';
        const exponent = match[4] || '0';
        let digits = whole + fraction;
        let point = whole.length + Number(exponent);
        if (point < 0) {
            digits = '0'.repeat(-point) + digits;
            point = 0;
        }
        if (point > digits.length) digits += '0'.repeat(point - digits.length);
        const wholePart = digits.slice(0, point).replace(/^0+/, '') || '0';
        const places = digits.slice(point).replace(/0+$/, '');
        const value = places ? `${wholePart}.${places}` : wholePart;
        return sign === '-' && value !== '0' ? `-${value}` : value;
    }
    // A decimal a numeric interaction takes: at most ten digits before the point and seven
    // after (the standards' real(10,7)).
    const fitsReal = decimal => decimal !== null && /^-?\d{1,10}(\.\d{1,7})?$/.test(decimal);
    // The number of an expected answer as the drill shows it ("6200 Ω", "4.17 VOLTS",
    // "2.5E+07"), or null.
    function expectedDecimal(text) {
        const match = /^\s*(\S+)(\s+[^\s\d.]+)?\s*$/u.exec(text);
        return match ? exactDecimal(match[1]) : null;
    }
    const two = value => String(Math.floor(value)).padStart(2, '0');
    // A span of milliseconds: 2004 an ISO 8601 duration, 1.2 HHHH:MM:SS.SS.
    function span(milliseconds) {
        const centiseconds = Math.max(0, Math.round(milliseconds / 10));
        const hours = Math.floor(centiseconds / 360000);
        const minutes = Math.floor(centiseconds / 6000) % 60;
        const seconds = centiseconds % 6000;
        if (version === '2004') return `PT${hours}H${minutes}M${seconds / 100}S`;
        return `${two(hours)}:${two(minutes)}:${two(seconds / 100)}.${String(seconds % 100).padStart(2, '0')}`;
    }
    // A moment: 2004 a date and time with its offset, 1.2 the time of day. 2004's time type
    // takes an offset only after a fraction of a second ("…T22:42:16.25+01:00").
    function moment(date) {
        const clock = `${two(date.getHours())}:${two(date.getMinutes())}:${two(date.getSeconds())}`;
        if (version === '1.2') return clock;
        const offset = -date.getTimezoneOffset();
        const zone = `${offset < 0 ? '-' : '+'}${two(Math.abs(offset) / 60)}:${two(Math.abs(offset) % 60)}`;
        const fraction = two(date.getMilliseconds() / 10);
        return `${date.getFullYear()}-${two(date.getMonth() + 1)}-${two(date.getDate())}T${clock}.${fraction}${zone}`;
    }
    const characters = (text, limit) => [...String(text)].slice(0, limit).join('');

    // ---- The session ----

    // A "Start again" reload within an open session: the session is still open when the platform
    // answers a read without an error.
    function takeRestart() {
        let marker = null;
        try {
            marker = JSON.parse(sessionStorage.getItem(restartKey) || 'null');
            sessionStorage.removeItem(restartKey);
        } catch {
            return false;
        }
        if (!marker) return false;
        try {
            api[names.get](names.entry);
        } catch {
            return false;
        }
        if (errorCode() !== '0') return false;
        sessionStart = Number(marker.started) || sessionStart;
        return true;
    }

    function connect() {
        if (!version) return;
        // The platform is the list of activities here: a package holds no index to go back to.
        const toList = document.getElementById('to-list');
        if (toList) {
            toList.hidden = true;
            toList.removeAttribute('href');
        }
        api = findApi();
        if (!api) return;
        const restarted = takeRestart();
        if (!restarted && !accepted(call(names.initialize, ''))) {
            api = null; // nothing more is reported to a run-time that did not open
            return;
        }
        open = true;
        const entry = get(names.entry);
        if (restarted || entry === 'resume') resume = get('cmi.suspend_data');
        const name = get(names.learnerName).trim();
        const id = get(names.learnerId).trim();
        if (name || id) learner = { name, id };
        const passingText = get(names.passing).trim();
        if (passingText !== '' && Number.isFinite(Number(passingText))) passing = passingText;
        interactionBase = Math.max(0, Number.parseInt(get('cmi.interactions._count'), 10) || 0);
        if (version === '1.2') {
            shown.lesson = get('cmi.core.lesson_status') || 'not attempted';
        } else {
            shown.completion = get('cmi.completion_status') || 'unknown';
            shown.success = get('cmi.success_status') || 'unknown';
        }
        const score = get(version === '1.2' ? 'cmi.core.score.raw' : 'cmi.score.scaled').trim();
        if (score !== '' && Number.isFinite(Number(score))) shown.score = Number(score);
        if (version === '2004') {
            const progress = get('cmi.progress_measure').trim();
            if (progress !== '' && Number.isFinite(Number(progress))) shown.progress = Number(progress);
        }
        lastRecordAt = Date.now();
    }

    // Each status is moved only up: a finished round's status is never taken back.
    function raiseStatus(completed, passed) {
        if (version === '1.2') {
            const status = !completed
                ? 'incomplete'
                : passed === null
                  ? 'completed'
                  : passed
                    ? 'passed'
                    : 'failed';
            if (
                (lessonRanks[status] || 0) > (lessonRanks[shown.lesson] || 0) &&
                set('cmi.core.lesson_status', status)
            )
                shown.lesson = status;
            return;
        }
        const completion = completed ? 'completed' : 'incomplete';
        if (
            (completionRanks[completion] || 0) > (completionRanks[shown.completion] || 0) &&
            set('cmi.completion_status', completion)
        )
            shown.completion = completion;
        if (!completed || passed === null) return;
        const success = passed ? 'passed' : 'failed';
        if (
            (successRanks[success] || 0) > (successRanks[shown.success] || 0) &&
            set('cmi.success_status', success)
        )
            shown.success = success;
    }

    // The drill's score, as it gave it, unless the attempt already shows a higher one; whether
    // the score shown passes, compared as the platform compares (1.2: raw with the mastery
    // score, 2004: scaled with the scaled passing score), or the drill's own verdict when the
    // platform gives no passing value.
    function reportScore(score, builtInPassed) {
        const raw = decimalText(score.raw);
        const scaled = decimalText(score.scaled);
        const compared = version === '1.2' ? raw : scaled;
        if (compared === null) return builtInPassed;
        if (shown.score === null || Number(compared) >= shown.score) {
            if (raw !== null) set(`${names.score}.raw`, raw);
            if (decimalText(score.min) !== null) set(`${names.score}.min`, decimalText(score.min));
            if (decimalText(score.max) !== null) set(`${names.score}.max`, decimalText(score.max));
            if (version === '2004') set('cmi.score.scaled', scaled);
            shown.score = Number(compared);
        }
        if (passing === null) return builtInPassed;
        return shown.score >= Number(passing);
    }

    // A text a fill-in interaction takes as one of its strings: within the standard's 250
    // characters (255 in 1.2), and in 2004 with a language tag before a text that starts with a
    // brace, which would read as one.
    function fillInText(text) {
        if (version === '1.2') return characters(text, 255);
        const kept = characters(text, 250);
        return kept.startsWith('{') ? `{lang=en}${kept}` : kept;
    }

    // What an interaction holds of a graded question: a numeric one takes the answer and the
    // expected answer as exact decimals; an answer that is no number such decimal (a typed
    // "1.2.3", an empty line), or keys pressed, makes it a fill-in one, recorded as typed.
    function interactionOf(record) {
        const typed = String(record.response == null ? '' : record.response);
        const shown = String(record.expected == null ? '' : record.expected);
        if (record.type === 'numeric') {
            const response = exactDecimal(typed);
            const expected = expectedDecimal(shown);
            if (fitsReal(response) && fitsReal(expected))
                return {
                    type: 'numeric',
                    response,
                    pattern: version === '2004' ? `${expected}[:]${expected}` : expected,
                };
            const plain = expected !== null ? expected : shown;
            return { type: 'fill-in', response: fillInText(typed), pattern: fillInText(plain) };
        }
        return { type: 'fill-in', response: fillInText(typed), pattern: fillInText(shown) };
    }

    function writeInteraction(record, now) {
        if (interactionsFull) return;
        const index = interactionBase + interactionsWritten;
        const base = `cmi.interactions.${index}`;
        if (!set(`${base}.id`, characters(record.id, version === '1.2' ? 255 : 4000))) {
            // Full (past the platform's 250, say): the score and status still go on.
            if (index >= interactionLimit) interactionsFull = true;
            return;
        }
        interactionsWritten++;
        const { type, response, pattern } = interactionOf(record);
        set(`${base}.type`, type);
        set(`${base}.${version === '1.2' ? 'time' : 'timestamp'}`, moment(new Date(now)));
        set(`${base}.${names.response}`, response);
        set(`${base}.result`, record.right ? 'correct' : names.wrong);
        set(`${base}.latency`, span(now - lastRecordAt));
        if (pattern !== '') set(`${base}.correct_responses.0.pattern`, pattern);
        if (version === '2004' && record.description)
            set(`${base}.description`, characters(`{lang=en}${record.description}`, 250));
    }

    // ---- From the drill ----

    function start() {
        if (!open) return;
        raiseStatus(false, null); // the attempt has begun (no status is lowered by it)
        commit();
    }

    // 2004's progress: the share of the round answered, never lowered; 1 once a round is done.
    function reportProgress(progress) {
        const text = decimalText(progress);
        if (version !== '2004' || text === null) return;
        if (shown.progress !== null && Number(text) <= shown.progress) return;
        if (set('cmi.progress_measure', text)) shown.progress = Number(text);
    }

    // No score before the round is complete: a platform compares any score with its passing
    // score, and would fail a student who has just begun. Until then 2004 says how far the
    // round has got; passed or failed is decided on a whole round.
    function record(graded) {
        if (!open) return;
        const now = Date.now();
        writeInteraction(graded, now);
        lastRecordAt = now;
        const complete = Boolean(graded.roundComplete);
        if (complete) {
            const passed = reportScore(
                graded.score || {},
                typeof graded.passed === 'boolean' ? graded.passed : null,
            );
            reportProgress(1);
            raiseStatus(true, passed);
        } else {
            reportProgress(graded.progress);
            raiseStatus(false, null);
        }
        if (typeof graded.resume === 'string') set('cmi.suspend_data', graded.resume);
        commit();
    }

    function end(ending) {
        if (!open) return;
        if (typeof ending.resume === 'string') set('cmi.suspend_data', ending.resume);
        commit();
    }

    // "Start again": the page reloads inside this same session, which stays open.
    function restart() {
        if (!open) return;
        commit();
        try {
            sessionStorage.setItem(restartKey, JSON.stringify({ started: sessionStart }));
        } catch {
            // without session storage the reload is a new launch
        }
    }

    function restarting() {
        try {
            return sessionStorage.getItem(restartKey) !== null;
        } catch {
            return false;
        }
    }

    // The page is really left: the session's time, and suspended, as the drill can always go on
    // (with the round it was in, or with the next one), so that the next launch resumes.
    function finish() {
        if (!open) return;
        if (restarting()) {
            commit();
            return;
        }
        set(names.sessionTime, span(Date.now() - sessionStart));
        set(names.exit, 'suspend');
        commit();
        call(names.finish, '');
        open = false;
    }

    window.addEventListener('pagehide', finish);
    // A phone may drop a hidden page without a pagehide: what was set is committed first.
    document.addEventListener('visibilitychange', () => {
        if (open && document.visibilityState === 'hidden') commit();
    });
    // Shown again from the back-forward cache, after its session was finished: a new launch.
    window.addEventListener('pageshow', event => {
        if (event.persisted && version) window.location.reload();
    });

    connect();

    return {
        version,
        resumeState: () => resume,
        learner: () => learner,
        start,
        record,
        end,
        restart,
    };
})();
