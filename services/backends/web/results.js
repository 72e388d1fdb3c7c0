// How the student did, in the page: the graded questions kept in memory for the end line's
// "Copy results" and "Save results" (nothing is stored in the browser: lab machines are
// shared), and reported to a learning platform's SCORM run-time when the page finds one
// (SCORM 2004's API_1484_11 first, then SCORM 1.2's API). The C++ side (web.cpp, which holds
// the calls' contract) asks Module.drillResults for resumeState and student before the drill
// starts, then calls start, record for each graded question, and end at the drill's own end.
// A platform that refuses a call or throws never stops the drill: one console warning.
Module.drillResults = (() => {
    let drill = '';
    let csv = ''; // the header row, then a row a graded question
    let startedAt = new Date();
    let total = 0;
    let lastGraded = null; // the last record the drill gave
    let platform = null; // { version: '2004' or '1.2', api, passing: the platform's passing mark as text or null, open }

    // ---- The learning platform ----

    // The standards' search: the window's own chain of parents, then its opener's.
    function findApi(name, hops) {
        function upFrom(start) {
            let win = start;
            for (let hop = 0; win && hop <= hops; hop++) {
                try {
                    if (win[name]) return win[name];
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

    let warned = false;
    function warn(what) {
        if (warned) return;
        warned = true;
        console.warn(`${drill}: the learning platform did not take ${what}; the drill goes on, reporting what it can`);
    }

    // One call of the platform's API; "false", or an exception, is warned of once.
    function call(method, ...args) {
        try {
            const result = platform.api[method](...args);
            if (result === false || result === 'false') {
                let code = '';
                try {
                    code = platform.api[platform.version === '2004' ? 'GetLastError' : 'LMSGetLastError']();
                } catch {
                    // no error code to add
                }
                warn(`${method}(${args.join(', ')})${code ? ` (error ${code})` : ''}`);
            }
            return result;
        } catch (error) {
            warn(`${method}(${args.join(', ')}) (${error && error.message ? error.message : error})`);
            return '';
        }
    }

    const element = {
        '2004': { get: 'GetValue', set: 'SetValue', commit: 'Commit', finish: 'Terminate', status: 'cmi.completion_status',
                  score: 'cmi.score', interactions: 'cmi.interactions', response: 'learner_response',
                  wrong: 'incorrect', sessionTime: 'cmi.session_time', exit: 'cmi.exit', normalExit: 'normal' },
        '1.2': { get: 'LMSGetValue', set: 'LMSSetValue', commit: 'LMSCommit', finish: 'LMSFinish', status: 'cmi.core.lesson_status',
                 score: 'cmi.core.score', interactions: 'cmi.interactions', response: 'student_response',
                 wrong: 'wrong', sessionTime: 'cmi.core.session_time', exit: 'cmi.core.exit', normalExit: '' },
    };
    const get = (name) => call(element[platform.version].get, name);
    const set = (name, value) => call(element[platform.version].set, name, String(value));

    function connect() {
        const api2004 = findApi('API_1484_11', 500);
        const api12 = api2004 ? null : findApi('API', 7);
        if (!api2004 && !api12) return;
        platform = { version: api2004 ? '2004' : '1.2', api: api2004 || api12, passing: null, open: false };
        const names = element[platform.version];
        const opened = call(platform.version === '2004' ? 'Initialize' : 'LMSInitialize', '');
        if (opened !== true && opened !== 'true') {
            platform = null; // nothing more is reported to a run-time that did not open
            return;
        }
        platform.open = true;
        // The platform is the list of activities here: a package holds no index to go back to.
        const toList = document.getElementById('to-list');
        if (toList) {
            toList.hidden = true;
            toList.removeAttribute('href');
        }
        // The score that passes, as the platform gives it: 2004 a fraction, 1.2 a percentage.
        const passing = platform.version === '2004' ? get('cmi.scaled_passing_score') : get('cmi.student_data.mastery_score');
        if (typeof passing === 'string' && passing.trim() !== '') platform.passing = passing.trim();
        set(names.status, 'incomplete');
        call(names.commit, '');
    }

    // A typed number as the standards' decimal (digits before any point, no exponent), or null.
    function decimal(text) {
        if (!/^\s*-?[0-9.]*([eE][-+]?[0-9]+)?\s*$/.test(text) || !/[0-9]/.test(text)) return null;
        const value = Number(text);
        if (!Number.isFinite(value)) return null;
        const plain = String(value);
        return /e/i.test(plain) ? null : plain;
    }

    // One graded question as the drill placed it in its round, with the round's score.
    function report(graded) {
        const names = element[platform.version];
        const n = total - 1;
        const base = `${names.interactions}.${n}`;
        set(`${base}.id`, graded.id);
        const number = graded.type === 'numeric' ? decimal(graded.response) : null;
        set(`${base}.type`, number !== null ? 'numeric' : 'fill-in');
        const response = number !== null ? number : graded.response;
        if (response !== '') set(`${base}.${names.response}`, response);
        set(`${base}.result`, graded.right ? 'correct' : names.wrong);
        set(`${names.score}.min`, graded.score.min);
        set(`${names.score}.max`, graded.score.max);
        set(`${names.score}.raw`, graded.score.raw);
        if (platform.version === '2004') set('cmi.score.scaled', graded.score.scaled);
        call(names.commit, '');
    }

    // Elapsed time in each standard's form: 2004 an ISO 8601 duration, 1.2 HHHH:MM:SS.SS.
    function sessionTime() {
        const centiseconds = Math.max(0, Math.round((Date.now() - startedAt.getTime()) / 10));
        const hours = Math.floor(centiseconds / 360000);
        const minutes = Math.floor(centiseconds / 6000) % 60;
        const seconds = (centiseconds % 6000) / 100;
        if (platform.version === '2004') return `PT${hours}H${minutes}M${seconds}S`;
        const two = (value) => String(Math.floor(value)).padStart(2, '0');
        return `${two(hours)}:${two(minutes)}:${two(seconds)}.${String(centiseconds % 100).padStart(2, '0')}`;
    }

    function finish(ownEnd) {
        if (!platform || !platform.open) return;
        const names = element[platform.version];
        // The drill compares its score with the platform's mark, else with the page's own.
        let passed = lastGraded ? lastGraded.passed : null;
        if (platform.passing !== null && Module.drillPasses) passed = Module.drillPasses(platform.passing, platform.version === '2004');
        if (platform.version === '2004') {
            set('cmi.completion_status', ownEnd ? 'completed' : 'incomplete');
            if (ownEnd && passed !== null) set('cmi.success_status', passed ? 'passed' : 'failed');
        } else {
            set('cmi.core.lesson_status', !ownEnd ? 'incomplete' : passed === null ? 'completed' : passed ? 'passed' : 'failed');
        }
        set(names.sessionTime, sessionTime());
        set(names.exit, ownEnd ? names.normalExit : 'suspend');
        call(names.commit, '');
        call(names.finish, '');
        platform.open = false;
    }

    // Left before the drill's own end: a session to take up again.
    window.addEventListener('pagehide', () => finish(false));

    // ---- The end line ----

    function fileName() {
        const two = (value) => String(value).padStart(2, '0');
        const t = startedAt;
        return `${drill}-results-${t.getFullYear()}-${two(t.getMonth() + 1)}-${two(t.getDate())}-` +
               `${two(t.getHours())}${two(t.getMinutes())}.csv`;
    }

    function copyText(text) {
        const fallback = () => {
            const box = document.createElement('textarea');
            box.value = text;
            box.style.position = 'fixed';
            box.style.opacity = '0';
            document.body.append(box);
            box.select();
            const copied = document.execCommand('copy');
            box.remove();
            return copied;
        };
        if (navigator.clipboard && window.isSecureContext)
            return navigator.clipboard.writeText(text).then(() => true, () => fallback());
        return Promise.resolve(fallback());
    }

    function showEnd(summary) {
        const endLine = document.getElementById('end');
        if (!endLine || !summary) return;
        const line = document.createElement('span');
        line.id = 'results';
        const text = document.createElement('span');
        text.id = 'results-summary';
        text.textContent = summary;
        const copy = document.createElement('button');
        copy.type = 'button';
        copy.id = 'copy-results';
        copy.textContent = 'Copy results';
        copy.addEventListener('click', () => {
            copyText(csv).then((copied) => {
                copy.textContent = copied ? 'Copied' : 'Copy results (not allowed here)';
            });
        });
        const save = document.createElement('button');
        save.type = 'button';
        save.id = 'save-results';
        save.textContent = 'Save results';
        save.addEventListener('click', () => {
            const link = document.createElement('a');
            link.href = URL.createObjectURL(new Blob([csv], { type: 'text/csv;charset=utf-8' }));
            link.download = fileName();
            link.click();
            setTimeout(() => URL.revokeObjectURL(link.href), 0);
        });
        line.append(' ', text, ' ', copy, ' ', save);
        const endText = document.getElementById('end-text');
        if (endText) endText.after(line);
        else endLine.prepend(line);
    }

    // ---- From the drill ----

    // Nothing is kept between visits yet: every start is a fresh round.
    function resumeState() {
        return '';
    }

    function student() {
        return '';
    }

    function start(round) {
        drill = round.drill;
        csv = round.header;
        startedAt = new Date();
        connect();
    }

    function record(graded) {
        csv += graded.row;
        total++;
        lastGraded = graded;
        if (platform && platform.open) report(graded);
    }

    function end(ending) {
        finish(true);
        showEnd(ending.summary);
    }

    // What tests read: the CSV as it stands.
    window.drillResults = { csv: () => csv };

    return { resumeState, student, start, record, end };
})();
