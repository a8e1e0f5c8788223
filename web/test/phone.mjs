// Debian's chromium, driven over the DevTools protocol (puppeteer-core, installed by
// `scripts/setup web` into build/web-deps/node), as a phone: touch, 412x915 at pixel ratio 2.
import { createRequire } from "node:module";

const require = createRequire(new URL("../../build/web-deps/node/", import.meta.url));
const puppeteer = require("puppeteer-core");

export const PHONE = { width: 412, height: 915, deviceScaleFactor: 2, isMobile: true, hasTouch: true };

export async function launch() {
  return puppeteer.launch({
    executablePath: process.env.SQUID_CHROMIUM || "/usr/bin/chromium",
    headless: "new",
    // A software GPU for WebGL; sound may start without a gesture in a test.
    args: ["--no-sandbox", "--use-gl=angle", "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
           "--autoplay-policy=no-user-gesture-required", "--mute-audio"],
  });
}

// A new tab as a phone, its console in `log`.
export async function phonePage(browser, log) {
  const page = await browser.newPage();
  page.on("console", (message) => log.push(message.text()));
  page.on("pageerror", (error) => log.push("page error: " + error.message));
  await page.emulate({ viewport: PHONE,
    userAgent: "Mozilla/5.0 (Linux; Android 14; Pixel 7) AppleWebKit/537.36 (KHTML, like Gecko) Mobile Safari/537.36" });
  return page;
}

// Resolves once the game has drawn `count` frames; milliseconds since `since`.
export async function framesDrawn(page, count = 1, since = Date.now(), timeout = 60000) {
  await page.waitForFunction((n) => window.squid && window.squid.frame >= n, { timeout, polling: 20 }, count);
  return Date.now() - since;
}

export const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// A finger on the screen at CSS pixel (x1, y1), moving to (x2, y2) over `seconds`, lifted.
export async function touchDrag(page, from, to, seconds) {
  const cdp = await page.createCDPSession();
  const at = (p) => [{ x: p[0], y: p[1], id: 1, radiusX: 8, radiusY: 8, force: 1 }];
  await cdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: at(from) });
  const start = Date.now();
  for (;;) {
    const t = Math.min(1, (Date.now() - start) / (seconds * 1000));
    const p = [from[0] + (to[0] - from[0]) * t, from[1] + (to[1] - from[1]) * t];
    await cdp.send("Input.dispatchTouchEvent", { type: "touchMove", touchPoints: at(p) });
    if (t >= 1) break;
    await sleep(30);
  }
  await cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
  await cdp.detach();
}

// The squid's saved position (the save's "last_x"), or NaN when the save has none.
export function lastX(saveJson) {
  const m = /\\?"last_x\\?"\s*:\s*(-?[0-9.eE+-]+)/.exec(saveJson || "");
  return m ? Number(m[1]) : NaN;
}
