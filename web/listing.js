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
  $('choice-detail').hidden = true;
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
  leaveProver();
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
// the structure), each result asked of the engine when its row is first drawn. A row wraps its
// result over up to `rowLines` lines, all rows of a listing as high as the structure needs; a longer
// result shows what fits from a little before where it differs from the structure, and the one
// hovered or selected is shown whole below, what differs marked: laying out rows thousands of
// characters long at every scroll would stall the page.
const lineHeight = 20, rowLines = 4;
const listingGlyph = (() => {
  const context = document.createElement('canvas').getContext('2d');
  context.font = '15px monospace';
  return context.measureText('0'.repeat(100)).width / 100;
})();

// [start, end) of what differs in text from base: their common start and end left out.
function differing(text, base) {
  let p = 0;
  while (p < text.length && p < base.length && text[p] === base[p]) ++p;
  let s = 0;
  while (s < text.length - p && s < base.length - p && text[text.length - 1 - s] === base[base.length - 1 - s]) ++s;
  return [p, text.length - s];
}

function excerpt(text, base, characters) {
  if (text.length <= characters) return text;
  const [p] = differing(text, base);
  const start = Math.max(0, Math.min(p - Math.floor(characters / 4), text.length - characters));
  const end = Math.min(text.length, start + characters);
  return (start > 0 ? '\u2026 ' : '') + text.slice(start, end) + (end < text.length ? ' \u2026' : '');
}

// The choice's whole result under the listing, what differs from the structure marked.
function showDetail(index) {
  const box = $('choice-detail');
  box.hidden = !state.listing || index < 0;
  if (box.hidden) return;
  const text = displayText(resultOf(index)), [p, q] = differing(text, state.listing.base);
  const mark = document.createElement('mark');
  mark.textContent = text.slice(p, Math.max(p, q));
  box.replaceChildren(index + 1 + ') ' + text.slice(0, p), mark, text.slice(Math.max(p, q)));
}

function showListing(rule, choices) {
  closeListing();
  const base = displayText(state.session.current());
  $('listing').hidden = false;
  // the number's column is 5.1 em wide, the row's padding 1 rem; a result may be a bracket or two longer
  const perLine = Math.max(12, Math.floor(($('choices').clientWidth - 16 - 5.1 * 15) / listingGlyph) - 1);
  const lines = Math.min(rowLines, Math.ceil((base.length + 12) / perLine));
  const rowHeight = lines * lineHeight + 4;
  state.listing = { rule, choices, results: new Map(), base, rowHeight, characters: lines * perLine - 4 };
  $('listing-head').textContent = `${choices.length} instances of ${rule.label}: click one, or one of the marked parts of the structure, or type its number and Enter.`;
  $('rows').style.height = choices.length * rowHeight + 'px';
  $('choices').style.height = Math.min(choices.length * rowHeight + 20, Math.max(15 * 24, 5 * rowHeight)) + 'px';
  $('rows').replaceChildren();
  $('choices').scrollTop = 0;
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
  const { rowHeight, characters } = state.listing, count = state.listing.choices.length;
  const first = Math.max(0, Math.floor(box.scrollTop / rowHeight) - 5);
  const last = Math.min(count, Math.ceil((box.scrollTop + box.clientHeight) / rowHeight) + 5);
  const rows = document.createDocumentFragment();
  for (let i = first; i < last; ++i) {
    const row = document.createElement('div');
    row.className = 'row' + (i === state.selected ? ' selected' : '');
    row.dataset.index = i;
    row.style.top = i * rowHeight + 'px';
    row.style.height = rowHeight + 'px';
    const number = document.createElement('span');
    number.className = 'number';
    number.textContent = i + 1 + ')';
    const result = document.createElement('span');
    result.className = 'result';
    result.textContent = excerpt(displayText(resultOf(i)), state.listing.base, characters);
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
    const { rowHeight } = state.listing, top = index * rowHeight;
    if (top < box.scrollTop) box.scrollTop = top;
    else if (top + rowHeight > box.scrollTop + box.clientHeight) box.scrollTop = top + rowHeight - box.clientHeight;
  }
  drawRows();
  markChoice(index);
  showDetail(index);
}

$('choices').addEventListener('click', (event) => {
  const row = event.target.closest('.row');
  if (row) takeChoice(Number(row.dataset.index) + 1);
});
$('choices').addEventListener('mouseover', (event) => {
  const row = event.target.closest('.row');
  if (!row) return;
  markChoice(Number(row.dataset.index));
  showDetail(Number(row.dataset.index));
});
$('choices').addEventListener('mouseleave', () => {
  markChoice(state.selected);
  showDetail(state.selected);
});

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
