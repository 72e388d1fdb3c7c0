// The report page's own script: the files the teacher chooses or drops (read here, in the
// browser; nothing leaves it), the filters, sorting, "Save as CSV" and "Print". The figures
// and the report's HTML come from figures.mjs and render.mjs, inlined before this script. A
// page whose rows come from elsewhere (the teacher's live page, teacher_page.js after it)
// hands them over through window.classReport, and saves through its own export.
(() => {
    const drills = JSON.parse(document.getElementById('drill-data').textContent);
    const files = []; // { name, rows, problems }
    const chooser = document.getElementById('files');
    const dropZone = document.getElementById('drop');
    const fileList = document.getElementById('file-list');
    const report = document.getElementById('report');
    const drillFilter = document.getElementById('drill');
    const fromFilter = document.getElementById('from');
    const toFilter = document.getElementById('to');
    const saveButton = document.getElementById('save');
    const printButton = document.getElementById('print');
    const printMode = document.getElementById('print-mode');
    let shownRows = [];
    let saveElsewhere = null;

    for (const [name, info] of Object.entries(drills)) drillFilter.add(new Option(info.menuName, name));

    // A file as read (its text, the encoding it was read in, and the problems a report made by
    // the command found in it), with a note for one given before: its rows count once all the same.
    function addFile(name, text, encoding = 'UTF-8', problemsSaid = []) {
        const { rows, problems: found } = readResults(text, Object.keys(drills));
        const problems = [...problemsSaid, ...found];
        const twice = files.some(file => file.name === name && file.text === text);
        files.push({
            name,
            text,
            rows,
            problems,
            notes: [encodingNote(encoding), twice ? 'given twice' : ''],
        });
    }

    function show() {
        fileList.replaceChildren(
            ...files.map(file => {
                const item = document.createElement('li');
                const notes = file.notes.filter(Boolean);
                item.textContent =
                    `${file.name}: ${file.rows.length} ${file.rows.length === 1 ? 'row' : 'rows'}` +
                    (notes.length ? ` (${notes.join('; ')})` : '');
                if (file.problems.length) {
                    item.classList.add('problem');
                    const list = document.createElement('ul');
                    for (const problem of file.problems.slice(0, 20)) {
                        const entry = document.createElement('li');
                        entry.textContent = problem;
                        list.append(entry);
                    }
                    if (file.problems.length > 20)
                        list.append(
                            Object.assign(document.createElement('li'), {
                                textContent: `and ${file.problems.length - 20} more`,
                            }),
                        );
                    item.append(list);
                }
                return item;
            }),
        );
        const merged = mergeRows(files.map(file => file.rows));
        shownRows = filterRows(merged, {
            drill: drillFilter.value,
            from: fromFilter.value,
            to: toFilter.value,
        });
        report.innerHTML = files.length ? reportHtml(figures(shownRows, drills), drills) : '';
        saveButton.disabled = printButton.disabled = !shownRows.length;
        document.getElementById('summary').textContent = files.length
            ? `${merged.length} distinct ${merged.length === 1 ? 'row' : 'rows'} from ${files.length} ${files.length === 1 ? 'file' : 'files'}` +
              (shownRows.length !== merged.length
                  ? `, ${shownRows.length} of them in the dates and drill chosen`
                  : '')
            : '';
    }

    async function take(fileObjects) {
        for (const file of fileObjects) {
            try {
                const { text, encoding } = decodeResults(new Uint8Array(await file.arrayBuffer()));
                addFile(file.name, text, encoding);
            } catch (error) {
                files.push({
                    name: file.name,
                    rows: [],
                    problems: [`could not be read (${error.message || error})`],
                    notes: [],
                });
            }
        }
        show();
    }

    if (chooser) {
        chooser.addEventListener('change', () => {
            take([...chooser.files]);
            chooser.value = '';
        });
        for (const kind of ['dragenter', 'dragover'])
            dropZone.addEventListener(kind, event => {
                event.preventDefault();
                dropZone.classList.add('over');
            });
        dropZone.addEventListener('dragleave', () => dropZone.classList.remove('over'));
        dropZone.addEventListener('drop', event => {
            event.preventDefault();
            dropZone.classList.remove('over');
            take([...(event.dataTransfer?.files ?? [])]);
        });
    }
    for (const filter of [drillFilter, fromFilter, toFilter]) filter.addEventListener('change', show);

    // Sorting a table by a column: its cells' data-sort, numbers as numbers; again reverses.
    report.addEventListener('click', event => {
        const button = event.target.closest('table.sortable th button');
        if (!button) return;
        const table = button.closest('table');
        const column = Number(button.dataset.column);
        const descending = table.dataset.sorted === String(column) && table.dataset.order !== 'descending';
        const body = table.tBodies[0];
        const key = row => row.cells[column].dataset.sort ?? row.cells[column].textContent;
        const rows = [...body.rows].sort((a, b) => {
            const [x, y] = [key(a), key(b)];
            const order =
                !Number.isNaN(Number(x)) && !Number.isNaN(Number(y))
                    ? Number(x) - Number(y)
                    : x.localeCompare(y);
            return descending ? -order : order;
        });
        body.append(...rows);
        table.dataset.sorted = String(column);
        table.dataset.order = descending ? 'descending' : 'ascending';
        for (const head of table.tHead.rows[0].cells) head.removeAttribute('aria-sort');
        button.parentElement.setAttribute('aria-sort', descending ? 'descending' : 'ascending');
    });

    saveButton.addEventListener('click', () => {
        if (saveElsewhere) return saveElsewhere();
        const link = document.createElement('a');
        link.href = URL.createObjectURL(
            new Blob([resultsCsv(shownRows)], { type: 'text/csv;charset=utf-8' }),
        );
        link.download = 'class-results.csv';
        document.body.append(link);
        link.click();
        link.remove();
        setTimeout(() => URL.revokeObjectURL(link.href), 1000);
    });
    printButton.addEventListener('click', () => {
        document.body.dataset.print = printMode.value;
        window.print();
    });

    window.classReport = {
        // Shows these files ({ name, text }) in place of those shown so far.
        replaceFiles(list) {
            files.length = 0;
            for (const file of list) addFile(file.name, file.text);
            show();
        },
        saveWith(handler) {
            saveElsewhere = handler;
        },
    };

    // The files a report made by the command carries inside it.
    for (const file of JSON.parse(document.getElementById('file-data').textContent))
        addFile(file.name, file.text, file.encoding, file.problems);
    show();
})();
