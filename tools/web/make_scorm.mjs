// The drills as SCORM packages for learning platforms: for each drill in SITE/drills.txt,
// SITE/scorm/NAME-scorm12.zip and NAME-scorm2004.zip, each its imsmanifest.xml (one
// organization, one item, one SCO whose file is the drill's page, titled with the drill's
// menu name from drills/catalogue.tsv, with the score that passes: MASTERY percent of a whole
// round, 80 when not given), the schema files the manifest names, and the drill's page marked
// with its standard (the page then speaks that standard's interface alone), at the zip's root.
// The page goes in without the installable app's head block (app.mjs): the platform serves
// it, and a package holds no manifest and no service worker. The schema files are ADL's,
// IMS's and W3C's, in scorm_schemas/ (its LICENSE says where they come from).
//   node make_scorm.mjs SITE [MASTERY]
import { execFileSync } from 'node:child_process';
import {
    copyFileSync,
    mkdirSync,
    mkdtempSync,
    readdirSync,
    readFileSync,
    rmSync,
    statSync,
    utimesSync,
    writeFileSync,
} from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { withoutApp } from './app.mjs';
import { catalogue } from './catalogue.mjs';

const [site, masteryText = '80'] = process.argv.slice(2);
if (!site) {
    console.error('usage: node make_scorm.mjs SITE [MASTERY]');
    process.exit(2);
}
// The mastery as written (a percentage from 0 to 100, at most two places), and as the
// fraction 2004's sequencing takes, by moving the point: no rounding on the way.
if (!/^(100(\.0{1,2})?|\d{1,2}(\.\d{1,2})?)$/.test(masteryText)) {
    console.error(
        `make_scorm.mjs: the mastery is a percentage from 0 to 100 with at most two places, not '${masteryText}'`,
    );
    process.exit(2);
}
const [whole, places = ''] = masteryText.split('.');
const mastery = String(Number(`${whole}.${places}`));
const hundredths = whole.padStart(3, '0') + places.padEnd(2, '0'); // five digits: 80 is 08000
const scaledMastery = String(Number(`${hundredths[0]}.${hundredths.slice(1)}`));

const schemaFolders = {
    scorm12: fileURLToPath(new URL('scorm_schemas/scorm12', import.meta.url)),
    scorm2004: fileURLToPath(new URL('scorm_schemas/scorm2004', import.meta.url)),
};
const escapeHtml = text =>
    text.replace(
        /[&<>"']/g,
        c => ({ '&': '&amp;', '<': '&lt;', '>': '&gt;', '"': '&quot;', "'": '&apos;' })[c],
    );

// The parts in which the two standards' manifests differ.
const standards = {
    scorm12: {
        namespaces: `xmlns="http://www.imsproject.org/xsd/imscp_rootv1p1p2"
          xmlns:adlcp="http://www.adlnet.org/xsd/adlcp_rootv1p2"
          xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance"
          xsi:schemaLocation="http://www.imsproject.org/xsd/imscp_rootv1p1p2 imscp_rootv1p1p2.xsd http://www.imsglobal.org/xsd/imsmd_rootv1p2p1 imsmd_rootv1p2p1.xsd http://www.adlnet.org/xsd/adlcp_rootv1p2 adlcp_rootv1p2.xsd"`,
        schemaVersion: '1.2',
        scormType: 'adlcp:scormtype',
        version: '1.2',
        passing: () => `
        <adlcp:masteryscore>${mastery}</adlcp:masteryscore>`,
    },
    scorm2004: {
        namespaces: `xmlns="http://www.imsglobal.org/xsd/imscp_v1p1"
          xmlns:adlcp="http://www.adlnet.org/xsd/adlcp_v1p3"
          xmlns:adlseq="http://www.adlnet.org/xsd/adlseq_v1p3"
          xmlns:adlnav="http://www.adlnet.org/xsd/adlnav_v1p3"
          xmlns:imsss="http://www.imsglobal.org/xsd/imsss"
          xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance"
          xsi:schemaLocation="http://www.imsglobal.org/xsd/imscp_v1p1 imscp_v1p1.xsd http://www.adlnet.org/xsd/adlcp_v1p3 adlcp_v1p3.xsd http://www.adlnet.org/xsd/adlseq_v1p3 adlseq_v1p3.xsd http://www.adlnet.org/xsd/adlnav_v1p3 adlnav_v1p3.xsd http://www.imsglobal.org/xsd/imsss imsss_v1p0.xsd"`,
        schemaVersion: '2004 4th Edition',
        scormType: 'adlcp:scormType',
        version: '2004',
        // The item's objective is met by its score reaching the measure; the page sets both
        // statuses itself.
        passing: () => `
        <imsss:sequencing>
          <imsss:objectives>
            <imsss:primaryObjective objectiveID="mastery" satisfiedByMeasure="true">
              <imsss:minNormalizedMeasure>${scaledMastery}</imsss:minNormalizedMeasure>
            </imsss:primaryObjective>
          </imsss:objectives>
          <imsss:deliveryControls completionSetByContent="true" objectiveSetByContent="true"/>
        </imsss:sequencing>`,
    },
};

function manifest(drill, standard) {
    const { namespaces, schemaVersion, scormType, passing } = standards[standard];
    const title = escapeHtml(catalogue[drill] ? catalogue[drill].menuName : drill);
    const page = `${drill}.html`;
    return `<?xml version="1.0" encoding="UTF-8"?>
<manifest identifier="electronics-drills-${drill}-${standard}" version="1"
          ${namespaces}>
  <metadata>
    <schema>ADL SCORM</schema>
    <schemaversion>${schemaVersion}</schemaversion>
  </metadata>
  <organizations default="organization">
    <organization identifier="organization">
      <title>${title}</title>
      <item identifier="item" identifierref="drill-page">
        <title>${title}</title>${passing()}
      </item>
    </organization>
  </organizations>
  <resources>
    <resource identifier="drill-page" type="webcontent" ${scormType}="sco" href="${page}">
      <file href="${page}"/>
    </resource>
  </resources>
</manifest>
`;
}

const drills = readFileSync(join(site, 'drills.txt'), 'utf8').split('\n').filter(Boolean);
const packages = resolve(site, 'scorm');
mkdirSync(packages, { recursive: true });
const scratch = mkdtempSync(join(tmpdir(), 'drills-scorm-'));
try {
    for (const drill of drills)
        for (const standard of Object.keys(standards)) {
            const folder = join(scratch, `${drill}-${standard}`);
            mkdirSync(folder);
            writeFileSync(join(folder, 'imsmanifest.xml'), manifest(drill, standard));
            const page = withoutApp(readFileSync(join(site, `${drill}.html`), 'utf8'));
            const body = `<body data-drill="${drill}"`;
            if (page.split(body).length !== 2) throw new Error(`${drill}.html has no ${body}>`);
            writeFileSync(
                join(folder, `${drill}.html`),
                page.replace(body, `${body} data-scorm="${standards[standard].version}"`),
            );
            const schemas = readdirSync(schemaFolders[standard]).sort();
            for (const schema of schemas)
                copyFileSync(join(schemaFolders[standard], schema), join(folder, schema));
            // Every file dated as the page, in a fixed order, and no extra attributes (-X): the
            // same page gives the same zip.
            const files = ['imsmanifest.xml', `${drill}.html`, ...schemas];
            const { mtime } = statSync(join(site, `${drill}.html`));
            for (const file of files) utimesSync(join(folder, file), mtime, mtime);
            const zip = join(packages, `${drill}-${standard}.zip`);
            rmSync(zip, { force: true });
            execFileSync('zip', ['-q', '-X', '-9', zip, ...files], { cwd: folder });
        }
} finally {
    rmSync(scratch, { recursive: true, force: true });
}
console.log(
    `SCORM 1.2 and 2004 packages of ${drills.length} drills, passed at ${mastery} %: ${join(site, 'scorm')}`,
);
