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

    current() {
      return this.proof.current();
    }

    tree() {
      return this.proof.tree();
    }

    // [[label, console text], ...], oldest first.
    history() {
      return this.proof.steps();
    }

    // The rule's choices, as the dialogue lists them, numbered from 1: [{first, second}], the paths
    // of each instance's two places.
    choices(rule) {
      return this.proof.choices(rule);
    }

    // The console text of the result of the listing's choice numbered from 1.
    result(number) {
      return this.proof.result(number);
    }

    // Takes the choice of that listing numbered from 1 as the next step.
    apply(number) {
      this.proof.apply(number);
    }

    // Drops the newest step; false when there is none.
    backtrack() {
      return this.proof.backtrack();
    }

    isDone() {
      return this.proof.isDone();
    }

    latex() {
      return this.proof.latex();
    }

    svg() {
      return this.proof.svg();
    }

    close() {
      this.proof.delete();
    }
  }

  exports.Session = Session;
})(typeof module === 'object' ? module.exports : (self.QuilletSession = {}));
