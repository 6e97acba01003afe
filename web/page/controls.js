// controls.js: the picker, the run's toolbar and fields, and the browser's
// history: picking a program adds a page to it, so Back returns to the
// picker. Every toolbar action hands the keyboard focus back to the screen.

function programOf(name) {
  return programs.find((p) => p.name === name);
}

// The run view of a program; it starts at once, or, for a program that takes
// arguments, once they are typed.
function openProgram(name) {
  const about = programOf(name);
  byId("picker").hidden = true;
  byId("run").hidden = false;
  byId("run-name").textContent = name;
  byId("run-about").textContent = about.about;
  byId("arguments-row").hidden = !about.arguments;
  byId("files-row").hidden = !about.files;
  byId("arguments-error").textContent = "";
  document.title = `${name} - osdemo`;
  if (about.arguments) askArguments(name);
  else start(name);
}

function askArguments(name) {
  clearRun();
  screenFrame.dataset.waiting = "arguments";
  say(`Type the arguments for ${name} and press Enter.`);
  byId("arguments").focus();
}

// The arguments typed, or null (and the field tells why) when they cannot be read.
function typedArguments() {
  const field = byId("arguments");
  const { words, error } = splitArguments(field.value);
  byId("arguments-error").textContent = error ? `The arguments cannot be read: ${error}.` : "";
  field.setAttribute("aria-invalid", error ? "true" : "false");
  if (error) field.focus();
  return error ? null : words;
}

function startAgain(pasted = null) {
  const name = byId("run-name").textContent;
  const args = programOf(name).arguments ? typedArguments() : [];
  if (args) start(name, args, pasted);
}

function showPicker(message = "") {
  const left = byId("run").hidden ? "" : byId("run-name").textContent;
  clearRun();
  byId("run").hidden = true;
  byId("picker").hidden = false;
  byId("picker-message").textContent = message;
  document.title = "osdemo in the browser";
  const button = document.querySelector(`#programs button[data-program="${left}"]`) ||
                 document.querySelector("#programs button");
  if (button) button.focus();
}

// The page the address asks for: ?program=NAME, a study view
// (?compare=..., ?practice=...), or the picker. Back or Forward away from a
// run whose answers were typed asks first; kept, the run stays as it was.
function route() {
  const query = new URLSearchParams(location.search);
  const leaving = byId("run-name").textContent;
  if (runHoldsAnswers() && query.get("program") !== leaving &&
      !window.confirm(`Leave ${leaving}? The answers typed and the transcript of this run will be lost.`)) {
    history.pushState({ program: leaving }, "", `?program=${leaving}`);
    return;
  }
  const asked = query.get("program");
  if (openStudyView(query)) {
    clearRun();
    byId("run").hidden = byId("picker").hidden = true;
  } else if (asked && programOf(asked)) openProgram(asked);
  else showPicker(asked ? `There is no program named "${asked}".` : "");
}
window.addEventListener("popstate", route);

for (const program of programs) {
  const item = document.createElement("li");
  const button = document.createElement("button");
  button.type = "button";
  button.textContent = program.name;
  button.dataset.program = program.name;
  button.setAttribute("aria-describedby", `about-${program.name}`);
  button.addEventListener("click", () => {
    history.pushState({ program: program.name }, "", `?program=${program.name}`);
    openProgram(program.name);
  });
  const about = document.createElement("span");
  about.id = `about-${program.name}`;
  about.textContent = ` ${program.about}`;
  item.append(button, about);
  byId("programs").append(item);
}

// A reload or leaving the page loses the files in memory and a run's typed
// answers: the browser asks first, in its own words.
window.addEventListener("beforeunload", (event) => {
  if (files.size === 0 && !runHoldsAnswers()) return;
  event.preventDefault();
  event.returnValue = "";
});

byId("restart").addEventListener("click", () => startAgain());
byId("stop").addEventListener("click", () => {
  stopRun();
  focusScreen();
});
byId("pick").addEventListener("click", () => {
  if (history.state && history.state.program) return history.back();
  history.replaceState(null, "", location.pathname);
  showPicker();
});
byId("arguments-row").addEventListener("submit", (event) => {
  event.preventDefault();
  startAgain();
});
byId("run-answers").addEventListener("click", () => startAgain(byId("answers").value));
byId("upload").addEventListener("change", async (event) => {
  const names = await upload(event.target.files);
  event.target.value = "";
  if (runIsLive()) {
    putFiles(current.module, names);
    focusScreen();
  }
});
byId("copy").addEventListener("click", async () => {
  const text = byId("transcript").textContent;
  focusScreen();
  try {
    await navigator.clipboard.writeText(text);
    say("The transcript is on the clipboard.");
  } catch {
    // No clipboard for this page: the transcript is selected for copying by
    // hand, with the focus off the screen, where Ctrl+C would stop the program.
    byId("copy").focus();
    const range = document.createRange();
    range.selectNodeContents(byId("transcript"));
    getSelection().removeAllRanges();
    getSelection().addRange(range);
    say("The transcript is selected: copy it with Ctrl+C.");
  }
});
byId("download-png").addEventListener("click", () => {
  canvas.toBlob((blob) => {
    const link = document.createElement("a");
    link.href = URL.createObjectURL(blob);
    link.download = `${byId("run-name").textContent}.png`;
    link.click();
  }, "image/png");
  focusScreen();
});

route();
