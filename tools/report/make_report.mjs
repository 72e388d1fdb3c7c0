// The web folder's class report page: SITE/report.html, for results files the teacher
// chooses or drops, from the drills' data that drill-questions wrote.
//   node make_report.mjs SITE DRILLS.json
import { readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { reportPage } from './page.mjs';

const [site, drillsFile] = process.argv.slice(2);
if (!site || !drillsFile) {
    console.error('usage: node make_report.mjs SITE DRILLS.json');
    process.exit(2);
}
writeFileSync(
    join(site, 'report.html'),
    reportPage({ drills: JSON.parse(readFileSync(drillsFile, 'utf8')), inWebFolder: true }),
);
console.log(`class report page: ${join(site, 'report.html')}`);
