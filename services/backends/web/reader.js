// What a screen reader reads of the drill: the picture's description (#picture-text, the
// canvas's accessible description), the screen's text rows kept for reading at will
// (#screen-text), the entry line as typed so far (#entry-text), and what changed, said as it
// changes (#announce: the new rows, each character typed, a new problem's picture, the face's
// meaning and the drill's end in its polite region; a wrong try and a refusal in its assertive
// one). It also shows the drill's own sound switch (F1) on the keypad's Tunes key. The C++
// side (web.cpp) calls Module.drillReader; keys.js hands showTunes to the keypad, end.js says
// the end (ended).
Module.drillReader = (() => {
    const pictureText = document.getElementById('picture-text');
    const screenRows = document.getElementById('screen-text');
    const entryText = document.getElementById('entry-text');
    const politely = document.getElementById('said-politely');
    const atOnce = document.getElementById('said-at-once');
    const announcementLimit = 20;

    // Each announcement is a new element in its live region, polite or assertive, each region
    // keeping its own politeness (a screen reader takes a region's as it stands when it reads).
    // What was announced before the student's last key or tap has been read by then and goes;
    // the removal itself is not read. (A pointer's click comes after the drill has answered its
    // pointerdown; only a click no pointer made counts.)
    const clear = () => {
        politely.replaceChildren();
        atOnce.replaceChildren();
    };
    window.addEventListener('keydown', clear, true);
    window.addEventListener('pointerdown', clear, true);
    window.addEventListener('click', event => event.detail === 0 && clear(), true);

    // A screen reader drops a message identical to the one it read before (Orca does), so the
    // same words twice in a row (a digit typed twice, a second refusal) are said the second
    // time with "again".
    let lastSaid = '';
    const distinct = text => {
        if (text !== lastSaid) return text;
        return /[.!?:]$/.test(text) ? `Again: ${text}` : `${text} again`;
    };

    function announce(text, assertive) {
        if (!text) return;
        const region = assertive ? atOnce : politely;
        while (region.childElementCount >= announcementLimit) region.firstElementChild.remove();
        const line = document.createElement('p');
        line.textContent = distinct(text);
        lastSaid = line.textContent;
        region.append(line);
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
