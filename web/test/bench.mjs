// The browser benchmark: the busy sea of bench.script in chromium as a phone, beside the
// native build's frames of the same script (squid_bench's BM_ScriptedSea), the first frame
// after navigation and the download's size. Run by scripts/web/bench.
import { execFileSync } from "node:child_process";
import { readFileSync, readdirSync, statSync } from "node:fs";
import { gzipSync, brotliCompressSync } from "node:zlib";
import { join } from "node:path";
import { fileURLToPath } from "node:url";

import { serve } from "./serve.mjs";
import { launch, phonePage, framesDrawn, sleep } from "./phone.mjs";

const repo = fileURLToPath(new URL("../../", import.meta.url));
const web = join(repo, "build/web");
const kBusyFrom = 12;   // seconds of the page's frames, as in BM_ScriptedSea
const kMeasured = 10;   // seconds timed

const native = execFileSync(join(repo, "build/release/bench/squid_bench"),
  ["--benchmark_filter=BM_ScriptedSea", "--benchmark_format=json"], { encoding: "utf8" });
// The benchmark's own line of figures goes to the same output as the JSON.
const json = native.split("\n").filter((line) => !line.startsWith("native scripted sea")).join("\n");
const run = JSON.parse(json.slice(json.indexOf("{"))).benchmarks[0];

const server = await serve(web, { "/bench.script": join(repo, "web/test/bench.script") });
const browser = await launch();
const log = [];
const page = await phonePage(browser, log);
const begin = Date.now();
await page.goto(server.url + "?seed=1&script=bench.script");
const first = await framesDrawn(page, 1, begin);
await sleep(kBusyFrom * 1000);
await page.evaluate(() => window.squid.frameTimes());  // from here on
await sleep(kMeasured * 1000);
const t = await page.evaluate(() => window.squid.frameTimes());
await browser.close();
await server.close();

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
console.log(`busy sea frame, native (headless):  ${run.mean_ms.toFixed(3)} ms mean, ${run.p99_ms.toFixed(3)} ms p99`);
console.log(`busy sea frame, chromium (wasm):    ${t.stepMean.toFixed(3)} ms mean, ${t.stepP99.toFixed(3)} ms p99 (${t.frames} frames)`);
console.log(`  its drawing (WebGL, software GPU): ${t.drawMean.toFixed(3)} ms mean, ${t.drawP99.toFixed(3)} ms p99`);
console.log(`web / native frame: ${ratio.toFixed(2)}x   (goal <= 1.5x; p99 goal < 4 ms)`);
console.log(`first frame ${first} ms after navigation (goal < 5000 ms)`);
console.log(`download: ${mb(raw)} as files, ${mb(gzip)} gzip -9, ${mb(brotli)} brotli (goal < 12 MB)`);
