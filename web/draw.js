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
  searching: false,    // until the verdict
  building: false,     // then a derivable verdict's derivation
  watchdog: 0,
  found: null,         // the prover's moves still to take, when following them
  symbols: false,      // the connectives shown as linear logic writes them
};

// The engine's menu (rules()): its rules by their numbers, and backtrack.
const menu = { rules: new Map(), backtrack: null };

// The current structure: each part a span with its path; the kinds and units are the engine's tree's.
const brackets = { par: ['[ ', ' | ', ' ]'], times: ['( ', ' * ', ' )'] };
const units = { one: '1', bot: '\u22a5' };
// The connectives as linear logic writes them, when the page shows them so: tensor, par, a's dual.
const symbols = { par: ['( ', ' \u214b ', ' )'], times: ['( ', ' \u2297 ', ' )'] };
const perp = '\u22a5';
const symbolTokens = { '[': '(', ']': ')', '|': '\u214b', '*': '\u2297', bot: perp };

// Console text as the page shows it: with the toggle on, each token in the symbols.
function displayText(text) {
  if (!state.symbols) return text;
  return text.split(' ').map((t) => symbolTokens[t] || (t.startsWith('-') ? t.slice(1) + perp : t)).join(' ');
}

function drawTree(node, path) {
  const span = document.createElement('span');
  span.dataset.path = path.join('.');
  const compound = (state.symbols ? symbols : brackets)[node.k];
  if (!compound) {
    const dual = node.k === 'neg' && state.symbols;
    span.className = 'atom' + (node.u ? ' unit' : '') + (node.k === 'neg' ? ' neg' : '') + (dual ? ' dual' : '');
    span.textContent = node.u ? units[node.u] : dual ? node.n + perp : node.n;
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

// A structure this long (its console text) is drawn as plain text that wraps: laying out a part for
// each of its atoms and brackets would hold up the page for seconds, and its parts are not marked.
const plainCharacters = 60000;

function drawStructure() {
  const box = $('structure'), text = state.session.current();
  const plain = text.length > plainCharacters;
  box.classList.toggle('plain', plain);
  if (plain) box.textContent = displayText(text.replace(/ +/g, ' ').trim());
  else box.replaceChildren(drawTree(state.session.tree(), []));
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

$('symbols').addEventListener('change', () => {
  state.symbols = $('symbols').checked;
  if (!state.session) return;
  drawStructure();
  clearDerivation();
  drawDerivation();
  if (state.listing) drawRows();
});

function refresh(message) {
  $('hint').hidden = true;
  drawStructure();
  drawDerivation();
  closeListing();
  $('status').textContent = message !== undefined ? message : state.session.isDone() ? 'Done.' : '';
}
