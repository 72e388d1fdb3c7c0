// The page side of a drill: the canvas in the largest 4:3 box of its stage, the keyboard and
// the on-screen keypad (keypad.js), WebAudio with the page's mute button, and the line shown
// when the drill has ended (what screen readers read is reader.js's). The C++ side
// (web_backend.cpp) calls Module.drillPage; nothing here runs on a timer while the drill waits for a key.
Module.drillPage = (() => {
    // The program is gzipped WebAssembly, base64 in the page's inert #program element. It is
    // unpacked and compiled first, while the rest of the page is set up.
    const program = (() => {
        try {
            return unpack(document.getElementById('program').textContent);
        } catch (error) {
            return Promise.reject(error);
        }
    })();
    function unpack(base64) {
        let bytes;
        if (Uint8Array.fromBase64) bytes = Uint8Array.fromBase64(base64);
        else {
            const text = atob(base64);
            bytes = new Uint8Array(text.length);
            for (let i = 0; i < text.length; i++) bytes[i] = text.charCodeAt(i);
        }
        // Through streams of the page's own, in and out: a Blob's or a Response's body is read
        // by tasks of the browser's (in Firefox they wait behind the page's parsing and
        // layout), while these run as soon as the script has, and the compile starts then.
        const packed = new ReadableStream({
            start(controller) {
                controller.enqueue(bytes);
                controller.close();
            },
        });
        const reader = packed.pipeThrough(new DecompressionStream('gzip')).getReader();
        const chunks = [];
        const read = () =>
            reader.read().then(({ done, value }) => {
                if (!done) {
                    chunks.push(value);
                    return read();
                }
                const wasm = new Uint8Array(chunks.reduce((length, chunk) => length + chunk.length, 0));
                let offset = 0;
                for (const chunk of chunks) {
                    wasm.set(chunk, offset);
                    offset += chunk.length;
                }
                return WebAssembly.compile(wasm);
            });
        return read();
    }

    const screenWidth = 640;
    const screenHeight = 350;
    const sampleRate = 44100;
    const audioLead = 0.02; // seconds between scheduling a tone after a gap and its start
    const closeAudioAfter = 1000; // milliseconds of silence before the audio device is let go

    // What tests and benchmarks read: presents, input waits, the audio context's state and the
    // frames of sound given to it, and (with the URL's ?test or ?clock=S, which the program
    // reads) the tones.
    const status = {
        presents: 0,
        firstPresent: null,
        lastPresent: null,
        inputWaits: 0,
        waiting: false,
        ended: false,
        soundFrames: 0,
        audio: 'none',
    };
    // The gain the page's sound goes through (null until sound starts).
    Object.defineProperty(status, 'gain', {
        enumerable: true,
        get: () => (volume ? volume.gain.value : null),
    });
    // Where the audio context's clock is, in frames (null until sound starts).
    Object.defineProperty(status, 'audioFrame', {
        enumerable: true,
        get: () => (audio ? Math.round(audio.currentTime * sampleRate) : null),
    });
    window.drillStatus = status;

    const stage = document.getElementById('stage');
    const screen = document.getElementById('screen');
    const canvas = document.getElementById('picture');
    const context = canvas.getContext('2d');
    const caretBox = document.getElementById('caret');
    const endLine = document.getElementById('end');
    // The 640 x 350 picture as the drill drew it; the visible canvas is a scaled copy.
    const source = window.OffscreenCanvas
        ? new OffscreenCanvas(screenWidth, screenHeight)
        : document.createElement('canvas');
    source.width = screenWidth;
    source.height = screenHeight;
    const sourceContext = source.getContext('2d');
    let shown = false; // a frame has been presented

    // The picture in the largest centred 4:3 box of the stage (the page's styles give the stage
    // its place beside the keypad and the bar), on whole device pixels. Rows stay even: the
    // canvas is scaled by whole factors without smoothing, and the browser scales the rest
    // of the way smoothly (not at all where the box is a whole multiple).
    function layout() {
        const ratio = window.devicePixelRatio || 1;
        const area = stage.getBoundingClientRect();
        const left = Math.ceil(area.left * ratio);
        const top = Math.ceil(area.top * ratio);
        const width = Math.max(0, Math.floor(area.right * ratio) - left);
        const height = Math.max(0, Math.floor(area.bottom * ratio) - top);
        let boxWidth, boxHeight;
        if (width * 3 >= height * 4) {
            boxHeight = height;
            boxWidth = Math.floor((height * 4) / 3);
        } else {
            boxWidth = width;
            boxHeight = Math.floor((width * 3) / 4);
        }
        screen.style.left = `${(left + Math.floor((width - boxWidth) / 2)) / ratio}px`;
        screen.style.top = `${(top + Math.floor((height - boxHeight) / 2)) / ratio}px`;
        screen.style.width = `${boxWidth / ratio}px`;
        screen.style.height = `${boxHeight / ratio}px`;
        const across = Math.max(1, Math.floor(boxWidth / screenWidth));
        const down = Math.max(1, Math.floor(boxHeight / screenHeight));
        if (canvas.width !== screenWidth * across || canvas.height !== screenHeight * down) {
            canvas.width = screenWidth * across;
            canvas.height = screenHeight * down;
        }
        redraw();
    }

    function redraw() {
        if (!shown) return;
        context.imageSmoothingEnabled = false;
        context.drawImage(source, 0, 0, canvas.width, canvas.height);
    }

    function present(rgba) {
        // A view of the program's memory, made for each frame: the memory may have grown.
        const pixels = new Uint8ClampedArray(HEAPU8.buffer, rgba, screenWidth * screenHeight * 4);
        sourceContext.putImageData(new ImageData(pixels, screenWidth, screenHeight), 0, 0);
        shown = true;
        redraw();
        status.presents++;
        status.lastPresent = performance.now();
        if (status.firstPresent === null) status.firstPresent = status.lastPresent;
    }

    // A blinking underline in the cell where a line input's next character goes, over the
    // picture (a CSS animation: no script runs for it).
    function caret(row, column, rgb) {
        if (rgb < 0) {
            caretBox.hidden = true;
            return;
        }
        caretBox.style.left = `${((column - 1) * 8 * 100) / screenWidth}%`;
        caretBox.style.top = `${(((row - 1) * 14 + 12) * 100) / screenHeight}%`;
        caretBox.style.background = `#${rgb.toString(16).padStart(6, '0')}`;
        caretBox.hidden = false;
        caretBox.style.animation = 'none'; // start the blink again, shown, where the caret moved
        void caretBox.offsetWidth;
        caretBox.style.animation = '';
    }

    // ---- Keys ----
    // The drill's keys reach it whatever has the focus, but for the page's own: Tab and
    // Shift+Tab move through the page's controls (unless the wait takes Tab), Enter and Space
    // press the control that has the focus, Escape there goes back to the drill (the picture),
    // and M mutes the page where the wait takes no M.
    const kinds = { Enter: 1, Backspace: 2, Escape: 3, Tab: 4, F1: 5, CapsLock: 6 };
    const ownDefaults = new Set(['Backspace', 'Tab', 'F1']); // the browser's own use would get in the way
    const typeAheadLimit = 64;
    const keys = [];
    let wake = null;
    let waitCharacters = ''; // the characters the current wait takes

    function queueKey(code) {
        if (keys.length < typeAheadLimit) keys.push(code);
        if (wake) wake(1);
    }

    // A key of the keypad, by its key-script name: a character, Enter, Backspace or F1.
    function pressNamed(name) {
        startAudio();
        if (status.ended) return;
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
    screen.addEventListener('pointerdown', () => control(document.activeElement) && backToDrill());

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
        startAudio();
        if (event.altKey && event.key === 'Enter') {
            event.preventDefault();
            if (!event.repeat) toggleFullScreen();
            return;
        }
        if (event.ctrlKey || event.metaKey || (event.altKey && !event.getModifierState('AltGraph'))) return;
        if (event.target instanceof HTMLInputElement && event.target.type === 'text') return; // the end line's name box
        // A key meant for the drill's last prompt is not an answer to the end line, nor a press
        // of the control that took the focus as the line came.
        if (
            status.ended &&
            performance.now() - endedAt < endKeysAfter &&
            ['Enter', ' ', 'Escape'].includes(event.key)
        ) {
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
        if ((event.key === 'm' || event.key === 'M') && !/m/i.test(waitCharacters)) {
            event.preventDefault();
            if (!event.repeat) soundButton.click();
            return;
        }
        if (status.ended) {
            if (performance.now() - endedAt < endKeysAfter) return;
            if (event.key === 'Enter') document.getElementById('again').click();
            else if (event.key === 'Escape') document.getElementById('to-list').click();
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
        layout(); // the bar may have changed its height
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

    const reader = Module.drillReader;
    const keypad = drillKeypad({ press: pressNamed, relayout: () => layout(), showTunes: reader.showTunes });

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

    // ---- Full screen (Alt+Enter and the bar's button; F11 stays the browser's) ----
    // The Fullscreen API, with WebKit's older names; without either (a phone's browser, a
    // frame not allowed full screen) the button stays hidden.
    const root = document.documentElement;
    const fullScreenButton = document.getElementById('full-screen');
    const fullScreenElement = () => document.fullscreenElement ?? document.webkitFullscreenElement ?? null;
    function toggleFullScreen() {
        const call = (target, name, webkitName) => {
            const method = target[name] ?? target[webkitName];
            if (method) Promise.resolve(method.call(target)).catch(() => {});
        };
        if (fullScreenElement()) call(document, 'exitFullscreen', 'webkitExitFullscreen');
        else call(root, 'requestFullscreen', 'webkitRequestFullscreen');
    }
    fullScreenButton.hidden = !(document.fullscreenEnabled ?? document.webkitFullscreenEnabled);
    fullScreenButton.addEventListener('pointerdown', event => event.preventDefault()); // keeps the focus where it was
    fullScreenButton.addEventListener('click', toggleFullScreen);
    for (const name of ['fullscreenchange', 'webkitfullscreenchange'])
        document.addEventListener(name, () => {
            const label = fullScreenElement() ? 'Exit full screen' : 'Full screen';
            fullScreenButton.setAttribute('aria-label', label);
            fullScreenButton.querySelector('.label').textContent = label;
            layout(); // the bar may have changed its height
        });

    // ---- Sound ----
    // Browsers let a page start sound only after a gesture: the context is made at the first
    // key, click or tap and started (or resumed) at each one until it runs; a tap counts as a
    // gesture only as it ends, so its pointerup, touchend and click start sound too. Tones asked
    // for while the context is not running (it is starting, or waking from this page's sleep)
    // are held and played in order as soon as it runs, however late (the drill keeps its pace
    // from its clock). Before any gesture, and without Web Audio, the drill keeps its timing in
    // silence.
    let audio = null;
    let volume = null; // the gain every tone goes through: 0 while the page is muted
    let muted = false;
    let audioEndFrame = 0; // where the last scheduled tone ends, in frames of the context's clock
    let held = []; // tones waiting for the context to run, each with its start in ms
    let heldEnd = 0; // where the held tones end, in ms of performance.now()
    const holdLimit = 10000; // ms: a held tone due longer ago than this is dropped, never played
    let sleeping = false; // suspended by this page after a second of silence
    let suspending = null; // the suspension on its way, until it is done
    let sleepTimer = 0;

    function startAudio() {
        if (audio === null) {
            try {
                audio = new AudioContext({ sampleRate });
            } catch (error) {
                audio = false;
                return;
            }
            volume = audio.createGain();
            volume.gain.value = muted ? 0 : 1;
            volume.connect(audio.destination);
            status.audio = audio.state;
            audio.onstatechange = () => {
                status.audio = audio.state;
                playHeld();
            };
        }
        if (audio && audio.state === 'suspended' && !sleeping) audio.resume().then(playHeld, () => {});
    }
    for (const gesture of ['pointerdown', 'pointerup', 'touchend', 'click'])
        window.addEventListener(gesture, () => startAudio(), { capture: true, passive: true });

    // Seconds of sound still to play (held sound by the page's clock), or -1 when no sound can
    // play: no gesture yet, or no Web Audio.
    function audioPending() {
        if (!audio || audio.state === 'closed') return -1;
        if (held.length || sleeping || audio.state !== 'running')
            return Math.max(0, heldEnd - performance.now()) / 1000;
        return Math.max(0, audioEndFrame / sampleRate - audio.currentTime);
    }

    function audioPlay(pointer, frames, delay) {
        if (frames <= 0) return;
        clearTimeout(sleepTimer);
        const buffer = audio.createBuffer(1, frames, sampleRate);
        const data = buffer.getChannelData(0);
        const samples = HEAP16.subarray(pointer >> 1, (pointer >> 1) + frames);
        for (let i = 0; i < frames; i++) data[i] = samples[i] / 32768;
        const tone = { buffer, frames, logged: status.tones && status.tones[status.tones.length - 1] };
        if (audio.state === 'running' && !sleeping && !held.length) {
            // Sound that has run out (or never began) starts afresh a little ahead of the audio
            // clock; only then can a gap come before this tone.
            const fresh = audioEndFrame <= audio.currentTime * sampleRate;
            if (fresh)
                audioEndFrame = Math.ceil((audio.currentTime + audioLead + Math.max(0, delay)) * sampleRate);
            schedule(tone, fresh);
            return;
        }
        // Held, on the page's clock as the audio clock would have had it.
        const now = performance.now();
        held = held.filter(early => early.start >= now - holdLimit);
        tone.fresh = !held.length || heldEnd <= now;
        tone.start = tone.fresh ? now + Math.max(0, delay) * 1000 : heldEnd;
        heldEnd = tone.start + (frames * 1000) / sampleRate;
        held.push(tone);
        if (sleeping || audio.state !== 'running') {
            sleeping = false;
            audio.resume().then(playHeld, () => {});
        } else playHeld();
    }

    // The held tones once the context runs: the first a little ahead of the audio clock, the
    // rest where they were due after it.
    function playHeld() {
        if (!audio || audio.state !== 'running' || sleeping || suspending || !held.length) return;
        const now = performance.now();
        const tones = held.filter(tone => tone.start >= now - holdLimit);
        held = [];
        if (!tones.length) return;
        const lateSeconds = Math.max(0, (now - tones[0].start) / 1000);
        const audioTime = start => audio.currentTime + audioLead + (start - now) / 1000 + lateSeconds;
        for (const tone of tones) {
            const fresh = tone === tones[0] || tone.fresh;
            if (fresh) audioEndFrame = Math.max(audioEndFrame, Math.ceil(audioTime(tone.start) * sampleRate));
            schedule(tone, fresh);
        }
    }

    function schedule({ buffer, frames, logged }, fresh) {
        const node = audio.createBufferSource();
        node.buffer = buffer;
        node.connect(volume);
        node.start(audioEndFrame / sampleRate);
        if (logged) Object.assign(logged, { startFrame: audioEndFrame, frames, fresh });
        audioEndFrame += frames;
        status.soundFrames += frames;
        const endFrame = audioEndFrame;
        node.onended = () => {
            if (endFrame !== audioEndFrame || held.length) return; // more was asked for after this one
            sleepTimer = setTimeout(() => {
                if (endFrame !== audioEndFrame || held.length || audio.state !== 'running') return;
                sleeping = true;
                suspending = audio
                    .suspend()
                    .catch(() => {})
                    .then(() => {
                        suspending = null;
                        playHeld();
                    });
            }, closeAudioAfter);
        };
    }

    // The page's mute button: silence through the gain alone, so the drill's timing and its own
    // sound switch stay as they are.
    const soundButton = document.getElementById('sound');
    soundButton.addEventListener('pointerdown', event => event.preventDefault()); // keeps the focus where it was
    soundButton.addEventListener('click', () => {
        muted = !muted;
        soundButton.setAttribute('aria-pressed', String(!muted));
        if (volume) volume.gain.value = muted ? 0 : 1;
    });
    document.getElementById('show-keys').addEventListener('pointerdown', event => event.preventDefault());

    const soundKinds = ['note', 'tone', 'beep'];
    function logTones() {
        status.tones = [];
    }
    function logTone(hz, seconds, kind) {
        if (status.tones) status.tones.push({ hz, seconds, kind: soundKinds[kind] });
    }

    // ---- The end ----
    const endKeysAfter = 1000; // milliseconds the end line is shown before Enter or Escape acts on it
    let endedAt = 0;
    function ended(failure) {
        status.ended = true;
        endedAt = performance.now();
        const keyHadFocus = keypad.clear();
        const endText = document.getElementById('end-text');
        endText.textContent = failure || `${document.body.dataset.topic}: the drill has ended.`;
        endLine.hidden = false;
        if (keyHadFocus) document.getElementById('again').focus();
        layout();
        const summary = document.getElementById('results-summary');
        reader.ended([endText.textContent, summary ? summary.textContent : ''].filter(Boolean).join(' '));
    }

    window.addEventListener('resize', layout);
    showFocus(document.hasFocus());
    layout();

    Module.instantiateWasm = (imports, receive) => {
        program
            .then(module => WebAssembly.instantiate(module, imports))
            .then(instance => receive(instance, null))
            .catch(error => {
                console.error(error);
                ended(`This browser cannot run the drill (${error.message || error}).`);
            });
        return {};
    };

    return { present, caret, takeKey, wait, inputWait, audioPending, audioPlay, logTones, logTone, ended };
})();
