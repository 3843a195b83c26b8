// The prover in its Worker: searching, stopping, its verdict, and following the derivation it found.
'use strict';

function proverWorker() {
  const blob = new Blob([QUILLET_ENGINE, '\n', QUILLET_WORKER], { type: 'text/javascript' });
  const url = URL.createObjectURL(blob);
  const worker = new Worker(url);
  URL.revokeObjectURL(url);
  return worker;
}

// The Worker stays for the next search (its engine has compiled what the searches use) unless the
// search is stopped: that takes ending the Worker.
function stopProver(message, ending = true) {
  clearTimeout(state.watchdog);
  if (state.worker && ending) {
    state.worker.terminate();
    state.worker = null;
  }
  state.searching = false;
  $('cancel').hidden = true;
  $('prove').disabled = false;
  if (message) $('verdict').textContent = message;
}

function prove() {
  if (!state.session || state.searching) return;
  const seconds = Math.max(1, Number($('limit').value) || 10);
  const line = state.line;
  if (!state.worker) state.worker = proverWorker();
  state.searching = true;
  $('prover').hidden = false;
  $('follow').hidden = true;
  $('verdict').textContent = 'Searching (at most ' + seconds + ' s) ...';
  $('cancel').hidden = false;
  $('prove').disabled = true;
  // The search keeps its own limit; this one covers starting the Worker and a search that overruns.
  state.watchdog = setTimeout(() => stopProver('unknown: no verdict within ' + (seconds + 10) + ' s'), (seconds + 10) * 1000);
  state.worker.onmessage = (event) => {
    stopProver('', event.data.spent === true);
    showVerdict(line, event.data);
  };
  state.worker.onerror = (event) => stopProver('The prover failed: ' + event.message);
  state.worker.postMessage({ line, seconds });
}

$('prove').addEventListener('click', prove);
$('cancel').addEventListener('click', () => stopProver('Cancelled.'));

function showVerdict(line, outcome) {
  const lines = [outcome.verdict];
  if (outcome.reason) lines.push(outcome.reason);
  if (outcome.note) lines.push(outcome.note);
  $('verdict').textContent = lines.join('\n');
  if (outcome.verdict !== 'derivable' || line !== state.line) return;  // a new line since: the verdict only
  // The derivation found is followed from its first structure, step by step, through the listings.
  start(outcome.asTyped ? line : outcome.start);
  state.line = line;
  history.replaceState(null, '', '#' + encodeURIComponent(line));
  $('prover').hidden = false;
  state.found = outcome.moves.filter((m) => menu.rules.has(m.rule));
  $('follow').hidden = state.found.length === 0;
  $('status').textContent = state.found.length + ' steps to 1: take them with "Next step" (n).';
}

function followMove() {
  const move = state.found.shift();
  const choices = state.session.choices(move.rule);
  if (choices.length !== move.offered || state.session.result(move.number) !== move.result)
    throw new Error('the listing differs from the prover\'s');
  takeChoice(move.number);
  $('status').textContent = state.session.isDone() ? 'Done.' :
    `${menu.rules.get(move.rule).label}, instance ${move.number} of ${move.offered}; ${state.found.length} steps left.`;
  if (state.found.length === 0) {
    state.found = null;
    $('follow').hidden = true;
  }
}

$('next-move').addEventListener('click', () => state.found && followMove());
$('all-moves').addEventListener('click', () => {
  while (state.found) followMove();
});
