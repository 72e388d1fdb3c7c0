// How the student did, in the page: the graded questions of each session kept in the browser's
// local storage (per drill) until they are saved or copied, so that a reload, a stray key or
// "Start again" loses none, and their CSV: one file for the sessions saved together, named for
// the drill, the student and the first session's start. The learning platform, inside a
// package, is platform.js's (used here), as is the class's results server, class_server.js's;
// the end line that offers the sessions is end.js's.
//
// The C++ side (web.cpp) calls Module.drillResults: resumeState and student before the drill
// starts, start, record for each graded question, end at the drill's own end. end.js calls
// current, unsaved, student, csv, fileName and saved for the end line, restart for Start again.
Module.drillResults = (() => {
    const platform = Module.drillPlatform;
    const classServer = Module.drillClass;
    const drill = document.body.dataset.drill || 'drill';
    const storageKey = `drill-results:${drill}`; // the sessions not yet saved: [{ id, started, header, rows, summary }]
    const namedInAddress = (new URLSearchParams(window.location.search).get('student') || '').trim();

    let session = null; // this page's session, as stored
    const savedIds = new Set(); // the ids of sessions saved or copied from this page

    // ---- The browser's storage (a browser that refuses it still has this page's session) ----

    function stored() {
        try {
            const list = JSON.parse(localStorage.getItem(storageKey) || '[]');
            return Array.isArray(list) ? list.filter(entry => entry && Array.isArray(entry.rows)) : [];
        } catch {
            return [];
        }
    }
    function store(list) {
        try {
            if (list.length) localStorage.setItem(storageKey, JSON.stringify(list));
            else localStorage.removeItem(storageKey);
        } catch {
            // full or refused: the end line still offers this page's session
        }
    }
    // Every session not yet saved, oldest first, this page's among them.
    function unsaved() {
        const list = stored().filter(
            entry => !savedIds.has(entry.id) && (!session || entry.id !== session.id),
        );
        if (session && session.rows.length && !savedIds.has(session.id)) list.push(session);
        return list.sort((a, b) => a.started - b.started);
    }
    function keep() {
        if (!session.rows.length) return; // nothing graded: nothing to keep
        store([...stored().filter(entry => entry.id !== session.id), session]);
    }
    // These sessions were saved or copied: they are offered no more.
    function saved(ids) {
        for (const id of ids) savedIds.add(id);
        store(stored().filter(entry => !ids.includes(entry.id)));
    }

    // ---- Whose results ----

    // The platform's learner (name and id), else the page's ?student=NAME, else the name given
    // for the class's results server, else '' (the end line then asks).
    function student() {
        const learner = platform.learner();
        if (learner)
            return learner.name && learner.id
                ? `${learner.name} (${learner.id})`
                : learner.name || learner.id;
        return namedInAddress || classServer.name();
    }

    // A row whose student field is empty gets the name typed at the end line, written as every
    // results writer writes a field (csvField, from services/results/csv.mjs).
    function withName(row, header, name) {
        if (!name || !header.startsWith('time,student,')) return row;
        return row.replace(/^([^,"\r\n]*),,/, (_whole, time) => `${time},${csvField(name)},`);
    }
    function csvOf(sessions, name) {
        const header = (session && session.header) || (sessions[0] && sessions[0].header) || '';
        let text = header;
        for (const entry of sessions) {
            if (entry.header !== header) text += entry.header; // a session of an older page
            for (const row of entry.rows) text += withName(row, entry.header, name);
        }
        return text;
    }

    const two = value => String(value).padStart(2, '0');
    // DRILL-STUDENT-YYYYMMDD-HHMMSS.csv: letters and digits of the name, dashes between them.
    function fileName(name, started) {
        const safe = name
            .normalize('NFKC')
            .replace(/[^\p{L}\p{N}]+/gu, '-')
            .replace(/^-+|-+$/g, '')
            .slice(0, 60);
        const t = new Date(started);
        const stamp =
            `${t.getFullYear()}${two(t.getMonth() + 1)}${two(t.getDate())}-` +
            `${two(t.getHours())}${two(t.getMinutes())}${two(t.getSeconds())}`;
        return `${drill}-${safe || 'student'}-${stamp}.csv`;
    }

    // ---- From the drill ----

    function start({ header }) {
        session = {
            id: `${Date.now()}-${Math.random().toString(36).slice(2)}`,
            started: Date.now(),
            header,
            rows: [],
            summary: null,
        };
        platform.start();
    }

    function record(graded) {
        session.rows.push(graded.row);
        keep();
        platform.record(graded);
        classServer.record(graded);
    }

    function end({ summary, resume }) {
        session.summary = summary;
        keep();
        platform.end({ resume });
    }

    // This page's session (null before the drill starts): { id, started, header, rows, summary },
    // summary null until the drill's own end.
    const current = () => session;
    // The page is about to start again: inside a platform, the same session goes on.
    const restart = () => platform.restart();

    // What tests read: this session's CSV, and the sessions not yet saved.
    window.drillResults = { csv: () => (session ? csvOf([session], '') : ''), unsaved: () => unsaved() };

    return {
        resumeState: () => platform.resumeState(),
        student,
        start,
        record,
        end,
        current,
        unsaved,
        csv: csvOf,
        fileName,
        saved,
        restart,
    };
})();
