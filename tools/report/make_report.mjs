// The web folder's class report pages, from the drills' data that drill-questions wrote:
// SITE/report.html, for results files the teacher chooses or drops, and SITE/teacher.html,
// the same report live from drill-serve (which serves it as /teacher).
//   node make_report.mjs SITE DRILLS.json
import { readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { reportPage } from './page.mjs';

const [site, drillsFile] = process.argv.slice(2);
if (!site || !drillsFile) {
    console.error('usage: node make_report.mjs SITE DRILLS.json');
    process.exit(2);
}
const drills = JSON.parse(readFileSync(drillsFile, 'utf8'));
writeFileSync(join(site, 'report.html'), reportPage({ drills, inWebFolder: true }));
writeFileSync(join(site, 'teacher.html'), reportPage({ drills, live: true, title: 'Class results, live' }));
console.log(`class report pages: ${join(site, 'report.html')}, ${join(site, 'teacher.html')}`);
