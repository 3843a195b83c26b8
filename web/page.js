// The page: a line read, the current structure drawn with its parts clickable, the rules as
// buttons, a rule's listing as the dialogue numbers it, the derivation drawn by the engine, the
// prover in a Worker. All the logic of the rules is the engine's.
'use strict';

const $ = (id) => document.getElementById(id);
const ruleNames = { 1: 'ai', 2: 'dlis', 3: 'u1', 4: 'u2' };

// The engine's script is carried as text (engine-source.js): run here, and again inside the Worker.
const engineScript = document.createElement('script');
engineScript.text = QUILLET_ENGINE;
document.head.appendChild(engineScript);

const state = {
  engine: null,
  session: null,
  line: '',            // the line the proof started from
  listing: null,       // {rule, choices} while a rule's listing is shown
  selected: -1,        // the listing's selected choice, from 0
  typed: '',           // digits typed for an instance
  worker: null,        // the prover's, kept between searches
  searching: false,
  watchdog: 0,
  found: null,         // the prover's moves still to take, when following them
};

// Drawing the current structure.

function drawTree(node, path) {
  const span = document.createElement('span');
  span.dataset.path = path.join('.');
  if (node.k <= 1) {
    const unit = node.k === 1 && (node.n === '1' || node.n === 'bot');
    span.className = 'atom' + (unit ? ' unit' : '') + (node.k === 0 ? ' neg' : '');
    span.textContent = unit ? (node.n === '1' ? '1' : '\u22a5') : node.n;
    return span;
  }
  span.className = 'compound';
  const [open, separator, close] = node.k === 2 ? ['[ ', ' | ', ' ]'] : ['( ', ' * ', ' )'];
  span.append(open);
  node.e.forEach((element, i) => {
    if (i > 0) span.append(separator);
    span.append(drawTree(element, path.concat(i + 1)));
  });
  span.append(close);
  return span;
}

function drawStructure() {
  const box = $('structure');
  box.replaceChildren(drawTree(state.session.tree(), []));
}

function partAt(path) {
  return $('structure').querySelector(`[data-path="${path.join('.')}"]`);
}

function clearMarks(name) {
  for (const e of $('structure').querySelectorAll('.' + name)) e.classList.remove(name);
}

// Marks what the choice moves (dlis) or removes (ai, u1, u2).
function markChoice(index) {
  clearMarks('moves');
  clearMarks('removes');
  if (!state.listing || index < 0) return;
  const choice = state.listing.choices[index];
  const mark = state.listing.rule === 2 ? 'moves' : 'removes';
  for (const path of [choice.first, choice.second]) {
    const part = path.length > 0 && partAt(path);
    if (part) part.classList.add(mark);
  }
}

// The derivation.

function drawDerivation() {
  const svg = state.session.svg();
  $('derivation').innerHTML = svg.replace(/^<\?xml[^>]*>\s*/, '');
}

function refresh(message) {
  drawStructure();
  drawDerivation();
  closeListing();
  $('status').textContent = message !== undefined ? message : state.session.isDone() ? 'Done.' : '';
}

// Reading a line.

function start(line) {
  const session = new QuilletSession.Session(state.engine);
  const reading = session.start(line);
  const error = $('line-error');
  if (reading.structure === undefined) {
    session.close();
    error.hidden = false;
    error.textContent = line + '\n' + ' '.repeat(Math.max(0, reading.column - 1)) + '^ ' + reading.message;
    return false;
  }
  error.hidden = true;
  if (state.session) state.session.close();
  state.session = session;
  state.line = line;
  state.found = null;
  $('prover').hidden = true;
  $('follow').hidden = true;
  $('proof').hidden = false;
  history.replaceState(null, '', '#' + encodeURIComponent(line));
  refresh(reading.formula ? 'The formula as a structure: ' + reading.line : '');
  return true;
}

// Rules and listings.

function closeListing() {
  state.listing = null;
  state.selected = -1;
  state.typed = '';
  $('listing').hidden = true;
  clearMarks('target');
  markChoice(-1);
}

function takeChoice(number) {
  state.session.apply(number);
  refresh();
}

function applyRule(rule) {
  if (!state.session) return;
  state.found = null;
  $('follow').hidden = true;
  if (rule === 5) {
    refresh(state.session.backtrack() ? '' : 'There is no rule instance to backtrack.');
    return;
  }
  const choices = state.session.choices(rule);
  if (choices.length === 0) return refresh('There are no instances of this rule.');
  if (choices.length === 1) {
    takeChoice(1);
    if (!state.session.isDone()) $('status').textContent = 'Applied the only instance of ' + ruleNames[rule] + '.';
    return;
  }
  showListing(rule, choices);
}

// The listing draws only the rows in view (a listing may hold thousands of results, each as long as
// the structure), each result asked of the engine when its row is first drawn. A row shows the
// start of a long result, the whole of it as its tooltip: laying out rows thousands of characters
// long at every scroll would stall the page.
const rowHeight = 24;
const rowCharacters = 240;

function showListing(rule, choices) {
  closeListing();
  state.listing = { rule, choices, results: new Map() };
  $('listing-head').textContent = `${choices.length} instances of ${ruleNames[rule]}: click one, or one of the marked parts of the structure, or type its number and Enter.`;
  $('rows').style.height = choices.length * rowHeight + 'px';
  $('choices').style.height = Math.min(choices.length * rowHeight + 20, 15 * rowHeight) + 'px';
  $('rows').replaceChildren();
  $('choices').scrollTop = 0;
  $('listing').hidden = false;
  drawRows();
  for (const choice of choices)
    for (const path of [choice.first, choice.second]) {
      const part = path.length > 0 && partAt(path);
      if (part) part.classList.add('target');
    }
}

function resultOf(index) {
  const { results } = state.listing;
  if (!results.has(index)) results.set(index, state.session.result(index + 1));
  return results.get(index);
}

function drawRows() {
  if (!state.listing) return;
  const box = $('choices');
  const count = state.listing.choices.length;
  const first = Math.max(0, Math.floor(box.scrollTop / rowHeight) - 5);
  const last = Math.min(count, Math.ceil((box.scrollTop + box.clientHeight) / rowHeight) + 5);
  const rows = document.createDocumentFragment();
  for (let i = first; i < last; ++i) {
    const row = document.createElement('div');
    row.className = 'row' + (i === state.selected ? ' selected' : '');
    row.dataset.index = i;
    row.style.top = i * rowHeight + 'px';
    const number = document.createElement('span');
    number.className = 'number';
    number.textContent = i + 1 + ')';
    const result = document.createElement('span');
    result.className = 'result';
    const text = resultOf(i);
    result.textContent = text.length > rowCharacters ? text.slice(0, rowCharacters) + ' \u2026' : text;
    if (text.length > rowCharacters) row.title = text;
    row.append(number, result);
    rows.append(row);
  }
  $('rows').replaceChildren(rows);
}

$('choices').addEventListener('scroll', () => requestAnimationFrame(drawRows));

function select(index) {
  state.selected = index;
  if (index >= 0) {
    const box = $('choices');
    const top = index * rowHeight;
    if (top < box.scrollTop) box.scrollTop = top;
    else if (top + rowHeight > box.scrollTop + box.clientHeight) box.scrollTop = top + rowHeight - box.clientHeight;
  }
  drawRows();
  markChoice(index);
}

$('choices').addEventListener('click', (event) => {
  const row = event.target.closest('.row');
  if (row) takeChoice(Number(row.dataset.index) + 1);
});
$('choices').addEventListener('mouseover', (event) => {
  const row = event.target.closest('.row');
  if (row) markChoice(Number(row.dataset.index));
});
$('choices').addEventListener('mouseleave', () => markChoice(state.selected));

// A click on a part of the structure selects the next choice of the listing that moves or removes
// it (clicks again go round them); a double click applies the choice selected.
$('structure').addEventListener('click', (event) => {
  if (!state.listing) return;
  const part = event.target.closest('[data-path]');
  if (!part) return;
  const key = part.dataset.path;
  const { choices } = state.listing;
  const touches = (c) => c.first.join('.') === key || c.second.join('.') === key;
  for (let k = 1; k <= choices.length; ++k) {
    const i = (state.selected + k) % choices.length;
    if (touches(choices[i])) return select(i);
  }
});
$('structure').addEventListener('dblclick', (event) => {
  if (state.listing && state.selected >= 0) takeChoice(state.selected + 1);
});

for (const button of document.querySelectorAll('#rules [data-rule]'))
  button.addEventListener('click', () => applyRule(Number(button.dataset.rule)));

// The keyboard: the console's numbers.

document.addEventListener('keydown', (event) => {
  if (event.target.tagName === 'INPUT' || event.ctrlKey || event.metaKey || event.altKey) return;
  if (event.key === '/') {
    event.preventDefault();
    return $('line').focus();
  }
  if (!state.session) return;
  if (state.listing) {
    if (/^[0-9]$/.test(event.key)) {
      state.typed += event.key;
      const n = Number(state.typed);
      if (n >= 1 && n <= state.listing.choices.length) select(n - 1);
      $('status').textContent = 'Instance ' + state.typed;
    } else if (event.key === 'Backspace') {
      state.typed = state.typed.slice(0, -1);
      $('status').textContent = state.typed ? 'Instance ' + state.typed : '';
    } else if (event.key === 'Enter') {
      const n = Number(state.typed);
      if (state.typed && n >= 1 && n <= state.listing.choices.length) takeChoice(n);
      else if (!state.typed && state.selected >= 0) takeChoice(state.selected + 1);
      else $('status').textContent = 'Invalid instance: please enter a valid choice.';
    } else if (event.key === 'ArrowDown' || event.key === 'ArrowUp') {
      const step = event.key === 'ArrowDown' ? 1 : -1;
      select(Math.min(state.listing.choices.length - 1, Math.max(0, state.selected + step)));
    } else if (event.key === 'Escape') {
      closeListing();
      $('status').textContent = '';
    } else {
      return;
    }
    event.preventDefault();
    return;
  }
  if (/^[1-5]$/.test(event.key)) applyRule(Number(event.key));
  else if (event.key === 'p') prove();
  else if (event.key === 'n' && state.found) followMove();
  else return;
  event.preventDefault();
});

// The prover, in a Worker.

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
  state.found = outcome.moves.filter((m) => ruleNames[m.rule]);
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
    `${ruleNames[move.rule]}, instance ${move.number} of ${move.offered}; ${state.found.length} steps left.`;
  if (state.found.length === 0) {
    state.found = null;
    $('follow').hidden = true;
  }
}

$('next-move').addEventListener('click', () => state.found && followMove());
$('all-moves').addEventListener('click', () => {
  while (state.found) followMove();
});

// Downloads.

function download(name, text, type) {
  const url = URL.createObjectURL(new Blob([text], { type }));
  const link = document.createElement('a');
  link.href = url;
  link.download = name;
  document.body.append(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(url), 1000);
}

$('download-tex').addEventListener('click', () => download('proof.tex', state.session.latex(), 'application/x-tex'));
$('download-svg').addEventListener('click', () => download('proof.svg', state.session.svg(), 'image/svg+xml'));

// Start.

$('reading').addEventListener('submit', (event) => {
  event.preventDefault();
  if (start($('line').value)) $('line').blur();
});

Quillet().then((engine) => {
  state.engine = engine;
  const fromLink = decodeURIComponent(location.hash.slice(1));
  if (fromLink) {
    $('line').value = fromLink;
    start(fromLink);
  }
  document.body.dataset.ready = performance.now().toFixed(0);  // when the page became usable, in ms
});
