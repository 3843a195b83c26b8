// The proof in progress, driven in the page_test.js browser: Prove continues the steps made, the link
// and the browser's storage keep the proof, broken links, undo and redo, and the smaller faults (the
// verdict's lines, the double click, the digits, the bar under a mark, the dead end, the limit field).
'use strict';
const fs = require('fs');
const path = require('path');
const darkPixels = require('./pixels.js');

const text = (page, selector) => page.$eval(selector, (e) => e.textContent);
const steps = (page) => page.evaluate(() => state.session.history().length);

async function open(page, pageUrl, hash) {
  await page.goto('about:blank');  // a new load, not a change of the hash
  await page.goto(pageUrl + '?work#' + hash);
  await page.waitForSelector('body[data-ready]');
}

async function typeLine(page, line) {
  await page.$eval('#line', (e, l) => (e.value = l), line);
  await page.click('#start');
}

const proved = (page) => page.waitForFunction(() => !document.querySelector('#verdict').textContent.startsWith('Searching'), { timeout: 30000 });

// Dark pixels (sum of channels under 200) in the top third of the part's box, as shot.
async function darkOnTop(page, selector) {
  const box = await (await page.$(selector)).boundingBox();
  const png = await page.screenshot({ clip: { x: box.x, y: box.y, width: box.width, height: box.height / 3 } });
  return darkPixels(page, 'data:image/png;base64,' + png.toString('base64'));
}

module.exports = async function workTest(page, { pageUrl, check }) {
  // Prove from a step made by hand: the derivation found continues it.
  const line = '[ a | b | ( -a * -b ) ]';
  await open(page, pageUrl, encodeURIComponent(line));
  for (const key of ['2', '1', 'Enter']) await page.keyboard.press(key);
  const made = await page.evaluate(() => state.session.history()[1][1]);
  await page.keyboard.press('p');
  await page.waitForSelector('#follow', { visible: true, timeout: 30000 });
  const kept = await page.evaluate(() => state.session.history());
  await page.click('#all-moves');
  const whole = await page.evaluate(() => state.session.history());
  check(kept.length === 2 && whole[1][1] === made && await text(page, '#status') === 'Done.', 'Prove continues the step made by hand to 1');

  // The link holds the steps; a new load of it opens on the same proof, as does the storage without a link.
  await page.waitForFunction(() => location.hash.split(',').length === state.moves.length);  // kept every 100 ms
  const link = await page.evaluate(() => location.hash);
  await open(page, pageUrl, link.slice(1));
  const linked = await page.evaluate(() => state.session.history());
  await page.goto(pageUrl + '?stored');
  await page.waitForSelector('body[data-ready]');
  const stored = await page.evaluate(() => state.session.history());
  check(link.includes(';') && JSON.stringify(linked) === JSON.stringify(whole) && JSON.stringify(stored) === JSON.stringify(whole),
    'the link and the storage keep the proof: ' + link);

  // Undo, redo, and a click on the line's structure in the derivation.
  await page.keyboard.press('z');
  const undone = await steps(page);
  await page.keyboard.press('y');
  const redone = await steps(page);
  const svg = await (await page.$('#derivation svg')).boundingBox();
  await page.mouse.click(svg.x + svg.width / 3, svg.y + svg.height - 12);
  const back = await steps(page);
  await page.click('#redo');
  check(undone === whole.length - 1 && redone === whole.length && back === 1 && await steps(page) === 2,
    'undo, redo, and a click on the derivation\'s first structure goes back to it: ' + JSON.stringify([undone, redone, back]));

  // A step made while the search runs is kept.
  await page.evaluate(() => {
    document.querySelector('#prove').click();
    document.querySelector('#rules [data-rule="1"]').click();
  });
  await proved(page);
  check(await steps(page) === 3 && (await text(page, '#verdict')).includes('the steps made since are kept') &&
    await page.$eval('#follow', (e) => e.hidden), 'a step made during the search is kept, the verdict not followed');

  // Links whose steps do not replay, broken percent-encoding, a new address in the same tab.
  await open(page, pageUrl, encodeURIComponent(line) + ';2.9');
  check((await text(page, '#status')).includes('do not replay') && await steps(page) === 1, 'a link whose steps do not replay opens on its line');
  for (const broken of ['%E0%A4%A', '%']) {
    await open(page, pageUrl, broken);
    check((await text(page, '#line-error')).includes('percent-encoding is broken'), 'a broken link says so: #' + broken);
  }
  await page.evaluate(() => (location.hash = encodeURIComponent('[ c | -c ]')));
  await page.waitForFunction(() => document.querySelector('#structure').textContent === '[ c | c ]');
  check(true, 'a new address typed in the tab is followed');

  // The verdict's lines, each on its own.
  await typeLine(page, '[ a | b ]');
  await page.click('#prove');
  await proved(page);
  const rendered = await page.$eval('#verdict', (e) => e.innerText.split('\n'));
  check(rendered.length >= 2 && rendered[0] === 'not derivable', 'the verdict and its reason on lines of their own: ' + JSON.stringify(rendered));
  await page.keyboard.press('5');
  check(await page.$eval('#prover', (e) => e.hidden), 'a step by hand takes away the verdict of the structure before it');

  // A double click applies the instance shown selected before it.
  await typeLine(page, '[ a | ( -a * b ) | ( -a * c ) | ( -a * d ) ]');
  await page.keyboard.press('2');
  const a = await (await page.$('#structure [data-path="1"]')).boundingBox();
  await page.mouse.click(a.x + a.width / 2, a.y + a.height / 2);
  const shown = await page.evaluate(() => [state.selected, state.session.result(state.selected + 1)]);
  await page.mouse.click(a.x + a.width / 2, a.y + a.height / 2, { count: 2 });
  check(await page.evaluate(() => state.session.current()) === shown[1], 'a double click applies instance ' + (shown[0] + 1) + ', shown selected');

  // Digits after an invalid number start afresh; the bar of a marked negated atom shows.
  await typeLine(page, line);
  for (const key of ['2', '5', 'Enter', '1']) await page.keyboard.press(key);
  check(await text(page, '#status') === 'Instance 1' && await page.evaluate(() => state.selected) === 0, 'digits after an invalid number start a new one');
  await page.hover('#choices .row[data-index="0"]');
  const bars = [await darkOnTop(page, '#structure [data-path="3.1"]'), await darkOnTop(page, '#structure [data-path="1"]')];
  check(bars[0] > 8 && bars[1] < bars[0] / 4, 'a marked -a shows its bar, a marked a none: ' + JSON.stringify(bars));

  // A dead end: the hint, and the flat form one click away.
  await typeLine(page, '[ [ -a | -b ] | ( a * b ) ]');
  await page.keyboard.press('1');
  const hint = await text(page, '#hint-text');
  await page.click('#flat-start');
  check(hint.includes('backtrack') && hint.includes('flat form') && await text(page, '#structure') === '[ a | b | ( a * b ) ]',
    'a dead end hints at backtracking and the flat form: ' + JSON.stringify(hint));

  // "1 step left".
  await typeLine(page, line);
  await page.click('#prove');
  await page.waitForSelector('#follow', { visible: true, timeout: 30000 });
  while (await page.evaluate(() => state.found && state.found.length > 1)) await page.click('#next-move');
  check((await text(page, '#status')).endsWith('; 1 step left.'), 'one step left is said so: ' + await text(page, '#status'));

  // The limit field: refused at 0 or empty, kept within an hour; a new line during a search.
  for (const limit of ['0', '']) {
    await page.$eval('#limit', (e, v) => (e.value = v), limit);
    await page.click('#prove');
    check(await text(page, '#verdict') === 'The time limit must be a number of seconds from 1 to 3600.' &&
      !await page.evaluate(() => state.searching), 'a limit of ' + JSON.stringify(limit) + ' is refused');
  }
  const hard = fs.readFileSync(path.join(__dirname, 'long_search.txt'), 'utf8').trim();
  await typeLine(page, hard);
  await page.$eval('#limit', (e) => (e.value = '3000000'));
  await page.click('#prove');
  const clamped = [await text(page, '#verdict'), await page.$eval('#limit', (e) => e.value)];
  await typeLine(page, line);
  check(clamped[0] === 'Searching (at most 3600 s) ...' && clamped[1] === '3600' && !await page.$eval('#prove', (b) => b.disabled),
    'a limit is kept within an hour, and a new line during the search leaves Prove usable: ' + JSON.stringify(clamped));
  await page.$eval('#limit', (e) => (e.value = '10'));

  // Nesting: 999 levels proved, 1,900 refused by the prover with a word.
  const nested = (n) => '( 1 * '.repeat(n - 1) + '[ a | -a ]' + ' )'.repeat(n - 1);
  const verdicts = [];
  for (const depth of [999, 1900]) {
    await typeLine(page, nested(depth));
    await page.click('#prove');
    await proved(page);
    verdicts.push((await text(page, '#verdict')).slice(0, 120));
  }
  check(verdicts[0] === 'derivable' && verdicts[1].startsWith('The prover cannot read this structure:'), 'deep nesting: ' + JSON.stringify(verdicts));
  await require('./drawing_test.js')(page, { pageUrl, check });
  await require('./phone_test.js')(page, { pageUrl, check });
  await require('./help_test.js')(page, { pageUrl, check });
};
