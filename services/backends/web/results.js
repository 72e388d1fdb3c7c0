// How the student did, in the page: the graded questions of each session kept in the browser's
// local storage (per drill) until they are saved or copied, so that a reload, a stray key or
// "Start again" loses none; the end line lists the sessions not yet saved and saves or copies
// them together, as one CSV file named for the drill, the student and the first session's
// start. The learning platform, inside a package, is platform.js's.
//
// The C++ side (web.cpp) calls Module.drillResults: resumeState and student before the drill
// starts, start, record for each graded question, end at the drill's own end.
Module.drillResults = (() => {
    const platform = Module.drillPlatform;
    const drill = document.body.dataset.drill || 'drill';
    const storageKey = `drill-results:${drill}`; // the sessions not yet saved: [{ id, started, header, rows, summary }]
    const nameKey = 'drill-student-name'; // the name typed last, offered next time
    const namedInAddress = (new URLSearchParams(window.location.search).get('student') || '').trim();

    let session = null; // this page's session, as stored
    const saved = new Set(); // the ids of sessions saved or copied from this page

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
        const list = stored().filter(entry => !saved.has(entry.id) && (!session || entry.id !== session.id));
        if (session && session.rows.length && !saved.has(session.id)) list.push(session);
        return list.sort((a, b) => a.started - b.started);
    }
    function keep() {
        if (!session.rows.length) return; // nothing graded: nothing to keep
        store([...stored().filter(entry => entry.id !== session.id), session]);
    }
    function forget(ids) {
        for (const id of ids) saved.add(id);
        store(stored().filter(entry => !ids.includes(entry.id)));
    }

    // ---- Whose results ----

    // The platform's learner (name and id), else the page's ?student=NAME, else '' (the end
    // line then asks).
    function student() {
        const learner = platform.learner();
        if (learner)
            return learner.name && learner.id
                ? `${learner.name} (${learner.id})`
                : learner.name || learner.id;
        return namedInAddress;
    }

    const csvField = text => (/[",\r\n]/.test(text) ? `"${text.replace(/"/g, '""')}"` : text);
    // A row whose student field is empty gets the name typed at the end line.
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

    // ---- The end line ----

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
            return navigator.clipboard.writeText(text).then(
                () => true,
                () => fallback(),
            );
        return Promise.resolve(fallback());
    }

    const clock = started => {
        const t = new Date(started);
        return `${two(t.getHours())}:${two(t.getMinutes())}`;
    };
    // The sessions other than this one, as the end line names them.
    function earlierText(sessions) {
        const earlier = sessions.filter(entry => !session || entry.id !== session.id);
        if (!earlier.length) return '';
        const each = earlier.map(
            entry =>
                `${clock(entry.started)}, ${entry.rows.length} question${entry.rows.length === 1 ? '' : 's'}` +
                (entry.summary === null ? ', left before the end' : ''),
        );
        const current = sessions.length > earlier.length ? 'this session and ' : '';
        return `Not saved yet: ${current}${earlier.length} earlier (${each.join('; ')}).`;
    }

    function showEnd(summary) {
        const endLine = document.getElementById('end');
        if (!endLine) return;
        const before = document.getElementById('results');
        if (before) before.remove();
        const line = document.createElement('span');
        line.id = 'results';
        const text = document.createElement('span');
        text.id = 'results-summary';
        text.textContent = summary ? (/[.!?]$/.test(summary) ? summary : `${summary}.`) : '';
        line.append(' ', text);
        const sessions = unsaved();
        const endText = document.getElementById('end-text');
        if (endText) endText.after(line);
        else endLine.prepend(line);
        if (!sessions.length) return;

        const others = document.createElement('span');
        others.id = 'unsaved';
        others.textContent = earlierText(sessions);
        const known = student();
        let nameBox = null;
        const label = document.createElement('label');
        if (!known) {
            nameBox = document.createElement('input');
            nameBox.id = 'student-name';
            nameBox.autocomplete = 'name';
            nameBox.maxLength = 100;
            try {
                nameBox.value = localStorage.getItem(nameKey) || '';
            } catch {
                // no name kept
            }
            label.append('Your name ', nameBox);
        }
        const copy = document.createElement('button');
        copy.type = 'button';
        copy.id = 'copy-results';
        copy.textContent = 'Copy results';
        const save = document.createElement('button');
        save.type = 'button';
        save.id = 'save-results';
        save.textContent = 'Save results';
        const said = document.createElement('span');
        said.id = 'results-said';
        said.setAttribute('role', 'status');

        // The name to put on the results, or null (asked for) when there is none.
        function name(required) {
            if (known) return known;
            const typed = nameBox.value.trim();
            if (!typed && required) {
                said.textContent = 'Type your name first.';
                nameBox.focus();
                return null;
            }
            try {
                if (typed) localStorage.setItem(nameKey, typed);
            } catch {
                // kept for this page only
            }
            return typed;
        }
        function done(message) {
            forget(sessions.map(entry => entry.id));
            said.textContent = message;
            others.textContent = '';
        }
        copy.addEventListener('click', () => {
            const who = name(false);
            copyText(csvOf(sessions, who)).then(copied => {
                if (copied) done('Copied.');
                else said.textContent = 'Copying is not allowed here: save instead.';
            });
        });
        function saveAll() {
            const who = name(true);
            if (who === null) return;
            const link = document.createElement('a');
            // With a byte-order mark, so that spreadsheets read it as UTF-8.
            link.href = URL.createObjectURL(
                new Blob([`\uFEFF${csvOf(sessions, who)}`], { type: 'text/csv;charset=utf-8' }),
            );
            link.download = fileName(who, sessions[0].started);
            link.click();
            setTimeout(() => URL.revokeObjectURL(link.href), 0);
            done(`Saved as ${link.download}.`);
        }
        save.addEventListener('click', saveAll);
        if (nameBox)
            nameBox.addEventListener('keydown', event => {
                if (event.key === 'Enter') saveAll();
            });
        line.append(' ', others, ' ', ...(nameBox ? [label, ' '] : []), copy, ' ', save, ' ', said);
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
    }

    function end({ summary, resume }) {
        session.summary = summary;
        keep();
        platform.end({ resume });
        showEnd(summary);
    }

    // "Start again" (the link, or Enter at the end line): the same page again, its address and
    // query as they are; inside a platform, the same session goes on.
    const again = document.getElementById('again');
    if (again)
        again.addEventListener('click', event => {
            event.preventDefault();
            platform.restart();
            window.location.reload();
        });

    // What tests read: this session's CSV, and the sessions not yet saved.
    window.drillResults = { csv: () => (session ? csvOf([session], '') : ''), unsaved: () => unsaved() };

    return { resumeState: () => platform.resumeState(), student, start, record, end };
})();
