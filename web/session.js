// One proof as the dialogue runs it, over the engine's Proof: the history, the listings of the rules
// by their menu numbers, choosing by number, backtracking. The page, its prover and the tests all
// drive the engine through it.
(function (exports) {
  'use strict';

  class Session {
    constructor(engine) {
      this.proof = new engine.Proof();
    }

    // Reads a line: a structure (or, with formulas, a formula) starts the proof; otherwise the
    // reading says where it went wrong.
    start(line, formulas = true) {
      return this.proof.start(line, formulas);
    }

    close() {
      this.proof.delete();
    }
  }

  // The rest is the Proof's own: [the session's name, the Proof's].
  for (const [name, method] of [
    ['current', 'current'],  // the current structure's console text
    ['tree', 'tree'],        // its nested form, for drawing
    ['history', 'steps'],    // [[label, console text], ...], oldest first
    ['stepCount', 'stepCount'],
    ['step', 'step'],        // [label, console text] of the step numbered from 0
    // The rule's choices (by its menu number), as the dialogue lists them, numbered from 1:
    // [{first, second}], the paths of each instance's two places.
    ['choices', 'choices'],
    ['result', 'result'],        // the console text of the result of the listing's choice numbered from 1
    ['apply', 'apply'],          // takes the choice of that listing numbered from 1 as the next step
    ['backtrack', 'backtrack'],  // drops the newest step; false when there is none
    ['isDone', 'isDone'],
    ['flatLine', 'flatLine'],    // the current structure's flat form, as a line
    ['latex', 'latex'],
    ['svg', 'svg'],
    // The proof net on the first structure (web/net_values.h): its tree, a net's check
    // ({links, ones, jumps}, leaves numbered from 1 in console order), and the derivation a correct
    // one gives, which becomes the history.
    ['firstTree', 'firstTree'],
    ['checkNet', 'checkNet'],
    ['derive', 'derive'],
  ])
    Session.prototype[name] = function (...args) { return this.proof[method](...args); };

  exports.Session = Session;
})(typeof module === 'object' ? module.exports : (self.QuilletSession = {}));
