// The prover's Worker. The engine's script comes before this one in the same Blob (a page opened
// from file:// cannot start a Worker from a file), so Quillet is defined here.
const ready = Quillet();
onmessage = (event) => {
  ready.then((engine) => postMessage(engine.prove(event.data.line, event.data.seconds)));
};
