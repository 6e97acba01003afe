// Added to every program's module (--post-js): the page starts a run with
// Module.start(args). A main that waited for the page (an answer or a key)
// returns later, on its own; its return then ends the program as a native
// return from main does, with the exit handlers run and onExit told.
Module["start"] = function (args) {
  callMain(args);
  if (Asyncify.currData) Asyncify.whenDone().then((status) => exit(status));
};
