// drive.mjs: runs scripted sessions of the page (one, or a list of them) in headless Chromium and
// prints what the page showed, as JSON. The tests (test_page.py) write the
// script on standard input:
//   page        path of osdemo.html
//   program     started with ?program=NAME (the page starts it at once)
//   pick        or: the program button clicked in the picker
//   arguments   typed into the arguments field, uploads: [{name, base64}]
//               put in through the file field; then Start again is pressed
//   paste       an answer file pasted and run
//   steps       [{answer: TEXT} | {key: KEY} | {end: true} (Ctrl-D)], each typed once the page waits
//               for it; before each and at the end a snapshot records the text
//               screen and its cursor (and the canvas, with "canvas": true)
//   downloads   names of files to download after the end; png: download the
//               graphics screen; copy: the transcript copied to the clipboard;
//               contrast: the contrast of every text with its background
// The browser is the system's Chromium (OSDEMO_CHROMIUM, else /usr/bin/chromium);
// no browser is ever downloaded.
import { readFileSync } from "node:fs";
import { pathToFileURL } from "node:url";
import { chromium } from "playwright-core";

const input = JSON.parse(readFileSync(0, "utf8"));
const wait = { timeout: 15000 };
const isRoot = process.getuid?.() === 0;

const browser = await chromium.launch({
  executablePath: process.env.OSDEMO_CHROMIUM || "/usr/bin/chromium",
  chromiumSandbox: !isRoot,
  args: ["--disable-background-networking", "--disable-component-update", "--no-first-run",
         "--disable-gpu", "--disable-sync"],
});
// The contrast of every visible element's own text with the background it
// stands on: WCAG's ratio of relative luminances.
function contrastOfText() {
  const channels = (colour) => colour.match(/[\d.]+/g).map(Number);
  const luminance = ([r, g, b]) => {
    const linear = (c) => (c /= 255) <= 0.03928 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4;
    return 0.2126 * linear(r) + 0.7152 * linear(g) + 0.0722 * linear(b);
  };
  const background = (element) => {
    for (let e = element; e; e = e.parentElement) {
      const colour = channels(getComputedStyle(e).backgroundColor);
      if (colour.length === 3 || colour[3] > 0) return colour.slice(0, 3);
    }
    return [255, 255, 255];
  };
  const found = [];
  for (const element of document.querySelectorAll("body *")) {
    const ownText = [...element.childNodes].some((n) => n.nodeType === 3 && n.textContent.trim());
    if (!ownText || !element.getClientRects().length) continue;
    const [a, b] = [luminance(channels(getComputedStyle(element).color)),
                    luminance(background(element))];
    found.push({ element: element.id || element.tagName,
                 ratio: (Math.max(a, b) + 0.05) / (Math.min(a, b) + 0.05) });
  }
  return found;
}

// One session in a context of its own.
async function session(script) {
  const result = { requests: [], errors: [], snapshots: [], downloads: {} };
  const context = await browser.newContext({ acceptDownloads: true,
                                             viewport: { width: 1400, height: 1100 } });
  context.on("request", (request) => result.requests.push(request.url()));
  const page = await context.newPage();
  page.on("pageerror", (error) => result.errors.push(String(error)));
  page.on("console", (message) => {
    if (message.type() === "error") result.errors.push(message.text());
  });

  const url = pathToFileURL(script.page).href + (script.program ? `?program=${script.program}` : "");
  await page.goto(url);
  result.picker = await page.$$eval("#programs li", (items) => items.map((i) => i.textContent));
  for (const key of script.press || []) await page.keyboard.press(key);
  if (script.program || script.press) {
    await page.waitForSelector("#screen[data-waiting], #status:not(:empty)", wait);
    result.focused = await page.evaluate(() => document.activeElement.id);
  }
  if (script.pick) await page.click(`#programs button:text-is("${script.pick}")`);
  if (script.arguments !== undefined) await page.fill("#arguments", script.arguments);
  if (script.uploads) {
    await page.setInputFiles("#upload", script.uploads.map(({ name, base64 }) => (
      { name, mimeType: "application/octet-stream", buffer: Buffer.from(base64, "base64") })));
    await page.waitForSelector(`#files a[download="${script.uploads.at(-1).name}"]`, wait);
  }
  if (script.arguments !== undefined || script.uploads) await page.click("#restart");
  if (script.paste !== undefined) {
    await page.click("#paste summary");
    await page.fill("#answers", script.paste);
    await page.click("#run-answers");
  }

  // What the page shows while it waits, or once the program has ended.
  const snapshot = async () => {
    await page.waitForSelector("#screen[data-waiting], #status:not(:empty)", wait);
    result.snapshots.push(await page.evaluate((withCanvas) => {
      const screen = document.querySelector("[data-screen]");
      const shot = { screen: screen.textContent, cursor: screen.dataset.cursor || "",
                     waiting: screen.dataset.waiting || "" };
      const canvas = document.getElementById("graphics");
      if (withCanvas) {
        const rgba = canvas.getContext("2d").getImageData(0, 0, 640, 480).data;
        let rgb = "";
        for (let i = 0; i < rgba.length; i += 4)
          rgb += String.fromCharCode(rgba[i], rgba[i + 1], rgba[i + 2]);
        Object.assign(shot, { canvas: btoa(rgb), hidden: canvas.hidden,
                              width: canvas.clientWidth, height: canvas.clientHeight });
      }
      return shot;
    }, Boolean(script.canvas)));
  };
  for (const step of script.steps || []) {
    await snapshot();
    if (step.answer !== undefined) {
      await page.waitForSelector('#screen[data-waiting="answer"]', wait);
      await page.keyboard.type(step.answer);
      await page.keyboard.press("Enter");
    } else if (step.end) {
      await page.waitForSelector('#screen[data-waiting="answer"]', wait);
      await page.keyboard.press("Control+d");
    } else {
      await page.waitForSelector('#screen[data-waiting="key"]', wait);
      await page.keyboard.press(step.key);
    }
  }
  await snapshot();

  await page.waitForSelector("#status:not(:empty)", wait);
  Object.assign(result, await page.evaluate(() => ({
    status: document.querySelector("[data-status]").textContent,
    screen: document.querySelector("[data-screen]").textContent,
    transcript: document.getElementById("transcript").textContent,
    messages: document.getElementById("messages").textContent,
    state: document.getElementById("state").textContent,
  })));
  const download = async (click) => {
    const [file] = await Promise.all([page.waitForEvent("download", wait), click()]);
    return readFileSync(await file.path()).toString("base64");
  };
  for (const name of script.downloads || [])
    result.downloads[name] = await download(() => page.click(`#files a[download="${name}"]`));
  if (script.png) result.png = await download(() => page.click("#download-png"));
  if (script.contrast) result.contrast = await page.evaluate(contrastOfText);
  if (script.copy) {
    await context.grantPermissions(["clipboard-read", "clipboard-write"]);
    await page.click("#copy");
    await page.waitForSelector('#state:text-is("The transcript is on the clipboard.")', wait);
    result.clipboard = await page.evaluate(() => navigator.clipboard.readText());
  }
  await context.close();
  return result;
}

try {
  const results = [];
  for (const script of [input].flat()) results.push(await session(script));
  process.stdout.write(JSON.stringify(Array.isArray(input) ? results : results[0]));
} finally {
  await browser.close();
}
