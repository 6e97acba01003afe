// keys.js: a key press as the bytes a terminal (xterm, in its usual modes)
// sends for it. Text goes as UTF-8; Enter as a carriage return, which the
// program's terminal turns into a line feed; the arrows and the editing and
// function keys as their escape sequences.
const encoder = new TextEncoder();

const keySequences = {
  Enter: "\r", Backspace: "\x7f", Escape: "\x1b",
  ArrowUp: "\x1b[A", ArrowDown: "\x1b[B", ArrowRight: "\x1b[C", ArrowLeft: "\x1b[D",
  Home: "\x1b[H", End: "\x1b[F", Insert: "\x1b[2~", Delete: "\x1b[3~",
  PageUp: "\x1b[5~", PageDown: "\x1b[6~",
  F1: "\x1bOP", F2: "\x1bOQ", F3: "\x1bOR", F4: "\x1bOS",
  F6: "\x1b[17~", F7: "\x1b[18~", F8: "\x1b[19~", F9: "\x1b[20~", F10: "\x1b[21~",
};

// What a key press means for the program: { bytes }, { stop: true } for
// Ctrl+C, or null for a key the browser keeps: Tab and Shift+Tab move the
// focus on, Ctrl+V pastes (the paste event types it), Alt and Meta keys are
// the browser's shortcuts, F5, F11 and F12 reload, go full screen and open
// the developer tools. Ctrl+Z and Ctrl+\, which a terminal turns into
// signals for stopping a job and quitting, stay the browser's too.
function keyMeaning(event) {
  if (event.altKey || event.metaKey || event.isComposing) return null;
  const key = event.key;
  if (event.ctrlKey) {
    if (/^[cC]$/.test(key)) return { stop: true };
    if (/^[a-zA-Z@[\]^_]$/.test(key) && !/^[vVzZ]$/.test(key))
      return { bytes: Uint8Array.of(key.toUpperCase().charCodeAt(0) & 0x1f) };
    return null;
  }
  if (key in keySequences) return { bytes: encoder.encode(keySequences[key]) };
  // One character (a letter, a digit, a space, an accented letter, a symbol).
  if ([...key].length === 1) return { bytes: encoder.encode(key) };
  return null;
}

// Text typed in one go (a paste, an on-screen keyboard's word, an input
// method's result) as a terminal receives it: UTF-8, each line end a carriage
// return.
function typedText(text) {
  return encoder.encode(text.replace(/\r\n?|\n/g, "\r"));
}
