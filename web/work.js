// The proof in progress: its steps as the menu's choices, undo and redo, going back to a structure of
// the derivation, and the proof kept in the address and across a reload.
'use strict';

state.moves = [];  // [rule, number] of each step after the line's structure, as the menu and listing number them
state.redo = [];   // the steps undone, the newest last
const storeKey = 'quillet.work';

// The link of a proof: the line percent-encoded, then `;` and its steps as rule.number, comma-separated.
const linkOf = (line, moves) => '#' + encodeURIComponent(line) + (moves.length ? ';' + moves.map((m) => m.join('.')).join(',') : '');

// {line, moves} from an address's hash, or {error}.
function readLink(hash) {
  const at = hash.indexOf(';');
  let line;
  try {
    line = decodeURIComponent(at < 0 ? hash : hash.slice(0, at));
  } catch (e) {
    return { error: 'This address is not a link the page can read: its percent-encoding is broken.' };
  }
  const steps = at < 0 || at === hash.length - 1 ? [] : hash.slice(at + 1).split(',');
  const moves = steps.map((s) => (/^[0-9]+\.[0-9]+$/.test(s) ? s.split('.').map(Number) : null));
  return { line, moves: moves.includes(null) ? null : moves };
}

// The proof as it stands, in the address and the browser's storage, at most every 100 ms: the
// browser ignores the address's changes when they come faster for long (following a derivation).
let keptAt = -Infinity, keepTimer = 0;
function keepWork() {
  clearTimeout(keepTimer);
  const wait = keptAt + 100 - performance.now();
  if (wait <= 0) writeWork();
  else keepTimer = setTimeout(writeWork, wait);
}

function writeWork() {
  keptAt = performance.now();
  keepTimer = 0;
  history.replaceState(null, '', linkOf(state.line, state.moves));
  try {
    localStorage.setItem(storeKey, JSON.stringify({ line: state.line, moves: state.moves }));
  } catch (e) {
    // storage refused (a private window, or full): the address still holds the proof
  }
}

// A step taken: a new one drops what was undone, unless it is the step redone.
function stepTaken(rule, number) {
  state.moves.push([rule, number]);
  const next = state.redo[state.redo.length - 1];
  if (next && next[0] === rule && next[1] === number) state.redo.pop();
  else state.redo = [];
  keepWork();
}

// Takes the step [rule, number] if the rule's listing offers that number; false if not.
function replayMove([rule, number]) {
  if (!menu.rules.has(rule)) return false;
  if (number < 1 || number > listed(rule).length) return false;
  state.session.apply(number);
  stepTaken(rule, number);
  return true;
}

// A step by hand: the prover's moves are no longer followed, and its verdict, of a structure gone, goes
// with the derivation being built for it. A search for the verdict goes on: it says of which structure.
function leaveProver() {
  state.found = null;
  $('follow').hidden = true;
  if (state.building) stopProver('');
  if (!state.searching) $('prover').hidden = true;
}

function undo() {
  if (!state.session || !state.session.backtrack()) return false;
  trimDerivation(state.session.stepCount());
  state.redo.push(state.moves.pop());
  keepWork();
  return true;
}

function undoStep() {
  leaveProver();
  refresh(undo() ? '' : 'There is no step to undo.');
}

function redoStep() {
  if (!state.session) return;
  const move = state.redo[state.redo.length - 1];
  leaveProver();
  if (!move) return refresh('There is no step to redo.');
  replayMove(move);
  refresh();
}

// Back to the structure of the derivation's step `index` (0: the line's), undoing the steps after it.
function undoTo(index) {
  if (!state.session || index >= state.moves.length) return;
  while (state.moves.length > index) undo();
  leaveProver();
  refresh(`Back to structure ${index + 1} of the derivation: redo (y) goes forward again.`);
}

// Opens the proof of a line and its steps; steps that do not replay leave the line alone.
function openWork(line, moves) {
  $('line').value = line;
  if (!start(line)) return;
  if (moves === null) return refresh('The link\'s steps are not rule.instance pairs: opened on its line.');
  for (let i = 0; i < moves.length; ++i) {
    if (replayMove(moves[i])) continue;
    start(line);
    return refresh(`The link's steps do not replay (step ${i + 1} of ${moves.length} is not offered): opened on its line.`);
  }
  refresh();
}

// The address's proof; false when it holds none.
function openAddress() {
  const hash = location.hash.slice(1);
  if (!hash || (state.session && hash === linkOf(state.line, state.moves).slice(1))) return Boolean(hash);
  const link = readLink(hash);
  if (link.error) {
    $('line-error').hidden = false;
    $('line-error').textContent = link.error;
  } else {
    openWork(link.line, link.moves);
  }
  return true;
}

// The proof kept when the page was last left, for a page opened without one in its address.
function openStored() {
  let work = null;
  try {
    work = JSON.parse(localStorage.getItem(storeKey));
  } catch (e) {
    return;
  }
  const isMove = (m) => Array.isArray(m) && m.length === 2 && m.every(Number.isInteger);
  if (work && typeof work.line === 'string' && Array.isArray(work.moves) && work.moves.every(isMove)) openWork(work.line, work.moves);
}

window.addEventListener('hashchange', openAddress);
window.addEventListener('pagehide', () => keepTimer && writeWork());
$('undo').addEventListener('click', undoStep);
$('redo').addEventListener('click', redoStep);
$('derivation').addEventListener('click', (event) => {
  const row = derivationRowAt(event);
  if (row >= 0) undoTo(row);
});
