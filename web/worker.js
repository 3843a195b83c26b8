// The prover's Worker. The engine's script comes before this one in the same Blob (a page opened
// from file:// cannot start a Worker from a file), so Quillet is defined here.
const ready = Quillet();

// What the page asks for: the verdict alone, then a derivable line's numbered derivation in a search
// of its own; or the verdict and the net of the derivation found.
const asked = {
  verdict: (engine, line, seconds) => engine.prove(line, seconds, engine.Want.Verdict),
  derivation: (engine, line, seconds) => engine.derivation(line, seconds),
  net: (engine, line, seconds) => engine.proveNet(line, seconds),
};
const needsStack = 'needs more stack than the browser gives it (quillet prove has it)';

// A search of a big structure can need more stack than the browser gives: it then ends here, with the
// engine in no state to go on, and the page starts another Worker for the next search.
onmessage = (event) => {
  ready.then((engine) => {
    const { ask, line, seconds } = event.data;
    try {
      postMessage(asked[ask](engine, line, seconds));
    } catch (e) {
      if (!(e instanceof RangeError)) throw e;
      postMessage(ask === 'derivation' ? { verdict: 'derivable', reason: 'its derivation was not built: building it ' + needsStack, spent: true }
        : { verdict: 'unknown', reason: 'the search ' + needsStack, spent: true });
    }
  });
};
