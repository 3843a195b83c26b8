// The proof-net view's actions: "Derive" (the engine's derivation of a correct net, made the proof),
// "Show a net" (the net of the derivation the prover finds, in its Worker), and the keys.
'use strict';

function deriveNet() {
  if (!state.net || state.net.check.kind !== 'correct') return;
  const seconds = limitSeconds();
  if (seconds === null) return netHint(limitRefused);
  const out = state.session.derive(netOf(), seconds);
  if (!out.moves) return netHint('No derivation: ' + out.message + '.');
  state.moves = out.moves.filter((m) => menu.rules.has(m.rule)).map((m) => [m.rule, m.number]);
  state.redo = [];
  keepWork();
  clearDerivation();
  state.found = null;
  $('follow').hidden = true;
  refresh();
  state.net.derived = out.moves;
  netHint(`Derived in ${out.moves.length} steps: the derivation is below; "Rules" shows where it ends.`);
}

function showProversNet() {
  if (!state.session) return;
  if (state.searching) return netHint('The prover is busy: try again when it is done.');
  if (state.building) stopProver('');  // a new search replaces the derivation being built
  const seconds = limitSeconds(), net = state.net;
  if (seconds === null) return netHint(limitRefused);
  if (!state.worker) state.worker = proverWorker();
  state.searching = true;
  $('prove').disabled = true;
  $('show-net').disabled = true;
  netHint(`Searching for a derivation (at most ${seconds} s) ...`);
  const done = (message, ending) => {
    stopProver('', ending);
    $('show-net').disabled = false;
    if (message) netHint(message);
  };
  state.watchdog = setTimeout(() => done('No net: no verdict within ' + (seconds + 10) + ' s.', true), (seconds + 10) * 1000);
  state.worker.onmessage = (event) => {
    const { verdict, reason, net: found } = event.data;
    done('', event.data.spent === true);
    if (state.net !== net) return;  // a new structure since
    if (!found) return netHint(`No net to show: ${verdict}${reason ? ' (' + reason + ')' : ''}.`);
    Object.assign(net, { links: found.links, ones: found.ones, jumps: found.jumps, picked: 0 });
    netHint('The links of the derivation the prover found.');
    updateNet();
  };
  state.worker.onerror = (event) => done('The prover failed: ' + event.message, true);
  // The first structure as a line, so that the net found is on it (the proof may start from the flat form).
  state.worker.postMessage({ ask: 'net', line: state.session.history()[0][1], seconds });
}

$('derive').addEventListener('click', deriveNet);
$('show-net').addEventListener('click', showProversNet);

// Moves the focus to the leaf `step` from the one focused (or picked).
function focusLeaf(step) {
  const leaves = [...$('net').querySelectorAll('[data-leaf]')];
  const at = leaves.indexOf(document.activeElement);
  const from = at >= 0 ? at : state.net.picked ? state.net.picked - 1 : step > 0 ? -1 : leaves.length;
  const next = leaves[Math.min(leaves.length - 1, Math.max(0, from + step))];
  if (next) next.focus();
}

// The keys of the proof-net view; true when the key was the view's.
function netKey(event) {
  const focused = $('net').contains(document.activeElement) ? document.activeElement : null;
  if (event.key === 't') showView(false);
  else if (event.key === 'd') deriveNet();
  else if (event.key === 's') showProversNet();
  else if (event.key === 'ArrowRight' || event.key === 'ArrowLeft') focusLeaf(event.key === 'ArrowRight' ? 1 : -1);
  else if (event.key === 'Escape') {
    state.net.picked = 0;
    netHint('');
    updateNet();
  } else if ((event.key === 'Enter' || event.key === ' ') && focused) {
    if (focused.dataset.leaf) pickLeaf(Number(focused.dataset.leaf));
    else removeArc(focused);
  } else if ((event.key === 'Delete' || event.key === 'Backspace') && focused && focused.dataset.leaf) {
    unlink(Number(focused.dataset.leaf));
    updateNet();
  } else return false;
  return true;
}
