// The on-screen keypad (#keys): at each wait, a button for every key that wait takes, each
// tap one key press queued like a typed key. Shown on a touch screen (a coarse pointer or the
// first touch) and on request (the bar's Keypad button); physical keys work either way. For the
// keyboard it is one Tab stop, the arrow keys (and Home, End) moving among its keys.
// keys.js makes one with drillKeypad and tells it each wait; screen.js lays the page out again
// as it shows or hides (relayout); reader.js shows the drill's sound switch on the Tunes key
// (showTunes).
function drillKeypad({ press, relayout, showTunes }) {
    const pad = document.getElementById('keys');
    const toggle = document.getElementById('show-keys');
    const picture = document.getElementById('screen');

    // Every key the drills use, in the order a keypad shows them: for a wait that says nothing
    // of its keys.
    const everyCharacter = '123456789.0E-YN';
    // The words on the keys that are no character, and the symbols beside them.
    const words = { Enter: 'Enter', Backspace: 'Back', F1: 'Tunes', ' ': 'Continue' };
    const before = { Backspace: '⌫' };
    const after = { Enter: '⏎' };

    let current = null; // the wait the keys were made for
    let lastFocused = null; // the key that had the focus last, by its data-key: the Tab stop
    let madeAt = -Infinity; // when the keys were made: a tap sooner after was meant for the keys before
    const settleTime = 300; // milliseconds

    // A part of a key's words: a symbol (not read out; not shown where keys are narrow) or the
    // keyboard's key (not shown on a touch screen).
    function part(text, className) {
        const span = document.createElement('span');
        span.className = className;
        if (className === 'symbol') span.setAttribute('aria-hidden', 'true');
        span.textContent = text;
        return span;
    }

    // A key that gives the drill this character (or Enter, Backspace, F1). Under the drill's
    // Caps Lock a letter is sent in the other case, as a keyboard's letter key would be typed.
    function button(key, caps) {
        const element = document.createElement('button');
        element.type = 'button';
        const swapped = key.toLowerCase() === key ? key.toUpperCase() : key.toLowerCase();
        element.dataset.key = caps && key.length === 1 ? swapped : key;
        const word = words[key];
        element.textContent = word ?? key;
        if (word) element.classList.add('word');
        if (before[key]) element.prepend(part(`${before[key]} `, 'symbol'));
        if (after[key]) element.append(part(` ${after[key]}`, 'symbol'));
        if (key === 'F1') {
            element.append(part(' (F1)', 'key-hint'));
            element.title = "The drill's tunes on or off (F1)";
            showTunes(element);
        }
        return element;
    }

    function ordered(characters) {
        const known = [...everyCharacter].filter(c => characters.includes(c));
        const others = [...new Set(characters)].filter(
            c => !everyCharacter.includes(c) && c >= ' ' && c <= '~',
        );
        return [...known, ...others];
    }

    // wait: { line, characters, anyKey, sound, caps }; characters '' and not anyKey: nothing said.
    function setWait(wait) {
        const key = JSON.stringify(wait);
        if (key === current) return;
        current = key;
        const said = wait.anyKey || wait.characters !== '';
        const characters = wait.anyKey ? [] : ordered(said ? wait.characters : everyCharacter);
        const functions = [];
        if (wait.line || !said) functions.push('Backspace', 'Enter');
        if (!said) functions.push(' ');
        if (wait.sound) functions.push('F1');

        // A key that has the focus (a keyboard or a switch moved there) keeps it through the
        // change, or hands it to the first key of the new wait; so does the Tab stop.
        const focusedKey = pad.contains(document.activeElement) ? document.activeElement.dataset.key : null;
        pad.replaceChildren();
        madeAt = performance.now();
        pad.classList.toggle('any', Boolean(wait.anyKey));
        if (wait.anyKey) {
            const row = document.createElement('div');
            row.className = 'row';
            row.style.flex = '4 1 0';
            row.append(button(' '));
            pad.append(row);
        }
        if (characters.length) {
            const grid = document.createElement('div');
            grid.className = 'characters';
            const count = characters.length;
            grid.style.setProperty(
                '--columns',
                String(count <= 3 ? count : count === 4 ? 2 : count <= 12 ? 3 : 4),
            );
            grid.append(...characters.map(character => button(character, wait.caps)));
            pad.append(grid);
        }
        if (functions.length) {
            const row = document.createElement('div');
            row.className = 'row';
            row.append(...functions.map(key => button(key)));
            pad.append(row);
        }
        const keys = padKeys();
        const stop = keys.find(element => element.dataset.key === lastFocused) ?? keys[0];
        for (const element of keys) element.tabIndex = element === stop ? 0 : -1;
        if (focusedKey !== null && stop) stop.focus();
    }

    const padKeys = () => [...pad.querySelectorAll('button[data-key]')];
    pad.addEventListener('focusin', event => {
        const target = event.target.closest('button[data-key]');
        if (!target) return;
        lastFocused = target.dataset.key;
        for (const element of padKeys()) element.tabIndex = element === target ? 0 : -1;
    });

    // The key an arrow key moves to from this one: the one before or after it in the keypad's
    // order (Left, Right), the nearest one above or below it as laid out (Up, Down), the first
    // or the last (Home, End); none past an edge.
    function neighbour(from, arrow) {
        const keys = padKeys();
        const at = keys.indexOf(from);
        if (arrow === 'ArrowLeft') return keys[at - 1];
        if (arrow === 'ArrowRight') return keys[at + 1];
        if (arrow === 'Home') return keys[0];
        if (arrow === 'End') return keys.at(-1);
        const box = from.getBoundingClientRect();
        const middle = box.left + box.width / 2;
        const up = arrow === 'ArrowUp';
        let best = null;
        let bestDistance = Infinity;
        for (const element of keys) {
            const other = element.getBoundingClientRect();
            if (up ? other.bottom > box.top + 1 : other.top < box.bottom - 1) continue;
            const down = up ? box.top - other.bottom : other.top - box.bottom;
            const across = Math.abs(other.left + other.width / 2 - middle);
            const distance = down * 10000 + across;
            if (distance < bestDistance) {
                best = element;
                bestDistance = distance;
            }
        }
        return best;
    }
    pad.addEventListener('keydown', event => {
        const from = event.target.closest('button[data-key]');
        if (!from || event.altKey || event.ctrlKey || event.metaKey) return;
        if (!['ArrowLeft', 'ArrowRight', 'ArrowUp', 'ArrowDown', 'Home', 'End'].includes(event.key)) return;
        event.preventDefault();
        const to = neighbour(from, event.key);
        if (to) to.focus();
    });

    // A key's press is its pointer going down (at once, however short the tap), or a click that
    // no pointer made (detail 0: a screen reader's activation). A pointer's click is no second
    // press; by then the next wait may have put another key under it. A second finger while the
    // first is down is not a press, and neither is a tap on keys made under the finger less
    // than 300 ms before (a double tap on the key before them).
    pad.addEventListener('pointerdown', event => {
        const target = event.target.closest('button[data-key]');
        if (!target || !event.isPrimary || event.button !== 0) return;
        event.preventDefault(); // no focus, no text selection, no long-press menu
        if (performance.now() - madeAt < settleTime) return;
        target.classList.add('down');
        // The key keeps the pointer, so that its release reaches the page even off the window.
        if (target.setPointerCapture) {
            try {
                target.setPointerCapture(event.pointerId);
            } catch {
                // a pointer already gone
            }
        }
        press(target.dataset.key);
    });
    // A key is drawn pressed until its pointer goes up or away, wherever that happens: on the
    // key, elsewhere on the page, or outside the window (which ends the pointer's capture).
    const released = () => {
        for (const element of pad.querySelectorAll('.down')) element.classList.remove('down');
    };
    for (const ending of ['pointerup', 'pointercancel', 'lostpointercapture'])
        window.addEventListener(ending, released, true);
    window.addEventListener('blur', released);
    pad.addEventListener('click', event => {
        const target = event.target.closest('button[data-key]');
        if (target && event.detail === 0) press(target.dataset.key);
    });
    pad.addEventListener('contextmenu', event => event.preventDefault());

    // A tap on the picture continues a wait for any key.
    picture.addEventListener('pointerdown', event => {
        if (!event.isPrimary || event.button !== 0 || !current || !JSON.parse(current).anyKey) return;
        event.preventDefault();
        press(' ');
    });

    function show(shown) {
        pad.hidden = !shown;
        toggle.setAttribute('aria-pressed', String(shown));
        document.body.classList.toggle('keypad', shown);
        relayout();
    }
    toggle.addEventListener('pointerdown', event => event.preventDefault()); // keeps the focus where it was
    toggle.addEventListener('click', () => show(pad.hidden));
    const coarse = window.matchMedia('(pointer: coarse)');
    if (coarse.matches) show(true);
    window.addEventListener('touchstart', () => pad.hidden && show(true), { once: true, passive: true });

    // The drill has ended: no key of it is taken any more (the bar's end line goes on from here).
    // Says whether one of its keys had the focus.
    function clear() {
        const focused = pad.contains(document.activeElement);
        current = null;
        pad.replaceChildren();
        return focused;
    }

    setWait({ line: false, characters: '', anyKey: false, sound: false, caps: false });
    return { setWait, clear };
}
