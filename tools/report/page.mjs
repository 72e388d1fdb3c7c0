// The class report as one self-contained HTML page: its styles, figures.mjs, render.mjs and
// report_page.js inline, the drills' data (menu names, round sizes, question words) and, for
// a report made by the command, the results files themselves inside it. The web folder's page
// also has the installable app's head block, as the drill pages have; a report written
// anywhere else stands alone. The live variant is the teacher's page of drill-serve: the same
// report of the rows the class's pages sent to the server (teacher_page.js), with its export
// and "Clear the class" in place of the files.
import { readFileSync } from 'node:fs';
import { appHead } from '../web/app.mjs';

const here = name => readFileSync(new URL(name, import.meta.url), 'utf8');

// A module's code as plain script: its imports dropped, its exports made plain declarations.
function inlined(source) {
    return source
        .replace(/^import .*$/gm, '')
        .replace(/^export \{[^}]*\};?$/gm, '')
        .replace(/^export /gm, '');
}

// JSON inside a script element: nothing in it may close the element.
const scriptJson = value => JSON.stringify(value).replace(/</g, '\\u003c');

export function reportPage({
    drills,
    files = [],
    title = 'Class results',
    inWebFolder = false,
    live = false,
}) {
    const script = [
        inlined(readFileSync(new URL('../../services/results/csv.mjs', import.meta.url), 'utf8')),
        inlined(here('figures.mjs')),
        inlined(here('render.mjs')),
        here('report_page.js'),
        ...(live ? [here('teacher_page.js')] : []),
    ].join('\n');
    const intro = live
        ? `<p id="intro">The class's results as the drills' pages send them to this server, shown as they arrive. Only this
address, with its token, reads them: keep it to yourself.</p>
<p id="live-status" role="status">Asking the server for the class's results …</p>`
        : `<p id="intro">Choose or drop the drills' results files (CSV, from the desktop's <code>--results</code>, the replay tool or a
page's "Save results"), as many as you like. They are read here, in this browser, and never leave it; the same row in two
files counts once.</p>`;
    const source = live
        ? ''
        : `<div id="drop"><label>Results files <input type="file" id="files" accept=".csv,text/csv" multiple></label>
    <span>or drop them here</span></div>`;
    const clear = live
        ? `
  <button type="button" id="clear" disabled>Clear the class</button>
</div>
<dialog id="clear-dialog" aria-labelledby="clear-heading">
  <h2 id="clear-heading">Clear the class?</h2>
  <p id="clear-text">This removes every result the class sent from the server, for good. Save the class as CSV first to
  keep them.</p>
  <p><button type="button" id="clear-keep" autofocus>Keep them</button>
  <button type="button" id="clear-confirm">Clear the class</button></p>
</dialog>`
        : '\n</div>';
    return `<!doctype html>
<html lang="en">
<head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title>${title} · DC electronics drills</title>
<link rel="icon" href="data:,">
${inWebFolder ? appHead() : ''}<style>
  body { margin: 0; padding: 1em 1.5em 3em; background: #fff; color: #111; font: 16px/1.4 system-ui, sans-serif; }
  h1 { margin: 0 0 0.3em; font-size: 1.6em; }
  h2 { margin: 1.5em 0 0.5em; font-size: 1.3em; border-bottom: 2px solid #ccc; }
  h3 { margin: 1.2em 0 0.4em; font-size: 1.1em; }
  .program { color: #555; font-weight: normal; font-size: 0.85em; }
  a { color: #0b57d0; }
  #controls { display: flex; flex-wrap: wrap; gap: 0.8em 1.5em; align-items: end; }
  #drop { padding: 1em 1.5em; border: 3px dashed #888; border-radius: 8px; background: #f4f4f4; }
  #drop.over { border-color: #0b57d0; background: #e8f0fe; }
  label { display: inline-flex; flex-direction: column; gap: 0.2em; font-weight: 600; }
  input, select, button { font: inherit; min-height: 44px; box-sizing: border-box; }
  button { padding: 0 1em; border: 2px solid #555; border-radius: 6px; background: #f8f8f8; color: #111; cursor: pointer; }
  button:disabled { color: #767676; border-color: #aaa; cursor: default; }
  :focus-visible { outline: 3px solid #b45309; outline-offset: 2px; }
  #file-list .problem { color: #a00; }
  table { border-collapse: collapse; margin: 0.5em 0; }
  caption { caption-side: top; text-align: left; color: #333; padding-bottom: 0.4em; max-width: 60em; }
  th, td { border: 1px solid #bbb; padding: 0.3em 0.6em; text-align: left; vertical-align: top; }
  thead th { background: #eee; }
  table.class th button { min-height: 0; padding: 0.2em 0; border: 0; background: none; font-weight: 700; text-align: left; }
  th[aria-sort="ascending"] button::after { content: " ▲"; }
  th[aria-sort="descending"] button::after { content: " ▼"; }
  td.none { color: #555; font-style: italic; }
  .score { display: block; font-weight: 700; }
  .detail { display: block; font-size: 0.85em; color: #333; }
  .side-by-side { display: flex; flex-wrap: wrap; gap: 1em 2em; align-items: start; }
  svg.chart { max-width: 100%; height: auto; font-size: 11px; }
  svg.chart text { fill: #111; }
  ul.scores { margin: 0; padding-left: 1.2em; max-width: 30em; }
  body.live #file-list, body.live #summary { display: none; }
  #live-status { font-weight: 600; }
  #live-status.problem { color: #a00; }
  dialog { max-width: 32em; border: 2px solid #555; border-radius: 8px; }
  dialog::backdrop { background: rgb(0 0 0 / 0.4); }
  table.own-row, .printed-head { display: none; }
  @media print {
    #controls, #intro, #file-list, #summary, #live-status { display: none; }
    body { padding: 0; font-size: 10pt; }
    h2 { margin-top: 0.6em; }
    thead { display: table-header-group; }
    tr { break-inside: avoid; }
    th, td { padding: 0.15em 0.4em; }
    .detail { font-size: 0.8em; }
    table.class th button { display: none; }
    .printed-head { display: inline; }
    section.drill { break-inside: avoid-page; }
    /* The class: its table alone. One student a page: each student's row and scores. */
    body[data-print="class"] .questions-view, body[data-print="class"] .students { display: none; }
    body[data-print="student"] .class-view, body[data-print="student"] .questions-view { display: none; }
    body[data-print="student"] section.student { break-after: page; break-inside: avoid; }
    body[data-print="student"] section.student:last-child { break-after: auto; }
    body[data-print="student"] table.own-row { display: table; }
    body[data-print="student"] h2#students-heading { display: none; }
  }
</style>
</head>
<body${live ? ' class="live"' : ''}>
<main>
<h1>${title}</h1>
${intro}
<div id="controls">
  ${source}
  <label>Drill <select id="drill"><option value="">All drills</option></select></label>
  <label>From <input type="date" id="from"></label>
  <label>To <input type="date" id="to"></label>
  <button type="button" id="save" disabled>Save as CSV</button>
  <label>Print <select id="print-mode"><option value="class">the class table</option>
    <option value="student">one student a page</option><option value="all">the whole report</option></select></label>
  <button type="button" id="print" disabled>Print</button>${clear}
<ul id="file-list" aria-live="polite"></ul>
<p id="summary" aria-live="polite"></p>
<div id="report"></div>
</main>
<script type="application/json" id="drill-data">${scriptJson(drills)}</script>
<script type="application/json" id="file-data">${scriptJson(files)}</script>
<script>
${script}
</script>
</body>
</html>
`;
}
