// The build's demo product for the window test: a scratch copy of it and of its
// prefix, the program started on them, and the prefix's files read back as the
// machine keeps them (registry files, HOSTS file, drive c:).

import { spawn } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

// Copies the programs' folder (its name holds a blank) and the demo prefix into a
// fresh folder; the prefix keeps its drive links as they are.
export function copyDemoProduct(demoDir) {
    const root = fs.mkdtempSync(path.join(os.tmpdir(), 'tamblix-window-'));
    const product = path.join(root, 'Demo Product');
    const prefix = path.join(root, 'prefix');
    fs.mkdirSync(product);
    fs.copyFileSync(path.join(demoDir, 'tamblix'), path.join(product, 'tamblix'));
    fs.chmodSync(path.join(product, 'tamblix'), 0o755);
    fs.cpSync(path.join(demoDir, 'system'), path.join(product, 'system'), { recursive: true });
    fs.cpSync(path.join(demoDir, 'prefix'), prefix, { recursive: true, verbatimSymlinks: true });
    return { root, product, prefix };
}

const ADDRESS_LINE = /^Window: (http:\/\/127\.0\.0\.1:\d+\/\?\S+)\n/;

// Starts the program with the window only printing its address; resolves once the
// address line is out. exited resolves with { code, signal } when the program ends.
export function startWindow({ root, product, prefix }, timeoutMs) {
    const env = { ...process.env, WINEPREFIX: prefix, TAMBLIX_WINDOW: 'address' };
    const child = spawn(path.join(product, 'tamblix'), [], { cwd: root, env, stdio: ['ignore', 'pipe', 'pipe'] });
    const run = { child, output: '', errors: '' };
    run.exited = new Promise((resolve) => child.on('exit', (code, signal) => resolve({ code, signal })));
    child.stderr.on('data', (chunk) => (run.errors += chunk));
    return new Promise((resolve, reject) => {
        const timer = setTimeout(() => reject(new Error(`no address line within ${timeoutMs} ms:\n${run.errors}`)), timeoutMs);
        child.stdout.on('data', (chunk) => {
            run.output += chunk;
            const line = ADDRESS_LINE.exec(run.output);
            if (line) {
                clearTimeout(timer);
                run.address = line[1];
                resolve(run);
            }
        });
        run.exited.then(({ code, signal }) => {
            clearTimeout(timer);
            reject(new Error(`the program ended (${code ?? signal}) before its address:\n${run.output}${run.errors}`));
        });
    });
}

// A Windows path of the prefix ("c:\users\...") as the file the drive map leads to.
export function prefixFile(prefix, windowsPath) {
    const match = /^([a-z]):\\(.*)$/i.exec(windowsPath);
    if (!match) throw new Error(`not a drive path: ${windowsPath}`);
    return path.join(prefix, 'dosdevices', `${match[1].toLowerCase()}:`, ...match[2].split('\\'));
}

function unescape(text) {
    return text.replace(/\\(x[0-9a-fA-F]{1,4}|[0-7]{1,3}|.)/g, (_, c) => {
        if (c[0] === 'x') return String.fromCharCode(parseInt(c.slice(1), 16));
        if (/^[0-7]/.test(c)) return String.fromCharCode(parseInt(c, 8));
        return { n: '\n', r: '\r', t: '\t', 0: '\0' }[c] ?? c;
    });
}

// A quoted text at the start of line: [text, the rest after the closing quote].
function quoted(line) {
    const match = /^"((?:[^"\\]|\\.)*)"(.*)$/.exec(line);
    if (!match) throw new Error(`not a quoted text: ${line}`);
    return [unescape(match[1]), match[2]];
}

// One registry file: Map of key path (lower case) to Map of value name (lower
// case, "" for the default value) to its data ({ number } for a DWORD, { text }
// for a string, { raw } otherwise).
export function readRegistryFile(file) {
    const keys = new Map();
    let values = null;
    let last = null;
    for (const line of fs.readFileSync(file, 'latin1').split('\n')) {
        if (line.startsWith('  ') && last) {
            last.raw += line.trim();
        } else if (line.startsWith('[')) {
            const name = unescape(/^\[((?:[^\]\\]|\\.)*)\]/.exec(line)[1]).toLowerCase();
            values = new Map();
            keys.set(name, values);
        } else if (values && (line.startsWith('"') || line.startsWith('@='))) {
            const [name, rest] = line.startsWith('@=') ? ['', line.slice(1)] : quoted(line);
            const data = rest.slice(1);
            const dword = /^dword:([0-9a-f]{8})$/.exec(data);
            last = dword ? { number: parseInt(dword[1], 16) }
                 : data.startsWith('"') ? { text: quoted(data)[0] }
                 : { raw: data };
            values.set(name.toLowerCase(), last);
        }
    }
    return keys;
}

// The registry of a prefix, for keys named with their long root name.
export class PrefixRegistry {
    constructor(prefix) {
        this.machine = readRegistryFile(path.join(prefix, 'system.reg'));
        this.user = readRegistryFile(path.join(prefix, 'user.reg'));
    }

    _locate(fullKey) {
        const [root, ...rest] = fullKey.split('\\');
        const subkey = rest.join('\\').toLowerCase();
        switch (root) {
            case 'HKEY_LOCAL_MACHINE': return [this.machine, subkey];
            case 'HKEY_CLASSES_ROOT': return [this.machine, subkey ? `software\\classes\\${subkey}` : 'software\\classes'];
            case 'HKEY_CURRENT_USER': return [this.user, subkey];
            default: throw new Error(`no registry file holds ${fullKey}`);
        }
    }

    // A key exists when it is written or a key below it is (keys without values
    // are left out of the file).
    hasKey(fullKey) {
        const [keys, subkey] = this._locate(fullKey);
        for (const name of keys.keys()) if (name === subkey || name.startsWith(subkey + '\\')) return true;
        return false;
    }

    value(fullKey, valueName) {
        const [keys, subkey] = this._locate(fullKey);
        return keys.get(subkey)?.get(valueName.toLowerCase());
    }
}

// The HOSTS file's redirections: how many lines hold each "address host".
export function hostsRedirections(file) {
    const counts = new Map();
    for (const line of fs.readFileSync(file, 'latin1').split(/\r?\n/)) {
        const [address, host] = line.replace(/#.*/, '').trim().split(/\s+/);
        const pair = `${address} ${host?.toLowerCase()}`;
        if (address && host) counts.set(pair, (counts.get(pair) ?? 0) + 1);
    }
    return counts;
}
