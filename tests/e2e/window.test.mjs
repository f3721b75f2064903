// The product's window in a real headless Chromium: the real program on a scratch
// copy of the build's demo product, driven as a user drives it, from the Home page
// through a scan and a fix of what is ticked to closing the window; then the demo
// prefix must have changed exactly as the tables were ticked.
//
// Environment: TAMBLIX_DEMO_DIR, the build's demo product (programs, system/,
// prefix/); TAMBLIX_E2E_OUTPUT, the folder for the screenshot of the scan-finished
// page and, on a failure, of the page as it was.

import assert from 'node:assert/strict';
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import test from 'node:test';

import { PrefixRegistry, copyDemoProduct, hostsRedirections, prefixFile, startWindow } from './demoProduct.mjs';

const { chromium } = await import('playwright-core').catch((error) => {
    throw new Error(`playwright-core is missing: run npm ci in tests/e2e (scripts/install-deps.sh does): ${error.message}`);
});

const DEMO_DIR = process.env.TAMBLIX_DEMO_DIR;
const OUTPUT_DIR = process.env.TAMBLIX_E2E_OUTPUT ?? path.resolve('e2e-output');
const PRODUCT_NAME = 'Tamblix Demo Cleaner';
// Generous for the sanitizer builds, where the program runs several times slower.
const WAIT_MS = 30000;

const CHROMIUM = {
    executablePath: '/usr/bin/chromium',
    headless: true,
    args: ['--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
           '--disable-component-update', '--disable-sync'],
};
// A window smaller than its screen: a maximized window keeps no position.
const WINDOW = { viewport: { width: 1000, height: 640 }, screen: { width: 1280, height: 800 } };

// Another site's page on loopback, for the requests the window must refuse.
function startForeignServer() {
    const server = http.createServer((request, response) => {
        response.writeHead(200, { 'Content-Type': 'text/html' });
        response.end('<!DOCTYPE html><title>another page</title><p>another page</p>');
    });
    return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

// The promise's value, or null when it takes longer than ms.
async function within(promise, ms) {
    let timer;
    const late = new Promise((resolve) => { timer = setTimeout(() => resolve(null), ms); });
    return Promise.race([promise, late]).finally(() => clearTimeout(timer));
}

async function heading(page) {
    return page.evaluate(() => document.querySelector('#content h1')?.textContent ?? null);
}

async function waitForHeading(page, text) {
    await page.waitForFunction((t) => document.querySelector('#content h1')?.textContent === t, text, { timeout: WAIT_MS })
        .catch(async (error) => {
            throw new Error(`waited for the page "${text}", the page is "${await heading(page)}": ${error.message}`);
        });
}

function table(page, selectAllId) {
    return page.locator('table.resulttable', { has: page.locator(`#${selectAllId}`) });
}

// The rows of a result table in its details view, each with the state of the
// checkbox that governs it (a registry group's one checkbox stands on its first
// row) and the texts of its other cells.
async function tickedRows(page, selectAllId) {
    return table(page, selectAllId).evaluate((element) => {
        let checked = null;
        return Array.from(element.tBodies[0].rows).map((row) => {
            const box = row.querySelector('input.FIXCHECKBOX');
            if (box) checked = box.checked;
            const cells = Array.from(row.cells).filter((cell) => !cell.querySelector('input'));
            const texts = cells.map((cell) => cell.textContent.replace(/\u00a0/g, '').trim());
            const key = row.querySelector('span.helpsection')?.getAttribute('title') ?? null;
            return { checked, texts, key };
        });
    });
}

// Waits until the page's condition holds; the assertions after it tell what did not.
async function settle(page, condition) {
    await page.waitForFunction(condition, null, { timeout: WAIT_MS }).catch(() => {});
}

// Whether the body was rendered again since mark() put a marker on it.
const mark = (page) => page.evaluate(() => { document.getElementById('content').tamblixMark = true; });
const rendered = (page) => page.evaluate(() => !document.getElementById('content').tamblixMark);

test('the window drives a scan and a fix of the demo, and only its own page may drive it', { timeout: 240000 }, async (t) => {
    assert.ok(DEMO_DIR, 'TAMBLIX_DEMO_DIR names the build\'s demo product');
    fs.mkdirSync(OUTPUT_DIR, { recursive: true });
    const demo = copyDemoProduct(DEMO_DIR);
    let run = null;
    let browser = null;
    let page = null;
    let foreignServer = null;
    try {
        run = await startWindow(demo, WAIT_MS);
        browser = await chromium.launch(CHROMIUM);
        const context = await browser.newContext(WINDOW);
        // Key-downs as the page's own script receives them, recorded before it runs.
        await context.addInitScript(() => {
            window.tamblixKeys = [];
            window.addEventListener('keydown', (event) => window.tamblixKeys.push(event), true);
        });
        page = await context.newPage();
        const posts = [];
        page.on('request', (request) => { if (request.method() === 'POST') posts.push(request); });
        await page.goto(run.address);

        // The Home page, with the window's title and the definitions' style sheet.
        await waitForHeading(page, `Welcome to ${PRODUCT_NAME}`);
        assert.equal(await page.title(), PRODUCT_NAME);
        assert.match(await page.locator('#CsarvaneDlgStyle').evaluate((style) => style.textContent), /font-family: Tahoma/);
        assert.equal(await page.getAttribute('#HOME_TAB', 'class'), 'selected');

        // Start scan; the scanning page may come first, the tables end it.
        const scanStart = Date.now();
        await page.click('#SCAN');
        await page.waitForSelector('table.resulttable', { timeout: WAIT_MS * 4 });
        const scanToTable = Date.now() - scanStart;
        t.diagnostic(`Start scan to the result table: ${scanToTable} ms`);
        await waitForHeading(page, 'Scan Finished');
        await page.screenshot({ path: path.join(OUTPUT_DIR, 'window-scan-finished.png'), fullPage: true });

        // A row unticked stays unticked, without a render.
        const files = table(page, 'SELECT_ALL_FILES_CHECK');
        const keptFile = files.locator('tr', { hasText: 'free-screensaver.exe' }).locator('input.FIXCHECKBOX');
        assert.equal(await keptFile.isChecked(), true, 'the demo preselects free-screensaver.exe');
        await mark(page);
        await keptFile.click();
        await page.waitForTimeout(500);
        assert.equal(await rendered(page), false, 'a row checkbox renders nothing');
        assert.equal(await keptFile.isChecked(), false);

        // Select all of the registry table: a render with every row ticked, the
        // select-all box still ticked and the unticked file row kept by the engine.
        const registry = table(page, 'SELECT_ALL_REGISTRY_CHECK');
        const registryBoxes = registry.locator('input.FIXCHECKBOX');
        assert.ok((await registryBoxes.evaluateAll((boxes) => boxes.filter((b) => !b.checked).length)) > 0);
        await page.click('#SELECT_ALL_REGISTRY_CHECK');
        await settle(page, () => !document.getElementById('content').tamblixMark &&
            document.getElementById('SELECT_ALL_REGISTRY_CHECK').checked);
        assert.equal(await rendered(page), true, 'Select all renders the page');
        assert.deepEqual(new Set(await registryBoxes.evaluateAll((boxes) => boxes.map((b) => b.checked))), new Set([true]));
        assert.equal(await page.isChecked('#SELECT_ALL_REGISTRY_CHECK'), true);
        assert.equal(await page.isChecked('#SELECT_ALL_FILES_CHECK'), false);
        assert.equal(await keptFile.isChecked(), false);

        // The details of the registry and HOSTS tables; the ticks stay.
        await page.click('#SWITCH_REGISTRY_VIEW');
        await registry.locator('th', { hasText: 'Action' }).waitFor({ timeout: WAIT_MS });
        await page.click('#SWITCH_HOSTS_VIEW');
        const hosts = table(page, 'SELECT_ALL_HOSTS_CHECK');
        await hosts.locator('th', { hasText: 'Action' }).waitFor({ timeout: WAIT_MS });
        await settle(page, () => document.getElementById('SELECT_ALL_REGISTRY_CHECK').checked);
        assert.equal(await page.isChecked('#SELECT_ALL_REGISTRY_CHECK'), true);
        assert.equal(await keptFile.isChecked(), false);
        assert.deepEqual(new Set(await registryBoxes.evaluateAll((boxes) => boxes.map((b) => b.checked))), new Set([true]));

        // One registry row unticked too, then Apply.
        const keptValue = registry.locator('tr', { hasText: 'DemoNotes' }).locator('input.FIXCHECKBOX');
        await keptValue.click();
        assert.equal(await keptValue.isChecked(), false);
        const fileRows = await tickedRows(page, 'SELECT_ALL_FILES_CHECK');
        const registryRows = await tickedRows(page, 'SELECT_ALL_REGISTRY_CHECK');
        const hostsRows = await tickedRows(page, 'SELECT_ALL_HOSTS_CHECK');
        await page.click('#FIX_SELECTED_ITEMS');
        await waitForHeading(page, 'Modifications done');
        const summary = await page.locator('#content p').first().textContent();
        assert.match(summary, /^Modification phase completed successfully\. A log has been saved in '.+'/);
        const logPath = /saved in '([^']+)'/.exec(summary)[1];

        // The prefix changed exactly as ticked. Files: a ticked one is gone.
        const prefix = demo.prefix;
        for (const row of fileRows) {
            const [action, file] = row.texts;
            assert.equal(action, 'Delete');
            assert.equal(fs.existsSync(prefixFile(prefix, file)), !row.checked, `${file}, ticked: ${row.checked}`);
        }
        assert.ok(fileRows.some((row) => !row.checked) && fileRows.some((row) => row.checked));
        // Registry values and keys, from the registry files themselves.
        const machine = new PrefixRegistry(prefix);
        for (const { checked, texts: [action, , valueName, data], key } of registryRows) {
            const where = `${action} ${key} "${valueName}", ticked: ${checked}`;
            const value = machine.value(key, valueName);
            if (action === 'Remove value') {
                assert.equal(value !== undefined, !checked, where);
            } else if (action === 'Add value') {
                const added = value !== undefined && String(value.number ?? value.text) === data;
                assert.equal(added, checked, `${where}, now ${JSON.stringify(value)}`);
            } else if (action === 'Remove subkey') {
                assert.equal(machine.hasKey(key), !checked, where);
            } else {
                assert.equal(action, 'Add subkey');
                assert.equal(machine.hasKey(key), checked, where);
            }
        }
        const demoNotes = 'HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Run';
        assert.notEqual(machine.value(demoNotes, 'DemoNotes'), undefined, 'the unticked registry row stays');
        assert.ok(registryRows.filter((row) => row.texts[0] === 'Remove value' && row.checked).length > 1);
        // The HOSTS file: each ticked row added or removed one line.
        const hostsFile = (folder) => hostsRedirections(prefixFile(folder, 'c:\\windows\\system32\\drivers\\etc\\hosts'));
        const expected = hostsFile(path.join(DEMO_DIR, 'prefix'));
        for (const { checked, texts: [action, host, address] } of hostsRows) {
            const pair = `${address} ${host.toLowerCase()}`;
            if (checked) expected.set(pair, (expected.get(pair) ?? 0) + (action === 'add redirection' ? 1 : -1));
        }
        const redirections = hostsFile(prefix);
        for (const { texts: [action, host, address] } of hostsRows) {
            const pair = `${address} ${host.toLowerCase()}`;
            assert.equal(redirections.get(pair) ?? 0, expected.get(pair) ?? 0, `${action} ${pair}`);
        }
        // The log names each file it removed and none it kept.
        const logLines = fs.readFileSync(prefixFile(prefix, logPath), 'latin1').split(/\r?\n/);
        for (const row of fileRows) assert.equal(logLines.includes(`Removed ${row.texts[1]}`), row.checked, row.texts[1]);

        // Finish; the Updates tab; the About page and Home by the tabs' letters.
        await page.click('#DONE');
        await waitForHeading(page, `Welcome to ${PRODUCT_NAME}`);
        await page.click('#UPDATES_TAB');
        await waitForHeading(page, 'Updates');
        assert.equal(await page.getAttribute('#UPDATES_TAB', 'class'), 'selected');
        const updatesClick = posts.findLast((request) => (request.postData() ?? '').includes('UPDATES_TAB'));
        assert.ok(updatesClick, 'the click on the Updates tab went to the window');
        await page.click('#ABOUT_TAB_EMPH');
        await waitForHeading(page, `About ${PRODUCT_NAME}`);
        await page.click('#HOME_TAB_EMPH');
        await waitForHeading(page, `Welcome to ${PRODUCT_NAME}`);

        // The same click from another site's page on loopback, with the window's
        // cookie, fails and changes nothing; from the window's page it is obeyed.
        const click = { url: updatesClick.url(), body: updatesClick.postData(), type: updatesClick.headers()['content-type'] };
        const send = ({ url, body, type }) => fetch(url, { method: 'POST', body, headers: { 'Content-Type': type }, credentials: 'include' })
            .then((answer) => `answered ${answer.status}`, (error) => `failed: ${error.message}`);
        foreignServer = await startForeignServer();
        const foreign = await context.newPage();
        await foreign.goto(`http://127.0.0.1:${foreignServer.address().port}/`);
        assert.match(await foreign.evaluate(send, click), /^failed/);
        await foreign.close();
        await page.waitForTimeout(1500);
        assert.equal(await heading(page), `Welcome to ${PRODUCT_NAME}`, 'a foreign page changed the window');
        assert.match(await page.evaluate(send, click), /^answered 2\d\d$/);
        await waitForHeading(page, 'Updates');

        // F5 is swallowed by the page: no reload.
        await page.evaluate(() => { window.tamblixNotReloaded = true; });
        await page.keyboard.press('F5');
        await page.waitForTimeout(500);
        assert.equal(await page.evaluate(() => window.tamblixNotReloaded), true);
        assert.deepEqual(await page.evaluate(() => window.tamblixKeys.filter((k) => k.keyCode === 116).map((k) => k.defaultPrevented)), [true]);

        // Closing the page ends the program, which keeps the window's position per
        // screen size in the prefix's user registry.
        const frame = await page.evaluate(() => ({ w: screen.width, h: screen.height,
            x1: window.screenX, y1: window.screenY, x2: window.screenX + window.outerWidth, y2: window.screenY + window.outerHeight }));
        await page.close();
        page = null;
        const ended = await within(run.exited, WAIT_MS);
        assert.deepEqual(ended, { code: 0, signal: null }, `the program after the page closed:\n${run.errors}`);
        assert.equal(run.output, `Window: ${run.address}\n`);
        const vendorKey = readVendorKey(demo.prefix);
        for (const corner of ['x1', 'y1', 'x2', 'y2']) {
            assert.deepEqual(vendorKey.get(`${frame.w}.${frame.h}.${corner}`), { number: frame[corner] },
                             `${corner} of ${JSON.stringify(frame)} among ${JSON.stringify([...vendorKey])}`);
        }
    } catch (error) {
        if (page) await page.screenshot({ path: path.join(OUTPUT_DIR, 'window-failure.png'), fullPage: true }).catch(() => {});
        if (run) error.message += `\nthe program's standard error:\n${run.errors}`;
        throw error;
    } finally {
        await browser?.close();
        foreignServer?.close();
        if (run && run.child.exitCode === null && run.child.signalCode === null) run.child.kill('SIGKILL');
        fs.rmSync(demo.root, { recursive: true, force: true });
    }
});

function readVendorKey(prefix) {
    const { user } = new PrefixRegistry(prefix);
    return user.get('software\\tamblix') ?? new Map();
}
