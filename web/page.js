// The page's start: reading a line, the keyboard, the downloads, the engine loaded and the menu drawn.
'use strict';

// The engine's script is carried as text (engine-source.js): run here, and again inside the Worker.
const engineScript = document.createElement('script');
engineScript.text = QUILLET_ENGINE;
document.head.appendChild(engineScript);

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
  if (state.searching || state.building) stopProver('');  // the search was of the proof dropped
  if (state.session) state.session.close();
  state.session = session;
  state.line = line;
  state.found = null;
  $('prover').hidden = true;
  $('follow').hidden = true;
  $('proof').hidden = false;
  state.moves = [];
  state.redo = [];
  keepWork();
  refresh(reading.formula ? 'The formula as a structure: ' + reading.line : '');
  netStarted();
  return true;
}

$('reading').addEventListener('submit', (event) => {
  event.preventDefault();
  if (start($('line').value)) $('line').blur();
});

// The keyboard: the console's numbers.

document.addEventListener('keydown', (event) => {
  if (event.target.tagName === 'INPUT' || event.ctrlKey || event.metaKey || event.altKey) return;
  if (event.key === '/') {
    event.preventDefault();
    return $('line').focus();
  }
  if (!state.session) return;
  if (state.netView) {
    if (netKey(event)) event.preventDefault();
    return;
  }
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
      else {
        state.typed = '';  // the next digits start a new number
        $('status').textContent = 'Invalid instance: please enter a valid choice.';
      }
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
  const number = /^[0-9]$/.test(event.key) ? Number(event.key) : -1;
  if (menu.rules.has(number) || number === menu.backtrack.number) applyRule(number);
  else if (event.key === 'p') prove();
  else if (event.key === 'n' && state.found) followMove();
  else if (event.key === 'z') undoStep();
  else if (event.key === 'y') redoStep();
  else if (event.key === 't') showView(true);
  else return;
  event.preventDefault();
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

// The help's examples, each a click from its proof.
for (const example of document.querySelectorAll('[data-example]'))
  example.addEventListener('click', () => {
    $('line').value = example.dataset.example;
    start(example.dataset.example);
  });

// Start.

Quillet().then((engine) => {
  state.engine = engine;
  const { rules, backtrack } = engine.rules();
  for (const rule of rules) menu.rules.set(rule.number, rule);
  menu.backtrack = backtrack;
  drawRuleButtons();
  if (!openAddress()) openStored();
  document.body.dataset.ready = performance.now().toFixed(0);  // when the page became usable, in ms
});
