// The prover's verdict first and its derivation after, in the page_test.js browser: what the page
// shows between the two, a derivation not built in time, and a new search, Cancel or a new line
// while the derivation is built.
'use strict';

const text = (page, selector) => page.$eval(selector, (e) => e.textContent);

async function open(page, pageUrl, line) {
  await page.goto('about:blank');  // a new load, not a change of the hash
  await page.goto(pageUrl + '?prover#' + encodeURIComponent(line));
  await page.waitForSelector('body[data-ready]');
}

// What the prover's part of the page shows, each time it changes, until the moves can be followed
// or the derivation is no longer built: [verdict, building (when shown), follow shown].
function watchProver(page) {
  return page.evaluate(() => new Promise((resolve) => {
    const shown = [];
    const snapshot = () => [$('verdict').textContent, $('building').hidden ? null : $('building').textContent, !$('follow').hidden];
    const observer = new MutationObserver(() => {
      const now = snapshot();
      if (JSON.stringify(now) !== JSON.stringify(shown[shown.length - 1])) shown.push(now);
      if (now[2] || (!state.searching && !state.building)) {
        observer.disconnect();
        resolve(shown);
      }
    });
    observer.observe($('prover'), { subtree: true, childList: true, characterData: true, attributes: true });
  }));
}

const building = (page, seconds) => page.waitForFunction((s) => !$('building').hidden &&
  $('building').textContent === `Building the derivation (at most ${s} s) ...`, { timeout: 30000 }, seconds);

module.exports = async function proverTest(page, { pageUrl, check }) {
  // A small derivable structure: the verdict is shown alone, with the derivation being built, before
  // its moves can be followed.
  await open(page, pageUrl, '[ a | b | ( -a * -b ) ]');
  const watched = watchProver(page);
  await page.click('#prove');
  const shown = await watched;
  check(JSON.stringify(shown) === JSON.stringify([['Searching (at most 10 s) ...', null, false],
    ['derivable', 'Building the derivation (at most 10 s) ...', false], ['derivable', null, true]]),
  'the verdict comes first, then its derivation: ' + JSON.stringify(shown));

  // The wide par of 2,000 pairs: decided in milliseconds, its derivation numbered in far more than
  // a second. While it is built, Prove is usable, and a new search replaces it; one of 1 s says its
  // derivation was not built. Were the first build not replaced, its 10 s would come first.
  const names = Array.from({ length: 2000 }, (_, i) => 'x' + i);
  await open(page, pageUrl, '[ ' + names.join(' | ') + ' | ( ' + names.map((n) => '-' + n).join(' * ') + ' ) ]');
  await page.click('#prove');
  await building(page, 10);
  const during = [await text(page, '#verdict'), await page.$eval('#prove', (b) => b.disabled), await page.$eval('#cancel', (b) => b.hidden)];
  await page.$eval('#limit', (e) => (e.value = '1'));
  await page.click('#prove');
  await building(page, 1);
  await page.waitForFunction(() => !state.building, { timeout: 8000 });
  const late = [await text(page, '#verdict'), await page.$eval('#building', (e) => e.hidden), await page.$eval('#follow', (e) => e.hidden)];
  check(JSON.stringify(during) === JSON.stringify(['derivable', false, false]) &&
    JSON.stringify(late) === JSON.stringify(['derivable\nits derivation was not built: the time limit of 1 s ran out', true, true]),
  'the verdict of the wide par at once, Prove usable while its derivation is built, and a derivation not built in time: ' + JSON.stringify([during, late]));

  // Cancel stops the derivation, the verdict kept; a step by hand (undo) stops it with the verdict;
  // a new line stops it too, and its search runs.
  await page.$eval('#limit', (e) => (e.value = '10'));
  await page.click('#prove');
  await building(page, 10);
  await page.click('#cancel');
  const cancelled = [await text(page, '#verdict'), await text(page, '#building'), await page.$eval('#cancel', (b) => b.hidden)];
  await page.click('#prove');
  await building(page, 10);
  await page.keyboard.press('z');
  const undone = [await page.$eval('#prover', (e) => e.hidden), await page.evaluate(() => state.building)];
  await page.click('#prove');
  await building(page, 10);
  await page.$eval('#line', (e) => (e.value = '[ a | -a ]'));
  await page.click('#start');
  const dropped = [await page.$eval('#prover', (e) => e.hidden), await page.evaluate(() => state.building)];
  await page.keyboard.press('p');
  await page.waitForSelector('#follow', { visible: true, timeout: 30000 });
  await page.click('#all-moves');
  check(JSON.stringify(cancelled) === JSON.stringify(['derivable', 'Cancelled: the derivation was not built.', true]) &&
    JSON.stringify(undone) === JSON.stringify([true, false]) && JSON.stringify(dropped) === JSON.stringify([true, false]) &&
    await text(page, '#status') === 'Done.',
  'Cancel stops the derivation and keeps the verdict, a step stops both, a new line stops it and is proved: ' + JSON.stringify([cancelled, undone, dropped]));
};
