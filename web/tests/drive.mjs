// drive.mjs: runs scripted sessions of the page (one, or a list of them) in headless Chromium and
// prints what the page showed, as JSON. The tests (page.py) write the
// script on standard input:
//   page        path of osdemo.html
//   program     started with ?program=NAME (the page opens it at once)
//   pick        or: the program button clicked in the picker
//   press       or: keys pressed in the picker
//   viewport    {width, height} (1400x1100); phone: a touch screen of that size;
//               dark: the window prefers a dark colour scheme
//   uploads     [{name, base64}] put in through the file field once the page waits
//   arguments   typed into the arguments field, then Enter (a list: each line in turn)
//   paste       an answer file pasted and run
//   steps       each done once the page waits for it:
//                 {answer: TEXT}  typed, then Enter; ESC [ A-D and ESC are pressed
//                                 as the arrow keys and Escape
//                 {key: KEY}      pressed at a key wait; {end: true}: Ctrl-D at an answer
//                 {clipboard: TEXT} put on the clipboard, then Ctrl+V at an answer
//                 {stop: true}    the Stop button; {interrupt: true}: Ctrl+C on the screen
//                 {click: SELECTOR} clicked at its middle, as a mouse does; {tap: SELECTOR}
//                 {press: KEY}    pressed wherever the focus is; {type: TEXT}: typed there
//                 {compose: TEXT} composed a letter at a time by an input method, as a
//                                 phone's keyboard does, then committed; records what showed
//                 {upload: [{name, base64}]} put in through the file field
//                 {see: TEXT}     waits until the text screen shows TEXT
//                 {leave: "reload" | "back"} a reload or Back tried while the run
//                                 goes on, each dialog the page shows dismissed;
//                                 records the dialogs and whether the run stayed
//                 {probe: true}   records the focus, the cursor, the scroll and the layout
//               before each answer, key, paste and stop, and at the end, a snapshot records
//               the text screen and its cursor (and the canvas, with "canvas": true)
//   downloads   names of files to download after the end; png: download the
//               graphics screen; copy: the transcript copied to the clipboard;
//               contrast: the contrast of every text with its background (and
//               the page's background colour);
//               aria: the accessibility tree of the screen; back: Back pressed
//               after the end; reload: a reload tried after the end
//   javascript  false: the page opened with JavaScript off, its text recorded
// Every session records what the page raised uncaught (errors, unhandled
// rejections), whatever the page's own handlers do with them.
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

// What the page shows of its layout and focus: the viewport, what scrolls,
// where the instruction line, the screens and the cursor are.
function layoutOf() {
  const box = (id) => {
    const element = document.getElementById(id);
    const r = element.getBoundingClientRect();
    return { left: r.left, top: r.top, right: r.right, bottom: r.bottom, width: r.width,
             height: r.height, shown: element.getClientRects().length > 0 };
  };
  return {
    viewport: { width: document.documentElement.clientWidth, height: window.innerHeight },
    scrollWidth: document.documentElement.scrollWidth, scrollY: window.scrollY,
    focused: document.activeElement.id || document.activeElement.tagName,
    cursorShown: getComputedStyle(document.getElementById("cursor")).display !== "none",
    state: box("state"), cursor: box("cursor"), text: box("screen-text"), graphics: box("graphics"),
    graphicsEnded: box("graphics-ended"), answers: box("answers"),
    scale: document.getElementById("graphics").dataset.scale,
    graphicsOpacity: getComputedStyle(document.getElementById("graphics")).opacity,
  };
}

// Types an answer: its text, with the arrows' and Escape's sequences pressed as those keys.
async function typeAnswer(page, text) {
  const keys = { "\x1b[A": "ArrowUp", "\x1b[B": "ArrowDown", "\x1b[C": "ArrowRight",
                 "\x1b[D": "ArrowLeft", "\x1b": "Escape" };
  for (const part of text.split(/(\x1b\[[A-D]|\x1b)/)) {
    if (part in keys) await page.keyboard.press(keys[part]);
    else if (part) await page.keyboard.type(part);
  }
}

async function upload(page, files) {
  await page.setInputFiles("#upload", files.map(({ name, base64 }) => (
    { name, mimeType: "application/octet-stream", buffer: Buffer.from(base64, "base64") })));
  await page.waitForSelector(`#files a[download="${files.at(-1).name}"]`, wait);
}

// A click at the middle of what the selector finds, wherever the pointer lands there.
async function clickAt(page, selector, tap) {
  await page.locator(selector).scrollIntoViewIfNeeded();
  const r = await page.locator(selector).boundingBox();
  const [x, y] = [r.x + r.width / 2, r.y + r.height / 2];
  await (tap ? page.touchscreen.tap(x, y) : page.mouse.click(x, y));
}

// An input method composing the text a letter at a time, then committing it.
async function compose(page, text, result) {
  const cdp = await page.context().newCDPSession(page);
  for (let i = 1; i <= text.length; i++)
    await cdp.send("Input.imeSetComposition", { text: text.slice(0, i), selectionStart: i,
                                                 selectionEnd: i });
  result.composing.push(await page.evaluate(() => {
    const field = document.getElementById("keys");
    return { value: field.value, opacity: getComputedStyle(field).opacity,
             waiting: document.getElementById("screen").dataset.waiting || "" };
  }));
  await cdp.send("Input.insertText", { text });
  await cdp.detach();
}

async function doStep(page, step, result) {
  const waitFor = (kind) => page.waitForSelector(`#screen[data-waiting="${kind}"]`, wait);
  await page.waitForSelector("#screen[data-waiting], #status:not(:empty)", wait);
  if (step.answer !== undefined) {
    await waitFor("answer");
    await typeAnswer(page, step.answer);
    await page.keyboard.press("Enter");
  } else if (step.end) {
    await waitFor("answer");
    await page.keyboard.press("Control+d");
  } else if (step.key !== undefined) {
    await waitFor("key");
    await page.keyboard.press(step.key);
  } else if (step.clipboard !== undefined) {
    await waitFor("answer");
    await page.evaluate((text) => navigator.clipboard.writeText(text), step.clipboard);
    await page.keyboard.press("Control+v");
  } else if (step.stop) {
    await page.click("#stop");
  } else if (step.interrupt) {
    await page.keyboard.press("Control+c");
  } else if (step.click || step.tap) {
    await clickAt(page, step.click || step.tap, Boolean(step.tap));
  } else if (step.leave) {
    const dialogs = [];
    const dismiss = (dialog) => {
      dialogs.push(dialog.type());
      dialog.dismiss();
    };
    page.on("dialog", dismiss);
    // Back is told to the page after goBack returns: until it asks or leaves.
    const asked = page.waitForEvent("dialog", wait).catch(() => {});
    if (step.leave === "reload") await page.reload({ timeout: 2000 }).catch(() => {});
    else await page.goBack({ timeout: 2000 }).catch(() => {});
    await Promise.race([asked, page.waitForSelector("#picker:not([hidden])", wait)]);
    page.off("dialog", dismiss);
    result.left.push({ dialogs, ...(await page.evaluate(() => ({
      url: location.search, run: !document.getElementById("run").hidden,
      waiting: document.getElementById("screen").dataset.waiting || "" }))) });
  } else if (step.see !== undefined) {
    await page.waitForFunction((text) => document.getElementById("screen-text").textContent
      .includes(text), step.see, wait);
  } else if (step.press) {
    await page.keyboard.press(step.press);
  } else if (step.type) {
    await page.keyboard.type(step.type);
  } else if (step.compose) {
    await compose(page, step.compose, result);
  } else if (step.upload) {
    await upload(page, step.upload);
  } else if (step.probe) {
    result.probes.push(await page.evaluate(layoutOf));
  }
}

// What the page shows while it waits, or once the program has ended.
async function snapshot(page, withCanvas) {
  await page.waitForSelector("#screen[data-waiting], #status:not(:empty)", wait);
  return page.evaluate((withCanvas) => {
    const frame = document.getElementById("screen");
    const shot = { screen: document.querySelector("[data-screen]").textContent,
                   cursor: frame.dataset.cursor || "", waiting: frame.dataset.waiting || "" };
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
  }, withCanvas);
}

async function newContext(script) {
  const viewport = script.viewport || { width: 1400, height: 1100 };
  const phone = script.phone ? { isMobile: true, hasTouch: true, deviceScaleFactor: 2 } : {};
  const context = await browser.newContext({ acceptDownloads: true, viewport, ...phone,
                                             colorScheme: script.dark ? "dark" : "light",
                                             javaScriptEnabled: script.javascript !== false });
  await context.grantPermissions(["clipboard-read", "clipboard-write"]);
  // Recorded before the page's own script can handle them.
  await context.addInitScript(() => {
    window.osdemoUncaught = [];
    const record = (what) => window.osdemoUncaught.push(String(what));
    window.addEventListener("error", (event) => record(event.message));
    window.addEventListener("unhandledrejection", (event) => record(
      event.reason && event.reason.message ? event.reason.message : event.reason));
  });
  return context;
}

// The page's start: a program opened, picked or started from the keyboard;
// uploads and arguments given once it waits.
async function begin(page, script, result) {
  const url = pathToFileURL(script.page).href + (script.program ? `?program=${script.program}` : "");
  await page.goto(url);
  result.picker = await page.$$eval("#programs li", (items) => items.map((i) => i.textContent));
  for (const key of script.press || []) await page.keyboard.press(key);
  if (script.pick) await page.click(`#programs button:text-is("${script.pick}")`);
  if (script.program || script.press || script.pick) {
    await page.waitForSelector("#screen[data-waiting], #status:not(:empty)", wait);
    result.opened = await page.evaluate(() => ({
      waiting: document.getElementById("screen").dataset.waiting || "",
      state: document.getElementById("state").textContent,
      messages: document.getElementById("messages").textContent,
      status: document.getElementById("status").textContent }));
    result.focused = await page.evaluate(() => document.activeElement.id);
  }
  if (script.uploads) await upload(page, script.uploads);
  // Each line of arguments typed and entered; what the page says after each but the last.
  const lines = script.arguments === undefined ? [] : [script.arguments].flat();
  result.argumentsRefused = [];
  for (const [i, line] of lines.entries()) {
    await page.fill("#arguments", line);
    await page.press("#arguments", "Enter");
    if (i + 1 < lines.length) result.argumentsRefused.push(await page.evaluate(() => ({
      error: document.getElementById("arguments-error").textContent,
      waiting: document.getElementById("screen").dataset.waiting || "",
      focused: document.activeElement.id })));
  }
  if (script.paste !== undefined) {
    await page.click("#paste summary");
    await page.fill("#answers", script.paste);
    await page.click("#run-answers");
  }
}

// After the end: downloads, the clipboard, contrast, the accessibility tree, Back, a reload.
async function finish(page, context, script, result) {
  const download = async (click) => {
    const [file] = await Promise.all([page.waitForEvent("download", wait), click()]);
    return readFileSync(await file.path()).toString("base64");
  };
  for (const name of script.downloads || [])
    result.downloads[name] = await download(() => page.click(`#files a[download="${name}"]`));
  if (script.png) result.png = await download(() => page.click("#download-png"));
  if (script.contrast) {
    result.contrast = await page.evaluate(contrastOfText);
    result.background = await page.evaluate(() => getComputedStyle(document.body).backgroundColor);
  }
  if (script.aria) result.aria = await page.locator("#screen").ariaSnapshot();
  if (script.copy) {
    await page.click("#copy");
    await page.waitForSelector('#state:text-is("The transcript is on the clipboard.")', wait);
    result.clipboard = await page.evaluate(() => navigator.clipboard.readText());
    result.focusedAfterCopy = await page.evaluate(() => document.activeElement.id);
  }
  if (script.back) {
    await page.goBack();
    await page.waitForSelector("#picker:not([hidden])", wait);
    result.afterBack = await page.evaluate(() => ({
      url: location.search, run: !document.getElementById("run").hidden,
      focused: document.activeElement.dataset.program }));
  }
  if (script.reload) {
    result.dialogs = [];
    page.on("dialog", (dialog) => {
      result.dialogs.push(dialog.type());
      dialog.dismiss();
    });
    await page.reload({ timeout: 2000 }).catch(() => {});
    result.filesAfterReload = await page.$$eval("#files a", (links) => links.length);
  }
}

// One session in a context of its own.
async function session(script) {
  const result = { requests: [], errors: [], snapshots: [], downloads: {}, probes: [],
                   composing: [], left: [] };
  const context = await newContext(script);
  context.on("request", (request) => result.requests.push(request.url()));
  const page = await context.newPage();
  page.on("pageerror", (error) => result.errors.push(String(error)));
  page.on("console", (message) => {
    if (message.type() === "error") result.errors.push(message.text());
  });
  if (script.javascript === false) {
    await page.goto(pathToFileURL(script.page).href);
    result.text = await page.evaluate(() => document.body.innerText);
    await context.close();
    return result;
  }
  await begin(page, script, result);
  for (const step of script.steps || []) {
    const typing = ["answer", "end", "key", "clipboard", "stop", "interrupt"].some((k) => k in step);
    if (typing) result.snapshots.push(await snapshot(page, Boolean(script.canvas)));
    await doStep(page, step, result);
  }
  result.snapshots.push(await snapshot(page, Boolean(script.canvas)));
  await page.waitForSelector("#status:not(:empty)", wait);
  Object.assign(result, await page.evaluate(() => ({
    status: document.querySelector("[data-status]").textContent,
    screen: document.querySelector("[data-screen]").textContent,
    transcript: document.getElementById("transcript").textContent,
    messages: document.getElementById("messages").textContent,
    state: document.getElementById("state").textContent,
    uncaught: window.osdemoUncaught,
  })));
  await finish(page, context, script, result);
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
