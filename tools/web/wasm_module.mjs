// Reads a WebAssembly module's functions for the web build's checks and reports: each
// function's name (as binaryen names it: the name section's, a repeated one with ".1", ".2"
// after it), its type, its body's size, and the functions it calls directly and the types
// it calls indirectly; the table's functions, the imports and the exports; and the size of
// every section. Instructions are those of WebAssembly 1.0 with bulk memory, sign extension
// and saturating conversions: the features the pages are built with.
//   const module = readWasm(bytes);   module.functions[i].name, .calls, .indirectTypes ...

class Reader {
    constructor(bytes, at = 0, end = bytes.length) {
        this.bytes = bytes;
        this.at = at;
        this.end = end;
    }
    byte() {
        if (this.at >= this.end) throw new Error(`wasm: read past the end at byte ${this.at}`);
        return this.bytes[this.at++];
    }
    u32() {
        let value = 0;
        let shift = 0;
        for (;;) {
            const byte = this.byte();
            value += (byte & 0x7f) * 2 ** shift;
            if (!(byte & 0x80)) return value;
            shift += 7;
        }
    }
    skipLeb() {
        while (this.byte() & 0x80);
    }
    text() {
        const length = this.u32();
        const text = new TextDecoder().decode(this.bytes.subarray(this.at, this.at + length));
        this.at += length;
        return text;
    }
    skipLimits() {
        const flags = this.byte();
        this.u32();
        if (flags & 1) this.u32();
    }
}

const sectionNames = [
    'custom',
    'type',
    'import',
    'function',
    'table',
    'memory',
    'global',
    'export',
    'start',
    'element',
    'code',
    'data',
    'data count',
];

// Skips one instruction's immediates after its opcode; notes calls in the function.
function skipImmediates(reader, opcode, function_) {
    if (opcode === 0x10) return function_.calls.add(reader.u32());
    if (opcode === 0x11) {
        function_.indirectTypes.add(reader.u32());
        return reader.u32();
    }
    if (opcode >= 0x02 && opcode <= 0x04) {
        const type = reader.bytes[reader.at];
        return type === 0x40 || (type >= 0x6f && type <= 0x7f) ? reader.at++ : reader.skipLeb();
    }
    if (opcode === 0x0c || opcode === 0x0d || (opcode >= 0x20 && opcode <= 0x26) || opcode === 0xd2)
        return reader.u32();
    if (opcode === 0x0e) {
        for (let count = reader.u32(); count >= 0; count--) reader.u32();
        return;
    }
    if (opcode === 0x1c) {
        const length = reader.u32();
        reader.at += length;
        return;
    }
    if (opcode >= 0x28 && opcode <= 0x3e) {
        reader.u32();
        return reader.u32();
    }
    if (opcode === 0x3f || opcode === 0x40 || opcode === 0xd0) return reader.at++;
    if (opcode === 0x41 || opcode === 0x42) return reader.skipLeb();
    if (opcode === 0x43 || opcode === 0x44) {
        reader.at += opcode === 0x43 ? 4 : 8;
        return;
    }
    if (opcode === 0xfc) {
        const operation = reader.u32();
        if (operation <= 7) return;
        const immediates = { 8: 2, 9: 1, 10: 2, 11: 1, 12: 2, 13: 1, 14: 2, 15: 1, 16: 1, 17: 1 }[operation];
        if (immediates === undefined) throw new Error(`wasm: unknown instruction 0xfc ${operation}`);
        for (let i = 0; i < immediates; i++) reader.u32();
        return;
    }
    const plain =
        opcode <= 0x01 ||
        opcode === 0x05 ||
        opcode === 0x0b ||
        opcode === 0x0f ||
        opcode === 0x1a ||
        opcode === 0x1b ||
        (opcode >= 0x45 && opcode <= 0xc4) ||
        opcode === 0xd1;
    if (!plain) throw new Error(`wasm: unknown instruction 0x${opcode.toString(16)}`);
}

export function readWasm(bytes) {
    const reader = new Reader(bytes, 8);
    const types = [];
    const functions = []; // imports first, as in the module's function index space
    const table = new Set();
    const exports = [];
    const sections = [];
    let imported = 0;
    let names = new Map();
    let nextDefined = 0;
    while (reader.at < bytes.length) {
        const id = reader.byte();
        const size = reader.u32();
        const start = reader.at;
        const end = start + size;
        const section = new Reader(bytes, start, end);
        const entry = { name: sectionNames[id] ?? `section ${id}`, start, size };
        if (id === 0) {
            entry.name = `custom ${section.text()}`;
            if (entry.name === 'custom name') names = readNames(section);
        } else if (id === 1) {
            for (let count = section.u32(); count > 0; count--) {
                const form = section.at;
                section.byte();
                for (let list = 0; list < 2; list++) {
                    // the parameters, then the results
                    const length = section.u32();
                    section.at += length;
                }
                types.push(new TextDecoder('latin1').decode(bytes.subarray(form, section.at)));
            }
        } else if (id === 2) {
            for (let count = section.u32(); count > 0; count--) {
                const module = section.text();
                const field = section.text();
                const kind = section.byte();
                if (kind === 0) {
                    functions.push(
                        newFunction(`${module}.${field}`, types[section.u32()], { imported: true }),
                    );
                    imported++;
                } else if (kind === 1) {
                    section.byte();
                    section.skipLimits();
                } else if (kind === 2) section.skipLimits();
                else if (kind === 3) section.at += 2;
                else throw new Error(`wasm: unknown import kind ${kind}`);
            }
        } else if (id === 3) {
            for (let count = section.u32(); count > 0; count--)
                functions.push(newFunction(null, types[section.u32()]));
        } else if (id === 7) {
            for (let count = section.u32(); count > 0; count--) {
                const name = section.text();
                const kind = section.byte();
                const index = section.u32();
                if (kind === 0) exports.push({ name, index });
            }
        } else if (id === 9) {
            for (let count = section.u32(); count > 0; count--) {
                const flags = section.u32();
                if (flags !== 0) throw new Error(`wasm: element segment of kind ${flags}`);
                while (section.byte() !== 0x0b); // its offset: a constant expression
                for (let elements = section.u32(); elements > 0; elements--) table.add(section.u32());
            }
        } else if (id === 10) {
            for (let count = section.u32(); count > 0; count--) {
                const bodySize = section.u32();
                const function_ = functions[imported + nextDefined++];
                function_.size = bodySize;
                function_.body = [section.at, section.at + bodySize];
                const body = new Reader(bytes, section.at, section.at + bodySize);
                for (let groups = body.u32(); groups > 0; groups--) {
                    body.u32();
                    body.byte();
                }
                while (body.at < body.end) skipImmediates(body, body.byte(), function_);
                section.at += bodySize;
            }
        }
        sections.push(entry);
        reader.at = end;
    }
    // Binaryen's names: the name section's where it gives one, else the import's or the
    // index's; a name already taken gets ".1", ".2" ... after it.
    const taken = new Set();
    functions.forEach((function_, index) => {
        const base = names.get(index) ?? function_.name ?? `${index}`;
        let name = base;
        for (let suffix = 1; taken.has(name); suffix++) name = `${base}.${suffix}`;
        taken.add(name);
        function_.name = name;
        function_.index = index;
        if (!function_.imported) function_.importName = null;
    });
    for (const function_ of functions) {
        function_.calls = [...function_.calls].map(index => functions[index]);
        function_.indirectTypes = [...function_.indirectTypes].map(index => types[index]);
    }
    return {
        functions,
        types,
        table: [...table].map(index => functions[index]),
        exports: exports.map(({ name, index }) => ({ name, function: functions[index] })),
        sections,
        bytes,
    };
}

function newFunction(importName, type, { imported = false } = {}) {
    return {
        name: importName,
        importName,
        type,
        imported,
        size: 0,
        calls: new Set(),
        indirectTypes: new Set(),
    };
}

function readNames(section) {
    const names = new Map();
    while (section.at < section.end) {
        const kind = section.byte();
        const size = section.u32();
        const end = section.at + size;
        if (kind === 1) {
            for (let count = section.u32(); count > 0; count--) {
                const index = section.u32();
                names.set(index, section.text());
            }
        }
        section.at = end;
    }
    return names;
}

// The functions that can reach one of the waits (functions of the module, imported ones
// mostly), through direct calls and through indirect ones, an indirect call reaching every
// function of the table with the type it calls; the indirect calls of a function for which
// trusted(function) holds are taken to reach no wait. A map from each such function to the
// one it calls on its way to a wait (a wait maps to null).
export function reachingWaits(module, waits, trusted = () => false) {
    const callers = new Map(module.functions.map(function_ => [function_, []]));
    const byType = new Map();
    for (const function_ of module.table) {
        if (!byType.has(function_.type)) byType.set(function_.type, []);
        byType.get(function_.type).push(function_);
    }
    for (const function_ of module.functions) {
        for (const callee of function_.calls) callers.get(callee).push(function_);
        if (trusted(function_)) continue;
        for (const type of function_.indirectTypes)
            for (const callee of byType.get(type) ?? []) callers.get(callee).push(function_);
    }
    const next = new Map(waits.map(wait => [wait, null]));
    const queue = [...waits];
    while (queue.length) {
        const function_ = queue.shift();
        for (const caller of callers.get(function_))
            if (!next.has(caller)) {
                next.set(caller, function_);
                queue.push(caller);
            }
    }
    return next;
}

// The path from a function to its wait: "f -> g -> wait".
export function pathToWait(reaching, function_) {
    const names = [];
    for (let at = function_; at; at = reaching.get(at)) names.push(at.name);
    return names.join(' -> ');
}

// Binaryen's pattern of function names: '*' stands for any text.
export function namePattern(pattern) {
    const escaped = pattern.split('*').map(part => part.replace(/[\\^$.|?+()[\]{}]/g, '\\$&'));
    return new RegExp(`^${escaped.join('.*')}$`, 's');
}
