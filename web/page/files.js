// files.js: the files in the page's memory. Every run finds them in its
// directory; a file uploaded while a program runs is put into that run's
// directory at once; what a run leaves there is kept for the next. Leaving
// or reloading the page asks first while any file is held.
const files = new Map();  // name -> bytes
const directory = "/home/web_user";

function putFiles(module, names) {
  for (const name of names) module.FS.writeFile(`${directory}/${name}`, files.get(name));
}

function keepFiles(module, complain) {
  for (const file of module.FS.readdir(directory)) {
    const path = `${directory}/${file}`;
    try {
      if (module.FS.isFile(module.FS.stat(path).mode)) files.set(file, module.FS.readFile(path));
    } catch (error) {
      complain(`The file ${file} could not be read back (${error.message || error}).\n`);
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

// The uploaded files' names, once their bytes are in memory.
async function upload(fileList) {
  const names = [];
  for (const file of fileList) {
    files.set(file.name, new Uint8Array(await file.arrayBuffer()));
    names.push(file.name);
  }
  showFiles();
  return names;
}

