// The prover's Worker. The engine's script comes before this one in the same Blob (a page opened
// from file:// cannot start a Worker from a file), so Quillet is defined here.
const ready = Quillet();
// A search of a big structure can need more stack than the browser gives: it then ends here, with the
// engine in no state to go on, and the page starts another Worker for the next search.
onmessage = (event) => {
  ready.then((engine) => {
    try {
      const { line, seconds, net } = event.data;  // net: the net of the derivation found too
      postMessage(net ? engine.proveNet(line, seconds) : engine.prove(line, seconds));
    } catch (e) {
      if (!(e instanceof RangeError)) throw e;
      postMessage({ verdict: 'unknown', reason: 'the search needs more stack than the browser gives it (quillet prove has it)', spent: true });
    }
  });
};
