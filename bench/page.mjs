// bench/page.mjs: the browser page's weight and its load to the first prompt.
//   node bench/page.mjs build/web/osdemo.html
// The page's size as it is, with gzip and with brotli, against the target of
// at most 2.56 MiB; then the page served on loopback and opened in headless
// Chromium (from web/node_modules/playwright-core) until inorder waits for its
// first answer, median of seven loads, next to a blank page loaded the same way.
import { readFileSync } from "node:fs";
import { createServer } from "node:http";
import { createRequire } from "node:module";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";
import { brotliCompressSync, constants, gzipSync } from "node:zlib";

const pagePath = process.argv[2];
const page = readFileSync(pagePath);
const mib = (bytes) => (bytes / 2 ** 20).toFixed(2);
const target = 2.56;
const verdict = (ok) => (ok ? "meets" : "MISSES");
console.log(`page: ${mib(page.length)} MiB (target <= ${target}) ${verdict(page.length / 2 ** 20 <= target)}`);
console.log(`page with gzip: ${mib(gzipSync(page, { level: 9 }).length)} MiB, with brotli: ` +
            `${mib(brotliCompressSync(page, { params: { [constants.BROTLI_PARAM_QUALITY]: 11 } }).length)} MiB`);

const web = join(dirname(fileURLToPath(import.meta.url)), "..", "web");
let chromium;
try {
  ({ chromium } = createRequire(join(web, "package.json"))("playwright-core"));
} catch {
  console.log("page load: not measured (web/node_modules lacks playwright-core: web/build --test-tools)");
  process.exit(0);
}
const blank = "<!doctype html><title>blank</title><p>blank";
const server = createServer((request, response) => {
  response.writeHead(200, { "content-type": "text/html" });
  response.end(request.url.startsWith("/blank") ? blank : page);
});
await new Promise((listening) => server.listen(0, "127.0.0.1", listening));
const base = `http://127.0.0.1:${server.address().port}`;
const browser = await chromium.launch({
  executablePath: process.env.OSDEMO_CHROMIUM || "/usr/bin/chromium",
  chromiumSandbox: process.getuid?.() !== 0,
  args: ["--disable-background-networking", "--disable-component-update", "--no-first-run",
         "--disable-gpu", "--disable-sync"],
});
const median = (values) => values.sort((a, b) => a - b)[values.length >> 1];
const prompt = [], empty = [];
for (let i = 0; i < 7; i++) {
  const context = await browser.newContext();
  const tab = await context.newPage();
  await tab.goto(`${base}/?program=inorder`);
  await tab.waitForSelector("#screen[data-waiting]");
  prompt.push(await tab.evaluate(() => performance.now()));
  await tab.goto(`${base}/blank`, { waitUntil: "load" });
  empty.push(await tab.evaluate(() => performance.getEntriesByType("navigation")[0].loadEventEnd));
  await context.close();
}
await browser.close();
server.close();
const [toPrompt, toBlank] = [median(prompt), median(empty)];
console.log(`page load to inorder's first prompt: ${toPrompt.toFixed(0)} ms (target < 150) ` +
            `${verdict(toPrompt < 150)}; a blank page: ${toBlank.toFixed(0)} ms, ratio ` +
            `${(toPrompt / toBlank).toFixed(1)}`);
