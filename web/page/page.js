// The page around the game (build-web/nearmiss.js and .wasm): it turns the address's parameters
// into the command line, keeps the save in IndexedDB, brings touch, tilt, sound, fullscreen and
// a hidden page to the game, and lets a script read the game's state.
//
// window.nearmiss, for players' tools and browser tests:
//   ready        true once the game has drawn its first frame
//   error        the one line that stopped the game or that the page showed, else null
//   note         the last passing line the page showed (a saved picture and its text), else null
//   upright      true while a phone is held upright: the notice to turn it shows, a run pauses
//   args         the command line the address gave (e.g. ["--scene", "4", "--seed", "3"])
//   report()     the same JSON as --report at this moment, parsed (null before the first frame)
//   reportText() the same, as the game's own text
//   scene()      the active scene's index (-1 before the first)
//   frames()     frames drawn so far
//   frameSplit() the last frames' split into simulation, render submission and swap (F3's line)
//   saved        save writes to IndexedDB completed so far; persistent: false when the save is
//                not kept (no IndexedDB, a refused quota or a damaged stored save)
//   flush()      a Promise that resolves once every change made so far is in IndexedDB
//   whenReady()  a Promise that resolves at the first frame
//   tilt(xG)     the tilt a device would report, in g along the screen's x (for tests)
//   audio()      the states of the game's audio contexts ("suspended" until the first gesture)
// Address: index.html?scene=4&seed=3&ads=ready&signin=no passes --scene 4 --seed 3 --ads ready
// --signin no; a parameter with no value (?autopilot) passes the bare option.
'use strict';
(function () {
  const SAVE_DIR = '/save';            // XDG_DATA_HOME: nearmiss/prefs.db and the sandboxes' stores
  const PICTURES_DIR = '/pictures';    // XDG_PICTURES_DIR: where the game writes captured frames
  const MAX_PIXEL_RATIO = 2;           // device pixels per CSS pixel, at most
  const MAX_DRAWN_PIXELS = 1920 * 1080; // the frame budget's size: the pixel ratio is capped to it
  const GRAVITY = 9.80665;             // m/s^2 per g
  const NOTE_SECONDS = 6;              // how long a passing line (a saved picture) stays

  const lineEl = document.getElementById('line');
  const canvas = document.getElementById('canvas');
  const api = window.nearmiss = {
    ready: false, error: null, note: null, upright: false, args: [], saved: 0, persistent: true,
    report() { const t = api.reportText(); return t ? JSON.parse(t) : null; },
    reportText() { return ready() ? Module.UTF8ToString(Module._nm_report()) : ''; },
    scene() { return ready() ? Module._nm_scene() : -1; },
    frames() { return ready() ? Module._nm_frames() : 0; },
    frameSplit() { return ready() ? Module.UTF8ToString(Module._nm_frame_split()) : ''; },
    flush() { return persistNow(true); },
    whenReady() { return readyPromise; },
    tilt(xG) { if (ready()) Module._nm_device_tilt(xG); },
    audio() { return audioContexts.map(c => c.state); },
  };
  let resolveReady;
  const readyPromise = new Promise(r => { resolveReady = r; });
  function ready() { return !!(window.Module && Module.calledRun); }

  function showLine(text) {
    if (!text) return;
    lineEl.textContent = text;
    lineEl.className = '';
    lineEl.style.display = 'block';
    if (!api.error) api.error = text;
  }
  // A passing line that is no error (a saved picture): shown for a few seconds, unless an
  // error line stands there.
  let noteTimer = 0;
  function showNote(text) {
    if (!text || api.error) return;
    api.note = text;
    lineEl.textContent = text;
    lineEl.className = 'note';
    lineEl.style.display = 'block';
    clearTimeout(noteTimer);
    noteTimer = setTimeout(() => { if (!api.error) lineEl.style.display = 'none'; }, NOTE_SECONDS * 1000);
  }

  // ------------------------------------------------------------ the address as a command line
  function argsFromAddress() {
    const args = [];
    for (const [name, value] of new URLSearchParams(location.search)) {
      args.push('--' + name);
      if (value !== '') args.push(value);
    }
    return args;
  }

  // ------------------------------------------------------------ pixel ratio, capped
  // SDL sizes the canvas from its CSS size times window.devicePixelRatio; the cap keeps a
  // high-density phone within the frame budget.
  const ratioSource = Object.getOwnPropertyDescriptor(window, 'devicePixelRatio') ||
                      Object.getOwnPropertyDescriptor(Window.prototype, 'devicePixelRatio');
  function deviceRatio() { return (ratioSource && ratioSource.get ? ratioSource.get.call(window) : 1) || 1; }
  function cappedRatio() {
    const css = Math.max(1, innerWidth * innerHeight);
    return Math.max(1, Math.min(deviceRatio(), MAX_PIXEL_RATIO, Math.sqrt(MAX_DRAWN_PIXELS / css)));
  }
  try {
    Object.defineProperty(window, 'devicePixelRatio', { configurable: true, get: cappedRatio });
  } catch (e) { /* the browser keeps its own ratio: the canvas is then drawn at full density */ }

  // ------------------------------------------------------------ sound
  // Browsers start audio suspended until a gesture: remember every context the game makes and
  // resume them at the first touch, click or key.
  const audioContexts = [];
  for (const name of ['AudioContext', 'webkitAudioContext']) {
    const Original = window[name];
    if (!Original) continue;
    window[name] = class extends Original {
      constructor(...a) { super(...a); audioContexts.push(this); }
    };
  }

  // ------------------------------------------------------------ the first gesture
  let gestured = false;
  function firstGesture() {
    for (const c of audioContexts) if (c.state !== 'running') c.resume().catch(() => {});
    if (gestured) return;
    gestured = true;
    for (const E of [window.DeviceMotionEvent, window.DeviceOrientationEvent]) {
      if (E && typeof E.requestPermission === 'function') E.requestPermission().catch(() => {});
    }
    const root = document.documentElement;
    const full = root.requestFullscreen || root.webkitRequestFullscreen;
    if (full && !document.fullscreenElement && matchMedia('(pointer: coarse)').matches) {
      Promise.resolve(full.call(root, { navigationUI: 'hide' })).then(() => {
        if (screen.orientation && screen.orientation.lock) return screen.orientation.lock('landscape');
      }).catch(() => {});
    }
  }
  for (const type of ['touchstart', 'touchend', 'mousedown', 'keydown']) {
    window.addEventListener(type, firstGesture, { capture: true, passive: true });
  }

  // ------------------------------------------------------------ tilt
  // The reading along the screen's x axis, in g: the device's axes turned by the screen's angle.
  function screenAngle() {
    const a = screen.orientation ? screen.orientation.angle : window.orientation;
    return ((Number(a) || 0) * Math.PI) / 180;
  }
  let motionSeen = false;
  window.addEventListener('devicemotion', e => {
    const g = e.accelerationIncludingGravity;
    if (!g || g.x === null || g.y === null) return;
    motionSeen = true;
    const a = screenAngle();
    // The sensor reads the push against gravity; the game's tilt points with gravity.
    api.tilt((-g.x * Math.cos(a) + g.y * Math.sin(a)) / GRAVITY);
  });
  window.addEventListener('deviceorientation', e => {
    if (motionSeen || e.beta === null || e.gamma === null) return;
    const b = (e.beta * Math.PI) / 180, c = (e.gamma * Math.PI) / 180, a = screenAngle();
    const down = { x: Math.sin(c) * Math.cos(b), y: -Math.sin(b) };  // gravity's direction
    api.tilt(down.x * Math.cos(a) - down.y * Math.sin(a));
  });

  // ------------------------------------------------------------ a phone held upright
  // The game is landscape only. Where the screen is not locked sideways (no fullscreen yet, or
  // a browser without the lock), a phone held upright gets a notice in the game's language in
  // place of a squeezed game, and a run pauses as when the page is hidden.
  const turnEl = document.getElementById('turn');
  const turnText = document.getElementById('turntext');
  const portrait = matchMedia('(orientation: portrait)');
  const touchScreen = matchMedia('(pointer: coarse)');
  let upright = false;
  function gameText(key) {
    if (!ready()) return '';
    const text = Module.ccall('nm_text', 'string', ['string'], [key]);
    return text && text !== key ? text : '';
  }
  function checkOrientation() {
    const now = portrait.matches && touchScreen.matches;
    if (now) turnText.textContent = gameText('turn_to_landscape') || turnText.textContent;
    if (now === upright) return;
    upright = now;
    api.upright = now;
    turnEl.style.display = now ? 'flex' : 'none';
    visibility();
  }
  portrait.addEventListener('change', checkOrientation);
  window.addEventListener('resize', checkOrientation);

  // ------------------------------------------------------------ a hidden page pauses the run
  function visibility() {
    const shown = document.visibilityState === 'visible' && !upright;
    if (ready()) Module._nm_page_visible(shown ? 1 : 0);
    if (document.visibilityState !== 'visible') persistNow(false);
  }
  document.addEventListener('visibilitychange', visibility);
  window.addEventListener('pagehide', () => {
    if (ready()) Module._nm_page_visible(0);
    persistNow(false);
  });
  window.addEventListener('pageshow', e => { if (e.persisted) visibility(); });

  // ------------------------------------------------------------ the save in IndexedDB
  // After every frame, any save file that changed is written to IndexedDB (one transaction
  // for all of them), so a closed tab loses at most what the last frame wrote.
  let syncing = false, pending = false, waiters = [];
  const seen = new Map();
  function changedFiles(dir) {
    let changed = false;
    const walk = path => {
      for (const name of Module.FS.readdir(path)) {
        if (name === '.' || name === '..') continue;
        const full = path + '/' + name, st = Module.FS.stat(full);
        if (Module.FS.isDir(st.mode)) { walk(full); continue; }
        const stamp = st.mtime.getTime() + ':' + st.size;
        if (seen.get(full) !== stamp) { seen.set(full, stamp); changed = true; }
      }
    };
    try { walk(dir); } catch (e) { /* nothing there yet */ }
    return changed;
  }
  // Resolves once the changes seen so far are stored (at once when there are none, unless
  // force asks for a write anyway).
  function persistNow(force) {
    if (!api.persistent) return Promise.resolve();
    if (!changedFiles(SAVE_DIR) && !force) return Promise.resolve();
    return new Promise(resolve => { waiters.push(resolve); pending = true; writeSave(); });
  }
  // One IndexedDB write at a time; changes made during one are written by the next.
  function writeSave() {
    if (syncing || !pending) return;
    pending = false;
    syncing = true;
    const batch = waiters;
    waiters = [];
    Module.FS.syncfs(false, err => {
      syncing = false;
      if (err) {
        // The write was all or nothing (storeAllOrNothing): IndexedDB still holds the save as
        // the last good write left it, and nothing more is written over it from here.
        api.persistent = false;
        showLine(isQuotaError(err)
          ? 'The browser has no room left to store the save; the game plays on, but progress from here is not kept.'
          : 'The save can no longer be stored in this browser (' + (err.message || err) +
            '); the game plays on, but progress from here is not kept.');
      } else {
        api.saved++;
      }
      for (const r of batch) r();
      if (!api.persistent) { for (const r of waiters) r(); waiters = []; return; }
      writeSave();
    });
  }

  function isQuotaError(err) {
    return !!err && (err.name === 'QuotaExceededError' || /quota/i.test(String(err.message || err)));
  }

  // Writing the save to IndexedDB: one transaction holds every changed and removed file, and
  // it either commits whole or leaves the stored save as it was. A refused write (a full
  // quota, private mode, a put that throws, a transaction the browser aborts) is reported to
  // the callback; emscripten's own writer reports neither an aborted transaction nor a put
  // that failed late, and lets the rest of a failed transaction commit.
  function storeAllOrNothing() {
    const IDBFS = Module.IDBFS, readBack = IDBFS.reconcile;
    IDBFS.reconcile = (src, dst, callback) => {
      if (dst.type !== 'remote') return readBack(src, dst, callback);  // loading: emscripten's own
      const stamp = e => e.timestamp.getTime();
      const create = Object.keys(src.entries)
        .filter(path => !dst.entries[path] || stamp(dst.entries[path]) !== stamp(src.entries[path])).sort();
      const remove = Object.keys(dst.entries).filter(path => !src.entries[path]).sort().reverse();
      if (!create.length && !remove.length) return callback(null);
      let finished = false, tx = null;
      const finish = err => { if (!finished) { finished = true; callback(err); } };
      try {
        tx = dst.db.transaction([IDBFS.DB_STORE_NAME], 'readwrite');
        tx.oncomplete = () => finish(null);
        tx.onabort = () => finish(tx.error || new Error('the browser refused the write'));
        const store = tx.objectStore(IDBFS.DB_STORE_NAME);
        for (const path of create) {
          let entry = null;
          IDBFS.loadLocalEntry(path, (err, e) => { if (err) throw err; entry = e; });
          store.put(entry, path);
        }
        for (const path of remove) store.delete(path);
      } catch (e) {
        finish(e);
        if (tx) try { tx.abort(); } catch (ignored) { /* already over */ }
      }
    };
  }

  function mountSave(onReady) {
    Module.FS.mkdir(PICTURES_DIR);
    Module.FS.mkdir(SAVE_DIR);
    let mounted = false;
    // The save folder then stays a plain folder in memory: a fresh save that is never written
    // to IndexedDB, so whatever is stored there is left as it was.
    const unkept = why => {
      api.persistent = false;
      if (mounted) Module.FS.unmount(SAVE_DIR);
      showLine(why);
      onReady();
    };
    if (!window.indexedDB) return unkept('This browser keeps no save here (no IndexedDB, as in a private window); the game plays with a save that is not kept.');
    try {
      storeAllOrNothing();
      Module.FS.mount(Module.IDBFS, {}, SAVE_DIR);
      mounted = true;
    } catch (e) {
      return unkept('The save cannot be kept in this browser (' + e + '); the game plays with a save that is not kept.');
    }
    Module.FS.syncfs(true, err => {
      if (err) return unkept('The stored save cannot be read in this browser (' + (err.message || err) + '); the game plays with a save that is not kept.');
      const path = SAVE_DIR + '/nearmiss/prefs.db';
      let exists = false;
      try { Module.FS.stat(path); exists = true; } catch (e) { /* a first visit */ }
      const problem = exists ? Module.ccall('nm_store_problem', 'string', ['string'], [path]) : '';
      if (problem) {
        // The stored save stays in IndexedDB as it was: nothing is written back over it.
        return unkept('The stored save is damaged (' + problem + '); the game plays with a fresh save that is not kept.');
      }
      changedFiles(SAVE_DIR);  // what is stored now needs no write
      onReady();
    });
  }

  // ------------------------------------------------------------ sharing
  // The game's share (the captured frame as a PNG under PICTURES_DIR, a title and a text)
  // goes to the browser's share sheet: with the picture as a file where the browser can share
  // files, else with the text alone and the picture downloaded. Without the Web Share API, or
  // when the sheet refuses, the picture is downloaded and the text shown on the page. The game
  // hears back (nm_share_done) once the sheet is closed or the download started.
  function sharePicture(target, path, title, text, token) {
    const back = () => { if (ready()) Module._nm_share_done(token); };
    let file = null;
    try {
      if (path) file = new File([Module.FS.readFile(path)], path.split('/').pop(), { type: 'image/png' });
    } catch (e) { /* no picture was captured: the text alone is shared */ }
    const words = [title, text].filter(Boolean).join(': ');
    const saveHere = () => {
      if (file) download(file);
      showNote(file ? 'Picture saved as ' + file.name + (words ? ' \u2014 ' + words : '') : words);
      back();
    };
    if (!navigator.share) return saveHere();
    const data = { title: title || 'Near Miss' };
    if (text) data.text = text;
    let withFile = false;
    try { withFile = !!file && !!navigator.canShare && navigator.canShare({ files: [file] }); } catch (e) { /* no files */ }
    if (withFile) data.files = [file];
    else if (file) download(file);
    navigator.share(data).then(back, err => {
      // Closed by the person: nothing more to do. Refused (no gesture, not allowed): the
      // picture and the text stay with the person all the same.
      if (err && err.name === 'AbortError') return back();
      if (withFile) return saveHere();
      showNote(words);
      back();
    });
  }
  function download(file) {
    const a = document.createElement('a');
    a.href = URL.createObjectURL(file);
    a.download = file.name;
    document.body.appendChild(a);
    a.click();
    a.remove();
    setTimeout(() => URL.revokeObjectURL(a.href), 10000);
  }

  // ------------------------------------------------------------ links
  // The game opens links through window.open (SDL's URL call), after its own check that they
  // are the deployment file's https: links. Here they also open without a handle back to the
  // game's page (noopener), and nothing but https: leaves it.
  const openWindow = window.open.bind(window);
  window.open = (url, target) => {
    let address;
    try { address = new URL(String(url), location.href); } catch (e) { return null; }
    if (address.protocol !== 'https:') return null;
    return openWindow(address.href, target || '_blank', 'noopener,noreferrer');
  };

  // ------------------------------------------------------------ the module
  // Lines the game printed since the last frame: when it stops, the last of them says why.
  let recent = [];
  window.Module = {
    canvas,
    noInitialRun: true,
    print: text => console.log(text),
    printErr: text => {
      console.warn(text);
      if (text.startsWith('nearmiss: ')) recent.push(text);
    },
    // The C library reads its environment once, before the page can look at IndexedDB.
    preRun: [() => {
      Module.ENV.XDG_DATA_HOME = SAVE_DIR;
      Module.ENV.XDG_PICTURES_DIR = PICTURES_DIR;
      // A browser has no login name: the games sandbox's account is then called "Player".
      Module.ENV.USER = undefined;
      Module.ENV.LOGNAME = undefined;
    }],
    onRuntimeInitialized() {
      mountSave(() => {
        api.args = argsFromAddress();
        // A bad parameter, like a bad option, stops the game with one line: show it.
        if (Module.callMain(api.args) !== 0) showLine(recent[recent.length - 1] || 'The game did not start.');
      });
    },
    nmShare: sharePicture,
    nmAfterFrame() {
      recent = [];
      if (!api.ready) {
        api.ready = true;
        resolveReady();
        upright = false;
        checkOrientation();  // in the game's language now, and paused if held upright
      }
      persistNow(false);
    },
    nmStopped() {
      persistNow(true);
      if (recent.length) showLine(recent[recent.length - 1]);
    },
  };
  window.addEventListener('error', e => showLine('The game stopped: ' + (e.message || e)));

  // ------------------------------------------------------------ offline
  fetch('sw.js', { method: 'HEAD' }).then(r => {
    if (r.ok && 'serviceWorker' in navigator) navigator.serviceWorker.register('sw.js').catch(() => {});
  }).catch(() => {});

  checkOrientation();

  const script = document.createElement('script');
  script.src = 'nearmiss.js';
  script.onerror = () => showLine('The game could not be loaded (nearmiss.js).');
  document.body.appendChild(script);
})();
