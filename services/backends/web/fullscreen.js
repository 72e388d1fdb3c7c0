// Full screen: Alt+Enter (keys.js calls toggle) and the bar's button (#full-screen); F11 stays
// the browser's. The Fullscreen API, with WebKit's older names; without either, or where the
// page may not go full screen (a phone's browser, a frame not allowed it), the button stays
// hidden and Alt+Enter asks for nothing (asking there is a violation the browser logs). Uses
// screen.js, to lay the picture out again when the bar changes.
Module.drillFullScreen = (() => {
    const screen = Module.drillScreen;
    const root = document.documentElement;
    const button = document.getElementById('full-screen');
    const fullScreenElement = () => document.fullscreenElement ?? document.webkitFullscreenElement ?? null;
    const allowed = () => Boolean(document.fullscreenEnabled ?? document.webkitFullscreenEnabled);
    function toggle() {
        const call = (target, name, webkitName) => {
            const method = target[name] ?? target[webkitName];
            if (method) Promise.resolve(method.call(target)).catch(() => {});
        };
        if (fullScreenElement()) call(document, 'exitFullscreen', 'webkitExitFullscreen');
        else if (allowed()) call(root, 'requestFullscreen', 'webkitRequestFullscreen');
    }
    button.hidden = !allowed();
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
