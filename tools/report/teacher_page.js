// The teacher's live page of drill-serve: the class's rows from the server, shown by the
// report page's code (window.classReport) and shown again whenever the server has more. The
// token comes in the address's fragment (…/teacher#token=…), which never reaches the server
// by itself: each request carries it as Authorization: Bearer. "Save as CSV" is the server's
// export, and "Clear the class" removes every row there once confirmed.
(() => {
    const status = document.getElementById('live-status');
    const clearButton = document.getElementById('clear');
    const clearDialog = document.getElementById('clear-dialog');
    const token = new URLSearchParams(window.location.hash.slice(1)).get('token') || '';
    const asTeacher = { headers: { Authorization: `Bearer ${token}` }, cache: 'no-store' };
    const retrySeconds = 3;
    let records = 0;

    function say(text, problem = false) {
        status.textContent = text;
        status.classList.toggle('problem', problem);
    }
    const noToken = () =>
        say(
            "This address has no valid teacher's token: open the teacher's page at the address drill-serve printed " +
                '(…/teacher#token=…).',
            true,
        );
    const clock = () =>
        new Date().toLocaleTimeString([], { hour: '2-digit', minute: '2-digit', second: '2-digit' });
    const wait = seconds => new Promise(resolve => setTimeout(resolve, seconds * 1000));

    // The class's results file from the server, or null (said why) when it cannot be had.
    async function classCsv() {
        const answer = await fetch('class/results.csv', asTeacher);
        if (answer.status === 401) {
            noToken();
            return null;
        }
        if (!answer.ok) throw new Error(`the server answered ${answer.status}`);
        return answer;
    }

    async function refresh() {
        const answer = await classCsv();
        if (!answer) return false;
        const text = await answer.text();
        // The class shown again as it was: sorted by the same column, the focus on the same
        // heading.
        const table = document.querySelector('table.class');
        const sorted = table && table.dataset.sorted !== undefined ? table.dataset : null;
        const focused = document.activeElement?.closest('table.class th button')?.dataset.column;
        const order = sorted ? { column: sorted.sorted, descending: sorted.order === 'descending' } : null;
        window.classReport.replaceFiles([{ name: 'the class', text }]);
        const heading = column => document.querySelector(`table.class th button[data-column="${column}"]`);
        if (order && heading(order.column)) {
            heading(order.column).click();
            if (order.descending) heading(order.column).click();
        }
        if (focused !== undefined && heading(focused)) heading(focused).focus();
        records = text.split('\r\n').length - 2; // the header and the last line break
        clearButton.disabled = records === 0;
        say(`${records} ${records === 1 ? 'result' : 'results'} from the class, updated at ${clock()}.`);
        return true;
    }

    // Asks the server, again and again, for changes past those seen; each change shows the
    // class again. The server answers at once when there are, else after a while.
    async function watch() {
        let seen = null;
        for (;;) {
            try {
                const answer = await fetch(
                    `class/changes${seen === null ? '' : `?after=${seen}`}`,
                    asTeacher,
                );
                if (answer.status === 401) return noToken();
                if (!answer.ok) throw new Error(`the server answered ${answer.status}`);
                const { changes } = await answer.json();
                if (changes !== seen && !(await refresh())) return;
                seen = changes;
            } catch {
                say(`The server cannot be reached (${clock()}): trying again …`, true);
                await wait(retrySeconds);
            }
        }
    }

    window.classReport.saveWith(async () => {
        try {
            const answer = await classCsv();
            if (!answer) return;
            const name = /filename="([^"]+)"/.exec(answer.headers.get('Content-Disposition') || '')?.[1];
            const link = document.createElement('a');
            link.href = URL.createObjectURL(await answer.blob());
            link.download = name || 'class-results.csv';
            document.body.append(link);
            link.click();
            link.remove();
            setTimeout(() => URL.revokeObjectURL(link.href), 1000);
        } catch {
            say('The server cannot be reached: the class was not saved. Try again in a moment.', true);
        }
    });

    clearButton.addEventListener('click', () => {
        document.getElementById('clear-text').textContent =
            `This removes all ${records} ${records === 1 ? 'result' : 'results'} the class sent from the server, for ` +
            'good. Save the class as CSV first to keep them.';
        clearDialog.showModal();
    });
    document.getElementById('clear-keep').addEventListener('click', () => clearDialog.close());
    document.getElementById('clear-confirm').addEventListener('click', async () => {
        clearDialog.close();
        try {
            const answer = await fetch('class/clear', { ...asTeacher, method: 'POST' });
            if (answer.status === 401) return noToken();
            if (!answer.ok) throw new Error(`the server answered ${answer.status}`);
            await refresh();
        } catch {
            say('The server cannot be reached: the class was not cleared.', true);
        }
    });

    if (!token) return noToken();
    watch();
})();
