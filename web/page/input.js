// input.js: keys and text typed on the screen go to the program. A field
// (#keys) lies at the screen's cursor and takes them: it is what a click or a
// tap anywhere on the screens focuses, so a phone opens its on-screen
// keyboard; the cursor shows only while it has the focus. Keys pressed with
// nothing focused go to the waiting program too, so Space never scrolls the
// page then. The run itself (typeKeys, stopRun) is in run.js.

function focusScreen() {
  keysField.focus({ preventScroll: true });
  showCursorRow();
}

// A press on the screens keeps the focus on the field rather than on the page.
screenFrame.addEventListener("mousedown", (event) => {
  if (event.target === keysField) return;
  event.preventDefault();
  focusScreen();
});
screenFrame.addEventListener("click", focusScreen);

function onProgramKey(event) {
  const meaning = keyMeaning(event);
  if (!meaning) return;
  event.preventDefault();
  if (meaning.stop) stopRun();
  else typeKeys(meaning.bytes);
}
keysField.addEventListener("keydown", onProgramKey);
document.addEventListener("keydown", (event) => {
  if (event.target !== document.body || !runIsLive()) return;
  focusScreen();
  onProgramKey(event);
});

// What the keydown events did not give: an on-screen keyboard's text, erase
// and line end, an input method's composed text, a paste (Ctrl+V), a drop.
keysField.addEventListener("beforeinput", (event) => {
  const typed = { deleteContentBackward: "\x7f", insertLineBreak: "\r", insertParagraph: "\r" };
  if (!(event.inputType in typed)) return;
  event.preventDefault();
  typeKeys(typedText(typed[event.inputType]));
});
function takeTyped() {
  const text = keysField.value;
  keysField.value = "";
  if (text) typeKeys(typedText(text));
}
keysField.addEventListener("input", (event) => {
  if (!event.isComposing) takeTyped();
});
keysField.addEventListener("compositionstart", () => keysField.classList.add("composing"));
keysField.addEventListener("compositionend", () => {
  keysField.classList.remove("composing");
  takeTyped();
});
keysField.addEventListener("paste", (event) => {
  event.preventDefault();
  const text = event.clipboardData.getData("text/plain");
  if (text) typeKeys(typedText(text));
});
