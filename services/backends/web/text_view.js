// The Text view: the screen's rows (#screen-text) and the entry typed so far (#entry-text), kept
// by reader.js, shown as real text beside or under the picture (the page's styles), for a
// student who cannot read the picture's letters: at full contrast, growing with the browser's
// zoom and wrapping to the window. The bar's Text button (aria-pressed) switches it; the choice
// is kept in the browser for every drill's page. Uses screen.js (layout).
Module.drillTextView = (() => {
    const screen = Module.drillScreen;
    const button = document.getElementById('text-view');
    const keptAs = 'drill-text-view';

    function show(shown) {
        document.body.classList.toggle('text-view', shown);
        button.setAttribute('aria-pressed', String(shown));
        screen.layout();
    }

    button.addEventListener('pointerdown', event => event.preventDefault()); // keeps the focus where it was
    button.addEventListener('click', () => {
        const shown = !document.body.classList.contains('text-view');
        show(shown);
        try {
            localStorage.setItem(keptAs, shown ? 'shown' : 'hidden');
        } catch {
            // kept for this page only
        }
    });
    let kept = null;
    try {
        kept = localStorage.getItem(keptAs);
    } catch {
        // no choice kept
    }
    if (kept === 'shown') show(true);

    return { show };
})();
