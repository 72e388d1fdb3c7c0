// The drills as SCORM packages for learning platforms: for each drill in SITE/drills.txt,
// SITE/scorm/NAME-scorm12.zip and NAME-scorm2004.zip, each its imsmanifest.xml (one
// organization, one item, one SCO whose file is the drill's page, titled with the drill's
// menu name from drills/catalogue.tsv) beside the page, at the zip's root. The page goes in
// without the installable app's head block (app.mjs): the platform serves it, and a package
// holds no manifest and no service worker.
//   node make_scorm.mjs SITE
import { execFileSync } from 'node:child_process';
import { mkdirSync, mkdtempSync, readFileSync, rmSync, statSync, utimesSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { withoutApp } from './app.mjs';

const menuNames = Object.fromEntries(
    readFileSync(new URL('../../drills/catalogue.tsv', import.meta.url), 'utf8')
        .split('\n')
        .filter((line) => /^[a-z]/.test(line))
        .map((line) => line.split('\t'))
        .map(([drill, menuName]) => [drill, menuName]),
);

const site = process.argv[2];
if (!site) {
    console.error('usage: node make_scorm.mjs SITE');
    process.exit(2);
}
const escape = (text) =>
    text.replace(/[&<>"']/g, (c) => ({ '&': '&amp;', '<': '&lt;', '>': '&gt;', '"': '&quot;', "'": '&apos;' })[c]);

// The parts in which the two standards' manifests differ.
const standards = {
    scorm12: {
        namespaces: `xmlns="http://www.imsproject.org/xsd/imscp_rootv1p1p2"
          xmlns:adlcp="http://www.adlnet.org/xsd/adlcp_rootv1p2"
          xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance"
          xsi:schemaLocation="http://www.imsproject.org/xsd/imscp_rootv1p1p2 imscp_rootv1p1p2.xsd http://www.imsglobal.org/xsd/imsmd_rootv1p2p1 imsmd_rootv1p2p1.xsd http://www.adlnet.org/xsd/adlcp_rootv1p2 adlcp_rootv1p2.xsd"`,
        schemaVersion: '1.2',
        scormType: 'adlcp:scormtype',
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
    },
};

function manifest(drill, standard) {
    const { namespaces, schemaVersion, scormType } = standards[standard];
    const title = escape(menuNames[drill] || drill);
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
        <title>${title}</title>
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
            writeFileSync(join(folder, `${drill}.html`), withoutApp(readFileSync(join(site, `${drill}.html`), 'utf8')));
            // Both files dated as the page, and no extra attributes (-X): the same page gives the same zip.
            const { mtime } = statSync(join(site, `${drill}.html`));
            for (const file of ['imsmanifest.xml', `${drill}.html`]) utimesSync(join(folder, file), mtime, mtime);
            const zip = join(packages, `${drill}-${standard}.zip`);
            rmSync(zip, { force: true });
            execFileSync('zip', ['-q', '-X', '-9', zip, 'imsmanifest.xml', `${drill}.html`], { cwd: folder });
        }
} finally {
    rmSync(scratch, { recursive: true, force: true });
}
console.log(`SCORM 1.2 and 2004 packages of ${drills.length} drills: ${join(site, 'scorm')}`);
