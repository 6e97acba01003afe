// compare.js: the page's ?compare=sched|paging|disk|deadlock|translate|alloc view. The input
// is an editable table (and a few options), the policies are chosen with
// check boxes, and the results beside them, the study layer's comparison of
// that input, follow every edit.
// Each family: its heading, its input tables as the student first sees them
// (a textbook example), its options, its policies, how the input is written
// as the file `osdemo compare` reads (and, for a table the command takes as
// an option's file, that option), and the results shown.
const compareFamilies = {
  sched: {
    heading: "Compare scheduling policies",
    rules: "Time is in whole units; a lower priority number is the higher priority; among equal " +
      "candidates the earlier arrival wins, then the earlier line.",
    tables: [{ name: "workload", caption: "The workload: one process a row",
               columns: ["process", "arrival", "burst", "priority"], item: "process",
               rows: [["P1", "0", "8", "3"], ["P2", "1", "4", "1"], ["P3", "2", "9", "4"],
                      ["P4", "3", "5", "2"]] }],
    options: [{ name: "quantum", label: "Round-robin quantum", value: "4", number: true },
              { name: "rr_order", label: "Round robin: when a slice ends as a job arrives, first",
                value: "arrival-first", choices: ["arrival-first", "preempted-first"] },
              { name: "mlfq_quanta", label: "MLFQ quanta, one a level", value: "2,4,8" },
              { name: "mlfq_boost", label: "MLFQ: every job to the top every (0: never)", value: "0",
                number: true },
              { name: "aging", label: "Aging: priority up by one every (0: none)", value: "0",
                number: true },
              { name: "switch_cost", label: "Context-switch cost", value: "0", number: true }],
    policies: ["fcfs", "sjf", "srtf", "priority", "priority-preemptive", "rr", "mlfq"],
    input: ([workload]) => workload.map((row) => row.join(" ").trim()).join("\n"),
    results: schedResults,
  },
  paging: {
    heading: "Compare page-replacement policies",
    rules: "Empty frames fill in order first; opt evicts the page used farthest in the future; " +
      "ties in opt and lfu go to the page loaded earliest.",
    tables: [{ name: "references", caption: "The reference string: one page a row",
               columns: ["page"], item: "reference", oneLine: true,
               rows: "1 2 3 4 1 2 5 1 2 3 4 5".split(" ").map((page) => [page]) }],
    options: [{ name: "frames", label: "Frame counts (a list or range)", value: "1-7" }],
    policies: ["fifo", "lru", "opt", "lfu", "clock", "random"],
    input: ([references]) => references.map((row) => row[0]).join(" "),
    results: pagingResults,
  },
  disk: {
    heading: "Compare disk-scheduling policies",
    rules: "sstf breaks ties toward the lower cylinder; cscan's and clook's returns count as " +
      "head movement.",
    tables: [{ name: "requests", caption: "The request queue: one cylinder a row",
               columns: ["cylinder"], item: "request", oneLine: true,
               rows: "98 183 37 122 14 124 65 67".split(" ").map((cylinder) => [cylinder]) }],
    options: [{ name: "head", label: "Head starts at", value: "53", number: true },
              { name: "cylinders", label: "Cylinders", value: "200", number: true },
              { name: "direction", label: "Direction", value: "up", choices: ["up", "down"] }],
    policies: ["fcfs", "sstf", "scan", "cscan", "look", "clook"],
    input: ([requests]) => requests.map((row) => row[0]).join(" "),
    results: diskResults,
  },
  deadlock: {
    heading: "Deadlock: the banker's safety check, requests and detection",
    rules: "The safe sequence takes the lowest-numbered process that can finish, each time; " +
      "each request is checked on the state the granted ones before it left.",
    tables: [
      { name: "available", caption: "Available: one count per resource", columns: ["available"],
        item: "line", rows: [["3 3 2"]], fixed: true },
      { name: "processes", caption: "The processes", item: "process",
        columns: ["process", "allocation", "max", "waiting"],
        rows: [["P0", "0 1 0", "7 5 3", ""], ["P1", "2 0 0", "3 2 2", ""],
               ["P2", "3 0 2", "9 0 2", ""], ["P3", "2 1 1", "2 2 2", ""],
               ["P4", "0 0 2", "4 3 3", ""]] },
      { name: "requests", caption: "The requests, in order", item: "request",
        columns: ["process", "request"], rows: [["P1", "1 0 2"], ["P4", "3 3 0"]] }],
    options: [],
    policies: [],
    input: ([[available], processes, requests]) => [
      `available ${available[0]}`,
      ...processes.map(([name, allocation, max, waiting]) =>
        `process ${name} allocation ${allocation} max ${max}${waiting.trim() ? ` waiting ${waiting}` : ""}`),
      ...requests.map(([name, amounts]) => `request ${name} ${amounts}`)].join("\n"),
    results: deadlockResults,
  },
  translate: {
    heading: "Translate addresses",
    rules: "The page number is the address's high bits, the offset its low bits; physical = " +
      "frame × page size + offset. With two or three levels an upper entry names the next " +
      "table; a TLB keeps valid translations only, so a fault is a miss. Through segments, " +
      "an offset at or past the limit is a segmentation fault, else physical = base + offset.",
    tables: [{ name: "table", caption: "The page table: a page and its frame (- for invalid)",
               columns: ["page", "frame"], item: "entry",
               rows: [["0", "12"], ["1", "3"], ["2", "-"], ["3", "40"], ["5", "7"], ["17", "21"],
                      ["18", "22"], ["63", "9"]] },
             { name: "segments", caption: "The segment table, for translating through segments",
               columns: ["segment", "base", "limit", "grows"], item: "segment",
               rows: [["code", "32K", "2K", ""], ["heap", "34K", "3K", ""], ["spare", "0", "0", ""],
                      ["stack", "28K", "2K", "grows-down"]] },
             { name: "addresses", caption: "The addresses: decimal, hex with 0x, or segment:offset",
               columns: ["address"], item: "address",
               rows: ["0x0123", "0x0c10", "0x4404", "0xfffe", "0x0123", "0x0800", "0x2400"]
                 .map((address) => [address]) }],
    options: [{ name: "through", label: "Translate through", value: "page table",
                choices: ["page table", "segment table"] },
              { name: "page_size", label: "Page size (a power of two; 1K, 4096, ...)", value: "1K" },
              { name: "address_bits", label: "Address bits", value: "16", number: true },
              { name: "levels", label: "Levels of the page table (1, 2 or 3)", value: "2", number: true },
              { name: "tlb", label: "TLB entries (0: none)", value: "2", number: true },
              { name: "tlb_policy", label: "TLB replacement", value: "lru", choices: ["lru", "fifo"] },
              { name: "memory_ns", label: "A memory access, in ns", value: "100", number: true },
              { name: "tlb_ns", label: "A TLB lookup, in ns", value: "20", number: true }],
    policies: [],
    input: ([, , addresses]) => addresses.map((row) => row[0]).join("\n"),
    // The table chosen goes as the file the command's option names.
    fileOptions: ([table, segments], options) => {
      const through = options.through;
      delete options.through;
      const lines = (rows) => rows.map((row) => row.join(" ").trim()).join("\n");
      return through === "segment table" ? { segments: lines(segments) } : { table: lines(table) };
    },
    results: translateResults,
  },
  alloc: {
    heading: "Compare allocation policies",
    rules: "The holes lie end to end in the order given, numbered from 0; a placed process " +
      "takes the low end of its hole; best and worst fit break ties toward the lower address; " +
      "next fit scans on from the hole of the last placement.",
    tables: [{ name: "processes", caption: "The processes, in the order they arrive",
               columns: ["process", "size"], item: "process",
               rows: [["P1", "212K"], ["P2", "417K"], ["P3", "112K"], ["P4", "426K"]] }],
    options: [{ name: "holes", label: "The holes, in address order", value: "100K,500K,200K,300K,600K" }],
    policies: ["first", "best", "worst", "next"],
    input: ([processes]) => processes.map((row) => row.join(" ").trim()).join("\n"),
    results: allocResults,
  },
};

function openCompare(name) {
  const section = document.querySelector("[data-compare]");
  section.hidden = false;
  const family = compareFamilies[name];
  if (!family) {
    section.replaceChildren(element("h2", {}, "Compare policies"),
      element("p", { role: "alert" }, `There is no family of policies named "${name}".`),
      element("ul", {}, ...Object.keys(compareFamilies).map((known) => element("li", {},
        element("a", { href: `?compare=${known}` }, compareFamilies[known].heading)))));
    return;
  }
  document.title = `${family.heading} - osdemo`;
  const tables = family.tables.map((table) => ({ ...table, rows: table.rows.map((row) => [...row]) }));
  const results = element("div", { class: "compare-results", "aria-labelledby": "compare-results-heading" });
  const summary = element("p", { "aria-live": "polite", "data-compare-summary": "" });
  const recompute = compareUpdater(name, family, tables, section, results, summary);
  const input = element("div", { class: "compare-input" },
    ...tables.map((table) => editableTable(table, recompute)),
    ...family.options.map((option) => optionField(option, recompute)),
    ...(family.policies.length ? [policyChoice(family.policies, recompute)] : []));
  section.setAttribute("aria-labelledby", "compare-heading");
  section.replaceChildren(element("h2", { id: "compare-heading" }, family.heading),
    element("p", {}, family.rules),
    element("div", { class: "compare-layout" }, input,
            element("div", {}, element("h3", { id: "compare-results-heading" }, "Results"),
                    summary, results)));
  recompute();
}

// Runs the comparison of what the view holds now; an edit while one runs
// asks for one more run after it.
function compareUpdater(name, family, tables, section, results, summary) {
  let running = false, again = false;
  const update = async () => {
    if (running) return void (again = true);
    running = true;
    section.dataset.busy = "yes";
    const options = {};
    for (const field of section.querySelectorAll("[data-option]"))
      options[field.dataset.option] = field.dataset.number ? Number(field.value) : field.value;
    const chosen = [...section.querySelectorAll("[data-policy]:checked")].map((box) => box.value);
    if (family.policies.length) options.policies = chosen;
    const input = family.input(tables.map((t) => t.rows));
    Object.assign(options, family.fileOptions?.(tables.map((t) => t.rows), options));
    const answer = family.policies.length && !chosen.length
      ? { error: "choose at least one policy" }
      : await studyCall("compare.run", { family: name, input, options });
    results.dataset.input = input;
    results.dataset.options = JSON.stringify(options);
    if (answer.error) answer.error = markBadCell(family, section, answer.error);
    showComparison(name, family, answer, results, summary);
    running = false;
    if (again) {
      again = false;
      update();
    } else {
      delete section.dataset.busy;
    }
  };
  return update;
}

// A message of bad input names the line and field of the file the table was
// written as: it is said as the table's cell (request 2, not line 1, field
// 2), and that cell is marked; the marks of the last message go.
function markBadCell(family, section, error) {
  for (const field of section.querySelectorAll("[data-table] input[aria-invalid]"))
    field.removeAttribute("aria-invalid");
  const found = /^line (\d+), field (\d+)(?: \([^)]*\))?/.exec(error);
  const table = family.tables[0];
  if (!found || family.tables.length > 1) return error;
  const [line, field] = [Number(found[1]), Number(found[2])];
  const [row, column] = table.oneLine ? [field, 1] : [line, field];
  const cell = section.querySelector(`[data-table="${table.name}"] tbody`)?.rows[row - 1]?.cells[column];
  const input = cell?.querySelector("input");
  if (!input) return error;
  input.setAttribute("aria-invalid", "true");
  const named = table.columns.length > 1 ? `${table.item} ${row}, ${table.columns[column - 1]}`
                                         : `${table.item} ${row}`;
  return named + error.slice(found[0].length);
}

function showComparison(name, family, answer, results, summary) {
  for (const link of results.querySelectorAll("a[data-export]")) URL.revokeObjectURL(link.href);
  results.dataset.json = answer.error ? "" : JSON.stringify(answer.json);
  if (answer.error) {
    results.replaceChildren(element("p", { role: "alert", class: "compare-error" }, answer.error));
    summary.textContent = `The input needs a change: ${answer.error}`;
    return;
  }
  const [line, ...parts] = family.results(answer.json);
  summary.textContent = line;
  results.replaceChildren(...parts,
    element("figure", {}, studyPicture(answer.svg, "The comparison's charts")),
    comparisonDownloads(name, answer));
}

// The results as files, as `osdemo compare --json`, `--csv` and `--svg` write them.
function comparisonDownloads(name, answer) {
  const link = (text, type, extension) => {
    const made = element("a", { download: `compare-${name}.${extension}`, "data-export": extension },
                         extension.toUpperCase());
    made.href = URL.createObjectURL(new Blob([text], { type }));
    return made;
  };
  return element("p", {}, "Download the results: ",
                 link(`${JSON.stringify(answer.json, null, 2)}\n`, "application/json", "json"), ", ",
                 link(answer.csv, "text/csv", "csv"), ", ", link(answer.svg, "image/svg+xml", "svg"));
}

// An input table: a text field per cell, each named by its row and column;
// rows added and removed with buttons, each edit reported to `changed`.
function editableTable(table, changed) {
  const body = element("tbody");
  const wrapper = element("div", { class: "compare-table", "data-table": table.name });
  const render = (focusRow) => {
    body.replaceChildren(...table.rows.map((row, r) => {
      const cells = row.map((value, c) => {
        const field = element("input", { type: "text", value, spellcheck: "false",
                                          "aria-label": `${table.item} ${r + 1}, ${table.columns[c]}` });
        field.addEventListener("input", () => {
          row[c] = field.value;
          changed();
        });
        return element("td", {}, field);
      });
      const extra = [];
      if (!table.fixed) {
        const remove = element("button", { type: "button", "aria-label": `Remove ${table.item} ${r + 1}` }, "Remove");
        remove.addEventListener("click", () => {
          table.rows.splice(r, 1);
          render(Math.min(r, table.rows.length - 1));
          changed();
        });
        extra.push(element("td", {}, remove));
      }
      return element("tr", {}, element("th", { scope: "row" }, String(r + 1)), ...cells, ...extra);
    }));
    const target = body.rows[focusRow];
    if (target) target.querySelector("input").focus();
    else if (focusRow !== undefined) wrapper.querySelector("button[data-add]")?.focus();
  };
  const head = element("tr", {}, element("th", { scope: "col" }, "#"),
                       ...table.columns.map((column) => element("th", { scope: "col" }, column)),
                       ...(table.fixed ? [] : [element("th", { scope: "col" }, "")]));
  wrapper.append(element("table", {}, element("caption", {}, table.caption), element("thead", {}, head), body));
  if (!table.fixed) {
    const add = element("button", { type: "button", "data-add": "" }, `Add a ${table.item}`);
    add.addEventListener("click", () => {
      table.rows.push(table.columns.map(() => ""));
      render(table.rows.length - 1);
      changed();
    });
    wrapper.append(add);
  }
  render();
  return keyboardScrollable(wrapper, table.caption);
}

function optionField(option, changed) {
  const id = `compare-option-${option.name}`;
  const field = option.choices
    ? element("select", { id }, ...option.choices.map((choice) => element("option", { value: choice }, choice)))
    : element("input", { id, type: option.number ? "number" : "text", value: option.value });
  field.value = option.value;
  field.dataset.option = option.name;
  if (option.number) field.dataset.number = "yes";
  field.addEventListener(option.choices ? "change" : "input", changed);
  return element("div", { class: "row" }, element("label", { for: id }, option.label), field);
}

function policyChoice(policies, changed) {
  return element("fieldset", { class: "compare-policies" }, element("legend", {}, "Policies to run"),
    ...policies.map((policy) => {
      const box = element("input", { type: "checkbox", value: policy, id: `policy-${policy}`,
                                     "data-policy": "" });
      box.checked = true;
      box.addEventListener("change", changed);
      return element("label", { for: box.id }, box, ` ${policy}`);
    }));
}

// The results of each family: a summary line, then tables.
function resultTable(caption, header, rows) {
  return studyTable({ caption, header, rows: rows.map((row) => row.map((text) => ({ text: String(text) }))) });
}

function schedResults(json) {
  const best = json.policies.reduce((a, b) => (b.average.waiting < a.average.waiting ? b : a));
  const jobs = json.policies[0].processes.map((job) => job.name);
  return [`Lowest average waiting time: ${best.policy}, ${best.average.waiting}.`,
    resultTable("Each policy", ["policy", "average waiting", "average turnaround", "average response",
                                "utilisation", "throughput", "context switches"],
                json.policies.map((p) => [p.policy, p.average.waiting, p.average.turnaround,
                                          p.average.response, p.utilisation, p.throughput, p.context_switches])),
    resultTable("Waiting time of each process", ["process", ...json.policies.map((p) => p.policy)],
                jobs.map((job, j) => [job, ...json.policies.map((p) => p.processes[j].waiting)]))];
}

function pagingResults(json) {
  const frames = json.policies[0].results.map((r) => r.frames);
  const anomalies = json.belady.map((b) => `${b.policy}: ${b.more_faults} faults with ${b.more_frames} frames, ` +
                                           `${b.faults} with ${b.frames}`);
  return [anomalies.length ? `Belady's anomaly: ${anomalies.join("; ")}.` : "No Belady's anomaly.",
    resultTable("Faults with each number of frames", ["policy", ...frames.map((f) => `${f} frames`)],
                json.policies.map((p) => [p.policy, ...p.results.map((r) => r.faults)])),
    ...(anomalies.length ? [element("h4", {}, "Belady's anomaly"), studyList("ul", anomalies)] : [])];
}

function diskResults(json) {
  const best = json.policies.reduce((a, b) => (b.movement < a.movement ? b : a));
  return [`Least head movement: ${best.policy}, ${best.movement} cylinders.`,
    resultTable("Each policy", ["policy", "order served", "head movement"],
                json.policies.map((p) => [p.policy, p.order.join(" "), p.movement]))];
}

function deadlockResults(json) {
  const state = json.safe ? `The state is safe: ${json.sequence.join(", ")}.` : "The state is unsafe.";
  return [state,
    resultTable("Each request, in order", ["process", "outcome", "reason"],
                json.requests.map((r) => [r.process, r.granted ? "granted" : "refused", r.reason])),
    element("p", {}, json.deadlocked.length ? `Deadlocked: ${json.deadlocked.join(", ")}.`
                                            : "No process is deadlocked.")];
}

function translateResults(json) {
  const faults = json.addresses.filter((a) => a.fault).length;
  const tlb = json.tlb;
  const line = `${faults} of ${json.addresses.length} addresses fault` +
    (tlb ? `; TLB hit ratio ${tlb.hit_ratio}, effective access time ${tlb.effective_access_ns} ns.` : ".");
  const walk = (a) => a.walk.map((s) => `L${s.level}[${s.index}]=${s.entry ?? "-"}`).join(" ");
  return [line,
    resultTable("Each address", ["address", "page or segment", "offset", "walk", ...(tlb ? ["tlb"] : []),
                                 "physical", "fault"],
                json.addresses.map((a) => [a.address, a.page ?? a.segment ?? "-", a.offset, walk(a),
                                           ...(tlb ? [a.tlb] : []), a.physical ?? "-", a.fault ?? ""]))];
}

function allocResults(json) {
  const placed = (p) => p.steps.filter((s) => s.action === "alloc" && s.placed).length;
  const best = json.policies.reduce((a, b) => (placed(b) > placed(a) ? b : a));
  const names = json.policies[0].steps.map((s) => s.name);
  return [`Most processes placed: ${best.policy}, ${placed(best)} of ${names.length}.`,
    resultTable("The hole each process goes into", ["process", ...json.policies.map((p) => p.policy)],
                names.map((name, n) => [name, ...json.policies.map((p) => p.steps[n].hole ?? "waits")])),
    resultTable("Fragmentation at the end", ["policy", "free", "largest hole", "holes", "internal"],
                json.policies.map((p) => [p.policy, p.external.free, p.external.largest, p.external.holes,
                                          p.internal]))];
}
