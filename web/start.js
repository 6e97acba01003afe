// Added to every program's module (--post-js): the page starts a run with
// Module.start(args). A main that waited for the page (an answer or a key)
// returns later, on its own; its return then ends the program as a native
// return from main does, with the exit handlers run and onExit told. Ending
// unwinds the program with an ExitStatus, which is caught here, whether it
// came from that return or from exit() called while the program waited.
Module["start"] = function (args) {
  callMain(args);
  if (!Asyncify.currData) return;
  Asyncify.whenDone()
    .then((status) => exit(status))
    .catch((thrown) => {
      if (!(thrown instanceof ExitStatus)) throw thrown;
    });
};
