// The class report page in the browser: a small class's results files (made by the replay
// tool) given through the file input and by a drop, its tables and one chart's bars against
// the rows, the filters, saving the merged rows, and nothing leaving the page.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { readFileSync, rmSync, writeFileSync } from 'node:fs';
import { basename, join } from 'node:path';
import { after, before, describe, test } from 'node:test';
import { mergeRows, readResults, resultsCsv } from '../../tools/report/figures.mjs';
import { makeClassFiles, students } from '../report/fixture.mjs';
import { axeViolations, launchBrowser, pageUrl, replayTool } from './browser.mjs';

let browser;
const { folder, files } = makeClassFiles(replayTool);
before(async () => {
    browser = await launchBrowser();
});
after(async () => {
    await browser?.close();
    rmSync(folder, { recursive: true, force: true });
});

async function reportPage() {
    const page = await browser.newPage({ viewport: { width: 1280, height: 900 }, acceptDownloads: true });
    page.problems = [];
    page.requests = [];
    page.on('console', message => message.type() === 'error' && page.problems.push(message.text()));
    page.on('pageerror', error => page.problems.push(error.message));
    page.on('request', request => page.requests.push(request.url()));
    await page.goto(pageUrl('report.html'));
    return page;
}

// The class table as text: { student: { drill's menu name: the cell's score line } }.
async function classTable(page) {
    return page.evaluate(() => {
        const table = document.querySelector('table.class');
        const heads = [...table.tHead.rows[0].cells].map(cell =>
            (cell.querySelector('button') ?? cell).textContent.trim(),
        );
        return Object.fromEntries(
            [...table.tBodies[0].rows].map(row => [
                row.cells[0].textContent,
                Object.fromEntries(
                    [...row.cells]
                        .slice(1)
                        .map((cell, i) => [heads[i + 1], (cell.querySelector('.score') ?? cell).textContent]),
                ),
            ]),
        );
    });
}

const rowsOf = paths => mergeRows(paths.map(path => readResults(readFileSync(path, 'utf8')).rows));

describe('the class report page', () => {
    test('files chosen: who did what, with a student not started shown so', async () => {
        const page = await reportPage();
        await page.setInputFiles('#files', Object.values(files));
        await page.waitForSelector('table.class');
        const table = await classTable(page);
        const drills = JSON.parse(await page.textContent('#drill-data'));
        const [pellatch, trelvin] = [drills.pellatch.menuName, drills.trelvin.menuName];
        assert.deepEqual(Object.keys(table).sort(), Object.values(students).sort());
        // Ana's second round: one right and one missed, and the first round's answers at the
        // places it has not reached, as the drill counts them.
        assert.equal(table[students.ana][pellatch], `9/${drills.pellatch.roundSize} (90 %), in progress`);
        assert.equal(table[students.ben][pellatch], 'not started');
        assert.equal(table[students.ben][trelvin], `1/${drills.trelvin.roundSize} (3 %), in progress`);
        assert.deepEqual(
            await page.$$eval('#file-list li', items => items.map(item => item.textContent)),
            Object.values(files).map(path => `${basename(path)}: ${rowsOf([path]).length} rows`),
        );
        assert.equal((await axeViolations(page)).join('\n'), '', 'axe-core finds nothing on the report');
        assert.deepEqual(page.problems, []);
        assert.ok(
            page.requests.every(
                url => url.startsWith('file:') || url.startsWith('data:') || url.startsWith('blob:'),
            ),
            `nothing is fetched from elsewhere: ${page.requests}`,
        );
        await page.close();
    });

    test("a drill's chart: each question's bar in the shares of its answers", async () => {
        const page = await reportPage();
        await page.setInputFiles('#files', [files.ana, files.ben]);
        const bars = await page.$$eval('svg.questions[data-drill="trelvin"] rect[class]', rects =>
            rects.map(rect => ({
                kind: rect.getAttribute('class'),
                width: Number(rect.getAttribute('width')),
            })),
        );
        const rows = rowsOf([files.ana, files.ben]).filter(row => row.drill === 'trelvin');
        // One bar of three parts a question, in the table's order (most missed first).
        const order = await page.$$eval(
            'section.drill[data-drill="trelvin"] table.questions tbody th',
            cells => cells.map(cell => cell.textContent),
        );
        assert.equal(bars.length, order.length * 3);
        const full = bars[0].width + bars[1].width + bars[2].width;
        order.forEach((label, i) => {
            const [problem, question] = label
                .match(/P(\d+) Q(\d+)/)
                .slice(1)
                .map(Number);
            const own = rows.filter(row => row.problem === problem && row.question === question);
            const shares = [
                own.filter(row => row.right && row.tries === 1).length,
                own.filter(row => row.right && row.tries > 1).length,
                own.filter(row => !row.right).length,
            ].map(count => count / own.length);
            assert.deepEqual(
                bars.slice(i * 3, i * 3 + 3).map(bar => bar.kind),
                ['firstTry', 'later', 'missed'],
            );
            bars.slice(i * 3, i * 3 + 3).forEach((bar, j) => {
                assert.ok(Math.abs(bar.width - shares[j] * full) < 0.05, label);
            });
        });
        await page.close();
    });

    test('a drop, the same file twice counted once, and the filters', async () => {
        const page = await reportPage();
        assert.equal(
            (await axeViolations(page)).join('\n'),
            '',
            'axe-core finds nothing on the page before any file',
        );
        const dropped = [files.chloe, files.chloe].map(path => ({
            name: basename(path),
            text: readFileSync(path, 'utf8'),
        }));
        await page.evaluate(list => {
            const transfer = new DataTransfer();
            for (const { name, text } of list)
                transfer.items.add(new File([text], name, { type: 'text/csv' }));
            document
                .getElementById('drop')
                .dispatchEvent(
                    new DragEvent('drop', { dataTransfer: transfer, bubbles: true, cancelable: true }),
                );
        }, dropped);
        await page.waitForSelector('table.class');
        const count = rowsOf([files.chloe]).length;
        assert.equal(await page.textContent('#summary'), `${count} distinct rows from 2 files`);
        assert.deepEqual(Object.keys(await classTable(page)), [students.chloe]);
        await page.fill('#to', '1999-12-31');
        await page.dispatchEvent('#to', 'change');
        assert.match(await page.textContent('#report'), /No results in these files/);
        await page.close();
    });

    test('Save as CSV gives the merged rows', async () => {
        const page = await reportPage();
        await page.setInputFiles('#files', [files.ana, files.ben, files.ana]);
        const [download] = await Promise.all([page.waitForEvent('download'), page.click('#save')]);
        const saved = readFileSync(await download.path(), 'utf8');
        assert.deepEqual(readResults(saved).rows, rowsOf([files.ana, files.ben]));
        await page.close();
    });

    test('a bad file is listed with its problem and the good ones still counted', async () => {
        const page = await reportPage();
        await page.setInputFiles('#files', [
            { name: 'notes.csv', mimeType: 'text/csv', buffer: Buffer.from('name,score\n') },
            { name: 'ben.csv', mimeType: 'text/csv', buffer: readFileSync(files.ben) },
        ]);
        await page.locator('#file-list', { hasText: 'notes.csv' }).waitFor(); // the files are read after the input's change
        assert.match(await page.textContent('#file-list'), /notes\.csv: 0 rows.*line 1: not a results file/s);
        assert.deepEqual(Object.keys(await classTable(page)), [students.ben]);
        await page.close();
    });

    // A class of thirty, from the small class's rows under thirty names.
    function classOfThirty() {
        const rows = rowsOf(Object.values(files));
        const names = Array.from({ length: 30 }, (_, i) => `Zoë ${String(i + 1).padStart(2, '0')}`);
        const owners = Object.values(students);
        return resultsCsv(
            names.flatMap((name, i) =>
                rows
                    .filter(row => row.student === owners[i % owners.length])
                    .map(row => ({ ...row, student: name })),
            ),
        );
    }
    // The pages of the report printed to PDF (Chromium's printToPDF, A4), each page's text.
    async function printed(page, mode) {
        await page.selectOption('#print-mode', mode);
        await page.evaluate(chosen => {
            document.body.dataset.print = chosen; // what Print sets before the browser's print
        }, mode);
        const pdf = join(folder, `print-${mode}.pdf`);
        writeFileSync(pdf, await page.pdf({ format: 'A4' }));
        const text = execFileSync('pdftotext', ['-layout', pdf, '-'], { encoding: 'utf8' });
        return text.split('\f').filter(pageText => pageText.trim());
    }

    test('printing: the class in a few pages with its header on each, or one student a page with their row', async () => {
        const page = await reportPage();
        await page.setInputFiles('#files', [
            { name: 'class.csv', mimeType: 'text/csv', buffer: Buffer.from(classOfThirty()) },
        ]);
        await page.waitForSelector('table.class');
        assert.equal(
            await page.$eval('#print-mode', select =>
                [...select.options].map(option => option.text).join(' | '),
            ),
            'the class table | one student a page | the whole report',
        );
        const drills = JSON.parse(await page.textContent('#drill-data'));
        const table = await classTable(page);

        const classPages = await printed(page, 'class');
        assert.ok(classPages.length <= 3, `the class of 30 takes ${classPages.length} pages`);
        for (const [i, text] of classPages.entries())
            assert.match(
                text,
                new RegExp(`Student +.*${drills.pellatch.menuName}`),
                `the header on page ${i + 1}`,
            );
        const listed = classPages.join('\n').match(/Zoë \d\d/g);
        assert.equal(new Set(listed).size, 30);

        const studentPages = await printed(page, 'student');
        assert.equal(studentPages.length, 30);
        for (const [i, text] of studentPages.entries()) {
            const name = `Zoë ${String(i + 1).padStart(2, '0')}`;
            assert.ok(text.includes(name), `page ${i + 1} is ${name}'s`);
            for (const score of Object.values(table[name]))
                assert.ok(text.includes(score.split(',')[0]), `${name}'s page holds their row: ${score}`);
        }
        await page.close();
    });

    test("a drill's chart: each kind of answer in its own fill, with its count on the bar and in the table", async () => {
        const page = await reportPage();
        await page.setInputFiles('#files', [files.ana, files.ben]);
        const fills = await page.$$eval('svg.questions[data-drill="trelvin"] rect[class]', rects =>
            rects.map(rect => [rect.getAttribute('class'), rect.getAttribute('fill')]),
        );
        for (const kind of ['firstTry', 'later', 'missed'])
            assert.equal(
                new Set(fills.filter(([each]) => each === kind).map(([, fill]) => fill)).size,
                1,
                kind,
            );
        const patterns = new Set(fills.map(([, fill]) => fill));
        assert.equal(patterns.size, 3, 'three fills, told apart without colour too');
        const tiles = await page.$$eval('svg.questions[data-drill="trelvin"] pattern', list =>
            list.map(pattern => pattern.querySelectorAll('path').length),
        );
        assert.deepEqual(new Set(tiles).size, 3, 'plain, stripes and cross-hatching');
        const rows = await page.$$eval('section.drill[data-drill="trelvin"] table.questions tbody tr', list =>
            list.map(row => [...row.cells].map(cell => cell.textContent)),
        );
        const heads = await page.$$eval(
            'section.drill[data-drill="trelvin"] table.questions thead th',
            list => list.map(cell => cell.textContent),
        );
        const own = rowsOf([files.ana, files.ben]).filter(row => row.drill === 'trelvin');
        for (const cells of rows) {
            const [problem, question] = cells[0]
                .match(/P(\d+) Q(\d+)/)
                .slice(1)
                .map(Number);
            const answers = own.filter(row => row.problem === problem && row.question === question);
            assert.equal(
                cells[heads.indexOf('Right first try')],
                String(answers.filter(row => row.right && row.tries === 1).length),
            );
            assert.equal(
                cells[heads.indexOf('Right later')],
                String(answers.filter(row => row.right && row.tries > 1).length),
            );
        }
        await page.close();
    });

    test('a file that is not UTF-8 is read as Windows-1252, said on its line', async () => {
        const page = await reportPage();
        const text = readFileSync(files.chloe, 'utf8').slice(1).replaceAll(students.chloe, 'Zoë');
        await page.setInputFiles('#files', [
            { name: 'excel.csv', mimeType: 'text/csv', buffer: Buffer.from(text, 'latin1') },
        ]);
        await page.waitForSelector('table.class');
        assert.match(
            await page.textContent('#file-list'),
            /excel\.csv: \d+ rows \(not UTF-8, so read as Windows-1252\)/,
        );
        assert.deepEqual(Object.keys(await classTable(page)), ['Zoë']);
        await page.close();
    });
});
