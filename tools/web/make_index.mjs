// The index of the web drills: for each drill in SITE/drills.txt, a picture of its first
// screen (made by the replay tool, with its catalogue's words on what it shows), its menu
// name, its program name and a line on what it drills (from drills/catalogue.tsv), linked to
// its page. The pictures are inlined, so the index, like the drill pages, is one
// file; its head has the installable app's block (app.mjs), as the drill pages have, and
// under its heading the place where that block says a copy will not work offline. Below
// the drills, notes for teachers: the results, the score and pass rule (MASTERY percent, 80
// when not given), the SCORM packages, the class report.
//   node make_index.mjs SITE REPLAY_TOOL [MASTERY]
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { appHead } from './app.mjs';
import { catalogue } from './catalogue.mjs';

// The drill whose page takes the colour-name option, and how the index offers it.
const bandNamesDrill = 'pellatch';

const [site, replayTool, mastery = '80'] = process.argv.slice(2);
if (!site || !replayTool) {
    console.error('usage: node make_index.mjs SITE REPLAY_TOOL [MASTERY]');
    process.exit(2);
}
const drills = readFileSync(join(site, 'drills.txt'), 'utf8').split('\n').filter(Boolean);
const scratch = mkdtempSync(join(tmpdir(), 'drills-index-'));
const escapeHtml = text =>
    text.replace(/[&<>"]/g, c => ({ '&': '&amp;', '<': '&lt;', '>': '&gt;', '"': '&quot;' })[c]);

const cards = drills.map((drill, i) => {
    const png = join(scratch, `${drill}.png`);
    execFileSync(replayTool, [drill, '--png', png], { stdio: ['ignore', 'ignore', 'inherit'] });
    const picture = readFileSync(png).toString('base64');
    const { menuName = drill, about = '', firstScreen } = catalogue[drill] ?? {};
    const alt = `First screen of ${menuName}${firstScreen ? `: ${firstScreen}` : ''}`;
    return (
        `<a class="drill" href="${drill}.html"><img src="data:image/png;base64,${picture}" width="640" height="350" alt="${escapeHtml(alt)}">` +
        `<span class="name">${i + 1}. ${escapeHtml(menuName)} <span class="program">${escapeHtml(drill)}</span></span>` +
        `<span class="about">${escapeHtml(about)}</span></a>`
    );
});
rmSync(scratch, { recursive: true, force: true });

writeFileSync(
    join(site, 'index.html'),
    `<!doctype html>
<html lang="en">
<head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title>DC electronics drills</title>
<link rel="icon" href="data:,">
${appHead()}<style>
  body { margin: 0; background: #000; color: #ccc; font: 16px/1.4 system-ui, sans-serif;
         padding: max(1.5em, env(safe-area-inset-top)) max(1.5em, env(safe-area-inset-right))
                  max(1.5em, env(safe-area-inset-bottom)) max(1.5em, env(safe-area-inset-left)); }
  h1 { margin: 0 0 0.2em; color: #fff; font-size: 1.6em; }
  p { margin: 0 0 1.2em; }
  .drills { display: grid; grid-template-columns: repeat(auto-fill, minmax(min(320px, 100%), 1fr)); gap: 1.5em; }
  a.drill { display: flex; flex-direction: column; color: inherit; text-decoration: none; padding: 0.5em;
            border: 2px solid #333; border-radius: 6px; }
  a.drill:hover, a.drill:focus { border-color: #5f5; }
  a:focus-visible { outline: 3px solid #ff0; outline-offset: 2px; }
  img { width: 100%; height: auto; aspect-ratio: 4 / 3; }
  .name { margin-top: 0.5em; color: #fff; font-weight: bold; font-size: 1.2em; }
  .program { color: #999; font-weight: normal; font-size: 0.8em; }
  .options label { display: inline-flex; align-items: center; gap: 0.5em; min-height: 44px; cursor: pointer; }
  .options input { flex: none; width: 1.4em; height: 1.4em; margin: 0; }
  /* The words for a keyboard and a mouse, or for a touch screen. */
  .for-touch { display: none; }
  @media (pointer: coarse) { .for-keys { display: none; } .for-touch { display: block; } }
  .options input:focus-visible { outline: 3px solid #ff0; outline-offset: 2px; }
  /* Empty but for a copy of the folder that will not work offline (the app's script says so). */
  #app-note { margin: 0; max-width: 50em; }
  #app-note:not(:empty) { margin: 0 0 1.2em; padding: 0.5em 0.8em; border-radius: 6px; background: #a00000; color: #fff;
                          font-weight: bold; }
  #teachers { max-width: 50em; margin-top: 2em; }
  #teachers h2 { color: #fff; font-size: 1.2em; }
  #teachers p { margin: 0 0 0.8em; }
  #teachers a { color: #8cf; }
  #teachers ul { margin: 0 0 0.8em; }
</style>
</head>
<body>
<header>
<h1>DC electronics drills</h1>
<p id="app-note" role="alert"></p>
<p class="for-keys">Choose a drill (click it, or press its number). Each drill runs in this browser, with no network and
nothing to install; Alt+Enter switches it to full screen.</p>
<p class="for-touch">Tap a drill to start it. Each drill runs in this browser, with no network and nothing to install.</p>
${
    drills.includes(bandNamesDrill)
        ? `<p class="options"><label><input type="checkbox" id="band-names"><span>Name the band colours
(${escapeHtml(catalogue[bandNamesDrill]?.menuName ?? bandNamesDrill)}: each band's colour also in words)</span></label></p>`
        : ''
}
</header>
<main>
<div class="drills">
${cards.join('\n')}
</div>
<section id="teachers" aria-labelledby="teachers-heading">
<h2 id="teachers-heading">For teachers</h2>
<p>At the end of a drill the student saves the results (the line under the screen: Save results) as one CSV file,
<code>DRILL-STUDENT-YYYYMMDD-HHMMSS.csv</code>, a row for each graded question. A page opened as
<code>NAME.html?student=NAME</code> puts that name on the results; otherwise the page asks for one before saving.
Results not yet saved stay in this browser until they are saved or copied.</p>
<p>Each drill's round is its whole set of questions. The score is the questions answered right (on any try) divided by
all the questions of a whole round, so a student who stops early scores what was answered right out of the whole round.
A round is passed when that score is at least ${escapeHtml(mastery)} %, and failed below it; before the round is done it is
neither.</p>
<p>For a learning platform, <code>scorm/</code> holds each drill as a SCORM 1.2 and a SCORM 2004 package, passed at
${escapeHtml(mastery)} % (the platform's own passing score, where a course sets one, takes its place). The platform gets
every question with the student's answer and the expected one, how far the round has got (SCORM 2004), and the score
only once the round is complete: a student who has begun is never failed. Passed or failed is then decided on a whole
round; a student who leaves and comes back goes on with the same round.</p>
<ul class="packages">
${drills
    .map(
        drill => `<li>${escapeHtml(catalogue[drill]?.menuName ?? drill)}: <a href="scorm/${drill}-scorm12.zip">SCORM 1.2</a>,
<a href="scorm/${drill}-scorm2004.zip">SCORM 2004</a></li>`,
    )
    .join('\n')}
</ul>
<p>On lab machines with the drills installed, <code>pellatch --results FILE --student NAME</code> (any drill) adds a row
for each graded question to FILE; the name is the account's full name when none is given. In this browser, "Copy
results" and "Save results" appear on the line under the screen when a drill ends by its own way out.</p>
<p><a href="report.html">Class results</a>: choose or drop the class's results files, as many as there are, to see who
did what and which questions the class missed most, as tables and charts. The files are read in the browser and never
leave it. From a terminal, <code>./drill report FILE...</code> writes the same report as one page.</p>
</section>
</main>
<script>
  window.addEventListener('keydown', (event) => {
    if (event.ctrlKey || event.altKey || event.metaKey) return;
    const link = document.querySelectorAll('a.drill')[Number(event.key) - 1];
    if (link) link.click();
  });
  // The checkbox carries the colour-name option to the colour-code drill's page.
  const bandNames = document.getElementById('band-names');
  const bandNamesLink = document.querySelector('a.drill[href^="${bandNamesDrill}.html"]');
  function offerBandNames() {
    if (bandNames && bandNamesLink) bandNamesLink.href = '${bandNamesDrill}.html' + (bandNames.checked ? '?band-names' : '');
  }
  bandNames?.addEventListener('change', offerBandNames);
  window.addEventListener('pageshow', offerBandNames); // a checkbox the browser kept from before
  offerBandNames();
</script>
</body>
</html>
`,
);
console.log(`index of ${drills.length} drills: ${join(site, 'index.html')}`);
