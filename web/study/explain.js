// explain.js: the "Explain this run" panel. Every run records the values
// its program scans (OSDEMO_SCANS, in the run's own file system); when the
// program ends, the study layer explains the run from that record and the
// panel shows it: the chart as a picture, the tables, the steps as a list,
// with Back and Next marking the chart, the tables and the list at a step.
const explainRecordPath = "/tmp/osdemo-scans";

// Before a run's program starts: it records what it scans.
function explainRecording(module) {
  module.ENV.OSDEMO_SCANS = explainRecordPath;
}

function explainPanel() {
  return document.querySelector("[data-explain]");
}

// A new run: the last run's explanation goes.
function explainReset() {
  const panel = explainPanel();
  panel.hidden = true;
  panel.replaceChildren();
}

// A file of the run as a string of its bytes, one character each; null when
// there is none.
function explainBytes(module, path) {
  let bytes;
  try {
    bytes = module.FS.readFile(path);
  } catch {
    return null;
  }
  let text = "";
  for (let at = 0; at < bytes.length; at += 8192)
    text += String.fromCharCode(...bytes.subarray(at, at + 8192));
  return text;
}

// The program of `run` has ended with `status`: its run explained.
async function explainRun(run, status) {
  const module = run.module;
  const record = explainBytes(module, explainRecordPath);
  if (record === null) return;
  const facts = { program: run.name, record, args: run.args, status: Number(status) || 0 };
  const { files: names = [] } = await studyCall("explain.files", facts);
  facts.files = Object.fromEntries(names.map((name) => (
    [name, explainBytes(module, name.startsWith("/") ? name : `${directory}/${name}`)])));
  const explained = await studyCall("explain.run", facts);
  if (run !== current || !explained) return;
  const panel = explainPanel();
  if (explained.error) {
    panel.replaceChildren(element("h3", {}, "Explain this run"),
                          element("p", { role: "alert" }, `No explanation: ${explained.error}`));
  } else {
    showExplanation(panel, explained);
  }
  panel.hidden = false;
}

function showExplanation(panel, explained) {
  const parts = [element("h3", { id: "explain-heading" }, "Explain this run")];
  panel.setAttribute("aria-labelledby", "explain-heading");
  if (explained.stopped) parts.push(element("p", {}, `The run stopped early: ${explained.stopped}`));
  if (explained.svg) {
    parts.push(element("figure", { class: "explain-chart" },
                       studyPicture(explained.svg, `How ${explained.program} ran: the chart`)));
  }
  // Back and Next sit right under the chart, above the tables they mark.
  const steps = explained.steps.map((step) => step.text);
  if (steps.length) parts.push(stepControls(panel, explained));
  parts.push(...explained.tables.map(studyTable));
  if (steps.length) {
    parts.push(element("h4", {}, explained.stopped ? "What it had read" : "What happened"),
               studyList("ol", steps));
  }
  if (explained.figures.length) {
    parts.push(element("h4", {}, "How the figures come about"), studyList("ul", explained.figures));
  }
  if (explained.notes.length) parts.push(element("h4", {}, "Notes"), studyList("ul", explained.notes));
  panel.replaceChildren(...parts);
}

// Back and Next, and the line that says, for a screen reader too, which step
// is marked. A button that the first or last step disables hands the focus
// to the other, so the keyboard stays on the controls; the marked row and
// item of the list are scrolled into view.
function stepControls(panel, explained) {
  const back = element("button", { type: "button", "data-step": "back" }, "Back");
  const next = element("button", { type: "button", "data-step": "next" }, "Next");
  const at = element("p", { "aria-live": "polite", "data-step-at": "" });
  let step = -1;
  const go = (to) => {
    step = to;
    markStep(panel, explained, step);
    back.disabled = step <= 0;
    next.disabled = step >= explained.steps.length - 1;
    if (document.activeElement === document.body || document.activeElement.disabled)
      (back.disabled ? next : back).focus();
    at.textContent = `Step ${step + 1} of ${explained.steps.length}: ${explained.steps[step].text}`;
  };
  back.addEventListener("click", () => go(step - 1));
  next.addEventListener("click", () => go(step + 1));
  back.disabled = true;
  next.disabled = explained.steps.length === 0;
  at.textContent = "Next goes through the run a step at a time, marking the chart and the tables.";
  return element("div", { class: "step-controls", role: "group", "aria-label": "Steps of the run" },
                 back, next, at);
}

// Marks the step's item of the list, its bar or column of the chart, and its
// column or row of the tables; the marks of the step before go.
function markStep(panel, explained, step) {
  for (const marked of panel.querySelectorAll(".at-step")) {
    marked.classList.remove("at-step");
    marked.removeAttribute("aria-current");
  }
  const mark = (target) => {
    if (!target) return;
    target.classList.add("at-step");
    target.setAttribute("aria-current", "step");
  };
  mark(panel.querySelectorAll("ol.study-list > li")[step]);
  const { bar, column, table, row } = explained.marks[step];
  const tables = panel.querySelectorAll("table.study-table");
  // The chart's first rectangle is its background; a Gantt chart's bars
  // follow it in time order, a frame table's header cells in column order.
  const rectangles = panel.querySelectorAll(".explain-chart rect");
  if (bar !== undefined) mark(rectangles[1 + bar]);
  if (column !== undefined) {
    const x = rectangles[1 + column]?.getAttribute("x");
    for (const rectangle of rectangles) if (rectangle.getAttribute("x") === x) mark(rectangle);
    for (const tableRow of tables[0].rows) mark(tableRow.cells[column]);
  }
  if (table !== undefined) mark(tables[table].tBodies[0].rows[row]);
}
