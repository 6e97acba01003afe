// assemble.mjs: puts the page together as one self-contained file, the page
// template with its style, scripts, program list, the sixteen program
// modules and the study layer's modules (osdemo_explain.js, osdemo_compare.js,
// osdemo_practice.js: those that were built) inside it, compressed. The page's scripts (web/page/, one concern each) share
// one script element, in the order of pageScripts: each uses only what the
// ones before it define, but for the run's functions, called once it starts.
// The study views' scripts (web/study/) come in a script element before them:
// they call the page's functions only once it runs.
//   node web/assemble.mjs PROGRAM_LIST MODULE_DIR OUTPUT
// PROGRAM_LIST has a line "name|what it teaches" for each program, as the
// front door lists them; program_inputs.json says which take files or arguments.
import { existsSync, readFileSync, writeFileSync } from "node:fs";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";
import { constants, gzipSync } from "node:zlib";

const here = dirname(fileURLToPath(import.meta.url));
const pageScripts = ["keys.js", "arguments.js", "transcript.js", "screen.js", "files.js",
                     "input.js", "run.js", "controls.js"];
const studyScripts = ["study.js", "explain.js", "compare.js", "practice.js"];
const [programList, moduleDir, output] = process.argv.slice(2);
const read = (path) => readFileSync(path, "utf8");

// A script's text ends at the first "</script": no embedded text may hold one.
function scriptText(text, what) {
  if (/<\/script/i.test(text)) throw new Error(`${what} holds "</script" and cannot be embedded`);
  return text;
}

const inputs = JSON.parse(read(join(here, "program_inputs.json")));
const programs = read(programList).split("\n").filter(Boolean).map((line) => {
  const [name, about] = line.split("|");
  return { name, about, ...inputs[name] };
});
// A module goes in gzip-compressed, as base64 (which never holds "</script"):
// the page decodes it when it is first needed (loadModule in run.js).
function compressed(file) {
  return gzipSync(readFileSync(join(moduleDir, file)), { level: constants.Z_BEST_COMPRESSION })
    .toString("base64");
}
const modules = programs.map(({ name }) => (
  `<script type="text/x-osdemo-program" data-program="${name}">${compressed(`${name}.js`)}</script>`));

const studyModules = ["explain", "compare", "practice"]
  .filter((part) => existsSync(join(moduleDir, `osdemo_${part}.js`)))
  .map((part) => (`<script type="text/x-osdemo-study" data-part="${part}">` +
                  `${compressed(`osdemo_${part}.js`)}</script>`));

const parts = {
  "/* osdemo:style */": read(join(here, "page.css")) + read(join(here, "study", "study.css")),
  "/* osdemo:programs */": scriptText(JSON.stringify(programs), programList),
  "<!-- osdemo:modules -->": modules.join("\n"),
  "<!-- osdemo:study -->": studyModules.join("\n"),
  "/* osdemo:study-scripts */": ['"use strict";', ...studyScripts.map((name) =>
    scriptText(read(join(here, "study", name)), name))].join("\n"),
  "/* osdemo:scripts */": ['"use strict";', ...pageScripts.map((name) =>
    scriptText(read(join(here, "page", name)), name))].join("\n"),
};
let page = read(join(here, "page.html"));
for (const [mark, text] of Object.entries(parts)) {
  if (!page.includes(mark)) throw new Error(`page.html lacks ${mark}`);
  page = page.replace(mark, () => text);
}
writeFileSync(output, page);
