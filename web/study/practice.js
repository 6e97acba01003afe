// practice.js: the page's ?practice=TOPIC&seed=S[&student=ID] view: the
// problem the terminal's `osdemo practice` gives for the same topic, seed
// and student, a table to fill in, each cell checked as it is left with the
// mistake named when the answers follow a usual wrong rule, and the
// explanation once every cell is answered. The answers so far are kept in
// the address (answers=[...]), so a reload, Back and Forward and a link
// give them back.
async function openPractice(query) {
  const section = document.querySelector("[data-practice]");
  section.hidden = false;
  if (!query.get("seed")) {
    // As the terminal does without --seed: a seed of its own, said, and kept
    // in the address so a reload gives the same problem.
    query.set("seed", String(Math.floor(Math.random() * 100000)));
    history.replaceState(null, "", `?${query}`);
  }
  const asked = { topic: query.get("practice"), seed: query.get("seed"),
                  student: query.get("student") || "", index: Number(query.get("problem")) || 1 };
  const problem = await studyCall("practice.problem", asked);
  const heading = element("h2", { id: "practice-heading" }, `Practice: ${asked.topic}`);
  section.setAttribute("aria-labelledby", "practice-heading");
  if (problem.error) {
    section.replaceChildren(heading, element("p", { role: "alert" }, problem.error));
    return;
  }
  document.title = `Practice ${asked.topic} - osdemo`;
  const command = ["osdemo practice --seed", asked.seed, ...(asked.student ? ["--student", asked.student] : []),
                   ...(asked.index > 1 ? ["--count", asked.index] : []), asked.topic].join(" ");
  const about = `Problem ${asked.index}, seed ${asked.seed}` +
    (asked.student ? `, student ${asked.student}` : "") +
    `: the same problem as ${command} gives${asked.index > 1 ? ` as its problem ${asked.index}` : ""}.`;
  const next = new URLSearchParams(query);
  next.set("problem", String(asked.index + 1));
  next.delete("answers");
  const outcome = element("div", { "data-practice-outcome": "" });
  const said = element("p", { "aria-live": "polite", "data-practice-said": "" });
  section.replaceChildren(heading, element("p", { "data-practice-about": "" }, about),
    element("pre", { class: "practice-given", "data-practice-given": "" }, problem.given.join("\n")),
    answerTable(problem, asked, keptAnswers(query, problem), said, outcome), said, outcome,
    element("p", {}, element("a", { href: `?${next}` }, "Another problem of this topic")));
}

// The answers the address holds for the problem's cells: a text or null each.
function keptAnswers(query, problem) {
  let kept = [];
  try {
    kept = JSON.parse(query.get("answers") || "[]");
  } catch {
    kept = [];
  }
  return problem.cells.map((cell, i) => (Array.isArray(kept) && typeof kept[i] === "string" ? kept[i] : null));
}

// The cells to fill in, laid out by what they belong to (a row each) and
// what is asked of them (a column each), filled with the answers kept.
function answerTable(problem, asked, answers, said, outcome) {
  const rows = [...new Set(problem.cells.map((cell) => cell.row))];
  const columns = [...new Set(problem.cells.map((cell) => cell.column))];
  const verdicts = problem.cells.map((cell, i) => element("span", { id: `verdict-${i}`, class: "verdict" }));
  const check = async (left) => {
    const kept = new URLSearchParams(location.search);
    if (answers.some((answer) => answer !== null)) kept.set("answers", JSON.stringify(answers));
    else kept.delete("answers");
    history.replaceState(history.state, "", `?${kept}`);
    const view = document.querySelector("[data-practice]");
    view.dataset.busy = "yes";
    const checked = await studyCall("practice.check", { ...asked, answers });
    showChecked(checked, left, verdicts, fields, said, outcome);
    delete view.dataset.busy;
  };
  const fields = problem.cells.map((cell, i) => {
    const field = element("input", { type: "text", spellcheck: "false", autocomplete: "off",
                                     "aria-label": cell.question, "aria-describedby": `verdict-${i}`,
                                     "data-cell": String(i) });
    field.value = answers[i] ?? "";
    field.addEventListener("change", () => {
      answers[i] = field.value.trim() === "" ? null : field.value;
      check(i);
    });
    return field;
  });
  const last = answers.findLastIndex((answer) => answer !== null);
  if (last >= 0) check(last);
  const body = rows.map((row) => element("tr", {}, element("th", { scope: "row" }, row),
    ...columns.map((column) => {
      const i = problem.cells.findIndex((cell) => cell.row === row && cell.column === column);
      return element("td", {}, ...(i < 0 ? [] : [fields[i], " ", verdicts[i]]));
    })));
  return studyScroll(element("table", { class: "study-table practice-answers" },
    element("caption", {}, "Your answers: each is checked when you leave its cell"),
    element("thead", {}, element("tr", {}, element("td"),
      ...columns.map((column) => element("th", { scope: "col" }, column)))),
    element("tbody", {}, ...body)), "Your answers");
}

function showChecked(checked, left, verdicts, fields, said, outcome) {
  if (checked.error) {
    said.textContent = checked.error;
    return;
  }
  checked.verdicts.forEach((verdict, i) => {
    verdicts[i].textContent = verdict || "";
    fields[i].dataset.verdict = verdict ? verdict.split(/[:,\s]/)[0] : "";
  });
  const mistake = checked.mistake ? ` This looks like: ${checked.mistake}.` : "";
  said.textContent = `${checked.verdicts[left] || "Not answered."}${mistake}`;
  if (!checked.explanation) {
    outcome.replaceChildren(...(checked.mistake ? [element("p", { "data-mistake": "" }, `Looks like: ${checked.mistake}`)] : []));
    return;
  }
  outcome.replaceChildren(
    element("p", { "data-score": "" }, `Score: ${checked.right} of ${checked.cells}`),
    ...(checked.mistake ? [element("p", { "data-mistake": "" }, `Looks like: ${checked.mistake}`)] : []),
    element("h3", {}, "The explanation"),
    ...(checked.svg ? [element("figure", { class: "practice-chart" },
                               studyPicture(checked.svg, "The explanation's chart"))] : []),
    studyList("ol", checked.explanation));
}

// The picker's list of topics, made when first opened: each a link to a
// problem of a seed of its own.
document.getElementById("practice-links").addEventListener("toggle", async (event) => {
  const list = event.target.querySelector("ul");
  if (!event.target.open || list.children.length) return;
  const { topics = [], error } = await studyCall("practice.topics");
  if (error) list.append(element("li", {}, error));
  for (const topic of topics) {
    list.append(element("li", {}, element("a", { href: `?practice=${encodeURIComponent(topic.name)}` },
                                          topic.name), `: ${topic.summary}`));
  }
});
