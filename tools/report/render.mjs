// The class report as HTML, from the figures of figures.mjs: the table of students by drills,
// each drill's questions ranked by how often they were missed with a bar chart of them, and
// each student's scores over time. Charts are SVG, each beside a table or text that says the
// same. The report page and the drill-report command both use it; plain strings, no DOM.

const escapeHtml = text =>
    String(text).replace(
        /[&<>"']/g,
        c => ({ '&': '&amp;', '<': '&lt;', '>': '&gt;', '"': '&quot;', "'": '&#39;' })[c],
    );
export { escapeHtml };

// A share as a whole percentage, cut off as the drills cut their scores (16 of 23 is 69 %).
const percent = share => `${Math.floor(share * 100 + 1e-9)} %`;
const plural = (count, word) => `${count} ${word}${count === 1 ? '' : 's'}`;
export const studentName = student => student || '(no name)';

// A duration as "1 h 05 min", "12 min" or "under a minute" (no time between answers too).
export function duration(milliseconds) {
    const minutes = Math.floor(milliseconds / 60000);
    if (minutes < 1) return 'under a minute';
    if (minutes < 60) return `${minutes} min`;
    return `${Math.floor(minutes / 60)} h ${String(minutes % 60).padStart(2, '0')} min`;
}

// The drills the class has rows of, in the drills' order.
const drillsShown = (figures, drills) =>
    Object.keys(drills).filter(name => figures.students.some(entry => entry.drills[name]));

// A student's row of the class table. Each cell's sort key is in data-sort, for the page's sorting.
function studentRow(entry, names) {
    return [
        `<th scope="row" data-sort="${escapeHtml(entry.student.toLowerCase())}">${escapeHtml(studentName(entry.student))}</th>`,
        ...names.map(name => {
            const figuresOf = entry.drills[name];
            if (!figuresOf) return '<td data-sort="-1" class="none">not started</td>';
            const { latest } = figuresOf;
            return (
                `<td data-sort="${latest.score}"><span class="score">${latest.right}/${latest.size}` +
                ` (${percent(latest.score)})${latest.complete ? '' : ', in progress'}</span>` +
                `<span class="detail">${plural(figuresOf.completed, 'round')} complete; ` +
                `${figuresOf.answered} answered, ${figuresOf.firstTry} right first try; ${duration(figuresOf.spent)}</span></td>`
            );
        }),
    ].join('');
}

// The class table's heading row: on the screen its headings sort the table; a browser does not
// paint a button in the heading it repeats on each printed page, so print shows plain text.
const classHead = (names, drills, sortable) =>
    `<thead><tr>${['Student', ...names.map(name => drills[name].menuName)]
        .map((head, i) =>
            sortable
                ? `<th scope="col"><button type="button" data-column="${i}">${escapeHtml(head)}</button>` +
                  `<span class="printed-head" aria-hidden="true">${escapeHtml(head)}</span></th>`
                : `<th scope="col">${escapeHtml(head)}</th>`,
        )
        .join('')}</tr></thead>`;

// The table of students by drills.
function classTable(figures, drills) {
    const names = drillsShown(figures, drills);
    if (!figures.students.length) return '<p>No results in these files for the dates and drill chosen.</p>';
    return `<table class="class sortable">
<caption>Each student's latest round in each drill: questions right of the whole round (where a round is not complete
yet, the places it has not reached count as in the round before, as the drills count them), then rounds complete,
questions answered, right on the first try and time spent. Select a column's heading to sort by it.</caption>
${classHead(names, drills, true)}
<tbody>
${figures.students.map(entry => `<tr>${studentRow(entry, names)}</tr>`).join('\n')}
</tbody></table>`;
}

// One drill's questions as stacked bars: right first try, right later, missed, as shares of
// the times each was answered, most missed first. Each kind has its own fill beside its
// colour (plain, stripes, cross-hatching), and each segment wide enough says its count (dark
// on a white outline, readable over any fill).
export const barColours = { firstTry: '#2e7d32', later: '#f9a825', missed: '#c62828' };
const barKinds = [
    ['firstTry', 'right first try'],
    ['later', 'right later'],
    ['missed', 'missed'],
];
function barPatterns(id) {
    const stripes = (kind, lines, ink) =>
        `<pattern id="${id}-${kind}" patternUnits="userSpaceOnUse" width="8" height="8">` +
        `<rect width="8" height="8" fill="${barColours[kind]}"/>${lines
            .map(d => `<path d="${d}" stroke="${ink}" stroke-width="1.5"/>`)
            .join('')}</pattern>`;
    return `<defs>${stripes('firstTry', [], '')}${stripes('later', ['M0,8 L8,0', 'M-2,2 L2,-2', 'M6,10 L10,6'], '#3e2723')}${stripes('missed', ['M0,0 L8,8', 'M8,0 L0,8'], '#fff')}</defs>`;
}
function questionChart(name, questions, drills, id) {
    const barHeight = 18;
    const gap = 6;
    const labelWidth = 90;
    const width = 420;
    const plot = width - labelWidth - 10;
    const height = questions.length * (barHeight + gap) + 24;
    const bars = questions.map((entry, i) => {
        const y = i * (barHeight + gap);
        let x = labelWidth;
        const parts = barKinds.map(([kind]) => {
            const count = entry[kind];
            const w = (count / entry.answered) * plot;
            let part = `<rect class="${kind}" x="${x.toFixed(2)}" y="${y}" width="${w.toFixed(2)}" height="${barHeight}" fill="url(#${id}-${kind})"/>`;
            if (count && w >= 7 * String(count).length + 6)
                part += `<text class="count" x="${(x + w / 2).toFixed(2)}" y="${y + barHeight - 5}" text-anchor="middle" stroke="#fff" stroke-width="3" paint-order="stroke">${count}</text>`;
            x += w;
            return part;
        });
        return `<text x="${labelWidth - 6}" y="${y + barHeight - 5}" text-anchor="end">${escapeHtml(questionLabel(entry))}</text>${parts.join('')}`;
    });
    const legendY = questions.length * (barHeight + gap) + 14;
    const legend = barKinds
        .map(
            ([kind, text], i) =>
                `<rect x="${labelWidth + i * 110}" y="${legendY - 10}" width="12" height="12" fill="url(#${id}-${kind})" stroke="#111" stroke-width="0.5"/>` +
                `<text x="${labelWidth + i * 110 + 16}" y="${legendY}">${text}</text>`,
        )
        .join('');
    return `<svg class="chart questions" data-drill="${escapeHtml(name)}" viewBox="0 0 ${width} ${height}" width="${width}" height="${height}"
 role="img" aria-labelledby="${id}"><title id="${id}">${escapeHtml(drills[name].menuName)}:
 each question's answers, right first try, right later and missed (the table beside it gives the figures)</title>${barPatterns(id)}${bars.join('')}${legend}</svg>`;
}

const questionLabel = entry => `P${entry.problem} Q${entry.question}`;

function questionTable(name, questions, drills, index) {
    if (!questions.length) return '';
    const rows = questions.map(
        entry =>
            `<tr><th scope="row">${escapeHtml(questionLabel(entry))}</th>` +
            `<td>${escapeHtml(entry.words || '')}</td><td>${escapeHtml(entry.expected)}</td>` +
            `<td data-sort="${entry.missedShare}">${percent(entry.missedShare)} (${entry.missed} of ${entry.answered})</td>` +
            `<td>${entry.firstTry}</td><td>${entry.later}</td>` +
            `<td>${entry.meanTries.toFixed(1)}</td><td>${entry.students}</td></tr>`,
    );
    return `<section class="drill" data-drill="${escapeHtml(name)}">
<h3>${escapeHtml(drills[name].menuName)} <span class="program">${escapeHtml(name)}</span></h3>
<div class="side-by-side">
<table class="questions">
<caption>Questions most missed first: the share of answers missed, the answers right on the first try and right on a
later try (the chart's segments), the mean tries, and how many students answered it.</caption>
<thead><tr><th scope="col">Question</th><th scope="col">As the drill asks it</th><th scope="col">Expected</th>
<th scope="col">Missed</th><th scope="col">Right first try</th><th scope="col">Right later</th>
<th scope="col">Mean tries</th><th scope="col">Students</th></tr></thead>
<tbody>
${rows.join('\n')}
</tbody></table>
${questionChart(name, questions, drills, `chart-${index}`)}
</div></section>`;
}

// One student's scores over time: a point per round (hollow while the round is in progress),
// a line per drill, with the same figures as a list beside it.
function scoreChart(entry, drills, index) {
    const series = Object.keys(drills).filter(name => entry.drills[name]);
    const points = series.flatMap(name =>
        entry.drills[name].scores.map(score => ({ name, ...score, at: Date.parse(score.end) })),
    );
    if (!points.length) return '';
    const width = 420;
    const left = 40;
    const top = 10;
    const plotWidth = width - left - 10;
    const plotHeight = 120;
    const height = top + plotHeight + 24 + 16 * series.length;
    const first = Math.min(...points.map(point => point.at));
    const last = Math.max(...points.map(point => point.at));
    const xOf = at => left + (last === first ? plotWidth / 2 : ((at - first) / (last - first)) * plotWidth);
    const yOf = score => top + (1 - score) * plotHeight;
    const palette = ['#1565c0', '#6a1b9a', '#00838f', '#ef6c00', '#2e7d32', '#ad1457'];
    const lines = series.map((name, i) => {
        const colour = palette[Object.keys(drills).indexOf(name) % palette.length];
        const own = entry.drills[name].scores.map(score => ({ ...score, at: Date.parse(score.end) }));
        const path = own
            .map((point, j) => `${j ? 'L' : 'M'}${xOf(point.at).toFixed(1)},${yOf(point.score).toFixed(1)}`)
            .join(' ');
        const dots = own
            .map(
                point =>
                    `<circle cx="${xOf(point.at).toFixed(1)}" cy="${yOf(point.score).toFixed(1)}" r="4" ` +
                    `stroke="${colour}" stroke-width="2" fill="${point.complete ? colour : '#fff'}"/>`,
            )
            .join('');
        const keyY = top + plotHeight + 36 + 16 * i;
        const key =
            `<line x1="${left}" x2="${left + 18}" y1="${keyY - 4}" y2="${keyY - 4}" stroke="${colour}" stroke-width="3"/>` +
            `<text x="${left + 24}" y="${keyY}">${escapeHtml(drills[name].menuName)}</text>`;
        return `<path d="${path}" fill="none" stroke="${colour}" stroke-width="2"/>${dots}${key}`;
    });
    // The first and last time as the rows give them, in the drills' own local time.
    const when = at =>
        points
            .find(point => point.at === at)
            .end.slice(0, 16)
            .replace('T', ' ');
    const axis =
        [0, 0.5, 1]
            .map(
                score =>
                    `<line x1="${left}" x2="${width - 10}" y1="${yOf(score)}" y2="${yOf(score)}" stroke="#bbb"/>` +
                    `<text x="${left - 4}" y="${yOf(score) + 4}" text-anchor="end">${percent(score)}</text>`,
            )
            .join('') +
        `<text x="${left}" y="${top + plotHeight + 16}">${when(first)}</text>` +
        (last !== first
            ? `<text x="${width - 10}" y="${top + plotHeight + 16}" text-anchor="end">${when(last)}</text>`
            : '');
    const list = series
        .map(
            name =>
                `<li>${escapeHtml(drills[name].menuName)}: ` +
                entry.drills[name].scores
                    .map(
                        score =>
                            `${percent(score.score)}${score.complete ? '' : ' (in progress)'} on ${score.end.slice(0, 10)}`,
                    )
                    .join(', ') +
                '</li>',
        )
        .join('');
    const id = `scores-${index}`;
    return `<div class="side-by-side"><svg class="chart scores" viewBox="0 0 ${width} ${height}" width="${width}" height="${height}" role="img"
 aria-labelledby="${id}"><title id="${id}">${escapeHtml(studentName(entry.student))}'s score in each round over time (the list beside it gives them)</title>${axis}${lines.join('')}</svg>
<ul class="scores">${list}</ul></div>`;
}

// The whole report below the page's controls. Each student's section also holds their row of
// the class table, shown when each student is printed on a page of their own.
export function reportHtml(figures, drills) {
    const drillSections = Object.keys(drills)
        .map((name, i) => questionTable(name, figures.questions[name] ?? [], drills, i))
        .join('\n');
    const names = drillsShown(figures, drills);
    const studentSections = figures.students
        .map(
            (entry, i) => `<section class="student">
<h3>${escapeHtml(studentName(entry.student))}</h3>
<table class="class own-row">${classHead(names, drills, false)}<tbody><tr>${studentRow(entry, names)}</tr></tbody></table>
${scoreChart(entry, drills, i)}
</section>`,
        )
        .join('\n');
    return `<section class="class-view" aria-labelledby="class-heading"><h2 id="class-heading">Who did what</h2>
${classTable(figures, drills)}
</section>
<section class="questions-view" aria-labelledby="questions-heading"><h2 id="questions-heading">Questions the class missed</h2>
${drillSections || '<p>No questions answered.</p>'}
</section>
<section class="students" aria-labelledby="students-heading"><h2 id="students-heading">Each student's scores over time</h2>
${studentSections}
</section>`;
}
