// The page around the game: the loading screen, the browser's storage for the saves, the
// address's script, page hide and the back gesture, and `window.squid` for tests and bug
// reports. Loaded before squid.js, which reads `Module` from here.
"use strict";
(function () {
  const cover = document.getElementById("cover");
  const fill = document.getElementById("fill");
  const status = document.getElementById("status");
  const canvas = document.getElementById("canvas");
  const query = new URLSearchParams(window.location.search);
  let syncing = false;
  let syncAgain = false;
  let started = false;

  function show(text, share) {
    status.textContent = text;
    if (share !== undefined) fill.style.width = Math.round(Math.min(1, share) * 100) + "%";
  }

  // The saves folder goes to IndexedDB; one write at a time, and one more if asked meanwhile.
  function flushSaves(done) {
    if (!started) return;
    if (syncing) { syncAgain = true; return; }
    syncing = true;
    FS.syncfs(false, (error) => {
      syncing = false;
      if (error) console.warn("squid: the saves could not be kept", error);
      if (syncAgain) { syncAgain = false; flushSaves(); }
      if (done) done(error);
    });
  }

  // IndexedDB writes are asynchronous, and a closing page may not see one through; the
  // save files also go, synchronously, into localStorage as the page hides, and at the
  // next start a copy there that is newer than IndexedDB's wins.
  const BACKUP = "squid-saves";
  function toBase64(bytes) {
    let text = "";
    for (let i = 0; i < bytes.length; i += 0x8000)
      text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
    return btoa(text);
  }
  function fromBase64(text) {
    const raw = atob(text);
    const bytes = new Uint8Array(raw.length);
    for (let i = 0; i < raw.length; ++i) bytes[i] = raw.charCodeAt(i);
    return bytes;
  }
  function backUpSaves() {
    try {
      const files = {};
      for (const name of FS.readdir("/save")) {
        const path = "/save/" + name;
        if (name === "." || name === ".." || /\.(log|jsonl)$/.test(name)) continue;
        const stat = FS.stat(path);
        if (!FS.isFile(stat.mode) || stat.size > 1 << 20) continue;
        files[name] = { mtime: stat.mtime.getTime(), data: toBase64(FS.readFile(path)) };
      }
      localStorage.setItem(BACKUP, JSON.stringify(files));
    } catch (error) {
      console.warn("squid: no copy of the saves in localStorage", error);
    }
  }
  function restoreSaves() {
    let files = {};
    try { files = JSON.parse(localStorage.getItem(BACKUP) || "{}"); } catch (error) { return; }
    for (const [name, file] of Object.entries(files)) {
      if (name.includes("/")) continue;
      const path = "/save/" + name;
      let stored = -1;
      try { stored = FS.stat(path).mtime.getTime(); } catch (error) { /* not there */ }
      if (file.mtime <= stored) continue;
      FS.writeFile(path, fromBase64(file.data));
      FS.utime(path, file.mtime, file.mtime);
    }
  }
  function hidePage() {
    if (!started) return;
    Module._squid_page_hidden();
    backUpSaves();
  }

  // Calls `use` with the text in the game's memory.
  function withText(text, use) {
    const size = lengthBytesUTF8(text) + 1;
    const buffer = Module._malloc(size);
    stringToUTF8(text, buffer, size);
    try { return use(buffer); } finally { Module._free(buffer); }
  }

  window.squidPage = {
    // The phone's notch and home bar, in the canvas's pixels.
    safeArea() {
      const box = getComputedStyle(document.getElementById("safe"));
      const ratio = window.devicePixelRatio || 1;
      return { top: Math.round(parseFloat(box.paddingTop) * ratio) || 0,
               bottom: Math.round(parseFloat(box.paddingBottom) * ratio) || 0 };
    },
    artProgress(done, total) {
      show("Drawing the sea…", 0.8 + 0.2 * (total > 0 ? done / total : 1));
    },
    ready() {
      started = true;
      cover.classList.add("gone");
      canvas.focus();
    },
    flushSaves() { flushSaves(); },
    ended(failed) {
      flushSaves();
      cover.classList.remove("gone");
      show(failed ? "Squid Sea stopped with a problem (see the console)." : "See you soon!");
      document.getElementById("bar").style.display = "none";
      const again = document.getElementById("again");
      again.style.display = "block";
      again.onclick = () => window.location.reload();
    },
    failed(message) {
      cover.classList.remove("gone");
      show("Squid Sea cannot start: " + message);
    },
  };

  // What tests and bug reports read: frames drawn, and the save as `squid-save export`
  // writes it. `importSave(text)` takes such a text back; `exportSave()` downloads it.
  window.squid = {
    get frame() { return started ? Module._squid_frame() : 0; },
    // Whether the interface shows the object at a path below layeredUI.
    shown(path) { return started && withText(path, (p) => Module._squid_shown(p) === 1); },
    // Mean and 99th percentile milliseconds of the frames since the last call.
    frameTimes() {
      const [stepMean, stepP99, drawMean, drawP99, frames] =
        UTF8ToString(Module._squid_frame_times()).split(" ").map(Number);
      return { stepMean, stepP99, drawMean, drawP99, frames };
    },
    // For the benchmark: runs `count` frames of the game at once, straight after one
    // another and undrawn (the game jumps ahead by as much), and times them.
    timeFramesBackToBack(count) {
      const [mean, p99, frames] =
        UTF8ToString(Module._squid_time_frames(count)).split(" ").map(Number);
      return { mean, p99, frames };
    },
    saveJson() {
      return started ? UTF8ToString(Module._squid_save_json()) : "";
    },
    importSave(text) {
      const ok = withText(text, (p) => Module._squid_import_save(p) === 1);
      if (ok) flushSaves();
      return ok;
    },
    exportSave() {
      const link = document.createElement("a");
      link.href = URL.createObjectURL(new Blob([this.saveJson()], { type: "application/json" }));
      link.download = "squid-save.json";
      link.click();
    },
  };

  // Leaving the page, or hiding it, is a phone's app going to the background: the game
  // saves and the save reaches IndexedDB before the page goes.
  document.addEventListener("visibilitychange", () => {
    if (!started) return;
    if (document.visibilityState === "hidden") hidePage();
    else Module._squid_page_shown();
  });
  window.addEventListener("pagehide", hidePage);
  // Saves made during play reach IndexedDB within a few seconds too.
  setInterval(() => flushSaves(), 5000);

  // The back gesture or button stays on the page: it is the game's back key (close a
  // panel, or ask whether to quit).
  history.pushState({ squid: true }, "");
  window.addEventListener("popstate", () => {
    history.pushState({ squid: true }, "");
    if (started) Module._squid_back();
  });

  window.Module = {
    canvas,
    arguments: [],
    preRun: [() => {
      FS.mkdir("/save");
      FS.mount(IDBFS, {}, "/save");
      addRunDependency("squid-saves");
      FS.syncfs(true, (error) => {
        if (error) console.warn("squid: the saves could not be read", error);
        restoreSaves();
        removeRunDependency("squid-saves");
      });
      // A script named in the address is a file beside the page.
      const script = query.get("script");
      if (script) {
        addRunDependency("squid-script");
        fetch(script).then((answer) => {
          if (!answer.ok) throw new Error(answer.status + " " + answer.statusText);
          return answer.text();
        }).then((text) => {
          const file = "/page/" + script;
          FS.mkdirTree(file.substring(0, file.lastIndexOf("/")));
          FS.writeFile(file, text);
        }).catch((error) => console.warn("squid: no script " + script, error))
          .finally(() => removeRunDependency("squid-script"));
      }
    }],
    // Download progress of the code and the data, as emscripten reports it.
    setStatus(text) {
      const m = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text || "");
      if (m) show("Loading…", 0.8 * Number(m[1]) / Number(m[2]));
      else if (text) show(text.replace(/\.\.\.$/, "…"));
    },
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
    onAbort: (what) => window.squidPage.failed(String(what)),
  };

  if ("serviceWorker" in navigator && window.isSecureContext && !query.has("no-offline")) {
    navigator.serviceWorker.register("sw.js").catch((error) =>
      console.warn("squid: no offline play", error));
  }
})();
