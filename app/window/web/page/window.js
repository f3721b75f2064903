// The window's page script: relays the user's actions on the document to the
// window's host and applies what the host pushes. Every request goes to the
// page's own origin with its cookie; the host refuses anything else.
//
// Page to host (POST, form-encoded; the host answers 204):
//   /hello       the page has loaded; its geometry (below)
//   /geometry    the window's frame changed; its geometry
//   /bye         the page is going (closed or reloading); its geometry
//   /click       a click on a bound element: id, class (the class attribute),
//                checked (1 when the source is a checked input, else 0), and
//                sa.<id>=0|1 for each of SELECT_ALL_REGISTRY_CHECK,
//                SELECT_ALL_HOSTS_CHECK and SELECT_ALL_FILES_CHECK present
//   /key         n: 13 (Enter) or 27 (Escape), when no page dialog is open
//   /syscommand  n: a command of the page's system menu (16: About)
//   /dialog      n: the id of the page dialog the user closed
// Geometry: sw, sh (screen size), x, y, w, h (the window's outer rectangle),
// min (1 while the page is hidden), max (1 when the window fills the screen).
//
// Host to page: GET /poll?after=<seq> answers {"seq": N, "reset": bool,
// "ops": [...]} with the pushes after <seq>, or the whole state when reset (a
// page starts with after=0); it waits a little when nothing is new. The page
// polls again with after=N before it applies the ops, in order:
//   {"op":"bindings","bindings":[{"name","isClass","cancel"}],"swallowedKeys":[...]}
//       the window's event map: a click whose source element has a bound id,
//       or a class among its classes, is posted, and its default action is
//       prevented when the first such binding says cancel; a key-down whose
//       keyCode is listed is swallowed (keyCode equals the Windows virtual key)
//   {"op":"body","html"}         the body's inner HTML
//   {"op":"style","css"}         the text of the style element CsarvaneDlgStyle
//   {"op":"check","id","checked"} an input's checked state (a missing one takes nothing)
//   {"op":"title","text"}        the document's title
//   {"op":"icon","version"}      the icon changed (/favicon.ico)
//   {"op":"move","left","top","width","height"}  moves and sizes the window
//   {"op":"dialog","id","kind","caption","text"} a modal page dialog ("about" or
//       "message"): element TamblixDialog, its button TamblixDialogOK
//   {"op":"close"}               the window has closed
// A right click opens the page's system menu (TamblixSystemMenu) with the item
// TamblixAboutItem.
(function() {
'use strict';

const SELECT_ALL_IDS = ['SELECT_ALL_REGISTRY_CHECK', 'SELECT_ALL_HOSTS_CHECK', 'SELECT_ALL_FILES_CHECK'];
const SC_ABOUT = 16;
let bindings = [];
let swallowedKeys = new Set();
let openDialogId = 0;
let closed = false;

function post(path, fields) {
    return fetch(path, {method: 'POST', body: new URLSearchParams(fields), credentials: 'same-origin'})
        .catch(function() {});
}

function geometry() {
    return {
        sw: screen.width,
        sh: screen.height,
        x: window.screenX,
        y: window.screenY,
        w: window.outerWidth,
        h: window.outerHeight,
        min: document.visibilityState === 'hidden' ? 1 : 0,
        max: window.outerWidth >= screen.availWidth && window.outerHeight >= screen.availHeight ? 1 : 0
    };
}

let lastGeometry = '';
let leaving = false;  // from pagehide on: what the page sees then is its going, not the window
function reportGeometry() {
    if (closed || leaving) return;
    const fields = geometry();
    const text = JSON.stringify(fields);
    if (text === lastGeometry) return;
    lastGeometry = text;
    post('/geometry', fields);
}

// Our own elements (dialogs, the menu) are not the window's document.
function isOwnElement(element) { return element.closest && element.closest('.tamblix-own') !== null; }

function bindingOf(element) {
    const classes = element.classList ? Array.from(element.classList) : [];
    return bindings.find(function(
        binding) { return binding.isClass ? classes.indexOf(binding.name) >= 0 : binding.name === element.id; });
}

document.addEventListener('click', function(event) {
    const source = event.target;
    if (!(source instanceof Element)) return;
    if (isOwnElement(source)) return;
    closeMenu();
    const binding = bindingOf(source);
    if (!binding) return;
    if (binding.cancel) event.preventDefault();
    const fields = {
        id: source.id,
        'class': source.getAttribute('class') || '',
        checked: source.tagName === 'INPUT' && source.checked ? 1 : 0
    };
    SELECT_ALL_IDS.forEach(function(id) {
        const box = document.getElementById(id);
        if (box && box.tagName === 'INPUT') fields['sa.' + id] = box.checked ? 1 : 0;
    });
    post('/click', fields);
}, true);

window.addEventListener('keydown', function(event) {
    if (swallowedKeys.has(event.keyCode)) {
        event.preventDefault();
        event.stopPropagation();
        return;
    }
    if (openDialogId !== 0) return;
    if (event.keyCode === 27) {
        closeMenu();
        post('/key', {n: 27});
    } else if (event.keyCode === 13) {
        post('/key', {n: 13});
    }
}, true);

// The page's system menu, in place of the window's.
let menu = null;
function closeMenu() {
    if (menu) menu.remove();
    menu = null;
}
document.addEventListener('contextmenu', function(event) {
    event.preventDefault();
    closeMenu();
    if (openDialogId !== 0) return;
    menu = document.createElement('div');
    menu.id = 'TamblixSystemMenu';
    menu.className = 'tamblix-own';
    menu.style.cssText = 'position:fixed;z-index:2147483647;background:#fff;border:1px solid #888;' +
        'padding:2px 0;font:menu;box-shadow:2px 2px 4px rgba(0,0,0,.3);left:' + event.clientX +
        'px;top:' + event.clientY + 'px';
    const item = document.createElement('div');
    item.id = 'TamblixAboutItem';
    item.style.cssText = 'padding:3px 16px;cursor:default';
    item.innerHTML = '<u>A</u>bout sarvane...';
    item.addEventListener('click', function() {
        closeMenu();
        post('/syscommand', {n: SC_ABOUT});
    });
    menu.appendChild(item);
    document.documentElement.appendChild(menu);
});

function showDialog(op) {
    if (openDialogId === op.id) return;
    const old = document.getElementById('TamblixDialog');
    if (old) old.remove();
    const dialog = document.createElement('dialog');
    dialog.id = 'TamblixDialog';
    dialog.className = 'tamblix-own tamblix-' + op.kind;
    dialog.style.cssText = 'font:message-box;min-width:20em;max-width:40em';
    const caption = document.createElement('div');
    caption.style.cssText = 'font-weight:bold;margin-bottom:1em';
    caption.textContent = op.caption;
    dialog.appendChild(caption);
    if (op.kind === 'about') {
        const icon = document.createElement('img');
        icon.src = '/favicon.ico';
        icon.alt = '';
        icon.style.cssText = 'float:left;margin-right:1em;width:32px;height:32px';
        dialog.appendChild(icon);
    }
    const text = document.createElement('div');
    text.style.cssText = 'white-space:pre-wrap;margin-bottom:1em';
    text.textContent = op.text;
    dialog.appendChild(text);
    const ok = document.createElement('button');
    ok.id = 'TamblixDialogOK';
    ok.textContent = 'OK';
    ok.style.cssText = 'float:right;min-width:6em';
    dialog.appendChild(ok);
    const done = function() {
        if (openDialogId !== op.id) return;
        openDialogId = 0;
        dialog.remove();
        post('/dialog', {n: op.id});
    };
    ok.addEventListener('click', done);
    dialog.addEventListener('close', done);
    document.documentElement.appendChild(dialog);
    openDialogId = op.id;
    dialog.showModal();
    ok.focus();
}

function setIcon(version) {
    let link = document.getElementById('TamblixIcon');
    if (!link) {
        link = document.createElement('link');
        link.id = 'TamblixIcon';
        link.rel = 'icon';
        document.head.appendChild(link);
    }
    link.href = '/favicon.ico?' + version;
}

function closeWindow() {
    closed = true;
    window.close();
    // Where the browser keeps the window open, say that it is finished.
    document.title = document.title + ' (closed)';
}

const apply = {
    bindings: function(op) {
        bindings = op.bindings;
        swallowedKeys = new Set(op.swallowedKeys);
    },
    body: function(op) { document.getElementById('CsarvaneDlg').innerHTML = op.html; },
    style: function(op) { document.getElementById('CsarvaneDlgStyle').textContent = op.css; },
    check: function(op) {
        const box = document.getElementById(op.id);
        if (box && box.tagName === 'INPUT') box.checked = op.checked !== 0;
    },
    title: function(op) { document.title = op.text; },
    icon: function(op) { setIcon(op.version); },
    move: function(op) {
        window.moveTo(op.left, op.top);
        window.resizeTo(op.width, op.height);
        reportGeometry();
    },
    dialog: showDialog,
    close: closeWindow
};

function poll(after) {
    return fetch('/poll?after=' + after, {cache: 'no-store', credentials: 'same-origin'}).then(function(answer) {
        if (answer.status === 403) throw new Error('refused');
        if (!answer.ok) throw new Error('failed');
        return answer.json();
    });
}

async function pollLoop() {
    let after = 0;
    let pending = poll(after);
    while (!closed) {
        let answer;
        try {
            answer = await pending;
        } catch (error) {
            if (error.message === 'refused') return;
            await new Promise(function(resolve) { setTimeout(resolve, 500); });
            pending = poll(after);
            continue;
        }
        after = answer.seq;
        if (answer.ops.some(function(op) { return op.op === 'close'; })) closed = true;
        if (!closed) pending = poll(after);
        answer.ops.forEach(function(op) {
            if (apply[op.op]) apply[op.op](op);
        });
    }
}

window.addEventListener('resize', reportGeometry);
// A closing page turns hidden too, just before or after its pagehide: the report
// waits a task, so that a window that is only hidden (minimized) says so and a
// closed one keeps the geometry it had while it was shown.
document.addEventListener('visibilitychange', function() { setTimeout(reportGeometry, 0); });
// Moving a window fires no event in the page.
setInterval(reportGeometry, 1000);
window.addEventListener('pagehide', function() {
    if (closed) return;
    leaving = true;
    const fields = geometry();
    fields.min = JSON.parse(lastGeometry).min;
    navigator.sendBeacon('/bye', new URLSearchParams(fields));
});
window.addEventListener('pageshow', function() { leaving = false; });

const first = geometry();
lastGeometry = JSON.stringify(first);
post('/hello', first).then(pollLoop);
})();
