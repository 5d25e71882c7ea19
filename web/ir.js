// What the compiler recorded of main.cpp, read from its LLVM IR with debug information (clang++
// -g -O0 -S -emit-llvm, as em++ or the hosted page's Clang writes it, typed pointers or opaque):
// the arrays it declares, and for each call that prints to standard output, the text it prints as
// a pattern, with each printed address followed back through the IR to the pointer it is and the
// array that pointer points into. Pure functions: the build runs them on the program as built
// (cmake/web/facts.mjs), the hosted page's compiler on each edit (compile.js), and model.js
// matches their patterns against what the run printed.

// The metadata nodes, and how to read their fields, types and files.
function metadata(ir) {
    const nodes = new Map();
    for (const [, id, kind, fields] of ir.matchAll(/^!(\d+) = (?:distinct )?!(\w*)\((.*)\)$/gm)) {
        nodes.set(id, { kind, fields });
    }
    for (const [, id, list] of ir.matchAll(/^!(\d+) = (?:distinct )?!\{(.*)\}$/gm)) {
        nodes.set(id, { kind: 'tuple', fields: list });
    }
    const field = (node, key) =>
        new RegExp(`(?:^|, )${key}: ("(?:[^"\\\\]|\\\\.)*"|[^,]+)`).exec(node?.fields ?? '')?.[1] ?? null;
    const quoted = (text) => (text === null ? null : JSON.parse(text));
    const node = (ref) => nodes.get(/^!(\d+)$/.exec(ref ?? '')?.[1]);
    const list = (ref) => (node(ref)?.fields ?? '').split(', ').filter(Boolean);
    return { nodes, field, quoted, node, list };
}

// The types as C++ names them: describe(ref) is { name, size (bits), pointee } with the typedefs
// and qualifiers that have no size of their own looked through for the size; shape(ref) is what
// an index steps into: { counts, base, bits } for an array (outermost count first), { elements }
// for a struct or class that holds one (std::array), or null.
function types({ field, quoted, node, list }) {
    const counts = (array) => list(field(array, 'elements')).map((ref) => Number(field(node(ref), 'count')));
    const describe = (ref, depth = 0) => {
        const type = node(ref);
        const tag = field(type, 'tag');
        const size = Number(field(type, 'size')) || null;
        if (ref === 'null' && depth > 0) {
            return { name: 'void', size: null };
        }
        if (!type || depth > 32) {
            return { name: null, size: null };
        }
        const base = () => describe(field(type, 'baseType'), depth + 1);
        if (
            type.kind === 'DIBasicType' ||
            tag === 'DW_TAG_typedef' ||
            /_(structure|class|union|enumeration)_type$/.test(tag)
        ) {
            const through = tag === 'DW_TAG_typedef' ? base() : {};
            return {
                name: quoted(field(type, 'name')),
                size: size ?? through.size ?? null,
                ...(through.pointee !== undefined && { pointee: through.pointee }),
            };
        }
        if (tag === 'DW_TAG_pointer_type') {
            const to = base();
            return { name: to.name && `${to.name}*`, size, pointee: to.name ?? '' };
        }
        if (tag === 'DW_TAG_const_type' || tag === 'DW_TAG_volatile_type') {
            const of = base();
            const word = tag === 'DW_TAG_const_type' ? 'const' : 'volatile';
            return {
                name: of.name && (of.pointee === undefined ? `${word} ${of.name}` : `${of.name} ${word}`),
                size: of.size,
                ...(of.pointee !== undefined && { pointee: of.pointee }),
            };
        }
        if (tag === 'DW_TAG_array_type') {
            const of = base();
            return {
                name:
                    of.name &&
                    `${of.name}${counts(type)
                        .map((count) => `[${count}]`)
                        .join('')}`,
                size,
            };
        }
        return { name: null, size };
    };
    const shape = (ref, depth = 0) => {
        const type = node(ref);
        const tag = field(type, 'tag');
        if (tag === 'DW_TAG_array_type') {
            return { counts: counts(type), base: field(type, 'baseType'), bits: Number(field(type, 'size')) };
        }
        if (depth < 32 && /^DW_TAG_(typedef|const_type|volatile_type)$/.test(tag)) {
            return shape(field(type, 'baseType'), depth + 1);
        }
        if (depth < 32 && /^DW_TAG_(structure|class)_type$/.test(tag)) {
            // std::array keeps its elements in its one array member.
            const member = list(field(type, 'elements'))
                .map(node)
                .find((item) => field(item, 'tag') === 'DW_TAG_member' && shape(field(item, 'baseType'), depth + 1));
            return member ? { elements: shape(field(member, 'baseType'), depth + 1) } : null;
        }
        return null;
    };
    return { describe, shape };
}

// main.cpp's file, which may be more than one node, named from the folder of the compile or not.
function sourceFile(ir, { field, quoted, node }) {
    const unit = node(/^!llvm\.dbg\.cu = !\{(!\d+)/m.exec(ir)?.[1]);
    const fileName = (ref) => {
        const [name, folder] = ['filename', 'directory'].map((key) => quoted(field(node(ref), key)));
        return name?.startsWith('/') ? name : `${folder}/${name}`;
    };
    return { file: fileName(field(unit, 'file')), fileName };
}

// The functions main.cpp defines: [{ name, line }], by the name the linker knows (the mangled one
// for C++'s, the C name for an extern "C" one), so that the page can say where main.cpp defines a
// name it needs for itself.
export function readDefined(ir, meta = metadata(ir)) {
    const { nodes, field, quoted } = meta;
    const { file, fileName } = sourceFile(ir, meta);
    return [...nodes.values()]
        .filter(
            (node) =>
                node.kind === 'DISubprogram' &&
                /DISPFlagDefinition/.test(field(node, 'spFlags') ?? '') &&
                fileName(field(node, 'file')) === file,
        )
        .map((node) => ({
            name: quoted(field(node, 'linkageName') ?? field(node, 'name')),
            line: Number(field(node, 'line')),
        }));
}

// The arrays main.cpp declares: [{ name, line, count, type, size, pointee }] in the order of the
// source, where type is the element's type as the compiler names it, or null where it has no
// plain name; size its sizeof in bytes; and pointee, for an element that is a pointer, the type
// it points to ('' where that has no plain name), or null. An array of arrays is one array of
// count elements, each an array.
export function readArrays(ir, meta = metadata(ir)) {
    const { nodes, field, quoted } = meta;
    const { describe, shape } = types(meta);
    const { file, fileName } = sourceFile(ir, meta);
    const arrays = [];
    for (const variable of nodes.values()) {
        // A parameter is a pointer, whatever its declaration says; a string literal has no name.
        const array =
            /^DI(Local|Global)Variable$/.test(variable.kind) &&
            !field(variable, 'arg') &&
            field(variable, 'name') &&
            fileName(field(variable, 'file')) === file
                ? shape(field(variable, 'type'))
                : null;
        const [count, ...inner] = array?.counts ?? [];
        const whole = array && describe(array.base);
        if (!count || !whole?.size || array.bits % count) {
            continue;
        }
        const element = inner.length
            ? { name: whole.name && `${whole.name}${inner.map((n) => `[${n}]`).join('')}` }
            : whole;
        arrays.push({
            name: quoted(field(variable, 'name')),
            line: Number(field(variable, 'line')),
            count,
            type: element.name,
            size: array.bits / count / 8,
            pointee: element.pointee ?? null,
        });
    }
    return arrays.sort((a, b) => a.line - b.line);
}

// Splits an operand list at its top-level commas.
function operands(text) {
    const parts = [];
    let depth = 0;
    let start = 0;
    let quote = false;
    for (let i = 0; i < text.length; ++i) {
        const c = text[i];
        if (c === '"') {
            quote = !quote;
        } else if (!quote && '([{<'.includes(c)) {
            ++depth;
        } else if (!quote && ')]}>'.includes(c)) {
            --depth;
        } else if (!quote && c === ',' && depth === 0) {
            parts.push(text.slice(start, i).trim());
            start = i + 1;
        }
    }
    parts.push(text.slice(start).trim());
    return parts.filter(Boolean);
}

// The text inside the parentheses that open at text[open].
function inside(text, open) {
    let depth = 0;
    for (let i = open; i < text.length; ++i) {
        depth += text[i] === '(' ? 1 : text[i] === ')' ? -1 : 0;
        if (depth === 0) {
            return text.slice(open + 1, i);
        }
    }
    return text.slice(open + 1);
}

// An operand's value: a name, a constant, or a constant expression.
const valueOf = (operand) => {
    const expression = /\b(getelementptr|bitcast|ptrtoint|inttoptr|addrspacecast)\b.*$/.exec(operand);
    return expression ? expression[0] : operand.split(/\s+/).pop();
};
// An operand's type: its first word, or the whole of an array's or a struct's.
const typeOf = (operand) => {
    if (!/^[[{<]/.test(operand)) {
        return /^(%"[^"]*"\**|\S+)/.exec(operand)?.[1] ?? '';
    }
    let depth = 0;
    for (let i = 0; i < operand.length; ++i) {
        depth += '[{<'.includes(operand[i]) ? 1 : ']}>'.includes(operand[i]) ? -1 : 0;
        if (depth === 0) {
            return operand.slice(0, i + 1) + (/^\**/.exec(operand.slice(i + 1))?.[0] ?? '');
        }
    }
    return operand;
};
const pointerType = (type) => type === 'ptr' || type.endsWith('*');
const constant = (value) => (/^-?\d+$/.test(value) ? Number(value) : null);

// A string constant's bytes as text: c"pointer +%d\0A\00".
const stringOf = (text) =>
    /c"((?:[^"])*)"/
        .exec(text)?.[1]
        .replace(/\\([0-9A-Fa-f]{2})/g, (_, hex) => String.fromCharCode(parseInt(hex, 16)))
        .replace(/\0$/, '');

// printf's conversions: [flags, width, precision, length, conversion].
const conversion = /%([-+ #0]*)(\*|\d+)?(?:\.(\*|\d*))?(hh|h|ll|l|j|z|t|L)?([diouxXcspfFeEgGaAn%])/g;
const escaped = (text) => text.replace(/[.*+?^${}()|[\]\\]/g, '\\$&');

// The digits of a number printed in each base, and of an address as %p and std::cout write it.
// Every piece of a pattern is bounded, and a pattern has one piece of text of no fixed form at
// most (loose): the patterns come from a learner's program, and are matched against what it
// printed, in the page, where an unbounded one could take longer than any run.
const digits = { 10: '\\d{1,64}', 8: '[0-7]{1,64}', 16: '[0-9a-fA-F]{1,64}' };
const loose = '[^\\n]{0,256}?';
// A number whole, as an atomic group ((?=(...))\N, N its group), which a later piece cannot take
// digits back from: ambiguous pieces side by side would backtrack without end.
const atomic = (text, group) => `(?=(${text}))\\${group}`;
const looseWhy = 'the call prints more than one piece of text of no fixed form, which the page does not read';
const numberPattern = (base, prefix) => `${prefix ? '(?:0[xX])?' : ''}(${digits[base]})`;

// How each call of a function that writes to standard output reads: by its name, mangled or not.
const printfs = { printf: 0, iprintf: 0, fprintf: 1, fiprintf: 1 };
const isCout = (value) => /^@_ZNSt3__\d4coutE$/.test(value);

// Reads the functions of the IR: each instruction by its name, the stores into each place, the
// variable each place or global is, and each instruction's line.
function program(ir, meta) {
    const { field, node } = meta;
    const defs = new Map();
    const stores = new Map();
    const variables = new Map();
    const calls = [];
    const globals = new Map();
    const parameters = new Set();
    for (const [, name, rest] of ir.matchAll(/^(@[\w.$]+) = (.*)$/gm)) {
        globals.set(name, rest);
        const expression = node(/!dbg (!\d+)/.exec(rest)?.[1]);
        if (expression) {
            variables.set(name, field(expression, 'var'));
        }
    }
    const lineOf = (text) => Number(field(node(/!dbg (!\d+)/.exec(text)?.[1]), 'line')) || null;
    let fn = 0;
    for (const raw of ir.split('\n')) {
        const line = raw.trim();
        if (line.startsWith('define ')) {
            ++fn;
            for (const [name] of line.matchAll(/%[\w.$-]+(?=[,)])/g)) {
                parameters.add(`${fn}${name}`);
            }
        }
        // Names are the function's own: each is kept with the function's number.
        const local = ((own) => (value) => (value.startsWith('%') ? `${own}${value}` : value))(fn);
        const declared =
            /^#dbg_declare\((?:ptr|\S+\*) (%[\w.$-]+), (!\d+)/.exec(line) ??
            /^call void @llvm\.dbg\.declare\(metadata .*? (%[\w.$-]+), metadata (!\d+)/.exec(line);
        if (declared) {
            variables.set(local(declared[1]), declared[2]);
            continue;
        }
        const def = /^(%[\w.$-]+) = (.*)$/.exec(line);
        const whole = def ? def[2] : line;
        // The attachments (!dbg and the like) are no operands.
        const text = whole.replace(/(?:, ![\w.]+ !\d+)+$/, '');
        const instruction = { text, fn, local, line: lineOf(whole) };
        if (def) {
            defs.set(local(def[1]), instruction);
        }
        const store = /^store (?:volatile )?(.*)$/.exec(text);
        if (store) {
            const [value, place] = operands(store[1]);
            const key = local(valueOf(place));
            stores.set(key, [...(stores.get(key) ?? []), { value: valueOf(value), local, line: instruction.line }]);
        }
        const call = /\bcall\b[^@]*?(@[\w.$]+)\(/.exec(text);
        if (call) {
            calls.push({
                ...instruction,
                callee: call[1],
                name: def ? local(def[1]) : null,
                args: operands(inside(text, call.index + call[0].length - 1)),
            });
        }
    }
    return { defs, stores, variables, calls, globals, parameters };
}

// Follows a pointer value back to the array it points into: { root (the variable's metadata),
// path (the indices into it, the element's last), moved (a step of n elements was made), step
// (the line and the IR of the last such step), index (the variable n was loaded from), pointer
// (the nearest pointer variable on the way, whose type names what a step steps over), address
// (a pointer was seen on the way) } or { why, address }.
function follow(value, local, facts, lines, seen = new Set()) {
    const { defs, stores, variables, globals } = facts;
    const key = local(value);
    if (seen.has(key)) {
        return { self: true, path: [], address: true };
    }
    if (seen.size > 64) {
        return { why: 'it is worked out through more steps than the page follows' };
    }
    const trace = (next, nextLocal = local) => follow(next, nextLocal, facts, lines, new Set([...seen, key]));
    if (globals.has(value)) {
        return variables.has(value)
            ? { root: variables.get(value), rootType: typeOf(globals.get(value).replace(/^.*?global /, '')), path: [] }
            : { why: 'it is no variable of the program' };
    }
    if (value === 'null') {
        return { why: 'it is a null pointer', address: true };
    }
    const expression = /^(getelementptr|bitcast|ptrtoint|inttoptr|addrspacecast)\b.*?\((.*)\)$/.exec(value);
    const def = expression ? { text: `${expression[1]} ${expression[2]}`, local, line: null } : defs.get(key);
    if (!def) {
        return facts.parameters.has(key)
            ? { why: 'it is handed in as a parameter, from a call the page does not follow' }
            : { why: 'it is worked out where the page cannot see' };
    }
    const { text } = def;
    const cast = /^(bitcast|ptrtoint|inttoptr|addrspacecast|sext|zext|trunc) (.*) to .*$/.exec(text);
    if (cast) {
        const traced = trace(valueOf(cast[2]), def.local);
        return { ...traced, address: traced.address || cast[1] === 'ptrtoint' };
    }
    if (/^alloca\b/.test(text)) {
        return variables.has(key)
            ? { root: variables.get(key), rootType: typeOf(text.replace(/^alloca (?:inalloca )?/, '')), path: [] }
            : { why: 'it points into no variable the compiler named' };
    }
    const load = /^load (?:atomic )?(?:volatile )?(.*)$/.exec(text);
    if (load) {
        const [type, place] = operands(load[1]);
        const at = def.local(valueOf(place));
        if (seen.has(at)) {
            // A pointer worked out from itself, as ++p is.
            return { self: true, path: [], address: true };
        }
        const written = stores.get(at) ?? [];
        if (!written.length) {
            return { why: 'it is read from where the program wrote no pointer', address: pointerType(type) };
        }
        const traced = written.map((store) => {
            lines.add(store.line);
            return follow(store.value, store.local, facts, lines, new Set([...seen, key, at]));
        });
        const found = traced.filter((one) => !one.self);
        const address = pointerType(type) || found.some((one) => one.address);
        const first = found[0] ?? { why: 'it is only ever worked out from itself' };
        const same = (a, b) => a.root === b.root && String(a.path) === String(b.path) && a.why === b.why;
        if (!found.every((one) => same(one, first))) {
            return { why: 'it is set in more than one place, to different arrays', address };
        }
        const moved = traced.find((one) => one.self && one.moved);
        const result = { ...first, address, ...(moved && { moved: true, step: moved.step, index: moved.index }) };
        // The pointer variable nearest the print names the type its steps step over.
        if (pointerType(type) && result.pointer === undefined) {
            result.pointer = variables.get(at) ?? null;
        }
        return result;
    }
    const gep = /^getelementptr (?:(?:inbounds|nuw|nusw|inrange\([^)]*\)) )*(.*)$/.exec(text);
    if (gep) {
        const [source, base, ...indices] = operands(gep[1]);
        const traced = trace(valueOf(base), def.local);
        if (traced.why) {
            return { ...traced, address: true };
        }
        let path = [...traced.path];
        // A pointer to a whole array is also one to its first element, which the compiler may step
        // from as such.
        if (!traced.self && !path.length && source !== traced.rootType) {
            path = [0];
        }
        const result = { ...traced, address: true };
        indices.forEach((operand, n) => {
            const index = constant(valueOf(operand));
            if (n > 0) {
                path.push(index);
            } else if (index !== 0 && !path.length && !traced.self) {
                result.why = 'it steps over the whole array, not its elements';
            } else if (index === null || traced.self) {
                // The pointer + n: the step the lesson is about.
                lines.add(def.line);
                result.moved = true;
                result.step = { line: def.line, ir: text, type: source };
                result.index = index === null ? indexVariable(valueOf(operand), def.local, facts) : null;
            } else if (index !== 0) {
                path[path.length - 1] = path[path.length - 1] === null ? null : path[path.length - 1] + index;
            }
        });
        return { ...result, path };
    }
    const call = facts.calls.find((one) => one.name === key);
    if (call) {
        // std::array's data(), begin() and operator[]: a pointer into the array it holds.
        const method = /^@_ZNSt3__\d5arrayI.*?E(4data|5begin|ix)/.exec(call.callee);
        if (method) {
            const traced = trace(valueOf(call.args[0]), call.local);
            const start = method[1] === 'ix' ? constant(valueOf(call.args[1] ?? '')) : 0;
            return traced.why ? traced : { ...traced, path: [...traced.path, 'elements', start], address: true };
        }
        return { why: `it is what a call of ${call.callee.slice(1)} hands back`, address: true };
    }
    if (/^(phi|select)\b/.test(text)) {
        return { why: 'it is chosen while the program runs', address: true };
    }
    return { why: 'it is worked out in a way the page does not follow' };
}

// The variable a step's n is read from, or null.
function indexVariable(value, local, facts) {
    const def = facts.defs.get(local(value));
    const cast = def && /^(sext|zext|trunc) (.*) to .*$/.exec(def.text);
    if (cast) {
        return indexVariable(valueOf(cast[2]), def.local, facts);
    }
    const load = def && /^load (?:volatile )?(.*)$/.exec(def.text);
    return load ? def.local(valueOf(operands(load[1])[1])) : null;
}

// What a pointer variable's type points to, through its typedefs and qualifiers.
function pointeeOf(variable, { field, node }) {
    let type = field(node(variable), 'type');
    for (let depth = 0; depth < 32 && field(node(type), 'tag') !== 'DW_TAG_pointer_type'; ++depth) {
        type = field(node(type), 'baseType');
    }
    return field(node(type), 'baseType');
}

// What a followed pointer points into, from the root variable's type and the path: { array, count,
// type, size, pointee, start } or { why }.
function resolve(followed, meta, kinds) {
    const { field, node, quoted } = meta;
    const { describe, shape } = kinds;
    const variable = node(followed.root);
    let at = shape(field(variable, 'type'));
    let name = quoted(field(variable, 'name'));
    const path = [...followed.path];
    const start = path.pop();
    let dims = at?.counts ?? null;
    for (const index of path) {
        if (index === 'elements' && at?.elements) {
            at = at.elements;
            dims = at.counts;
        } else if (dims && dims.length > 1) {
            dims = dims.slice(1);
            name += `[${index}]`;
        } else if (dims) {
            at = shape(at.base);
            dims = at?.counts ?? null;
            name += `[${index}]`;
        } else {
            return { why: 'it points into something the page cannot draw as an array' };
        }
    }
    if (start === 'elements' || !dims?.length) {
        return { why: 'it points to a variable that is no array' };
    }
    const inner = dims.slice(1);
    const base = describe(at.base);
    const cells = at.counts.reduce((product, count) => product * count, 1);
    const whole = at.bits / cells / 8;
    const size = whole * inner.reduce((product, count) => product * count, 1);
    const element = inner.length ? `${base.name}${inner.map((n) => `[${n}]`).join('')}` : base.name;
    // The element's type as the array's declaration names it, but where the pointer's own
    // declaration points to a type of another size: each step steps over one of those.
    const elementType = inner.length ? { name: element, size } : { ...base, size };
    const pointer = followed.pointer ? describe(pointeeOf(followed.pointer, meta)) : null;
    const named = pointer?.size && pointer.size / 8 !== size ? { ...pointer, size: pointer.size / 8 } : elementType;
    return {
        array: name,
        count: dims[0],
        type: named.name ?? null,
        size: named.size,
        pointee: named.pointee ?? null,
        start: typeof start === 'number' ? start : null,
        declared: Number(field(variable, 'line')) || null,
        counter: followed.index ?? null,
    };
}

// What each call that prints to standard output writes, as a pattern, and what each address it
// prints points into: [{ line, pattern, columns: [{ group, base, ... resolve's, or why }] }], in
// the order of the source.
export function readPrints(ir, meta = metadata(ir)) {
    const facts = program(ir, meta);
    const kinds = types(meta);
    const string = (operand) => {
        const traced = valueOf(operand);
        const name = /@[\w.$]+/.exec(traced)?.[0];
        return name && (traced === name || /^getelementptr/.test(traced))
            ? stringOf(facts.globals.get(name) ?? '')
            : null;
    };
    const column = (operand, local, base) => {
        const lines = new Set();
        const followed = follow(valueOf(operand), local, facts, lines);
        const address = followed.address || pointerType(typeOf(operand));
        if (followed.why || followed.self) {
            return address ? { base, why: followed.why ?? 'it is only ever worked out from itself' } : null;
        }
        if (!address) {
            return null;
        }
        const resolved = resolve(followed, meta, kinds);
        if (resolved.why) {
            return { base, why: resolved.why };
        }
        // The lines a learner reads for it: the array's declaration, where each pointer on the
        // way is set, and the step.
        lines.add(resolved.declared);
        lines.delete(null);
        return {
            base,
            line: followed.step?.line ?? null,
            ir: followed.step?.ir ?? null,
            ...resolved,
            lines: [...lines].sort((a, b) => a - b),
        };
    };
    const sites = [];
    // printf and its family: the pattern from the format, an address at each %p, and at each
    // integer conversion of a value that was a pointer.
    for (const call of facts.calls) {
        const at = printfs[call.callee.slice(1)];
        if (at === undefined) {
            continue;
        }
        if (at === 1 && !isStdout(call.args[0], call.local, facts)) {
            continue;
        }
        const format = string(call.args[at]);
        if (format === null || format === undefined) {
            continue;
        }
        const args = call.args.slice(at + 1);
        let next = 0;
        let group = 0;
        let pattern = '';
        let last = 0;
        const columns = [];
        const counters = [];
        for (const found of format.matchAll(conversion)) {
            const [, flags, width, precision, , kind] = found;
            pattern += escaped(format.slice(last, found.index));
            last = found.index + found[0].length;
            if (kind === '%') {
                pattern += '%';
                continue;
            }
            next += (width === '*') + (precision === '*');
            const arg = args[next++];
            const pad = ' {0,64}';
            const after = flags.includes('-') ? ' {0,64}' : '';
            const base = { x: 16, X: 16, p: 16, o: 8, d: 10, i: 10, u: 10 }[kind];
            const traced = base && arg ? column(arg, call.local, base) : null;
            const counter = base && arg && !traced && indexVariable(valueOf(arg), call.local, facts);
            if (traced) {
                const outer = atomic(
                    `${pad}${numberPattern(base, kind === 'p' || flags.includes('#'))}${after}`,
                    ++group,
                );
                columns.push({ group: ++group, ...traced });
                pattern += outer;
            } else if (counter) {
                const outer = atomic(`${pad}([-+]?${digits[base]})${after}`, ++group);
                counters.push({ group: ++group, counter });
                pattern += outer;
            } else if (base) {
                pattern += atomic(`${pad}[-+]?(?:0[xX])?${digits[base]}${after}`, ++group);
            } else if (kind === 'c') {
                pattern += `${pad}[\\s\\S]${after}`;
            } else if (kind === 's') {
                pattern += `${pad}${loose}${after}`;
            } else {
                pattern += atomic(`${pad}\\S{0,64}${after}`, ++group);
            }
        }
        pattern += escaped(format.slice(last));
        if (columns.length) {
            sites.push(site(call.line, pattern, counted(columns, counters)));
        }
    }
    // std::cout <<: each chain of << from std::cout, its pieces in order.
    const chained = new Set();
    for (const call of facts.calls) {
        if (chained.has(call) || !call.args.length || !isCout(valueOf(call.args[0]))) {
            continue;
        }
        let pattern = '';
        let group = 0;
        let base = 10;
        const columns = [];
        const counters = [];
        for (let link = call; link;) {
            chained.add(link);
            const [, argument] = link.args;
            const callee = link.callee;
            if (/PKv$/.test(callee)) {
                const traced = column(argument, link.local, 16);
                if (traced) {
                    const outer = atomic(numberPattern(16, true), ++group);
                    columns.push({ group: ++group, ...traced });
                    pattern += outer;
                } else {
                    pattern += atomic('0x[0-9a-f]{1,64}|\\(nil\\)', ++group);
                }
            } else if (/PK[chas]$/.test(callee)) {
                const text = string(argument);
                pattern += typeof text === 'string' ? escaped(text) : loose;
                // A pointer to a character type is written as the text it points to.
                const traced = typeof text === 'string' ? null : column(argument, link.local, 16);
                if (traced && !traced.why) {
                    columns.push({
                        why: `std::cout writes a pointer to ${traced.type} as the text it points to, not as an address`,
                        line: link.line,
                    });
                }
            } else if (/S\d*_c$|Ec$/.test(callee) && constant(valueOf(argument)) !== null) {
                pattern += escaped(String.fromCharCode(constant(valueOf(argument))));
            } else if (/lsE[ijlmxyst]$/.test(callee)) {
                const counter = indexVariable(valueOf(argument), link.local, facts);
                const outer = atomic(counter ? `([-+]?${digits[base]})` : `[-+]?${digits[base]}`, ++group);
                if (counter) {
                    counters.push({ group: ++group, counter });
                }
                pattern += outer;
            } else if (/endl/.test(argument ?? '')) {
                pattern += '\\n';
            } else if (/(hex|dec|oct)ERNS_8ios_baseE/.test(argument ?? '')) {
                base = { hex: 16, dec: 10, oct: 8 }[/(hex|dec|oct)ERNS/.exec(argument)[1]];
            } else {
                pattern += loose;
            }
            link = facts.calls.find((one) => one.args.length && one.local(valueOf(one.args[0])) === link.name);
        }
        if (columns.length) {
            sites.push(site(call.line, pattern, counted(columns, counters)));
        }
    }
    return sites.sort((a, b) => a.line - b.line);
}

// A call's pattern and columns, none read where the pattern is looser than the page reads.
const site = (line, pattern, columns) => ({
    line,
    pattern,
    columns:
        pattern.split(loose).length > 2
            ? columns.map((column) => ({ base: column.base, line: column.line, why: column.why ?? looseWhy }))
            : columns,
});

// Each column's counter: the group of the same call that prints the variable its step's n is
// read from, or null.
const counted = (columns, counters) =>
    columns.map(({ counter, ...column }) => ({
        ...column,
        counter: counters.find((one) => counter && one.counter === counter)?.group ?? null,
    }));

// fprintf's stream is stdout: a load of the C library's stdout.
function isStdout(operand, local, facts) {
    const def = facts.defs.get(local(valueOf(operand)));
    return Boolean(def && /^load .*@stdout\b/.test(def.text));
}

// All at once, for one read of the IR: { arrays, prints, defined }.
export function readProgram(ir) {
    const meta = metadata(ir);
    return { arrays: readArrays(ir, meta), prints: readPrints(ir, meta), defined: readDefined(ir, meta) };
}
