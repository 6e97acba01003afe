// assemble.mjs: puts the page together as one self-contained file, the page
// template with its style, script, program list and the sixteen program
// modules inside it.
//   node web/assemble.mjs MODULE_DIR OUTPUT
import { readFileSync, writeFileSync } from "node:fs";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";

const here = dirname(fileURLToPath(import.meta.url));
const [moduleDir, output] = process.argv.slice(2);
const read = (path) => readFileSync(path, "utf8");

// A script's text ends at the first "</script": no embedded text may hold one.
function scriptText(text, what) {
  if (/<\/script/i.test(text)) throw new Error(`${what} holds "</script" and cannot be embedded`);
  return text;
}

const programs = JSON.parse(read(join(here, "programs.json")));
const modules = programs.map(({ name }) => {
  const source = scriptText(read(join(moduleDir, `${name}.js`)), `${name}.js`);
  return `<script type="text/x-osdemo-program" data-program="${name}">${source}</script>`;
});

const parts = {
  "/* osdemo:style */": read(join(here, "page.css")),
  "/* osdemo:programs */": scriptText(JSON.stringify(programs), "programs.json"),
  "<!-- osdemo:modules -->": modules.join("\n"),
  "/* osdemo:script */": scriptText(read(join(here, "page.js")), "page.js"),
};
let page = read(join(here, "page.html"));
for (const [mark, text] of Object.entries(parts)) {
  if (!page.includes(mark)) throw new Error(`page.html lacks ${mark}`);
  page = page.replace(mark, () => text);
}
writeFileSync(output, page);
