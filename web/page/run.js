// run.js: runs of the programs. Each program is a module embedded in the page
// (a script of type text/x-osdemo-program); every run starts a fresh instance
// of it. The instance's console talks to the page through Module.page
// (console/terminal_web.cpp, the graphics screen's web part): it sends its
// screen model and its output, and waits here for keys. Keys come as the
// bytes a terminal sends; the program's terminal side edits the answer line
// from them as a terminal does. A stop (Stop, Ctrl+C) is told to the waiting
// program, which ends as Ctrl-C ends it on a terminal.
const programs = JSON.parse(byId("program-list").textContent);
const factories = new Map();
const utf8 = new TextDecoder("utf-8");
let current = null;  // the run on the page

// The module a script of the page holds, gzip-compressed as base64: the
// function its text defines under "exported".
async function loadModule(script, exported) {
  const bytes = Uint8Array.from(atob(script.textContent), (c) => c.charCodeAt(0));
  const stream = new Blob([bytes]).stream().pipeThrough(new DecompressionStream("gzip"));
  const source = await new Response(stream).text();
  return new Function(`${source}\nreturn ${exported};`)();
}

// A promise of the program's module factory, decoded once.
function factory(name) {
  if (!factories.has(name))
    factories.set(name, loadModule(document.querySelector(`script[data-program="${name}"]`),
                                   "osdemoProgram"));
  return factories.get(name);
}

function runIsLive() {
  return current !== null && current.module !== undefined && !current.ended;
}

// A run still going whose answers a student has typed: leaving would lose them.
function runHoldsAnswers() {
  return runIsLive() && current.answered;
}

function typeKeys(bytes) {
  if (!runIsLive()) return;
  current.keys.push(bytes);
  deliverKeys(current);
}

function stopRun() {
  if (!runIsLive()) return;
  current.keys = [];
  current.interrupted = true;
  deliverKeys(current);
}

// The waiting program gets the next key (or paste) typed, at most "most"
// bytes of it, or null when it is to stop.
function deliverKeys(run) {
  if (!run.waiter || !(run.interrupted || run.keys.length)) return;
  const { resolve, most } = run.waiter;
  run.waiter = null;
  setWaiting(run, "");
  if (run.interrupted) return resolve(null);
  let bytes = run.keys.shift();
  if (bytes.length > most) {
    run.keys.unshift(bytes.subarray(most));
    bytes = bytes.subarray(0, most);
  }
  resolve(bytes);
}

// A long paste reaches the program in pieces, each taken at once; after
// some milliseconds of them the page has its turn first (a click on Stop, a
// repaint), so nothing freezes it meanwhile.
const turnEvery = 16;
const pageTurns = new MessageChannel();
const afterTurn = [];
let turnTakenAt = performance.now();
pageTurns.port1.onmessage = () => {
  turnTakenAt = performance.now();
  afterTurn.shift()();
};
function whenPageHadItsTurn(then) {
  if (performance.now() - turnTakenAt < turnEvery) return then();
  afterTurn.push(then);
  pageTurns.port2.postMessage(null);
}

// The screen says what the program waits for; the line above it says it in
// words, changed only when it changes, so a screen reader is not told again
// at every key.
const waitingWords = {
  answer: "Type your answer on the screen and press Enter.",
  key: "Press a key on the screen to go on.",
};
function setWaiting(run, kind) {
  if (run !== current) return;
  if (kind) screenFrame.dataset.waiting = kind;
  else delete screenFrame.dataset.waiting;
  if (kind) say(waitingWords[kind]);
}

function say(text) {
  const state = byId("state");
  if (state.textContent !== text) state.textContent = text;
}

function addTranscript(run, text) {
  if (run === current && text) byId("transcript").append(text);
}

function addMessage(run, text) {
  if (run === current) byId("messages").append(text);
}

function pageSide(run) {
  return {
    write(fd, bytes) {
      if (fd === 1) addTranscript(run, run.transcript.plain(bytes));
      else addMessage(run, utf8.decode(bytes));
    },
    screen(rows, column, row) {
      if (run === current) showScreen(rows, column, row);
    },
    answer(bytes) {
      run.answered = true;
      addTranscript(run, utf8.decode(bytes));
    },
    answersPasted() { return run.pasted !== null; },
    pastedLine(most) {
      const rest = run.pasted.subarray(run.pastedAt);
      let end = rest.indexOf(10);
      end = end < 0 ? rest.length : end + 1;
      const line = rest.subarray(0, Math.min(end, most));
      run.pastedAt += line.length;
      return line;
    },
    nextKeys(kind, most) {
      if (run.ended) return new Promise(() => {});
      return new Promise((resolve) => {
        run.waiter = { resolve, most };
        setWaiting(run, kind);
        whenPageHadItsTurn(() => deliverKeys(run));
      });
    },
    graphics(pixels, palette, active) {
      if (run === current) showGraphics(pixels, palette, active);
    },
  };
}

// A fresh run of the program on the page: with these arguments, and the
// answers of a pasted answer file (null: typed on the screen).
function start(name, args = [], pasted = null) {
  clearRun();
  const run = { name, args, keys: [], waiter: null, ended: false, interrupted: false,
                answered: false,
                module: undefined, transcript: new Transcript(),
                pasted: pasted === null ? null : new TextEncoder().encode(pasted), pastedAt: 0 };
  current = run;
  byId("stop").disabled = false;
  say(`${name} is starting.`);
  showRunAtTop();
  factory(name).then((makeInstance) => run === current && makeInstance({
    thisProgram: name,
    preRun: [explainRecording],
    page: pageSide(run),
    print: (text) => addTranscript(run, run.transcript.plain(new TextEncoder().encode(`${text}\n`))),
    printErr: (text) => addMessage(run, `${text}\n`),
    onExit: (status) => ended(run, String(status)),
    onAbort: (what) => {
      addMessage(run, `${name} stopped: the program failed (${what})\n`);
      ended(run, "aborted");
    },
  })).then((instance) => {
    if (run !== current) return;
    run.module = instance;
    instance.FS.chdir(directory);
    putFiles(instance, files.keys());
    focusScreen();
    instance.start(args);
  });
}

// The page as before a run: empty screens, transcript and messages. A run
// still waiting is stopped, so its instance ends rather than wait for ever.
function clearRun() {
  if (runIsLive()) stopRun();
  current = null;
  byId("transcript").textContent = "";
  byId("messages").textContent = "";
  byId("status").textContent = "";
  byId("stop").disabled = true;
  explainReset();
  resetScreens();
  fitScreens();
}

// The program has ended: its status shown, the files it left kept for the next run.
function ended(run, status) {
  if (run.ended) return;
  run.ended = true;
  if (run !== current) return;
  delete screenFrame.dataset.waiting;
  screenFrame.dataset.ended = "yes";
  byId("stop").disabled = true;
  byId("status").textContent = status;
  say(`${run.name} ended with status ${status}.`);
  if (run.module) {
    keepFiles(run.module, (text) => addMessage(run, text));
    explainRun(run, status);
  }
}
