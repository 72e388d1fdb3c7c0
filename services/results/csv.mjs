// One field of a CSV file as every writer of results files writes it (RFC 4180), and safe to
// open in a spreadsheet: a text that a spreadsheet would take for a formula gets a leading
// apostrophe, and a field with a comma, a quote or a line break goes in double quotes.
// unguardedField reads the apostrophe back off. The same rule as services/results/csv.h, for
// the page (inlined before results.js) and the class report (inlined before figures.mjs).
// Plain script once its exports are dropped: no optional chaining, no imports.

// A formula's start, after any apostrophes already there; and a plain number, which stays.
const formulaStart = /^'*[=+\-@\t\r]/;
const plainNumber = /^[+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?$/;

export function formulaGuarded(text) {
    return formulaStart.test(text) && !plainNumber.test(text) ? `'${text}` : text;
}

export function unguardedField(text) {
    return text.startsWith("'") && formulaStart.test(text.slice(1)) && !plainNumber.test(text.slice(1))
        ? text.slice(1)
        : text;
}

export function csvField(value) {
    const text = formulaGuarded(String(value));
    return /[",\r\n]/.test(text) ? `"${text.replace(/"/g, '""')}"` : text;
}
