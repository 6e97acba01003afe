// transcript.js: what the program wrote, in the plain form of a piped run,
// with the answers after their prompts. A clear starts a fresh line, a cursor
// move forward is written as line feeds and spaces, one backward is left out.
// The form needs the cursor of that plain text, which PlainCursor keeps by the
// screen model's rules (console/screen_model.cpp).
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

class Transcript {
  constructor() {
    this.decoder = new TextDecoder("utf-8");
    this.cursor = new PlainCursor();
    this.atLineStart = true;
  }

  // The plain text of some bytes of standard output.
  plain(bytes) {
    const text = this.decoder.decode(bytes, { stream: true });
    let plain = "";
    const write = (part) => {
      for (const c of part) this.cursor.put(c);
      plain += part;
    };
    const sequence = /\x1b\[(?:(\d+);(\d+))?H(\x1b\[2J)?/g;
    let last = 0;
    for (let match; (match = sequence.exec(text)); last = sequence.lastIndex) {
      write(text.slice(last, match.index));
      if (match[3]) {
        if (!(plain ? plain.endsWith("\n") : this.atLineStart)) plain += "\n";
        this.cursor.clear();
      } else if (match[2]) {
        plain += this.cursor.moveTo(Number(match[2]), Number(match[1]));
      }
    }
    write(text.slice(last));
    if (plain) this.atLineStart = plain.endsWith("\n");
    return plain;
  }
}
