// study.mjs: drives the page's study views in headless Chromium and prints
// what they showed, as JSON. The tests (test_explain_panel.py,
// test_compare_view.py, test_practice_view.py) write the script, or a list
// of them, each run in a context of its own, on standard input:
//   page    path of osdemo.html
//   query   the address's query, e.g. "?compare=disk" or "?program=turnque"
//   viewport  {width, height} of the window, 1400x1100 when not given
//   steps   in order, each one of
//     {paste: TEXT}            the answer file pasted and run; the step ends
//                              when the run's explanation is shown
//     {upload: [{name, base64} | {path}]}  files put in through the file field
//     {fill: SELECTOR, value}  a field's text replaced, then left with Tab
//     {select: SELECTOR, value}  a choice made
//     {click: SELECTOR} (a link: its page loaded) | {press: KEY} | {focus: SELECTOR}
//     {read: true}             a snapshot of the study views (see views())
//     {exports: true}          the comparison's downloads read, by extension
//     {go: "back" | "forward" | "reload"}  the browser's Back, Forward or reload
// Every step waits until the view has shown its answer. The browser is the
// system's Chromium (OSDEMO_CHROMIUM, else /usr/bin/chromium); no browser is
// ever downloaded.
import { readFileSync } from "node:fs";
import { basename } from "node:path";
import { pathToFileURL } from "node:url";
import { chromium } from "playwright-core";

const script = JSON.parse(readFileSync(0, "utf8"));
const wait = { timeout: 20000 };

// What the study views show: the explanation panel, the comparison and the
// practice problem, each null when hidden.
function views() {
  const texts = (selector, root = document) =>
    [...root.querySelectorAll(selector)].map((e) => e.textContent);
  const shown = (selector) => {
    const view = document.querySelector(selector);
    return view && !view.hidden ? view : null;
  };
  // A cell's own text, without what it says only to a screen reader.
  const cellText = (cell) => (cell.childNodes[0] ? cell.childNodes[0].textContent : "");
  const table = (t) => ({
    caption: t.caption ? t.caption.textContent : "",
    header: [...t.tHead.rows[0].cells].map(cellText),
    rows: [...t.tBodies[0].rows].map((row) => [...row.cells].map(cellText)),
    marked: [...t.tBodies[0].rows].map((row) => [...row.cells].map((c) => c.classList.contains("marked"))),
    atStep: [...t.rows].map((row) => [row.classList.contains("at-step"),
                                      ...[...row.cells].map((c) => c.classList.contains("at-step"))]),
  });
  const panel = shown("[data-explain]");
  const explain = panel && {
    heading: texts("h3", panel),
    paragraphs: texts(":scope > p", panel),
    svg: panel.querySelector("svg") ? panel.querySelector("svg").outerHTML : null,
    chartMarks: [...panel.querySelectorAll("svg rect")].flatMap((r, i) => (r.classList.contains("at-step") ? [i] : [])),
    tables: [...panel.querySelectorAll("table")].map(table),
    steps: texts("ol > li", panel),
    current: [...panel.querySelectorAll("ol > li")].findIndex((li) => li.getAttribute("aria-current") === "step"),
    at: panel.querySelector("[data-step-at]")?.textContent ?? null,
    back: panel.querySelector('[data-step="back"]')?.disabled ?? null,
    next: panel.querySelector('[data-step="next"]')?.disabled ?? null,
    lists: [...panel.querySelectorAll("ul")].map((list) => texts("li", list)),
    // How far below the chart's bottom Back and Next stand; what has the focus.
    controlsBelowChart: panel.querySelector(".explain-chart") && panel.querySelector(".step-controls")
      ? panel.querySelector(".step-controls").getBoundingClientRect().top -
        panel.querySelector(".explain-chart").getBoundingClientRect().bottom : null,
    focused: document.activeElement.dataset.step ?? document.activeElement.tagName,
  };
  const compareView = shown("[data-compare]");
  const results = compareView && compareView.querySelector(".compare-results");
  const compare = compareView && {
    heading: compareView.querySelector("h2").textContent,
    input: results ? results.dataset.input ?? null : null,
    options: results && results.dataset.options ? JSON.parse(results.dataset.options) : null,
    json: results && results.dataset.json ? JSON.parse(results.dataset.json) : null,
    error: compareView.querySelector('[role="alert"]')?.textContent ?? null,
    summary: compareView.querySelector("[data-compare-summary]")?.textContent ?? null,
    tables: [...(results ? results.querySelectorAll("table") : [])].map(table),
    svg: results && results.querySelector("svg") ? true : false,
    invalid: [...compareView.querySelectorAll('input[aria-invalid="true"]')].map((f) => f.getAttribute("aria-label")),
  };
  const practiceView = shown("[data-practice]");
  const practice = practiceView && {
    heading: practiceView.querySelector("h2").textContent,
    error: practiceView.querySelector('[role="alert"]')?.textContent ?? null,
    about: practiceView.querySelector("[data-practice-about]")?.textContent ?? null,
    given: practiceView.querySelector("[data-practice-given]")?.textContent ?? null,
    questions: [...practiceView.querySelectorAll("[data-cell]")].map((f) => f.getAttribute("aria-label")),
    verdicts: texts(".verdict", practiceView),
    values: [...practiceView.querySelectorAll("[data-cell]")].map((f) => f.value),
    said: practiceView.querySelector("[data-practice-said]")?.textContent ?? null,
    mistake: practiceView.querySelector("[data-mistake]")?.textContent ?? null,
    score: practiceView.querySelector("[data-score]")?.textContent ?? null,
    explanation: texts("[data-practice-outcome] ol > li", practiceView),
    chart: practiceView.querySelector("[data-practice-outcome] svg")?.outerHTML ?? null,
    address: location.search,
  };
  const topics = texts("#practice-links li");
  return { explain, compare, practice, topics, width: document.documentElement.scrollWidth };
}

const browser = await chromium.launch({
  executablePath: process.env.OSDEMO_CHROMIUM || "/usr/bin/chromium",
  chromiumSandbox: process.getuid?.() !== 0,
  args: ["--disable-background-networking", "--disable-component-update", "--no-first-run",
         "--disable-gpu", "--disable-sync"],
});
// One session in a context of its own.
async function session(script) {
  const result = { requests: [], errors: [], snapshots: [], exports: null };
  const context = await browser.newContext({ viewport: script.viewport || { width: 1400, height: 1100 } });
  context.on("request", (request) => result.requests.push(request.url()));
  const page = await context.newPage();
  page.on("pageerror", (error) => result.errors.push(String(error)));
  page.on("console", (message) => {
    if (message.type() === "error") result.errors.push(message.text());
  });
  // Until a view has shown its answer: no comparison or check running, the
  // practice problem drawn, the picker's list of topics made once opened.
  const settled = () => page.waitForFunction(() =>
    !document.querySelector("[data-busy]") &&
    (!document.querySelector("#practice-links[open]") ||
     document.querySelector("#practice-links li") !== null) &&
    (document.querySelector("[data-practice]").hidden ||
     document.querySelector("[data-practice] h2") !== null) &&
    (document.querySelector("[data-compare]").hidden ||
     document.querySelector("[data-compare] h2") !== null), null, wait);
  await page.goto(pathToFileURL(script.page).href + (script.query || ""));
  await settled();
  for (const step of script.steps || []) {
    if (step.paste !== undefined) {
      await page.evaluate(() => { document.getElementById("paste").open = true; });
      await page.fill("#answers", step.paste);
      await page.click("#run-answers");
      await page.waitForSelector("[data-explain]:not([hidden])", wait);
    } else if (step.upload) {
      // A file as {name, base64}, or by its path (one too large to send as text).
      await page.setInputFiles("#upload", step.upload.map(({ name, base64, path }) => (path ||
        { name, mimeType: "application/octet-stream", buffer: Buffer.from(base64, "base64") })));
      const last = step.upload.at(-1);
      await page.waitForSelector(`#files a[download="${last.name || basename(last.path)}"]`, wait);
    } else if (step.fill) {
      await page.fill(step.fill, step.value);
      await page.press(step.fill, "Tab");
    } else if (step.select) {
      await page.selectOption(step.select, step.value);
    } else if (step.click) {
      await page.click(step.click);
      await page.waitForLoadState();  // a link's page, when it was one
    } else if (step.press) {
      await page.keyboard.press(step.press);
    } else if (step.focus) {
      await page.focus(step.focus);
    } else if (step.go) {
      await { back: () => page.goBack(), forward: () => page.goForward(),
              reload: () => page.reload() }[step.go]();
    } else if (step.exports) {
      result.exports = await page.evaluate(async () => Object.fromEntries(await Promise.all(
        [...document.querySelectorAll("a[data-export]")].map(async (link) =>
          [link.dataset.export, { name: link.download, text: await (await fetch(link.href)).text() }]))));
    }
    await settled();
    if (step.read) result.snapshots.push(await page.evaluate(views));
  }
  result.snapshots.push(await page.evaluate(views));
  await context.close();
  return result;
}

try {
  const results = [];
  for (const one of [script].flat()) results.push(await session(one));
  process.stdout.write(JSON.stringify(Array.isArray(script) ? results : results[0]));
} finally {
  await browser.close();
}
