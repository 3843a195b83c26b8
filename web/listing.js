// The rules' buttons and listings: applying a rule, choosing an instance by the list or the structure.
'use strict';

// The buttons, from the engine's menu, before the prover's: "N) text", the menu's [dn] as an arrow.
function drawRuleButtons() {
  const entries = [...menu.rules.values(), menu.backtrack];
  $('undo').before(...entries.map(({ number, text }) => {
    const button = document.createElement('button');
    button.dataset.rule = number;
    button.title = number;
    button.textContent = number + ') ' + text.replace('[dn]', '\u2193');
    button.addEventListener('click', () => applyRule(number));
    return button;
  }));
}

function closeListing() {
  state.listing = null;
  state.selected = -1;
  state.typed = '';
  $('listing').hidden = true;
  clearMarks('target');
  markChoice(-1);
}

// The rule's choices (its menu number), remembered as the rule of the next step taken.
function listed(rule) {
  state.listedRule = rule;
  return state.session.choices(rule);
}

function takeChoice(number) {
  state.session.apply(number);
  stepTaken(state.listedRule, number);
  refresh();
}

// The rule or backtrack by its menu number.
function applyRule(number) {
  if (!state.session) return;
  state.found = null;
  $('follow').hidden = true;
  if (number === menu.backtrack.number) {
    refresh(undo() ? '' : 'There is no rule instance to backtrack.');
    return;
  }
  const rule = menu.rules.get(number);
  const choices = listed(number);
  if (choices.length === 0) {
    refresh('There are no instances of this rule.');
    return deadEndHint();
  }
  if (choices.length === 1) {
    takeChoice(1);
    if (!state.session.isDone()) $('status').textContent = 'Applied the only instance of ' + rule.label + '.';
    return;
  }
  showListing(rule, choices);
}

// At a structure no rule applies to, other than 1: back, or the flat form when the nesting typed is
// what is stuck.
function deadEndHint() {
  if (state.session.isDone() || [...menu.rules.keys()].some((n) => state.session.choices(n).length > 0)) return;
  const flat = state.session.flatLine();
  const stuck = flat !== state.session.current().trimEnd();
  $('hint-text').textContent = 'No rule applies here: backtrack (5), undo (z), or click an earlier structure of the derivation.' +
    (stuck ? ' Its nesting may be what is stuck: its flat form is ' + flat + '.' : '');
  showFlatStart(stuck ? { line: flat, moves: null } : null);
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
  $('listing-head').textContent = `${choices.length} instances of ${rule.label}: click one, or one of the marked parts of the structure, or type its number and Enter.`;
  $('rows').style.height = choices.length * rowHeight + 'px';
  $('choices').style.height = Math.min(choices.length * rowHeight + 20, 15 * rowHeight) + 'px';
  $('rows').replaceChildren();
  $('choices').scrollTop = 0;
  $('listing').hidden = false;
  drawRows();
  for (const choice of choices) markPlaces(choice, 'target');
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
// The clicks of a double click: the first selects as a click does, the second nothing; the double
// click then applies the choice shown selected before it, when that one moves the part clicked.
const touches = (choice, key) => choice.first.join('.') === key || choice.second.join('.') === key;
$('structure').addEventListener('click', (event) => {
  if (!state.listing || event.detail > 1) return;
  state.selectedBefore = state.selected;
  const part = event.target.closest('[data-path]');
  if (!part) return;
  const key = part.dataset.path;
  const { choices } = state.listing;
  for (let k = 1; k <= choices.length; ++k) {
    const i = (state.selected + k) % choices.length;
    if (touches(choices[i], key)) return select(i);
  }
});
$('structure').addEventListener('dblclick', (event) => {
  if (!state.listing || state.selected < 0) return;
  const part = event.target.closest('[data-path]');
  const before = state.selectedBefore;
  const shown = part && before >= 0 && touches(state.listing.choices[before], part.dataset.path) ? before : state.selected;
  takeChoice(shown + 1);
});
