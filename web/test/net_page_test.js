// The page's proof-net view, driven in the page_test.js browser: linking by clicks and keys, the
// engine's verdict and its witness drawn, "Derive" replayed in the console program, jumps, "Show a
// net", and a phone's width.
'use strict';

const leaf = (n) => `#net [data-leaf="${n}"]`;

async function openNet(page, pageUrl, line) {
  await page.goto(pageUrl + '#' + encodeURIComponent(line));
  await page.reload();
  await page.waitForSelector('body[data-ready]');
  await page.click('#view-net');
  await page.waitForSelector('#net-view:not([hidden])');
}

async function link(page, pairs) {
  for (const [x, y] of pairs) {
    await page.click(leaf(x));
    await page.click(leaf(y));
  }
}

const netStatus = (page) => page.$eval('#net-status', (e) => [e.dataset.kind, e.textContent]);

// The console's answers for the moves: each rule's number, and the choice's when it had to ask.
const answers = (moves) => moves.flatMap((m) => (m.offered > 1 ? [String(m.rule), String(m.number)] : [String(m.rule)]));

module.exports = async function netPageTest(page, { pageUrl, check, consoleRun, derivationText }) {
  // The README's first proof, [ a | b | ( -a * -b ) ]: a to -a by clicks, b to -b by keys.
  const first = '[ a | b | ( -a * -b ) ]';
  await openNet(page, pageUrl, first);
  await link(page, [[1, 3]]);
  const half = await netStatus(page);
  check(half[0] === 'incomplete' && half[1].includes('b (2)') && half[1].includes('-b (4)') &&
    await page.$eval('#derive', (b) => b.disabled), 'a net half linked says what is missing: ' + JSON.stringify(half));
  // From -a (3), focused by its click: b (2) picked, then -b (4).
  for (const key of ['ArrowLeft', 'Enter', 'ArrowRight', 'ArrowRight', 'Enter']) await page.keyboard.press(key);
  const whole = await netStatus(page);
  check(whole[0] === 'correct' && (await page.$$('#net g.link')).length === 2, 'the README\'s first structure linked by clicks and keys is a proof net: ' + JSON.stringify(whole));
  await page.keyboard.press('d');
  const steps = await page.evaluate(() => state.session.history());
  const moves = await page.evaluate(() => state.net.derived);
  const replayed = consoleRun([first, ...answers(moves), 'n', 'quit']).out;
  check(await page.evaluate(() => state.session.isDone()) && await page.$$eval('#derivation svg text', (t) => t.length) > 0 &&
    replayed.includes('Done.\n\n' + derivationText(steps)), 'Derive gives a derivation, drawn, that the console replays to Done.');

  // [ ( a * b ) | ( -a * -b ) ] linked a to -a and b to -b: the switching's cycle, in red.
  await openNet(page, pageUrl, '[ ( a * b ) | ( -a * -b ) ]');  // read as [ ( -a * -b ) | ( a * b ) ]
  await link(page, [[1, 3], [2, 4]]);
  const cycle = await page.evaluate(() => ({
    kind: document.querySelector('#net-status').dataset.kind,
    edges: [...document.querySelectorAll('#net line.edge.cycle')].map((e) => e.dataset.child).sort(),
    links: [...document.querySelectorAll('#net g.link')].every((p) => p.classList.contains('cycle')),
  }));
  check(cycle.kind === 'cycle' && JSON.stringify(cycle.edges) === '["1.1","1.2","2.1","2.2"]' && cycle.links &&
    await page.$eval('#derive', (b) => b.disabled), 'a wrong linking shows its switching\'s cycle: ' + JSON.stringify(cycle));

  // [ -a | -b | a | b ] linked: the switching falls apart, each part its colour.
  await openNet(page, pageUrl, '[ -a | -b | a | b ]');
  await link(page, [[1, 3], [2, 4]]);
  const parts = await page.$$eval('#net g.leaf', (gs) => gs.map((g) => (g.className.baseVal.match(/part\d/) || [''])[0]));
  check((await netStatus(page))[0] === 'apart' && parts[0] === parts[2] && parts[1] === parts[3] && parts[0] && parts[1] && parts[0] !== parts[1],
    'a net that falls apart colours its parts: ' + JSON.stringify(parts));

  // [ a | -a | bot ] with the bot hung from a, then derived.
  await openNet(page, pageUrl, '[ a | -a | bot ]');  // read as [ -a | a | bot ]
  await link(page, [[1, 2]]);
  const bot = await netStatus(page);
  await link(page, [[3, 2]]);
  const hung = await netStatus(page);
  check(bot[0] === 'incomplete' && bot[1].includes('\u22a5 (3)') && hung[0] === 'correct' && (await page.$$('#net g.jump')).length === 1,
    'a bot unattached is missing, and hung from a by a jump the net is accepted: ' + JSON.stringify([bot, hung]));
  await page.click('#derive');
  check(await page.evaluate(() => state.session.isDone()), 'the net with a jump is derived');
  // A click on the arc itself: the top of its middle.
  const arc = await page.$eval('#net g.jump', (p) => { const r = p.getBoundingClientRect(); return [r.x + r.width / 2, r.y + 1]; });
  await page.mouse.click(arc[0], arc[1]);
  check((await netStatus(page))[0] === 'incomplete', 'a click on the jump removes it');

  // "Show a net": the prover's links, a proof net.
  await openNet(page, pageUrl, '[ a | b | 1 | ( -a * -b * bot ) ]');
  await page.click('#show-net');
  await page.waitForFunction(() => document.querySelector('#net-status').dataset.kind === 'correct', { timeout: 30000 }).catch(() => {});
  const shown = await page.evaluate(() => ({ kind: document.querySelector('#net-status').dataset.kind, net: state.net && state.net.links.length }));
  check(shown.kind === 'correct' && shown.net === 2, '"Show a net" fills in a proof net: ' + JSON.stringify(shown));

  // A phone: nothing wider than the screen but the drawing, which scrolls in its box.
  await page.setViewport({ width: 390, height: 844 });
  const classic = '[ ( A * -B ) | ( B * -A ) | ( B * -C ) | ( C * -B ) | ( [ -A | C ] * [ -C | A ] ) ]';
  await openNet(page, pageUrl, classic);
  const widths = await page.evaluate(() => {
    const net = document.documentElement.scrollWidth, box = document.querySelector('#net-box');
    const scrolls = box.scrollWidth > box.clientWidth;
    document.querySelector('#view-rules').click();
    return { net, rules: document.documentElement.scrollWidth, scrolls };
  });
  check(widths.net <= 390 && widths.rules <= 390 && widths.scrolls, 'at a phone\'s width only the net\'s drawing is wider, inside its box: ' + JSON.stringify(widths));
  await page.setViewport({ width: 1000, height: 900 });
};
