// The page's state, the engine's menu, and the drawing of the current structure and the derivation.
'use strict';

const $ = (id) => document.getElementById(id);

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

// The engine's menu (rules()): its rules by their numbers, and backtrack.
const menu = { rules: new Map(), backtrack: null };

// The current structure: each part a span with its path; the kinds and units are the engine's tree's.
const brackets = { par: ['[ ', ' | ', ' ]'], times: ['( ', ' * ', ' )'] };
const units = { one: '1', bot: '\u22a5' };

function drawTree(node, path) {
  const span = document.createElement('span');
  span.dataset.path = path.join('.');
  const compound = brackets[node.k];
  if (!compound) {
    span.className = 'atom' + (node.u ? ' unit' : '') + (node.k === 'neg' ? ' neg' : '');
    span.textContent = node.u ? units[node.u] : node.n;
    return span;
  }
  span.className = 'compound';
  const [open, separator, close] = compound;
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

// Marks the two places of a choice with the class.
function markPlaces(choice, mark) {
  for (const path of [choice.first, choice.second]) {
    const part = path.length > 0 && partAt(path);
    if (part) part.classList.add(mark);
  }
}

// Marks what the choice moves or removes, as its rule's `moves` in the engine's menu says.
function markChoice(index) {
  clearMarks('moves');
  clearMarks('removes');
  if (!state.listing || index < 0) return;
  markPlaces(state.listing.choices[index], state.listing.rule.moves ? 'moves' : 'removes');
}

// The derivation.

function drawDerivation() {
  const svg = state.session.svg();
  $('derivation').innerHTML = svg.replace(/^<\?xml[^>]*>\s*/, '');
}

// The derivation's step (0: the line's structure) whose row of the engine's drawing the event is on,
// the newest on top; -1 when none. A row reaches from its baseline's rule line above to a third of a
// row under it, where the rule below it is drawn.
function derivationRowAt(event) {
  const svg = $('derivation').querySelector('svg');
  if (!svg) return -1;
  const box = svg.getBoundingClientRect();
  const y = (event.clientY - box.top) * svg.viewBox.baseVal.height / box.height;
  const baselines = [...new Set([...svg.querySelectorAll('g[text-anchor] text')].map((t) => Number(t.getAttribute('y'))))]
    .sort((a, b) => a - b);
  const pitch = baselines.length > 1 ? baselines[1] - baselines[0] : box.height;
  const k = baselines.findIndex((b) => y <= b + pitch / 3);
  return k < 0 ? -1 : baselines.length - 1 - k;
}

function refresh(message) {
  $('hint').hidden = true;
  drawStructure();
  drawDerivation();
  closeListing();
  $('status').textContent = message !== undefined ? message : state.session.isDone() ? 'Done.' : '';
}
