// print.mjs: prints an HTML file on paper in headless Chromium and tells
// what would be cut at the right margin. Standard input: {file, papers:
// [{name, width}]}, width the printable width in CSS pixels. Standard
// output, as JSON, per paper: the page's width as laid out for print, the
// widest right edge of any text, and the size of the PDF printed.
import { readFileSync } from "node:fs";
import { pathToFileURL } from "node:url";
import { chromium } from "playwright-core";

const script = JSON.parse(readFileSync(0, "utf8"));
const browser = await chromium.launch({
  executablePath: process.env.OSDEMO_CHROMIUM || "/usr/bin/chromium",
  args: ["--disable-background-networking", "--disable-component-update", "--no-first-run"],
});
const results = {};
try {
  for (const paper of script.papers) {
    const page = await browser.newPage({ viewport: { width: paper.width, height: 1000 } });
    await page.goto(pathToFileURL(script.file).href);
    await page.emulateMedia({ media: "print" });
    const layout = await page.evaluate(() => {
      let right = 0;
      const walker = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);
      // Letter by letter: a blank where a line wraps may hang past the margin
      // unseen, a letter may not.
      const range = document.createRange();
      for (let node = walker.nextNode(); node; node = walker.nextNode()) {
        for (let i = 0; i < node.length; i++) {
          if (/\s/.test(node.data[i])) continue;
          range.setStart(node, i);
          range.setEnd(node, i + 1);
          for (const box of range.getClientRects()) right = Math.max(right, box.right);
        }
      }
      for (const svg of document.querySelectorAll("svg"))
        right = Math.max(right, svg.getBoundingClientRect().right);
      return { width: document.documentElement.clientWidth,
               scrollWidth: document.documentElement.scrollWidth, right };
    });
    const pdf = await page.pdf({ format: paper.name, margin: { left: "15mm", right: "15mm" } });
    results[paper.name] = { ...layout, pdf: pdf.length };
    await page.close();
  }
} finally {
  await browser.close();
}
process.stdout.write(JSON.stringify(results));
