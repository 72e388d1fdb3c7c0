// Full screen: Alt+Enter (keys.js calls toggle) and the bar's button (#full-screen); F11 stays
// the browser's. The Fullscreen API, with WebKit's older names; without either (a phone's
// browser, a frame not allowed full screen) the button stays hidden. Uses screen.js, to lay
// the picture out again when the bar changes.
Module.drillFullScreen = (() => {
    const screen = Module.drillScreen;
    const root = document.documentElement;
    const button = document.getElementById('full-screen');
    const fullScreenElement = () => document.fullscreenElement ?? document.webkitFullscreenElement ?? null;
    function toggle() {
        const call = (target, name, webkitName) => {
            const method = target[name] ?? target[webkitName];
            if (method) Promise.resolve(method.call(target)).catch(() => {});
        };
        if (fullScreenElement()) call(document, 'exitFullscreen', 'webkitExitFullscreen');
        else call(root, 'requestFullscreen', 'webkitRequestFullscreen');
    }
    button.hidden = !(document.fullscreenEnabled ?? document.webkitFullscreenEnabled);
    screen.layout(); // the button may have changed the bar's height
    button.addEventListener('pointerdown', event => event.preventDefault()); // keeps the focus where it was
    button.addEventListener('click', toggle);
    for (const name of ['fullscreenchange', 'webkitfullscreenchange'])
        document.addEventListener(name, () => {
            const label = fullScreenElement() ? 'Exit full screen' : 'Full screen';
            button.setAttribute('aria-label', label);
            button.querySelector('.label').textContent = label;
            screen.layout(); // the bar may have changed its height
        });

    return { toggle };
})();
