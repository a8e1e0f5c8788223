// The browser build in Debian's chromium as a phone: the page starts, the welcome passes,
// a touch drag swims the squid, a reload keeps the progress, the back gesture asks to quit,
// and the page's layout is the desktop's. Run by `scripts/test web` (node's test runner).
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { execFileSync, spawnSync } from "node:child_process";
import { mkdtempSync, writeFileSync, readFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { fileURLToPath } from "node:url";

import { serve } from "./serve.mjs";
import { launch, phonePage, framesDrawn, sleep, touchDrag, lastX } from "./phone.mjs";

const repo = fileURLToPath(new URL("../../", import.meta.url));
const work = mkdtempSync(join(tmpdir(), "squid-web-test-"));
const welcome = join(repo, "web/test/welcome.script");
// The welcome is over after this many seconds of the page's frames.
const kWelcomeSeconds = 8;
let server, browser, page;
const log = [];

before(async () => {
  server = await serve(join(repo, "build/web"), { "/welcome.script": welcome });
  browser = await launch();
  page = await phonePage(browser, log);
});

after(async () => {
  if (browser) await browser.close();
  if (server) await server.close();
  if (process.exitCode) console.log("page console:\n" + log.slice(-40).join("\n"));
});

test("the page starts and draws its frames", async () => {
  const begin = Date.now();
  await page.goto(server.url + "?seed=1&script=welcome.script");
  const first = await framesDrawn(page, 1, begin);
  console.log(`first frame ${first} ms after navigation`);
  await framesDrawn(page, 30);
  const size = await page.evaluate(() => [document.getElementById("canvas").width,
                                          document.getElementById("canvas").height]);
  assert.deepEqual(size, [824, 1830], "the canvas has the device's pixels");
});

test("the welcome passes", async () => {
  await sleep(kWelcomeSeconds * 1000);
  for (const path of ["cut_scene/intro", "tutorial/start", "layer_panel/att"])
    assert.equal(await page.evaluate((p) => window.squid.shown(p), path), false, path + " still shown");
  assert.equal(await page.evaluate(() => window.squid.shown("floating_panel")), true);
});

test("the page's layout is the desktop's", async () => {
  const web = join(work, "web.png");
  await page.screenshot({ path: web });
  // The desktop's headless frame of the same moment, at the same pixels.
  const script = join(work, "desktop.script");
  const desktop = join(work, "desktop.png");
  writeFileSync(script, readFileSync(welcome, "utf8") +
                `${kWelcomeSeconds + 0.5} screenshot ${desktop}\n${kWelcomeSeconds + 0.6} quit\n`);
  execFileSync(join(repo, "build/release/squid"),
               ["--headless", "--seed", "1", "--screen", "824x1830", "--script", script],
               { stdio: "ignore" });
  // The interface's fixed parts: the top bar with its meters, and the button column on the
  // right. The sea under them moves, so they are compared coarsely, an eighth of the size.
  for (const [name, crop] of [["top bar", "824x300+0+0"], ["buttons", "150x520+674+0"]]) {
    const difference = imageDifference(web, desktop, crop);
    console.log(`${name}: ${difference.toFixed(3)} of the full scale apart`);
    assert.ok(difference < 0.08, `the ${name} differs from the desktop's (${difference})`);
  }
});

// ImageMagick's root-mean-square difference of two crops, 0 (the same) to 1.
function imageDifference(a, b, crop) {
  const shrunk = (file) => ["(", file, "-crop", crop, "+repage", "-resize", "12.5%", ")"];
  const run = spawnSync("compare", ["-metric", "RMSE", ...shrunk(a), ...shrunk(b), "null:"],
                        { encoding: "utf8" });
  const m = /\(([0-9.e-]+)\)/.exec(run.stderr);
  assert.ok(m, "compare said: " + run.stderr);
  return Number(m[1]);
}

// The page goes to the background (another tab comes to the front) and back.
async function hideAndShow() {
  const other = await browser.newPage();
  await other.bringToFront();
  await sleep(500);
  await page.bringToFront();
  await other.close();
  await sleep(300);
}

let startX = NaN;

test("a touch drag to the right swims the squid, and a reload keeps where it swam to", async () => {
  await hideAndShow();  // the game saves as it goes to the background
  startX = lastX(await page.evaluate(() => window.squid.saveJson()));
  assert.ok(Number.isFinite(startX), "no last_x in the save");
  await touchDrag(page, [206, 620], [306, 620], 3);
  await page.reload();
  await framesDrawn(page, 10);
  const x = lastX(await page.evaluate(() => window.squid.saveJson()));
  console.log(`squid from x ${startX.toFixed(2)} to ${x.toFixed(2)}`);
  assert.ok(x >= startX + 2, `the squid is at ${x}, from ${startX}`);
});

test("the back gesture opens the quit dialog", async () => {
  await sleep(4000);  // the start-up cover lifts
  assert.equal(await page.evaluate(() => window.squid.shown("confirm_layer/quit")), false);
  await page.evaluate(() => history.back());
  await page.waitForFunction(() => window.squid.shown("confirm_layer/quit"), { timeout: 5000 });
  // Still on the page: the next back closes the dialog again.
  await page.evaluate(() => history.back());
  await page.waitForFunction(() => !window.squid.shown("confirm_layer/quit"), { timeout: 5000 });
});
