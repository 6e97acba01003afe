// screen.js: the program's screen on the page. The text screen shows the
// console's screen model as a terminal shows its cells; in graphics mode the
// 640x480 graphics screen takes its place (the dialogue is drawn on it too),
// and once graphics mode ends its last picture stays under the text screen,
// marked as ended (above it once the program has ended: page.css). Both are
// sized to the window here.
const byId = (id) => document.getElementById(id);
const screenFrame = byId("screen");
const screenText = byId("screen-text");
const cursor = byId("cursor");
const canvas = byId("graphics");
const keysField = byId("keys");
const screenDecoder = new TextDecoder("utf-8");

// A row's bytes as a terminal shows them: UTF-8 (a byte that is not UTF-8 as
// a replacement mark), a control character as ^X, as a terminal echoes one.
function shownText(bytes) {
  return screenDecoder.decode(bytes).replace(/[\x00-\x1f\x7f]/g, (c) =>
    c === "\x7f" ? "^?" : `^${String.fromCharCode(c.charCodeAt(0) + 64)}`);
}

// The 25 rows, each ended by a line feed, and the cursor (from 1, counted in
// the model's bytes); the cursor is shown where the terminal would have it.
function showScreen(rows, column, row) {
  const lines = [];
  for (let start = 0, end; (end = rows.indexOf(10, start)) >= 0; start = end + 1)
    lines.push(rows.subarray(start, end));
  screenText.textContent = lines.map(shownText).join("\n");
  const line = lines[row - 1] || new Uint8Array();
  const before = [...shownText(line.subarray(0, column - 1))].length;
  const shownColumn = before + Math.max(0, column - 1 - line.length) + 1;
  screenFrame.dataset.cursor = `${shownColumn},${row}`;
  placeCursor();
}

// The cursor, and the field that takes the keys with it (where an input
// method shows what is being composed; in graphics mode, at the top). While
// the screen has the focus, the cursor's row is kept in view.
function placeCursor() {
  const [column, row] = (screenFrame.dataset.cursor || "1,1").split(",").map(Number);
  const left = 6 + (column - 1) * cellSize * cellRatio, top = 6 + (row - 1) * cellSize * 1.25;
  const graphics = screenFrame.dataset.graphics === "active";
  Object.assign(cursor.style, { left: `${left}px`, top: `${top + cellSize * 1.05}px`,
                                width: `${cellSize * cellRatio}px` });
  Object.assign(keysField.style, { left: `${graphics ? 6 : left}px`, top: `${graphics ? 6 : top}px`,
                                   width: `${cellSize * cellRatio}px`,
                                   height: `${cellSize * 1.25}px` });
  showCursorRow();
}

function showCursorRow() {
  if (document.activeElement === keysField && screenFrame.dataset.graphics !== "active")
    keysField.scrollIntoView({ block: "nearest" });
}

function showGraphics(pixels, palette, active) {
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
  const starting = canvas.hidden || screenFrame.dataset.graphics !== "active";
  canvas.hidden = false;
  canvas.dataset.active = active ? "yes" : "no";
  screenFrame.dataset.graphics = active ? "active" : "ended";
  byId("graphics-ended").hidden = active;
  byId("download-png").hidden = false;
  fitScreens();
  if (active && starting) showRunAtTop();
}

function resetScreens() {
  screenText.textContent = "";
  delete screenFrame.dataset.graphics;
  delete screenFrame.dataset.waiting;
  delete screenFrame.dataset.ended;
  canvas.hidden = true;
  byId("graphics-ended").hidden = true;
  byId("download-png").hidden = true;
}

// The run's controls at the top of the window, the screen right under them.
function showRunAtTop() {
  byId("run").scrollIntoView({ block: "start" });
}

// The text screen's font size, and how wide a character cell is per pixel of it.
let cellSize = 16, cellRatio = 0.6;
let cellMeasured = false;
function measureCell() {
  const probe = document.createElement("span");
  probe.className = "cell-probe";
  probe.textContent = "0".repeat(100);
  screenFrame.append(probe);
  cellRatio = probe.getBoundingClientRect().width / 100 / 100;
  cellMeasured = cellRatio > 0;
  probe.remove();
}

// The text screen: 16 px characters, smaller when 80 columns would not fit
// the width or 25 rows the height below the controls (the file and argument
// rows among them); a window too low for 25 rows of 12 px (a high zoom)
// scrolls instead. The graphics
// screen: the largest whole scale at which all of it fits the window's width
// and the height below the controls; a fraction of 1 when not even that fits
// (a phone, a high zoom).
function fitScreens() {
  const area = screenFrame.parentElement;
  const width = area.clientWidth;
  if (width === 0) return;  // not shown
  if (!cellMeasured) measureCell();
  const controls = area.getBoundingClientRect().top - byId("run").getBoundingClientRect().top;
  const roomWidth = width - 4, roomHeight = window.innerHeight - controls - 4 - 8;
  const border = 6;  // each side: 4 px padding, 2 px border
  const byWidth = (width - 2 * border - 1) / (80 * cellRatio);
  const byHeight = (roomHeight - 2 * border) / (25 * 1.25);
  cellSize = Math.min(16, byWidth, byHeight >= 12 ? byHeight : Infinity);
  screenFrame.style.setProperty("--cell", `${cellSize}px`);
  placeCursor();

  const fit = Math.min(roomWidth / 640, roomHeight / 480);
  const scale = fit >= 1 ? Math.floor(fit) : Math.max(0.25, fit);
  canvas.style.width = `${640 * scale}px`;
  canvas.style.height = `${480 * scale}px`;
  canvas.dataset.scale = String(scale);
}
window.addEventListener("resize", fitScreens);
