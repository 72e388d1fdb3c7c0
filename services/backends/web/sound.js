// The drill's sound in WebAudio, and the page's mute button (#sound). The C++ side
// (web_backend.cpp) synthesises each tone and hands its samples to play, asks pending how
// much is still to play, and logs tones for tests (logTones, logTone); keys.js calls start at
// every key, keypad press and gesture, and switchMute for the M key. Uses status.js.
//
// Browsers let a page start sound only after a gesture: the context is made at the first key,
// click or tap and started (or resumed) at each one until it runs; a tap counts as a gesture
// only as it ends, so its pointerup, touchend and click start sound too. Tones asked for while
// the context is not running (it is starting, or waking from this page's sleep) are held and
// played in order as soon as it runs, however late (the drill keeps its pace from its clock).
// Before any gesture, and without Web Audio, the drill keeps its timing in silence.
Module.drillSound = (() => {
    const sampleRate = 44100;
    const audioLead = 0.02; // seconds between scheduling a tone after a gap and its start
    const closeAudioAfter = 1000; // milliseconds of silence before the audio device is let go
    const status = Module.drillStatus;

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
    let keepSounding = null; // from the first tone on, see schedule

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

    function start() {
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
        window.addEventListener(gesture, () => start(), { capture: true, passive: true });

    // Seconds of sound still to play (held sound by the page's clock, and never none while a
    // tone is held, which a tone that follows it joins), or -1 when no sound can play: no
    // gesture yet, or no Web Audio.
    function pending() {
        if (!audio || audio.state === 'closed') return -1;
        if (held.length) return Math.max(1, heldEnd - performance.now()) / 1000;
        if (sleeping || audio.state !== 'running') return Math.max(0, heldEnd - performance.now()) / 1000;
        return Math.max(0, audioEndFrame / sampleRate - audio.currentTime);
    }

    // frames 16-bit samples at pointer in the program's memory: right after what was played
    // before, or, where the sound has run out, delay seconds from now (where the drill's clock
    // has it due). follows: the drill has the tone start where the one before it ends, so that a
    // held tone stays right after the held one before it however long the page took to ask.
    function play(pointer, frames, delay, follows) {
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
        tone.fresh = !held.length || !follows;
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
        // From the first tone on the output never falls silent while the context runs:
        // WebKitGTK, whose output skips what it finds silent, otherwise loses up to 4.4 ms of
        // the first tone after a silence. A constant far below the last bit of 16-bit sound is
        // no sound at all.
        if (!keepSounding) {
            keepSounding = audio.createConstantSource();
            keepSounding.offset.value = 1e-6;
            keepSounding.connect(audio.destination);
            keepSounding.start();
        }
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

    // The page's mute button (and Alt+M): silence through the gain alone, so the drill's timing
    // and its own sound switch stay as they are; said as it changes.
    const soundButton = document.getElementById('sound');
    soundButton.addEventListener('pointerdown', event => event.preventDefault()); // keeps the focus where it was
    soundButton.addEventListener('click', () => {
        muted = !muted;
        soundButton.setAttribute('aria-pressed', String(!muted));
        if (volume) volume.gain.value = muted ? 0 : 1;
        Module.drillReader.announce(muted ? 'Sound off' : 'Sound on', false);
    });
    const switchMute = () => soundButton.click();

    // The tones the drill asks for (kind 0 a note, 1 a tone, 2 a beep), each with where WebAudio
    // plays it once it does: logged only once logTones has been called.
    const soundKinds = ['note', 'tone', 'beep'];
    function logTones() {
        status.tones = [];
    }
    function logTone(hz, seconds, kind) {
        if (status.tones) status.tones.push({ hz, seconds, kind: soundKinds[kind] });
    }

    return { start, pending, play, switchMute, logTones, logTone };
})();
