// The end line (#end in the page's bar), shown when the drill has ended: what ended, how the
// student did, the sessions not yet saved with the name box and the Copy and Save buttons,
// Start again (Enter) and Back to the list (Escape). The C++ side (web_backend.cpp) calls show
// after the drill's last screen, unpack.js with the reason where the program cannot run.
// Uses keys.js (the drill's keys stop; the end line's come here), screen.js (layout),
// reader.js (the end is said), results.js (the sessions and their CSV), class_server.js (what
// reached the teacher) and status.js.
Module.drillEnd = (() => {
    const keys = Module.drillKeys;
    const screen = Module.drillScreen;
    const reader = Module.drillReader;
    const results = Module.drillResults;
    const classServer = Module.drillClass;
    const status = Module.drillStatus;
    const endLine = document.getElementById('end');
    const endText = document.getElementById('end-text');
    const again = document.getElementById('again');
    const nameKey = 'drill-student-name'; // the name typed last, offered next time

    // A key meant for the drill's last prompt is not an answer to the end line, nor a press of
    // the control that took the focus as the line came. The status counts the keys held back,
    // and says when the line takes keys.
    const keysAfter = 1000; // milliseconds the end line is shown before Enter or Escape acts on it
    let taking = false;
    const endKeys = {
        holds(key) {
            const held = !taking && ['Enter', ' ', 'Escape'].includes(key);
            if (held) status.endKeysHeld++;
            return held;
        },
        press(key) {
            if (!taking) return;
            if (key === 'Enter') again.click();
            else if (key === 'Escape') document.getElementById('to-list').click();
        },
    };

    // "Start again": the same page again, its address and query as they are; inside a
    // platform, the same session goes on.
    again.addEventListener('click', event => {
        event.preventDefault();
        results.restart();
        window.location.reload();
    });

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

    const two = value => String(value).padStart(2, '0');
    const clock = started => {
        const t = new Date(started);
        return `${two(t.getHours())}:${two(t.getMinutes())}`;
    };
    // The sessions other than this one, as the end line names them.
    function earlierText(sessions, session) {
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

    // Served by the class's results server: whether the records reached the teacher, kept up
    // to date as they go.
    function sentText() {
        const state = classServer.state();
        if (!state || (!state.sent && !state.waiting)) return '';
        if (!state.waiting) return 'Sent to your teacher.';
        const count = `${state.waiting} ${state.waiting === 1 ? 'result waits' : 'results wait'}`;
        return state.needName
            ? `${count} to be sent to your teacher: type your name above.`
            : `${count} to be sent to your teacher; they go as soon as the network is back.`;
    }
    classServer.onChange(() => {
        const sent = document.getElementById('class-sent');
        if (sent) sent.textContent = sentText();
    });

    // How the student did, after the end's words: this session's summary, and the sessions
    // not yet saved, offered to be copied or saved together.
    function showResults() {
        const session = results.current();
        const summary = session ? session.summary : '';
        const line = document.createElement('span');
        line.id = 'results';
        const text = document.createElement('span');
        text.id = 'results-summary';
        text.textContent = summary ? (/[.!?]$/.test(summary) ? summary : `${summary}.`) : '';
        const sent = document.createElement('span');
        sent.id = 'class-sent';
        sent.setAttribute('role', 'status');
        sent.textContent = sentText();
        line.append(' ', text, ' ', sent);
        endText.after(line);
        const sessions = results.unsaved();
        if (!sessions.length) return;

        const others = document.createElement('span');
        others.id = 'unsaved';
        others.textContent = earlierText(sessions, session);
        const known = results.student();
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
            results.saved(sessions.map(entry => entry.id));
            said.textContent = message;
            others.textContent = '';
        }
        copy.addEventListener('click', () => {
            const who = name(false);
            copyText(results.csv(sessions, who)).then(copied => {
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
                new Blob([`\uFEFF${results.csv(sessions, who)}`], { type: 'text/csv;charset=utf-8' }),
            );
            link.download = results.fileName(who, sessions[0].started);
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

    // The drill has ended by its own way out (failure ''), or could not run (failure: why).
    function show(failure) {
        status.ended = true;
        setTimeout(() => {
            taking = true;
            status.endKeysTaken = true;
        }, keysAfter);
        const keyHadFocus = keys.stop(endKeys);
        endText.textContent = failure || `${document.body.dataset.topic}: the drill has ended.`;
        if (!failure) showResults();
        endLine.hidden = false;
        if (keyHadFocus) again.focus();
        screen.layout();
        const summary = document.getElementById('results-summary');
        reader.ended([endText.textContent, summary ? summary.textContent : ''].filter(Boolean).join(' '));
    }

    return { show };
})();
