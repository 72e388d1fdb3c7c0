// The class's results server (drill-serve), when the page is served by it: the page asks the
// server for its own address (HEAD; drill-serve marks every answer X-Drill-Serve; asked again
// while no answer comes, its records kept meanwhile), asks the student's name once, and sends each graded question to the server as it is made, with
// an id of its own, so that a record sent twice is kept once. Records not yet acknowledged
// wait in the browser's local storage (for every drill of the site together) and are sent
// again when the network is back, or when a page of the site is opened again. From file://,
// another web server or a SCORM package, nothing of this happens.
//
// Uses csv.js's unguardedField. results.js calls record for each graded question and name
// for the student's name; end.js reads state and hears of each change through onChange.
Module.drillClass = (() => {
    const outboxKey = 'drill-class-outbox'; // the records not yet acknowledged: [{ id, fields }]
    const servedKey = 'drill-class-served'; // '1' once a page of this site found the server
    const nameKey = 'drill-student-name'; // the name typed last, offered next time (as the end line's)
    const namedKey = 'drill-class-name'; // the name given in this tab (a reload asks no more)
    const namedInAddress = (new URLSearchParams(window.location.search).get('student') || '').trim();
    const eligible = !document.body.dataset.scorm && /^https?:$/.test(window.location.protocol);
    const longestWait = 10000; // ms between tries while records wait

    // Whether the class's server served the page: null while that is not known (no answer yet,
    // or none to be had: its records then wait, as they would for a server that is away).
    let served = eligible ? null : false;
    let finding = null; // the question being asked
    let asked = false; // whether the name was asked for (or known)
    let name = namedInAddress;
    let sentHere = 0; // records of this page the server acknowledged
    const ownIds = new Set(); // the ids of this page's records
    const listeners = new Set();
    let sending = false;
    let retry = null;
    let delay = 1000;

    // ---- The browser's storage ----

    function outbox() {
        try {
            const list = JSON.parse(localStorage.getItem(outboxKey) || '[]');
            return Array.isArray(list) ? list.filter(entry => entry && entry.id && entry.fields) : [];
        } catch {
            return [];
        }
    }
    let unstored = []; // what the storage refused, kept for this page at least
    function keepOutbox(list) {
        try {
            if (list.length) localStorage.setItem(outboxKey, JSON.stringify(list));
            else localStorage.removeItem(outboxKey);
            unstored = [];
        } catch {
            unstored = list;
        }
    }
    const waiting = () => (unstored.length ? unstored : outbox());
    function remembered(key, value) {
        try {
            if (value === undefined) return localStorage.getItem(key) || '';
            localStorage.setItem(key, value);
        } catch {
            // not kept
        }
        return value;
    }

    function changed() {
        for (const listener of listeners) listener();
    }

    // ---- A record as the server takes it ----

    // The fields of one CSV row (RFC 4180; its line break at the end).
    function csvFields(row) {
        const fields = [];
        let field = '';
        let quoted = false;
        for (let i = 0; i < row.length; i++) {
            const c = row[i];
            if (quoted) {
                if (c === '"' && row[i + 1] === '"') {
                    field += '"';
                    i++;
                } else if (c === '"') quoted = false;
                else field += c;
            } else if (c === '"' && field === '') quoted = true;
            else if (c === ',') {
                fields.push(field);
                field = '';
            } else if (c !== '\r' && c !== '\n') field += c;
        }
        fields.push(field);
        return fields;
    }

    function randomId() {
        const bytes = new Uint8Array(12);
        crypto.getRandomValues(bytes);
        return Array.from(bytes, byte => byte.toString(16).padStart(2, '0')).join('');
    }
    const pageId = randomId(); // with the question's own id, unique for each record

    // ---- Sending ----

    function later(wait) {
        clearTimeout(retry);
        retry = setTimeout(send, wait);
    }

    // Sends what waits, oldest first, one at a time, until nothing does or the server cannot
    // take more now.
    async function send() {
        if (sending) return;
        if (served === null) await find();
        if (served === null) {
            later(delay);
            delay = Math.min(delay * 2, longestWait);
            return;
        }
        if (!served || sending) return;
        sending = true;
        clearTimeout(retry);
        try {
            for (;;) {
                const next = waiting().find(entry => entry.fields.student || name);
                if (!next) break;
                const fields = Object.assign({}, next.fields, { student: next.fields.student || name });
                const abort = new AbortController();
                const timer = setTimeout(() => abort.abort(), 10000);
                let answer;
                try {
                    answer = await fetch('class/records', {
                        method: 'POST',
                        body: new URLSearchParams(fields),
                        cache: 'no-store',
                        signal: abort.signal,
                    });
                } catch {
                    answer = null; // no network, or no server: tried again later
                } finally {
                    clearTimeout(timer);
                }
                if (answer && (answer.ok || answer.status === 400)) {
                    // Kept (or kept before), or a record the server will never take: either way
                    // it waits no more.
                    if (!answer.ok)
                        console.warn(`the class's server refused a record: ${await answer.text()}`);
                    else if (ownIds.has(next.id)) sentHere++;
                    keepOutbox(waiting().filter(entry => entry.id !== next.id));
                    delay = 1000;
                    changed();
                    continue;
                }
                const told = answer ? Number(answer.headers.get('Retry-After')) : 0;
                later(told > 0 ? Math.min(told * 1000, 60000) : delay);
                delay = Math.min(delay * 2, longestWait);
                break;
            }
        } finally {
            sending = false;
        }
    }

    function record(graded) {
        if (served === false) return;
        // The texts themselves, without the apostrophe that guards them in a CSV file (csv.js):
        // the server's export guards them again.
        const [time, student, drill, problem, question, tries, outcome, answer, expected] = csvFields(
            graded.row,
        ).map(unguardedField);
        const id = `${pageId}-${graded.id}`.replace(/[^A-Za-z0-9_-]/g, '_').slice(0, 64);
        ownIds.add(id);
        const fields = {
            id,
            time,
            student: student || name,
            drill,
            problem,
            question,
            tries,
            outcome,
            answer,
            expected,
            round: String(graded.round),
            score: String(graded.score.raw),
        };
        keepOutbox([...waiting(), { id, fields }]);
        changed();
        send();
    }

    // ---- The student's name ----

    // Asks once in this tab, in the page's bar, offering the name typed last; records wait for it.
    function askName() {
        const form = document.createElement('form');
        form.id = 'class-name';
        const label = document.createElement('label');
        const box = document.createElement('input');
        box.id = 'class-name-box';
        box.autocomplete = 'name';
        box.maxLength = 100;
        box.required = true;
        box.value = remembered(nameKey);
        label.append('Your name, for your teacher ', box);
        const button = document.createElement('button');
        button.type = 'submit';
        button.textContent = 'Send my results';
        form.append(label, ' ', button);
        form.addEventListener('submit', event => {
            event.preventDefault();
            const typed = box.value.trim();
            if (!typed) return box.focus();
            name = typed;
            remembered(nameKey, typed);
            try {
                sessionStorage.setItem(namedKey, typed);
            } catch {
                // asked again at a reload
            }
            form.remove();
            document.getElementById('picture').focus();
            changed();
            send();
        });
        const bar = document.getElementById('bar');
        bar.querySelector('h1').after(form);
        Module.drillScreen.layout(); // the bar has grown
        box.focus();
    }

    // ---- Finding the server ----

    // Asks the page's own address once more (the same question in flight is shared).
    function find() {
        if (!finding)
            finding = ask().finally(() => {
                finding = null;
            });
        return finding;
    }
    async function ask() {
        let answer = null;
        // Where the page may be the installed app's copy (a secure address, https or this
        // machine's), which plays with its server away, it takes the site's answer it
        // remembers without asking again: asking a server that is away is an error in the
        // console, and a site does not change its server.
        if (navigator.onLine !== false && !(window.isSecureContext && remembered(servedKey))) {
            const abort = new AbortController();
            const timer = setTimeout(() => abort.abort(), 10000);
            try {
                answer = await fetch(window.location.href.split('#')[0], {
                    method: 'HEAD',
                    cache: 'no-store',
                    signal: abort.signal,
                });
            } catch {
                // no network now
            } finally {
                clearTimeout(timer);
            }
        }
        if (answer) {
            served = answer.headers.get('X-Drill-Serve') === '1';
            remembered(servedKey, served ? '1' : '0');
        } else if (remembered(servedKey)) {
            served = remembered(servedKey) === '1'; // the site's server as a page of it last found it
        }
        if (served === false) {
            // Not the class's server: what this page kept for it while it asked goes.
            keepOutbox(waiting().filter(entry => !ownIds.has(entry.id)));
            return;
        }
        if (served && !asked) {
            asked = true;
            if (!name) {
                try {
                    name = sessionStorage.getItem(namedKey) || '';
                } catch {
                    name = '';
                }
            }
            if (!name) askName();
            changed();
        }
    }
    window.addEventListener('online', () => send());
    document.addEventListener('visibilitychange', () => {
        if (document.visibilityState === 'visible') send();
    });
    if (eligible) send(); // finds the server, then sends what waits from earlier pages

    // What the end line says: null where there is no server, else the records of this page
    // sent and all those of the site that wait (and whether for a name).
    function state() {
        if (served !== true) return null;
        const list = waiting();
        return {
            sent: sentHere,
            waiting: list.length,
            needName: !name && list.some(entry => !entry.fields.student),
        };
    }

    return {
        record,
        name: () => (served === true ? name : ''),
        state,
        onChange: listener => listeners.add(listener),
    };
})();
