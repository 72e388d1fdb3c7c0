// The drill's keys: the keyboard's and the on-screen keypad's (keypad.js) presses in one queue
// that the program's waits take from, and the page's own keys beside them. The C++ side
// (web_backend.cpp) calls wait, takeKey and inputWait; end.js calls stop at the drill's end.
// Uses screen.js (layout, the picture to go back to), sound.js (sound starts with a key; Alt+M
// mutes), fullscreen.js (Alt+Enter), reader.js (the keypad's Tunes key) and status.js.
// Nothing here runs on a timer while the drill waits for a key.
//
// The drill's keys reach it whatever has the focus, but for the page's own: Tab and Shift+Tab
// move through the page's controls (unless the wait takes Tab), Enter and Space press the
// control that has the focus, Escape there goes back to the drill (the picture), and Alt+M
// mutes the page (a shortcut with a modifier, which no browser takes and no drill's key is:
// a single letter could be typed by mistake, or by speech input, and could not be turned off).
Module.drillKeys = (() => {
    const screen = Module.drillScreen;
    const sound = Module.drillSound;
    const fullScreen = Module.drillFullScreen;
    const reader = Module.drillReader;
    const status = Module.drillStatus;
    const picture = document.getElementById('screen');
    const canvas = document.getElementById('picture');

    // A key's code for the program: a character's code, or its kind (KeyEvent::Kind) times 256.
    const kinds = { Enter: 1, Backspace: 2, Escape: 3, Tab: 4, F1: 5, CapsLock: 6 };
    const ownDefaults = new Set(['Backspace', 'Tab', 'F1']); // the browser's own use would get in the way
    const typeAheadLimit = 64;
    const keys = [];
    let wake = null;
    let waitCharacters = ''; // the characters the current wait takes
    let endKeys = null; // once the drill has ended, what its end line does with keys

    function queueKey(code) {
        if (keys.length < typeAheadLimit) keys.push(code);
        if (wake) wake(1);
    }

    // A key of the keypad, by its key-script name: a character, Enter, Backspace or F1.
    function pressNamed(name) {
        sound.start();
        if (endKeys) return;
        if (Object.hasOwn(kinds, name)) queueKey(kinds[name] << 8);
        else if (name.length === 1) queueKey(name.charCodeAt(0));
    }

    // The page's control (a button, a link, the index's checkbox) the event's target is in, or null.
    function control(target) {
        return target instanceof Element ? target.closest('button, a[href], input, select, textarea') : null;
    }

    function backToDrill() {
        canvas.focus({ preventScroll: true });
    }
    // A click on the picture takes the focus from a control (where nothing has it, it stays so).
    picture.addEventListener('pointerdown', () => control(document.activeElement) && backToDrill());

    function keyCode(event) {
        if (Object.hasOwn(kinds, event.key)) {
            if (event.key === 'CapsLock' && event.repeat) return -1;
            return kinds[event.key] << 8;
        }
        if (event.key.length !== 1 || event.key < ' ' || event.key > '~') return -1;
        let character = event.key;
        // Letters arrive with the host's Caps Lock applied; undo it, the drill applies its own.
        if (event.getModifierState('CapsLock') && /[a-zA-Z]/.test(character))
            character =
                character === character.toUpperCase() ? character.toLowerCase() : character.toUpperCase();
        return character.charCodeAt(0);
    }

    window.addEventListener('keydown', event => {
        if (event.isComposing) return;
        sound.start();
        if (event.altKey && event.key === 'Enter') {
            event.preventDefault();
            if (!event.repeat) fullScreen.toggle();
            return;
        }
        if (event.altKey && !event.ctrlKey && !event.metaKey && event.code === 'KeyM') {
            event.preventDefault();
            if (!event.repeat) sound.switchMute();
            return;
        }
        if (event.ctrlKey || event.metaKey || (event.altKey && !event.getModifierState('AltGraph'))) return;
        if (event.target instanceof HTMLInputElement && event.target.type === 'text') return; // the end line's name box
        if (endKeys && endKeys.holds(event.key)) {
            event.preventDefault();
            return;
        }
        const focused = control(event.target);
        if (event.key === 'Tab' && !waitCharacters.includes('\t')) return;
        if (focused && (event.key === 'Enter' || event.key === ' ')) return;
        if (focused && event.key === 'Escape') {
            event.preventDefault();
            backToDrill();
            return;
        }
        if (endKeys) {
            endKeys.press(event.key);
            return;
        }
        const code = keyCode(event);
        if (code < 0) return;
        // A key the drill takes never also presses the page's button that has the focus.
        if (ownDefaults.has(event.key) || code < 256 || focused) event.preventDefault();
        queueKey(code);
    });

    // Keys reach the drill only while the page has the keyboard focus, which a page in a
    // learning platform's frame lacks until the student clicks or taps it: the page says so
    // then, and takes the focus at the first click or tap anywhere on it (the page's buttons
    // keep the focus from moving to them, and so would keep it from coming to the page).
    // The note takes the title's place in the bar (body.unfocused).
    function showFocus(focused) {
        if (document.body.classList.contains('unfocused') === !focused) return;
        document.body.classList.toggle('unfocused', !focused);
        screen.layout(); // the bar may have changed its height
    }
    window.addEventListener('focus', () => showFocus(true));
    window.addEventListener('blur', () => showFocus(false));
    window.addEventListener(
        'pointerdown',
        () => {
            if (document.hasFocus()) return;
            window.focus();
            showFocus(document.hasFocus());
        },
        true,
    );

    // The next key's code, or -1 when none is queued.
    function takeKey() {
        return keys.length ? keys.shift() : -1;
    }

    // Resolves with 1 when a key comes, with 0 after the given milliseconds (never when -1).
    function wait(milliseconds, forInput) {
        if (keys.length) return Promise.resolve(1);
        return new Promise(resolve => {
            const timer = milliseconds >= 0 ? setTimeout(() => wake(0), Math.ceil(milliseconds)) : 0;
            status.waiting = Boolean(forInput);
            wake = result => {
                clearTimeout(timer);
                wake = null;
                status.waiting = false;
                resolve(result);
            };
        });
    }

    const keypad = drillKeypad({ press: pressNamed, relayout: screen.layout, showTunes: reader.showTunes });

    // A wait for a key or a line begins: the keys it takes (characters; anyKey: any key at all;
    // nothing said: every key), whether F1 switches the drill's sound, and whether the drill's
    // Caps Lock is on.
    function inputWait(line, characters, anyKey, sound, caps) {
        status.inputWaits++;
        waitCharacters = characters || '';
        keypad.setWait({
            line: Boolean(line),
            characters: characters || '',
            anyKey: Boolean(anyKey),
            sound: Boolean(sound),
            caps: Boolean(caps),
        });
    }

    // The drill has ended: no key goes to it any more. The keyboard's keys that are not the
    // page's own go to the end line instead (given: holds(key), true for a key to swallow
    // before the focused control sees it; press(key)), the keypad's keys go. Says whether one
    // of them had the focus.
    function stop(given) {
        endKeys = given;
        return keypad.clear();
    }

    showFocus(document.hasFocus());

    return { wait, takeKey, inputWait, stop };
})();
