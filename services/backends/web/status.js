// What tests and benchmarks read of the page (window.drillStatus): presents (screen.js),
// input waits (keys.js), the end and its keys (end.js), the audio context's state and the frames of sound
// given to it, and with the URL's ?test or ?clock=S the tones (sound.js). Each of those
// scripts writes its own fields; none of the page's scripts reads them.
Module.drillStatus = (() => {
    const status = {
        presents: 0,
        firstPresent: null,
        lastPresent: null,
        inputWaits: 0,
        waiting: false,
        ended: false,
        endKeysHeld: 0, // Enter, Space or Escape kept from the end line in its first second
        endKeysTaken: false, // the end line takes Enter and Escape now
        soundFrames: 0,
        audio: 'none',
    };
    window.drillStatus = status;
    return status;
})();
