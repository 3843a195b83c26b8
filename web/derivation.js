// The derivation drawn a row at a time, the newest on top: a step adds a row, an undo drops rows, and
// the rows drawn stay as they are. Row i's baseline is at y = -i * pitch and every row is centred on
// x = 0, so a new row moves none. The downloads are the engine's drawing.
'use strict';

const rowPitch = 32;
const drawnCharacters = 20000;  // a longer row is drawn cut (the downloads hold it whole): SVG text does not wrap
const drawnNS = 'http://www.w3.org/2000/svg';
const drawing = { session: null, rows: [], widths: [], widest: 0, chunks: [] };

const glyphWidth = (() => {
  const context = document.createElement('canvas').getContext('2d');
  context.font = '16px monospace';
  return context.measureText('0'.repeat(100)).width / 100;
})();

function drawnElement(name, attributes, text) {
  const e = document.createElementNS(drawnNS, name);
  for (const [key, value] of Object.entries(attributes)) e.setAttribute(key, value);
  if (text !== undefined) e.textContent = text;
  return e;
}

// The rows in pictures of `chunkRows` each, the newest on top, each picture skipped by the browser
// while out of view (page.css); a step redraws only the newest.
const chunkRows = 32;

function chunkOf(i) {
  const k = Math.floor(i / chunkRows);
  if (!drawing.chunks[k]) {
    const box = document.createElement('div');
    box.className = 'chunk';
    const svg = drawnElement('svg', { 'font-family': 'monospace', 'font-size': 16 });
    box.append(svg);
    $('derivation').append(box);
    drawing.chunks[k] = { box, svg };
  }
  return drawing.chunks[k];
}

// Row i: a band to click (from the rule above to the rule below), the structure, and under it for
// i > 0 the rule's line and label.
function addRow([label, text]) {
  const i = drawing.rows.length, y = -i * rowPitch;
  const shown = displayText(text.replace(/ +/g, ' ').trim());
  const cut = shown.length > drawnCharacters ? shown.slice(0, drawnCharacters) + ' \u2026' : shown;
  const width = cut.length * glyphWidth;
  const row = drawnElement('g', { 'data-step': i });
  row.append(drawnElement('rect', { x: -1e6, y: y - 21, width: 2e6, height: rowPitch, fill: 'transparent' }),
    drawnElement('text', { x: 0, y, 'text-anchor': 'middle' }, cut));
  if (i > 0) {
    const half = Math.max(width, drawing.widths[i - 1]) / 2 + 6;
    row.append(drawnElement('line', { x1: -half, x2: half, y1: y + 11, y2: y + 11, stroke: '#000' }),
      drawnElement('text', { x: half + 6, y: y + 16, 'font-size': 14 }, label));
  }
  chunkOf(i).svg.append(row);
  drawing.rows.push(row);
  drawing.widths.push(width);
  if (width > drawing.widest) {
    drawing.widest = width;
    drawing.chunks.forEach((_, k) => fitChunk(k));
  } else {
    fitChunk(Math.floor(i / chunkRows));
  }
}

// A picture's box: its rows, as wide as the widest row of all with room for the labels on both sides,
// so that every picture's middle is the same x.
function fitChunk(k) {
  const { box, svg } = drawing.chunks[k];
  const first = k * chunkRows, last = Math.min(drawing.rows.length, first + chunkRows) - 1;
  const half = drawing.widest / 2 + 80, height = (last - first + 1) * rowPitch;
  svg.setAttribute('viewBox', `${-half} ${-last * rowPitch - 21} ${2 * half} ${height}`);
  svg.setAttribute('width', 2 * half);
  svg.setAttribute('height', height);
  box.style.containIntrinsicSize = `${2 * half}px ${height}px`;
}

// Drops the rows from step n on.
function trimDerivation(n) {
  if (drawing.rows.length <= n) return;
  for (const row of drawing.rows.splice(n)) row.remove();
  drawing.widths.length = n;
  const chunks = Math.ceil(n / chunkRows);
  for (const { box } of drawing.chunks.splice(chunks)) box.remove();
  const widest = Math.max(0, ...drawing.widths);
  if (widest < drawing.widest) {
    drawing.widest = widest;
    drawing.chunks.forEach((_, k) => fitChunk(k));
  } else if (chunks > 0) {
    fitChunk(chunks - 1);
  }
}

// The session's steps not drawn yet, drawn; all of them for a new session, or after clearDerivation().
function drawDerivation() {
  if (drawing.session !== state.session) clearDerivation();
  const n = state.session.stepCount();
  trimDerivation(n);
  while (drawing.rows.length < n) addRow(state.session.step(drawing.rows.length));
}

function clearDerivation() {
  drawing.session = state.session;
  trimDerivation(0);
  $('derivation').replaceChildren();
}

// The step (0: the line's structure) whose row the event is on; -1 for none.
function derivationRowAt(event) {
  const row = event.target.closest && event.target.closest('[data-step]');
  return row ? Number(row.dataset.step) : -1;
}
