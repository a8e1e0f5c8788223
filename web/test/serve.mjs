// A static server for build/web on 127.0.0.1, for the browser tests and the benchmark.
import { createServer } from "node:http";
import { readFile } from "node:fs/promises";
import { extname, join, normalize } from "node:path";

const types = {
  ".html": "text/html; charset=utf-8", ".js": "text/javascript", ".wasm": "application/wasm",
  ".data": "application/octet-stream", ".png": "image/png", ".json": "application/json",
  ".webmanifest": "application/manifest+json", ".script": "text/plain; charset=utf-8",
};

// Cross-origin isolation: the page's clock (performance.now()) then ticks in 5 us, not the
// 100 us a page without it gets, which the benchmark's frame times need.
const isolation = { "Cross-Origin-Opener-Policy": "same-origin",
                    "Cross-Origin-Embedder-Policy": "require-corp" };

// Serves `root` (and `extra`, a map of path to file, for the test's own scripts) until
// closed; `isolated` adds the headers of cross-origin isolation. Resolves to { url, close }.
export function serve(root, extra = {}, { isolated = false } = {}) {
  const server = createServer(async (request, response) => {
    const path = decodeURIComponent(new URL(request.url, "http://x").pathname);
    const file = extra[path] ?? join(root, normalize(path === "/" ? "/index.html" : path));
    if (!extra[path] && !file.startsWith(root)) { response.writeHead(403).end(); return; }
    try {
      const body = await readFile(file);
      response.writeHead(200, { "Content-Type": types[extname(file)] ?? "application/octet-stream",
                                "Cache-Control": "no-store", ...(isolated ? isolation : {}) });
      response.end(body);
    } catch {
      response.writeHead(404).end();
    }
  });
  return new Promise((resolve) => server.listen(0, "127.0.0.1", () => resolve({
    url: `http://127.0.0.1:${server.address().port}/`,
    close: () => new Promise((done) => server.close(done)),
  })));
}
