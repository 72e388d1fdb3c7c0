// The drill's picture: the frames the program presents, drawn into the largest centred 4:3 box
// of the stage's picture area (the page's styles give it its place beside the keypad, the bar
// and the Text view), and the caret of a line input over it. The C++ side (web_backend.cpp) calls present and
// caret; the other scripts call layout when the bar or the keypad may have changed the stage
// (it also follows the stage's and the bar's size by itself).
// Uses status.js.
Module.drillScreen = (() => {
    const screenWidth = 640;
    const screenHeight = 350;
    const status = Module.drillStatus;
    const stage = document.getElementById('picture-area');
    const screen = document.getElementById('screen');
    const canvas = document.getElementById('picture');
    const context = canvas.getContext('2d');
    const caretBox = document.getElementById('caret');
    // The 640 x 350 picture as the drill drew it; the visible canvas is a scaled copy.
    const source = window.OffscreenCanvas
        ? new OffscreenCanvas(screenWidth, screenHeight)
        : document.createElement('canvas');
    source.width = screenWidth;
    source.height = screenHeight;
    // Kept in memory, not on the graphics card (willReadFrequently): a frame is put whole on
    // it, and a new WebKitGTK window takes some 12 ms to set up an accelerated canvas's first.
    const sourceContext = source.getContext('2d', { willReadFrequently: true });
    let shown = false; // a frame has been presented

    // On whole device pixels. Rows stay even: the canvas is scaled by whole factors without
    // smoothing, and the browser scales the rest of the way smoothly (not at all where the box
    // is a whole multiple).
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

    // rgba: where the frame's 640 x 350 RGBA pixels are in the program's memory.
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

    // A blinking underline in the cell where a line input's next character goes (row 1-25,
    // column 1-80, its colour as 0xRRGGBB; -1 hides it), over the picture: a CSS animation, so
    // no script runs for it.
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

    // Again whenever the window, the stage or the bar changes size: a style the student applies
    // (text spacing, a larger font) can make the bar and its heading taller with no resize.
    window.addEventListener('resize', layout);
    if (window.ResizeObserver) {
        const observer = new ResizeObserver(() => layout());
        for (const box of [stage, document.getElementById('bar')]) observer.observe(box);
    }
    layout();

    return { present, caret, layout };
})();
