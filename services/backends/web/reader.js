// What a screen reader reads of the drill: the picture's description (#picture-text, the
// canvas's accessible description), the screen's text rows kept for reading at will
// (#screen-text), the entry line as typed so far (#entry-text), and what changed, said as it
// changes (#announce: the new rows, a try's outcome, the face's meaning, the drill's end). It
// also shows the drill's own sound switch (F1) on the keypad's Tunes key. The C++ side calls
// Module.drillReader; page.js hands it the end of the drill.
Module.drillReader = (() => {
    const pictureText = document.getElementById('picture-text');
    const screenRows = document.getElementById('screen-text');
    const entryText = document.getElementById('entry-text');
    const announcer = document.getElementById('announce');
    const announcementLimit = 20;

    // Each announcement is a new element in the live region, so that the same words said twice
    // (a second "Try again") are read twice. What was announced before the student's last key
    // or tap has been read by then and goes; the removal itself is not read. (A pointer's click
    // comes after the drill has answered its pointerdown; only a click no pointer made counts.)
    const clear = () => announcer.replaceChildren();
    window.addEventListener('keydown', clear, true);
    window.addEventListener('pointerdown', clear, true);
    window.addEventListener('click', event => event.detail === 0 && clear(), true);

    function announce(text, assertive) {
        if (!text) return;
        while (announcer.childElementCount >= announcementLimit) announcer.firstElementChild.remove();
        announcer.setAttribute('aria-live', assertive ? 'assertive' : 'polite');
        const line = document.createElement('p');
        line.textContent = text;
        announcer.append(line);
    }

    function describe(text) {
        if (pictureText.textContent !== text) pictureText.textContent = text;
    }

    // The rows of text a wait shows, one a line. Only what was not on the screen at the last
    // wait is announced: an unchanged screen says nothing again, a step that adds a line reads
    // that line alone, and a row that grew (an answer typed after its question) reads what it
    // grew by.
    let rows = [];
    function screenText(text) {
        endEntry();
        const now = text === '' ? [] : text.split('\n');
        const left = [...rows];
        const kept = now.map(row => {
            const at = left.indexOf(row);
            if (at >= 0) left.splice(at, 1);
            return at >= 0;
        });
        const added = now.flatMap((row, i) => {
            if (kept[i]) return [];
            const at = left.findIndex(old => row.startsWith(old));
            if (at < 0) return [row];
            const grown = row.slice(left[at].length).trim();
            left.splice(at, 1);
            return grown ? [grown] : [];
        });
        rows = now;
        if (screenRows.textContent !== text) screenRows.textContent = text;
        if (added.length) announce(added.join('\n'), false);
    }

    // The entry line as typed so far: kept in #entry-text while it is typed, and each character
    // typed or taken back said at once, as a text field's echo would say it.
    const spoken = { '.': 'point', '-': 'minus', ' ': 'space' };
    const say = character => spoken[character] ?? character;
    let entered = '';
    // Each wait comes with the screen's rows: an entry typed before it is over, and the drill's
    // blanking it is no deletion by the student, so it goes without a word.
    function endEntry() {
        entered = '';
        entryText.textContent = '';
    }
    function entry(text) {
        if (text === entered) return;
        if (text.length === entered.length + 1 && text.startsWith(entered)) announce(say(text.at(-1)), false);
        else if (text.length + 1 === entered.length && entered.startsWith(text))
            announce(`${say(entered.at(-1))} deleted`, false);
        entered = text;
        entryText.textContent = text === '' ? '' : `Typed so far: ${text}`;
    }

    // The drill's sound switch: on, off, or null before the drill has said (no state shown).
    let tunesOn = null;
    const tunesKeys = () => document.querySelectorAll('#keys button[data-key="F1"]');
    function showTunes(key) {
        if (tunesOn === null) key.removeAttribute('aria-pressed');
        else key.setAttribute('aria-pressed', String(tunesOn));
    }
    function tunes(on) {
        tunesOn = Boolean(on);
        tunesKeys().forEach(showTunes);
    }

    // The drill has ended: the end line with the results summary replaces the screen's rows.
    function ended(text) {
        entry('');
        rows = [];
        screenRows.textContent = text;
        announce(text, false);
    }

    return { describe, announce, entry, screenText, tunes, showTunes, ended };
})();
