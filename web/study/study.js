// study.js: what the page's study views share: the study layer's modules
// (each embedded compressed as a script of type text/x-osdemo-study named by
// its part, started once, when first asked) and the HTML forms of its tables and
// pictures.
const studyModules = new Map();

// Opens the view the address asks for (compare.js, practice.js), the other
// hidden; false when it asks for none.
function openStudyView(query) {
  document.querySelector("[data-compare]").hidden = true;
  document.querySelector("[data-practice]").hidden = true;
  if (query.has("compare")) openCompare(query.get("compare"));
  else if (query.has("practice")) openPractice(query);
  else return false;
  return true;
}

// The answer of a study call ("explain.run", "compare.run", "practice.check"
// ...), or of its module: {error: message}.
async function studyCall(call, fields = {}) {
  const part = call.split(".")[0];
  const script = document.querySelector(`script[type="text/x-osdemo-study"][data-part="${part}"]`);
  if (!script) return { error: `this page was built without the study layer's ${part} part` };
  try {
    if (!studyModules.has(part))
      studyModules.set(part, loadModule(script, "osdemoStudy").then((makeModule) => makeModule()));
    const module = await studyModules.get(part);
    return JSON.parse(studyAnswer(module, JSON.stringify({ call, ...fields })));
  } catch (failure) {
    // A module that failed may be left in any state: the next call starts it afresh.
    studyModules.delete(part);
    return { error: `the study layer failed (${failure.message || failure})` };
  }
}

// The module's answer to a request: the request goes in the module's heap,
// not its stack, so a request of any size fits.
function studyAnswer(module, request) {
  const size = module.lengthBytesUTF8(request) + 1;
  const at = module._malloc(size);
  if (!at) throw new Error(`no room for a request of ${size} bytes`);
  try {
    module.stringToUTF8(request, at, size);
    return module.UTF8ToString(module._osdemo_study(at));
  } finally {
    module._free(at);
  }
}

// An element with its attributes and children (texts or elements).
function element(tag, attributes = {}, ...children) {
  const made = document.createElement(tag);
  for (const [name, value] of Object.entries(attributes)) made.setAttribute(name, value);
  made.append(...children);
  return made;
}

// A table of the study layer, {caption, header, rows: [[{text, marked}]]}:
// header cells for its columns and, as the first cell of each row, for its
// rows; a marked cell is in bold and says so to a screen reader. A table too
// wide for a narrow window scrolls on its own, not the page.
function studyTable(table) {
  const head = element("tr", {}, ...table.header.map((text) => element("th", { scope: "col" }, text)));
  const rows = table.rows.map((row) => element("tr", {}, ...row.map((cell, column) => {
    const made = element(column === 0 ? "th" : "td", column === 0 ? { scope: "row" } : {}, cell.text);
    if (cell.marked) {
      made.classList.add("marked");
      made.append(element("span", { class: "visually-hidden" }, " (marked)"));
    }
    return made;
  })));
  const caption = table.caption ? [element("caption", {}, table.caption)] : [];
  return studyScroll(element("table", { class: "study-table" }, ...caption,
                             element("thead", {}, head), element("tbody", {}, ...rows)),
                     table.caption || table.header.join(", "));
}

function studyScroll(wide, label) {
  return keyboardScrollable(element("div", { class: "study-scroll" }, wide), label);
}

// A box that scrolls sideways when its content is wider than it: while it
// does, it takes the focus (a named region), so the arrow keys scroll it.
// Its size and its content's are watched.
const scrollWatcher = new ResizeObserver((entries) => {
  for (const { target } of entries) {
    const box = target.closest("[data-scrolls]");
    if (box.scrollWidth > box.clientWidth) box.setAttribute("tabindex", "0");
    else box.removeAttribute("tabindex");
  }
});
function keyboardScrollable(box, label) {
  box.setAttribute("role", "region");
  box.setAttribute("aria-label", label);
  box.dataset.scrolls = "";
  scrollWatcher.observe(box);
  if (box.firstElementChild) scrollWatcher.observe(box.firstElementChild);
  return box;
}

// An SVG picture of the study layer as an element of the page, its text kept
// as text.
function studyPicture(svg, label) {
  const picture = new DOMParser().parseFromString(svg, "image/svg+xml").documentElement;
  picture.setAttribute("aria-label", label);
  picture.classList.add("study-picture");
  return document.importNode(picture, true);
}

// A list of texts, each kept with its line breaks.
function studyList(tag, texts) {
  return element(tag, { class: "study-list" }, ...texts.map((text) => element("li", {}, text)));
}
