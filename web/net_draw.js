// The proof-net view's drawing: the first structure as its formula trees, the conclusions (the
// top-level par's elements) along the bottom and the leaves on top, the links as arcs over the top,
// the jumps dashed, and what a check found marked on it.
'use strict';

const svgNamespace = 'http://www.w3.org/2000/svg';
const netSize = { gap: 44, row: 46, margin: 26, radius: 13, conclusionGap: 22 };
const nodeSymbols = { par: '\u214b', times: '\u2297' };
const partColours = 6;  // page.css's .part0 to .part5

function svgElement(name, attributes, parent) {
  const e = document.createElementNS(svgNamespace, name);
  for (const [k, v] of Object.entries(attributes)) e.setAttribute(k, v);
  if (parent) parent.append(e);
  return e;
}

// The first structure as nodes {path, key, kind, tree, children, parent, leaf, x, height}: leaves
// numbered from 1 depth first, left to right, as the engine numbers them (console order).
function netLayout(tree) {
  const nodes = new Map(), leaves = [];
  let shift = 0;
  const place = (node, path, parent) => {
    const item = { path, key: path.join('.'), kind: node.k, tree: node, children: [], parent };
    nodes.set(item.key, item);
    if (!node.e) {
      item.leaf = leaves.push(item);
      item.x = netSize.margin + (leaves.length - 1) * netSize.gap + shift;
      item.height = 0;
      return item;
    }
    item.children = node.e.map((e, i) => place(e, path.concat(i + 1), item));
    item.x = (item.children[0].x + item.children[item.children.length - 1].x) / 2;
    item.height = 1 + Math.max(...item.children.map((c) => c.height));
    return item;
  };
  const conclusions = tree.k === 'par' ? tree.e.map((e, i) => {
    const c = place(e, [i + 1], null);
    shift += netSize.conclusionGap;
    return c;
  }) : [place(tree, [], null)];
  const height = Math.max(...conclusions.map((c) => c.height));
  return { nodes, leaves, conclusions, height, width: leaves[leaves.length - 1].x + netSize.margin };
}

function leafText(item) {
  const t = item.tree;
  return t.u ? units[t.u] : t.n;
}

// A leaf as the status names it: a, -a, 1, ⊥, -⊥.
function leafName(item) {
  return (item.kind === 'neg' ? '-' : '') + leafText(item);
}

// The arc over the top from leaf x to leaf y, its height growing with its span.
function arcPath(layout, top, x, y) {
  const [a, b] = [layout.leaves[x - 1].x, layout.leaves[y - 1].x].sort((p, q) => p - q);
  const lift = 18 + (b - a) * 0.28, start = top - netSize.radius;
  return `M ${a} ${start} C ${a} ${start - lift}, ${b} ${start - lift}, ${b} ${start}`;
}

function arcLift(layout, [x, y]) {
  return 18 + Math.abs(layout.leaves[x - 1].x - layout.leaves[y - 1].x) * 0.28;
}

// Draws the layout with the net {links, ones, jumps}, each leaf, link and jump a focusable part.
function drawNet(svg, layout, net) {
  const lifts = [...net.links, ...net.jumps].map((pair) => arcLift(layout, pair));
  const top = netSize.margin + netSize.radius + 0.75 * Math.max(16, ...lifts);
  const y = (item) => top + item.height * netSize.row;
  const base = top + layout.height * netSize.row + netSize.row * 0.6;
  svg.replaceChildren();
  svg.setAttribute('width', layout.width);
  svg.setAttribute('height', base + netSize.margin / 2);
  svg.setAttribute('viewBox', `0 0 ${layout.width} ${base + netSize.margin / 2}`);
  for (const item of layout.nodes.values()) {
    for (const child of item.children)
      svgElement('line', { class: 'edge', 'data-child': child.key, x1: child.x, y1: y(child) + netSize.radius, x2: item.x, y2: y(item) - netSize.radius }, svg);
    if (!item.parent) svgElement('line', { class: 'edge stem', x1: item.x, y1: y(item) + netSize.radius, x2: item.x, y2: base }, svg);
  }
  svgElement('line', { class: 'baseline', x1: netSize.margin / 2, y1: base, x2: layout.width - netSize.margin / 2, y2: base }, svg);
  // An arc: the line drawn, and a wider one unpainted that takes the clicks.
  const arc = (cls, [x, yLeaf], label) => {
    const g = svgElement('g', { class: 'arc ' + cls, 'data-leaves': x + '-' + yLeaf, tabindex: 0, role: 'button', 'aria-label': label }, svg);
    svgElement('title', {}, g).textContent = label + ': click to remove';
    for (const part of ['hit', 'line']) svgElement('path', { class: part, d: arcPath(layout, top, x, yLeaf) }, g);
  };
  const named = (n) => leafName(layout.leaves[n - 1]) + ' (' + n + ')';
  for (const link of net.links) arc('link', link, 'link ' + link.map(named).join('\u2013'));
  for (const jump of net.jumps) arc('jump', jump, 'jump of ' + named(jump[0]) + ' to ' + named(jump[1]));
  for (const k of net.ones) {
    const x = layout.leaves[k - 1].x, from = top - netSize.radius;
    svgElement('line', { class: 'one-link', x1: x, y1: from, x2: x, y2: from - 14 }, svg);
    svgElement('circle', { class: 'one-link', cx: x, cy: from - 17, r: 3 }, svg);
  }
  for (const item of layout.nodes.values()) drawNode(svg, item, y(item));
}

function drawNode(svg, item, y) {
  const leaf = item.leaf !== undefined;
  const g = svgElement('g', { class: leaf ? 'leaf' : 'node', 'data-path': item.key }, svg);
  if (leaf) {
    g.setAttribute('data-leaf', item.leaf);
    g.setAttribute('tabindex', 0);
    g.setAttribute('role', 'button');
    g.setAttribute('aria-label', 'leaf ' + item.leaf + ': ' + leafName(item));
  }
  svgElement('circle', { cx: item.x, cy: y, r: netSize.radius }, g);
  const text = svgElement('text', { x: item.x, y: y + 5, 'text-anchor': 'middle' }, g);
  text.textContent = leaf ? leafText(item) : nodeSymbols[item.kind];
  if (leaf && !item.tree.u) text.setAttribute('font-style', 'italic');
  if (item.kind === 'neg') svgElement('line', { class: 'bar', x1: item.x - 5, y1: y - 9, x2: item.x + 5, y2: y - 9 }, g);
}

// Marks on the drawing: a switching's dropped premises, its cycle or its parts, the leaves missing.
function markNet(svg, layout, check, missing) {
  const edge = (key) => svg.querySelector(`line.edge[data-child="${key}"]`);
  const node = (key) => svg.querySelector(`g[data-path="${key}"]`);
  for (const [par, kept] of check.switching) {
    const item = layout.nodes.get(par.join('.'));
    if (item) item.children.forEach((c, i) => i + 1 !== kept && edge(c.key) && edge(c.key).classList.add('dropped'));
  }
  const cycle = check.cycle.map((p) => p.join('.'));
  cycle.forEach((key, i) => {
    const next = cycle[(i + 1) % cycle.length];
    if (node(key)) node(key).classList.add('cycle');
    const [a, b] = [layout.nodes.get(key), layout.nodes.get(next)];
    if (!a || !b) return;
    if (a.parent === b || b.parent === a) return edge(a.parent === b ? key : next).classList.add('cycle');
    for (const e of svg.querySelectorAll(`[data-leaves="${a.leaf}-${b.leaf}"], [data-leaves="${b.leaf}-${a.leaf}"]`)) e.classList.add('cycle');
  });
  const partOf = new Map();
  check.parts.forEach((part, i) => part.forEach((p) => partOf.set(p.join('.'), 'part' + (i % partColours))));
  for (const [key, colour] of partOf) {
    const item = layout.nodes.get(key);
    if (!item) continue;  // the top-level par, drawn as the baseline
    node(key).classList.add(colour);
    if (item.parent && partOf.get(item.parent.key) === colour) edge(key).classList.add(colour);
  }
  for (const e of svg.querySelectorAll('[data-leaves]')) {
    const colour = partOf.get(layout.leaves[Number(e.dataset.leaves.split('-')[0]) - 1].key);
    if (colour) e.classList.add(colour);
  }
  for (const n of missing) svg.querySelector(`g[data-leaf="${n}"]`).classList.add('missing');
}
