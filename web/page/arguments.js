// arguments.js: the arguments field read as a shell reads a command line.
// Blanks separate the words; 'single quotes' keep everything inside as it
// is; inside "double quotes" a backslash keeps only \ " $ and ` for
// themselves; elsewhere a backslash keeps the next character. Nothing else is
// expanded: $, * and ~ stay as typed.
//   splitArguments('"my notes.txt" copy.txt') -> { words: ["my notes.txt", "copy.txt"] }
//   splitArguments('"open')                    -> { error: "..." }
function splitArguments(text) {
  const words = [];
  let word = null;  // the word being read; null between words
  for (let i = 0; i < text.length; i++) {
    const c = text[i];
    if (/\s/.test(c)) {
      if (word !== null) words.push(word);
      word = null;
      continue;
    }
    word ??= "";
    if (c === "'") {
      const end = text.indexOf("'", i + 1);
      if (end < 0) return { error: "a ' quote is not closed" };
      word += text.slice(i + 1, end);
      i = end;
    } else if (c === '"') {
      const read = doubleQuoted(text, i + 1);
      if (read === null) return { error: 'a " quote is not closed' };
      word += read.text;
      i = read.end;
    } else if (c === "\\" && i + 1 < text.length) {
      word += text[++i];
    } else {
      word += c;
    }
  }
  if (word !== null) words.push(word);
  return { words };
}

// The text of a double-quoted part from "start" on, and where its closing
// quote is; null when it has none.
function doubleQuoted(text, start) {
  let part = "";
  for (let i = start; i < text.length; i++) {
    const c = text[i];
    if (c === '"') return { text: part, end: i };
    if (c === "\\" && i + 1 < text.length && '\\"$`'.includes(text[i + 1])) part += text[++i];
    else part += c;
  }
  return null;
}
