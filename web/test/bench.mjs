// The browser benchmark: the busy sea of bench.script in chromium as a phone, beside the
// native build's frames of the same script (squid_bench's BM_ScriptedSea), the first frame
// after navigation and the download's size. Run by scripts/web/bench.
//
// Both sides time the game's step alone (the drawing is timed apart), from the same second
// of the same script and seed. The browser's frames come at the screen's pace, so the
// native frames they are set beside are paced at 60 Hz too. Both also run the same frames
// back to back (warm caches: the code's own speed), beside each other. The page is served
// cross-origin isolated, so that its clock ticks in microseconds rather than the tenth of a
// millisecond an ordinary page gets.
import { execFile } from "node:child_process";
import { mkdtempSync, readFileSync, readdirSync, rmSync, statSync } from "node:fs";
import { tmpdir } from "node:os";
import { gzipSync, brotliCompressSync } from "node:zlib";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";

import { serve } from "./serve.mjs";
import { launch, phonePage, framesDrawn, sleep } from "./phone.mjs";

const repo = fileURLToPath(new URL("../../", import.meta.url));
// Another build of the page may be named (a folder laid out as build/web is).
const web = process.argv[2] ?? join(repo, "build/web");
// The page steps 1/60 s of the game a frame (frames=fixed), as the native run does, so both
// time the very same frames of the game, whatever the machine's load.
const kBusyFrom = 22 * 60;  // frames before the timed ones, as in BM_ScriptedSea
const kMeasured = 600;      // frames timed, paced and back to back
const address = "?seed=1&script=bench.script&frames=fixed";

// The native frames are timed while the page's are, so that both see the same machine (a
// build elsewhere on it slows both alike). Their figures come through a file: the
// benchmark prints lines of its own to stdout.
function timeNative() {
  const figures = join(mkdtempSync(join(tmpdir(), "squid-bench-")), "native.json");
  const args = ["--benchmark_filter=BM_ScriptedSea", `--benchmark_out=${figures}`,
                "--benchmark_out_format=json"];
  return new Promise((resolve, reject) => {
    execFile(join(repo, "build/release/bench/squid_bench"), args, (error) => {
      if (error) { reject(error); return; }
      const runs = JSON.parse(readFileSync(figures, "utf8")).benchmarks;
      rmSync(dirname(figures), { recursive: true });
      const paced = (on) => runs.find((r) => r.name.startsWith(`BM_ScriptedSea/paced:${on}`));
      resolve({ run: paced(1), hot: paced(0) });
    });
  });
}

const server = await serve(web, { "/bench.script": join(repo, "web/test/bench.script") },
                           { isolated: true });
const browser = await launch();
const log = [];
const page = await phonePage(browser, log);
const begin = Date.now();
await page.goto(server.url + address);
const first = await framesDrawn(page, 1, begin);
// The page's clock: whether it is the fine one, and its smallest step.
const clock = await page.evaluate(() => {
  let step = Infinity;
  for (let i = 0, last = performance.now(); i < 200000 && step > 0.001; ++i) {
    const now = performance.now();
    if (now > last) step = Math.min(step, now - last);
    last = now;
  }
  return { isolated: window.crossOriginIsolated, step };
});
// The page's frame times since the last read, read at its first animation frame with
// `count` frames drawn.
const timesAtFrame = async (count) => {
  await page.waitForFunction(
    (n) => window.squid.frame >= n && ((window.squidTimes = window.squid.frameTimes()), true),
    { polling: "raf", timeout: 600000 }, count);
  return page.evaluate(() => window.squidTimes);
};
await timesAtFrame(kBusyFrom);  // from here on
const timedFrom = Date.now();
const logFrom = log.length;
const nativeTimed = timeNative();
const t = await timesAtFrame(kBusyFrom + kMeasured);
const timedSeconds = (Date.now() - timedFrom) / 1000;
// The timed frames are the busy sea's: no tutorial over it, and no log lines (each goes to
// the page's console and its log file) that the native frames do not write.
const covered = await page.evaluate(() => window.squid.shown("tutorial/coin"));
const logged = log.slice(logFrom);
await browser.close();
// Once more from a new game (a new browser, whose storage holds no save), and at the same
// second the page runs as many frames as the native back-to-back run does, straight after
// one another: how fast the code itself is, with warm caches on both sides.
const again = await launch();
const hotPage = await phonePage(again, []);
await hotPage.goto(server.url + address);
await hotPage.waitForFunction((n) => window.squid.frame >= n,
                              { polling: "raf", timeout: 600000 }, kBusyFrom);
const hotWeb = await hotPage.evaluate((n) => window.squid.timeFramesBackToBack(n), kMeasured);
await again.close();
await server.close();
const { run, hot } = await nativeTimed;

let raw = 0, gzip = 0, brotli = 0;
for (const name of readdirSync(web)) {
  const bytes = readFileSync(join(web, name));
  if (!statSync(join(web, name)).isFile()) continue;
  raw += bytes.length;
  gzip += gzipSync(bytes, { level: 9 }).length;
  brotli += brotliCompressSync(bytes).length;
}
const mb = (n) => (n / 1e6).toFixed(2) + " MB";
const ratio = t.stepMean / run.mean_ms;
console.log(`busy sea frame, native (headless, paced at 60 Hz): ${run.mean_ms.toFixed(3)} ms mean, ${run.p99_ms.toFixed(3)} ms p99`);
console.log(`  the same frames back to back:      ${hot.mean_ms.toFixed(3)} ms mean, ${hot.p99_ms.toFixed(3)} ms p99`);
console.log(`busy sea frame, chromium (wasm, its screen's pace): ${t.stepMean.toFixed(3)} ms mean, ${t.stepP99.toFixed(3)} ms p99 (${t.frames} frames, ${(t.frames / timedSeconds).toFixed(1)} a second)`);
if (t.frames < 0.95 * 60 * timedSeconds) console.log("  (the page fell behind 60 Hz: a busy machine)");
console.log(`  the same frames back to back:      ${hotWeb.mean.toFixed(3)} ms mean, ${hotWeb.p99.toFixed(3)} ms p99 (${hotWeb.frames} frames)`);
console.log(`  its drawing (WebGL, software GPU): ${t.drawMean.toFixed(3)} ms mean, ${t.drawP99.toFixed(3)} ms p99`);
console.log(`  the page's clock: ${clock.isolated ? "cross-origin isolated" : "NOT isolated"}, ${(clock.step * 1000).toFixed(1)} us steps`);
console.log(`web / native frame: ${ratio.toFixed(2)}x   (goal <= 1.5x; p99 goal < 4 ms); back to back, web / native ${(hotWeb.mean / hot.mean_ms).toFixed(2)}x`);
if (covered) console.log("  (the coin tutorial covers the sea: the script did not tap it away in time)");
if (logged.length) console.log(`  (${logged.length} log lines during the timed frames, e.g. ${logged[0]})`);
console.log(`first frame ${first} ms after navigation (goal < 5000 ms)`);
console.log(`download: ${mb(raw)} as files, ${mb(gzip)} gzip -9, ${mb(brotli)} brotli (goal < 12 MB)`);
