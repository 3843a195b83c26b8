// The prover in its Worker: searching, stopping, its verdict, the derivation built after it, and
// following that derivation.
'use strict';

function proverWorker() {
  const blob = new Blob([QUILLET_ENGINE, '\n', QUILLET_WORKER], { type: 'text/javascript' });
  const url = URL.createObjectURL(blob);
  const worker = new Worker(url);
  URL.revokeObjectURL(url);
  return worker;
}

// The Worker stays for the next search (its engine has compiled what the searches use) unless the
// search is stopped: that takes ending the Worker. A message stopping the derivation being built goes
// under its verdict, which stays.
function stopProver(message, ending = true) {
  clearTimeout(state.watchdog);
  if (state.worker && ending) {
    state.worker.terminate();
    state.worker = null;
  }
  const building = state.building;
  state.searching = false;
  state.building = false;
  $('cancel').hidden = true;
  $('prove').disabled = false;
  $('show-net').disabled = false;
  $('building').hidden = !(building && message);
  if (message) $(building ? 'building' : 'verdict').textContent = message;
}

// The limit field's seconds, within 1 to 3600 (the field then shows them); null for no number above 0.
function limitSeconds() {
  const text = $('limit').value.trim();
  if (!text || !(Number(text) > 0)) return null;
  const seconds = Math.min(3600, Math.max(1, Number(text)));
  $('limit').value = seconds;
  return seconds;
}
const limitRefused = 'The time limit must be a number of seconds from 1 to 3600.';

// Asks the Worker (a new one after a search stopped) for {ask, line, seconds}. Its own limit is the
// search's; the watchdog's covers starting the Worker and a search that overruns, and ends it with
// `late`'s message.
function askProver(request, late, answered) {
  if (!state.worker) state.worker = proverWorker();
  const wait = request.seconds + 10;
  state.watchdog = setTimeout(() => stopProver(late(wait)), wait * 1000);
  state.worker.onmessage = (event) => answered(event.data);
  state.worker.onerror = (event) => stopProver('The prover failed: ' + event.message);
  state.worker.postMessage(request);
}

// The search is of the current structure, so that its derivation continues the steps made. The
// verdict comes first, alone; a derivable one's derivation is built after it, replaced by a new search.
function prove() {
  if (!state.session || state.searching) return;
  if (state.building) stopProver('');
  const seconds = limitSeconds();
  $('prover').hidden = false;
  $('follow').hidden = true;
  if (seconds === null) return ($('verdict').textContent = limitRefused);
  const from = { session: state.session, line: state.session.current(), steps: state.moves.length };
  state.searching = true;
  $('verdict').textContent = 'Searching (at most ' + seconds + ' s) ...';
  $('cancel').hidden = false;
  $('prove').disabled = true;
  askProver({ ask: 'verdict', line: from.line, seconds }, (wait) => 'unknown: no verdict within ' + wait + ' s', (outcome) => {
    stopProver('', outcome.spent === true);
    showVerdict(from, outcome);
    if (outcome.verdict === 'derivable' && !movedSince(from)) buildDerivation(from, seconds);
  });
}

// A derivable verdict's derivation, numbered as following it needs, in a search of its own time: the
// verdict stays shown meanwhile, and Prove or a step made replaces it.
function buildDerivation(from, seconds) {
  state.building = true;
  $('building').hidden = false;
  $('building').textContent = 'Building the derivation (at most ' + seconds + ' s) ...';
  $('cancel').hidden = false;
  askProver({ ask: 'derivation', line: from.line, seconds }, (wait) => 'The derivation was not built within ' + wait + ' s.', (outcome) => {
    stopProver('', outcome.spent === true);
    showVerdict(from, outcome);
  });
}

$('prove').addEventListener('click', prove);
$('cancel').addEventListener('click', () => stopProver(state.building ? 'Cancelled: the derivation was not built.' : 'Cancelled.'));

const plural = (n, word) => n + ' ' + word + (n === 1 ? '' : 's');

// Whether the proof has left the structure a search began from.
const movedSince = (from) => state.session !== from.session || state.moves.length !== from.steps || state.session.current() !== from.line;

// A derivable verdict's derivation continues the proof when it starts from the current structure; one
// from the flat form is offered, as starting from it drops the proof in progress.
function showVerdict(from, outcome) {
  const lines = outcome.message ? ['The prover cannot read this structure: ' + outcome.message] : [outcome.verdict];
  if (outcome.reason) lines.push(outcome.reason);
  if (outcome.note) lines.push(outcome.note);
  const moved = movedSince(from);
  if (moved) lines.push('(of the structure the search began from: the steps made since are kept)');
  $('verdict').textContent = lines.join('\n');
  if (outcome.verdict !== 'derivable' || moved || !outcome.moves) return;  // no moves: not asked for yet, or not built
  const moves = outcome.moves.filter((m) => menu.rules.has(m.rule));
  if (!outcome.asTyped) {
    $('hint-text').textContent = 'The derivation found starts from the flat form ' + outcome.start + '.';
    return showFlatStart({ line: outcome.start, moves });
  }
  state.found = moves;
  $('follow').hidden = moves.length === 0;
  if (moves.length > 0) $('status').textContent = plural(moves.length, 'step') + ' to 1 from here: take them with "Next step" (n).';
}

// The button that starts from the flat form, with the prover's moves from it; null hides it.
function showFlatStart(pending) {
  state.flatStart = pending;
  $('flat-start').hidden = !pending;
  $('hint').hidden = false;
}

$('flat-start').addEventListener('click', () => {
  const pending = state.flatStart;
  if (!pending || !start(pending.line)) return;
  $('line').value = pending.line;
  if (!pending.moves) return;
  state.found = pending.moves;
  $('prover').hidden = false;
  $('follow').hidden = pending.moves.length === 0;
  $('status').textContent = plural(pending.moves.length, 'step') + ' to 1: take them with "Next step" (n).';
});

// The prover's next step; drawn unless `draw` is false, its word in the status either way.
function followMove(draw = true) {
  const move = state.found.shift();
  const choices = listed(move.rule);
  if (choices.length !== move.offered || state.session.result(move.number) !== move.result) {
    state.found = null;
    $('follow').hidden = true;
    return ($('status').textContent = 'The listing here differs from the prover\'s: its derivation cannot be followed.');
  }
  state.session.apply(move.number);
  stepTaken(move.rule, move.number);
  if (draw) refresh();
  $('status').textContent = state.session.isDone() ? 'Done.' :
    `${menu.rules.get(move.rule).label}, instance ${move.number} of ${move.offered}; ${plural(state.found.length, 'step')} left.`;
  if (state.found.length === 0) {
    state.found = null;
    $('follow').hidden = true;
  }
}

// All the steps, 30 ms of them a frame, drawn at the end of each frame's share: the page answers
// meanwhile, and a step taken by hand, an undo or a new line stops it.
function followAll() {
  const found = state.found;
  const share = () => {
    if (state.found !== found) return;
    const began = performance.now();
    while (state.found === found && performance.now() - began < 30) followMove(false);
    refresh($('status').textContent);
    if (state.found === found) requestAnimationFrame(share);
  };
  share();
}

$('next-move').addEventListener('click', () => state.found && followMove());
$('all-moves').addEventListener('click', () => state.found && followAll());
