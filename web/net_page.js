// The proof-net view: its tab, linking the leaves by clicks or keys, the engine's check after each
// change, "Derive", and "Show a net" from the prover's Worker.
'use strict';

state.netView = false;
state.net = null;  // {session, layout, links, ones, jumps, picked, check} on the session's first structure

const netOf = () => ({ links: state.net.links, ones: state.net.ones, jumps: state.net.jumps });
const leafAt = (n) => state.net.layout.leaves[n - 1];
const isBotLeaf = (item) => item.kind === 'atom' && item.tree.u === 'bot';
const isOneLeaf = (item) => item.kind === 'atom' && item.tree.u === 'one';
const areDual = (a, b) => a.kind !== b.kind && a.tree.n === b.tree.n && !isOneLeaf(a) && !isOneLeaf(b);
const dualName = (item) => (item.kind === 'neg' ? '' : '-') + leafText(item);
const netHint = (text) => ($('net-hint').textContent = text);

// A net for the session's first structure: its 1s, each a link of its own, and nothing else.
function freshNet() {
  const layout = netLayout(state.session.firstTree());
  const ones = layout.leaves.filter(isOneLeaf).map((l) => l.leaf);
  state.net = { session: state.session, layout, links: [], ones, jumps: [], picked: 0, check: null };
}

function showView(net) {
  state.netView = net;
  $('rules-view').hidden = net;
  $('net-view').hidden = !net;
  $('view-rules').setAttribute('aria-selected', String(!net));
  $('view-net').setAttribute('aria-selected', String(net));
  if (!net) return;
  closeListing();
  if (!state.net || state.net.session !== state.session) {
    freshNet();
    netHint('Click an atom, then its dual, to link them; a \u22a5, then the leaf it hangs from.');
  }
  updateNet();
}

// A proof started (page.js): a new net when the view shows.
function netStarted() {
  state.net = null;
  if (state.netView) showView(true);
}

// The leaves that still need a link, or for a bot a link or a jump.
function missingLeaves() {
  const { links, jumps, layout } = state.net;
  const done = new Set([...links.flat(), ...jumps.map(([b]) => b)]);
  return layout.leaves.filter((l) => !isOneLeaf(l) && !done.has(l.leaf)).map((l) => l.leaf);
}

function netVerdict(check, missing) {
  const faint = 'a switching (the \u214b premises drawn faint left out)';
  if (missing.length > 0) {
    const named = (n) => leafName(leafAt(n)) + ' (' + n + ')';
    const atoms = missing.filter((n) => !isBotLeaf(leafAt(n))), bots = missing.filter((n) => isBotLeaf(leafAt(n)));
    return 'Not yet a net: ' + [atoms.length ? 'no link for ' + atoms.map(named).join(', ') : '',
      bots.length ? 'no link or jump for ' + bots.map(named).join(', ') : ''].filter(Boolean).join('; ') + '.';
  }
  if (check.kind === 'correct') return 'A proof net: every switching is acyclic and connected. "Derive" (d) makes it a derivation.';
  if (check.kind === 'cycle') return `Not a proof net: ${faint} has a cycle, in red.`;
  if (check.kind === 'apart') return `Not a proof net: ${faint} falls into ${check.parts.length} parts, in colours.`;
  return 'Not a net: ' + check.message + '.';
}

// Draws the net, asks the engine whether it is a proof net, and says so; keeps the focus.
function updateNet() {
  const net = state.net, svg = $('net');
  const focused = svg.contains(document.activeElement) ? document.activeElement : null;
  const again = focused && (focused.dataset.leaf ? `[data-leaf="${focused.dataset.leaf}"]` : `[data-leaves="${focused.dataset.leaves}"]`);
  drawNet(svg, net.layout, netOf());
  const missing = missingLeaves();
  net.check = state.session.checkNet(netOf());
  markNet(svg, net.layout, missing.length ? { switching: [], cycle: [], parts: [] } : net.check, missing);
  if (net.picked) svg.querySelector(`[data-leaf="${net.picked}"]`).classList.add('picked');
  $('derive').disabled = net.check.kind !== 'correct';
  $('net-status').textContent = netVerdict(net.check, missing);
  $('net-status').dataset.kind = missing.length ? 'incomplete' : net.check.kind;
  const refocus = again && svg.querySelector(again);
  if (refocus) refocus.focus();
}

// Drops what leaf n is part of: its link, or as a bot its jump.
function unlink(n) {
  state.net.links = state.net.links.filter(([x, y]) => x !== n && y !== n);
  state.net.jumps = state.net.jumps.filter(([b]) => b !== n);
}

// A leaf clicked: picked, or with the leaf picked before, linked (its dual) or jumped to (from a bot).
function pickLeaf(n) {
  const net = state.net, item = leafAt(n), picked = net.picked ? leafAt(net.picked) : null;
  net.picked = 0;
  if (picked === item) {
    netHint('');
  } else if (picked && areDual(picked, item)) {
    unlink(picked.leaf), unlink(n);
    net.links.push([picked.leaf, n].sort((x, y) => x - y));
    netHint(`Linked ${leafName(picked)} (${picked.leaf}) and ${leafName(item)} (${n}).`);
  } else if (picked && isBotLeaf(picked)) {
    unlink(picked.leaf);
    net.jumps.push([picked.leaf, n]);
    netHint(`\u22a5 (${picked.leaf}) hangs from ${leafName(item)} (${n}).`);
  } else if (isOneLeaf(item)) {
    netHint('1 is a link of its own: nothing to do.');
  } else {
    net.picked = n;
    const then = isBotLeaf(item) ? 'now the leaf it hangs from, or a -\u22a5 to link it' : 'now a ' + dualName(item) + ' to link it';
    netHint(`Picked ${leafName(item)} (${n}): ${then}.`);
  }
  updateNet();
}

function removeArc(arc) {
  const [x, y] = arc.dataset.leaves.split('-').map(Number);
  const same = ([p, q]) => p === x && q === y;
  if (arc.classList.contains('link')) state.net.links = state.net.links.filter((l) => !same(l));
  else state.net.jumps = state.net.jumps.filter((j) => !same(j));
  netHint('Removed ' + arc.getAttribute('aria-label') + '.');
  updateNet();
}

$('net').addEventListener('click', (event) => {
  const leaf = event.target.closest('[data-leaf]');
  if (leaf) return pickLeaf(Number(leaf.dataset.leaf));
  const arc = event.target.closest('[data-leaves]');
  if (arc) removeArc(arc);
});
$('view-rules').addEventListener('click', () => showView(false));
$('view-net').addEventListener('click', () => state.session && showView(true));
$('clear-net').addEventListener('click', () => {
  freshNet();
  netHint('Cleared.');
  updateNet();
});
