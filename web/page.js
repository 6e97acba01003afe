// page.js: the browser page around the sixteen programs. Each program is a
// module embedded in the page (a script of type text/x-osdemo-program); every
// run starts a fresh instance of it. The instance's console talks to the page
// through Module.page (console/terminal_web.cpp, console/graphics_web.cpp):
// it sends its screen model, its output, and waits here for answers and keys.
"use strict";

const programs = JSON.parse(document.getElementById("program-list").textContent);
const byId = (id) => document.getElementById(id);
const screen = byId("screen");
const cursor = byId("cursor");
const canvas = byId("graphics");
// Text is shown as UTF-8, what a terminal here would show; a byte that is
// not UTF-8 shows as a replacement mark.
const utf8 = new TextDecoder("utf-8");

let current = null;        // the run on the page
const files = new Map();   // name -> bytes: the files every run finds in its directory
const factories = new Map();
const directory = "/home/web_user";

// ---- keys ---------------------------------------------------------------

// The byte a key gives, as a terminal sends it; null for a key the page leaves
// to the browser (Tab moves the focus on; shortcuts stay shortcuts).
function keyByte(event) {
  if (event.altKey || event.metaKey) return null;
  if (event.ctrlKey) return event.key === "d" || event.key === "D" ? 4 : null;
  switch (event.key) {
    case "Enter": return 10;
    case "Backspace": return 127;
    case "Escape": return 27;
    case "Tab": return null;
  }
  if (event.key.length === 1) {
    const code = event.key.charCodeAt(0);
    return code < 256 ? code : 63;
  }
  // Arrows, function keys and the like: an escape sequence on a terminal.
  return /^(Arrow|F\d|Page|Home|End|Insert|Delete)/.test(event.key) ? 27 : null;
}

screen.addEventListener("keydown", (event) => {
  const byte = keyByte(event);
  if (byte === null || !current) return;
  event.preventDefault();
  current.keys.push(byte);
  deliverKey(current);
});

function deliverKey(run) {
  if (run.waiter && run.keys.length) {
    const resolve = run.waiter;
    run.waiter = null;
    setWaiting(run, "");
    resolve(run.keys.shift());
  }
}

// The screen says what the program waits for; the line under the title says
// it in words, changed only when it changes, so a screen reader is not told
// again at every key.
function setWaiting(run, kind) {
  if (run !== current) return;
  if (kind) screen.dataset.waiting = kind;
  else delete screen.dataset.waiting;
  if (kind) say(kind === "answer" ? "Type your answer on the screen and press Enter."
                                  : "Press a key on the screen to go on.");
}

function say(text) {
  const state = byId("state");
  if (state.textContent !== text) state.textContent = text;
}

// ---- output -------------------------------------------------------------

// The transcript is what the program wrote with the answers after their
// prompts, in the plain form of a piped run: a clear starts a fresh line, a
// cursor move forward is written as line feeds and spaces, one backward is
// left out. The form needs the cursor of that plain text, which PlainCursor
// keeps by the screen model's rules (console/screen_model.cpp).
class PlainCursor {
  constructor() { this.clear(); }
  clear() { this.column = 0; this.row = 0; this.wrapPending = false; }
  newLine() {
    this.column = 0;
    if (this.row < 24) this.row++;
  }
  put(c) {
    const wrapNow = this.wrapPending;
    this.wrapPending = false;
    if (c === "\n") this.newLine();
    else if (c === "\r") this.column = 0;
    else if (c === "\b") this.column = Math.max(0, this.column - 1);
    else if (c === "\x07") this.wrapPending = wrapNow;
    else if (c === "\t") {
      if (wrapNow) this.newLine();
      this.column = (Math.floor(this.column / 8) + 1) * 8;
      if (this.column >= 80) this.newLine();
    } else {
      if (wrapNow) this.newLine();
      if (this.column === 79) this.wrapPending = true;
      else this.column++;
    }
  }
  // The plain text of a move to column x, row y (from 1).
  moveTo(x, y) {
    const [column, row] = [this.column + 1, this.row + 1];
    if (y < row || (y === row && x < column)) return "";
    [this.column, this.row, this.wrapPending] = [x - 1, y - 1, false];
    return y > row ? "\n".repeat(y - row) + " ".repeat(x - 1) : " ".repeat(x - column);
  }
}

function addOutput(run, bytes) {
  const text = run.output.decode(bytes, { stream: true });
  let plain = "";
  const write = (part) => {
    for (const c of part) run.cursor.put(c);
    plain += part;
  };
  const sequence = /\x1b\[(?:(\d+);(\d+))?H(\x1b\[2J)?/g;
  let last = 0;
  for (let match; (match = sequence.exec(text)); last = sequence.lastIndex) {
    write(text.slice(last, match.index));
    if (match[3]) {
      if (!(plain ? plain.endsWith("\n") : run.atLineStart)) plain += "\n";
      run.cursor.clear();
    } else if (match[2]) {
      plain += run.cursor.moveTo(Number(match[2]), Number(match[1]));
    }
  }
  write(text.slice(last));
  if (plain) run.atLineStart = plain.endsWith("\n");
  addTranscript(run, plain);
}

function addTranscript(run, text) {
  if (run !== current || !text) return;
  byId("transcript").append(text);
}

function addMessage(run, text) {
  if (run !== current) return;
  byId("messages").append(text);
}

function showScreen(run, rows, column, row) {
  if (run !== current) return;
  screen.textContent = rows.replace(/\n$/, "");
  screen.dataset.cursor = `${column},${row}`;
  cursor.style.left = `calc(${column - 1}ch + 6px)`;
  cursor.style.top = `${(row - 1) * 20 + 6 + 16}px`;
}

function showGraphics(run, pixels, palette, active) {
  if (run !== current) return;
  const context = canvas.getContext("2d");
  const image = context.createImageData(640, 480);
  for (let i = 0; i < pixels.length; i++) {
    const colour = 3 * (pixels[i] & 15);
    image.data[4 * i] = palette[colour];
    image.data[4 * i + 1] = palette[colour + 1];
    image.data[4 * i + 2] = palette[colour + 2];
    image.data[4 * i + 3] = 255;
  }
  context.putImageData(image, 0, 0);
  canvas.hidden = false;
  canvas.dataset.active = active ? "yes" : "no";
  byId("download-png").hidden = false;
  scaleCanvas();
}

// The 640x480 screen, scaled by the largest whole factor that fits the window.
function scaleCanvas() {
  const room = Math.min(window.innerWidth - 40, 2 * (window.innerHeight - 40));
  const factor = Math.max(1, Math.floor(Math.min(room / 640, (window.innerHeight - 40) / 480)));
  canvas.style.width = `${640 * factor}px`;
  canvas.style.height = `${480 * factor}px`;
  canvas.dataset.scale = String(factor);
}
window.addEventListener("resize", scaleCanvas);

// ---- runs ---------------------------------------------------------------

function factory(name) {
  if (!factories.has(name)) {
    const source = document.querySelector(`script[data-program="${name}"]`).textContent;
    factories.set(name, new Function(`${source}\nreturn osdemoProgram;`)());
  }
  return factories.get(name);
}

function pageSide(run) {
  return {
    write(fd, bytes) {
      if (fd === 1) addOutput(run, bytes);
      else addMessage(run, utf8.decode(bytes));
    },
    screen(rows, column, row) { showScreen(run, rows, column, row); },
    answer(bytes) { addTranscript(run, utf8.decode(bytes)); },
    answersPasted() { return run.pasted !== null; },
    pastedLine(most) {
      const rest = run.pasted.subarray(run.pastedAt);
      let end = rest.indexOf(10);
      end = end < 0 ? rest.length : end + 1;
      const line = rest.subarray(0, Math.min(end, most));
      run.pastedAt += line.length;
      return line;
    },
    nextKey(kind) {
      if (run.ended) return new Promise(() => {});
      return new Promise((resolve) => {
        run.waiter = resolve;
        setWaiting(run, kind);
        deliverKey(run);
      });
    },
    graphics(pixels, palette, active) { showGraphics(run, pixels, palette, active); },
  };
}

function start(name, pasted = null) {
  const about = programs.find((p) => p.name === name);
  byId("picker").hidden = true;
  byId("run").hidden = false;
  byId("run-name").textContent = name;
  byId("run-about").textContent = about.about;
  byId("arguments-row").hidden = !about.arguments;
  byId("files-row").hidden = !about.files;
  byId("transcript").textContent = "";
  byId("messages").textContent = "";
  byId("status").textContent = "";
  byId("download-png").hidden = true;
  canvas.hidden = true;
  screen.textContent = "";
  cursor.hidden = false;
  explainReset();
  document.title = `${name} - osdemo`;

  const run = { name, keys: [], waiter: null, ended: false,
                output: new TextDecoder("utf-8"), cursor: new PlainCursor(), atLineStart: true,
                pasted: pasted === null ? null : new TextEncoder().encode(pasted), pastedAt: 0 };
  current = run;
  setWaiting(run, "");
  say(`${name} is starting.`);
  const args = about.arguments ? byId("arguments").value.split(/\s+/).filter(Boolean) : [];
  run.args = args;
  let module = null;
  factory(name)({
    thisProgram: name,
    preRun: [explainRecording],
    page: pageSide(run),
    print: (text) => addOutput(run, new TextEncoder().encode(text + "\n")),
    printErr: (text) => addMessage(run, text + "\n"),
    onExit: (status) => ended(run, module, String(status)),
    onAbort: (what) => {
      addMessage(run, `${name} stopped: the program failed (${what})\n`);
      ended(run, module, "aborted");
    },
  }).then((instance) => {
    module = instance;
    instance.FS.chdir(directory);
    for (const [file, bytes] of files) instance.FS.writeFile(file, bytes);
    screen.focus();
    instance.start(args);
  });
}

// The program has ended: its status shown, the files it left kept for the next run.
function ended(run, module, status) {
  if (run.ended) return;
  run.ended = true;
  if (run !== current) return;
  delete screen.dataset.waiting;
  cursor.hidden = true;
  byId("status").textContent = status;
  say(`${run.name} ended with status ${status}.`);
  if (module) {
    keepFiles(module);
    explainRun(run, module, status, directory);
  }
}

function keepFiles(module) {
  for (const file of module.FS.readdir(directory)) {
    const path = `${directory}/${file}`;
    try {
      if (module.FS.isFile(module.FS.stat(path).mode)) files.set(file, module.FS.readFile(path));
    } catch (error) {
      addMessage(current, `The file ${file} could not be read back (${error.message || error}).\n`);
    }
  }
  showFiles();
}

function showFiles() {
  const list = byId("files");
  for (const link of list.querySelectorAll("a")) URL.revokeObjectURL(link.href);
  list.textContent = "";
  for (const [name, bytes] of files) {
    const item = document.createElement("li");
    const link = document.createElement("a");
    link.href = URL.createObjectURL(new Blob([bytes], { type: "application/octet-stream" }));
    link.download = name;
    link.textContent = `Download ${name}`;
    item.append(link, ` (${bytes.length} bytes)`);
    list.append(item);
  }
}

// ---- controls -----------------------------------------------------------

function showPicker(message = "") {
  current = null;
  byId("run").hidden = true;
  byId("picker").hidden = false;
  byId("picker-message").textContent = message;
  document.title = "osdemo in the browser";
  const first = document.querySelector("#programs button");
  if (first) first.focus();
}

for (const program of programs) {
  const item = document.createElement("li");
  const button = document.createElement("button");
  button.type = "button";
  button.textContent = program.name;
  button.setAttribute("aria-describedby", `about-${program.name}`);
  button.addEventListener("click", () => {
    history.replaceState(null, "", `?program=${program.name}`);
    start(program.name);
  });
  const about = document.createElement("span");
  about.id = `about-${program.name}`;
  about.textContent = ` ${program.about}`;
  item.append(button, about);
  byId("programs").append(item);
}

byId("restart").addEventListener("click", () => start(current ? current.name : byId("run-name").textContent));
byId("pick").addEventListener("click", () => {
  history.replaceState(null, "", location.pathname);
  showPicker();
});
byId("run-answers").addEventListener("click", () => start(byId("run-name").textContent, byId("answers").value));
byId("upload").addEventListener("change", async (event) => {
  for (const file of event.target.files) files.set(file.name, new Uint8Array(await file.arrayBuffer()));
  event.target.value = "";
  showFiles();
});
byId("copy").addEventListener("click", async () => {
  const text = byId("transcript").textContent;
  try {
    await navigator.clipboard.writeText(text);
    say("The transcript is on the clipboard.");
  } catch {
    // No clipboard for this page: the transcript is selected for copying by hand.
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
});

// An exit inside a resumed run surfaces as an unhandled ExitStatus: it is the
// program's normal end, already handled by onExit.
window.addEventListener("unhandledrejection", (event) => {
  if (event.reason && event.reason.name === "ExitStatus") event.preventDefault();
});

const query = new URLSearchParams(location.search);
const asked = query.get("program");
if (openStudyView(query)) byId("picker").hidden = true;
else if (asked && programs.some((p) => p.name === asked)) start(asked);
else showPicker(asked ? `There is no program named "${asked}".` : "");
