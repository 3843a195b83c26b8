// The drawing as a proof grows, in the page_test.js browser: a step adds a row, a 500-atom derivation
// followed to its end with no long frame, a pasted structure of 100,000 atoms.
'use strict';

async function open(page, pageUrl, line) {
  await page.goto('about:blank');  // a new load, not a change of the hash
  await page.goto(pageUrl + '?drawing#' + encodeURIComponent(line));
  await page.waitForSelector('body[data-ready]');
}

module.exports = async function drawingTest(page, { pageUrl, check }) {
  // A step adds a row: the rows drawn stay the same elements.
  await open(page, pageUrl, '[ a | b | ( -a * -b ) ]');
  const kept = await page.evaluate(() => {
    const first = document.querySelector('#derivation [data-step="0"]');
    document.querySelector('#rules [data-rule="2"]').click();
    document.querySelector('#choices .row').click();
    return document.querySelector('#derivation [data-step="0"]') === first &&
      document.querySelectorAll('#derivation [data-step]').length === 2;
  });
  check(kept, 'a step adds a row to the derivation drawn, the rows drawn kept');

  // A chain of 502 atoms, its 751 steps followed to 1, the longest gap between frames measured.
  const links = Array.from({ length: 250 }, (_, i) => `( -x${i} * x${i + 1} )`);
  await open(page, pageUrl, '[ x0 | ' + links.join(' | ') + ' | -x250 ]');
  await page.$eval('#limit', (e) => (e.value = '60'));
  await page.click('#prove');
  await page.waitForSelector('#follow', { visible: true, timeout: 90000 });
  const followed = await page.evaluate(async () => {
    const began = performance.now();
    let longest = 0, last = began;
    document.querySelector('#all-moves').click();
    longest = performance.now() - last;
    while (state.found) {
      await new Promise((r) => requestAnimationFrame(r));
      longest = Math.max(longest, performance.now() - last);
      last = performance.now();
    }
    return { seconds: (performance.now() - began) / 1000, longest, steps: state.session.stepCount(), done: state.session.isDone() };
  });
  console.log(`followed ${followed.steps} steps in ${followed.seconds.toFixed(2)} s, the longest frame ${followed.longest.toFixed(0)} ms`);
  check(followed.done && followed.seconds < 5 && followed.longest < 100,
    'a 500-atom derivation is followed to its end within 5 s, no frame over 100 ms: ' + JSON.stringify(followed));

  // A pasted structure of 100,000 atoms is laid out within 2 s, and the page answers a key after it.
  const huge = '[ ' + Array.from({ length: 50000 }, (_, i) => `y${i} | -y${i}`).join(' | ') + ' ]';
  const laid = await page.evaluate(async (line) => {
    const began = performance.now();
    document.querySelector('#line').value = line;
    document.querySelector('#start').click();
    await new Promise((r) => requestAnimationFrame(() => setTimeout(r)));
    const started = performance.now() - began;
    const key = performance.now();
    document.dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape' }));
    await new Promise((r) => requestAnimationFrame(() => setTimeout(r)));
    return { started, key: performance.now() - key, width: document.documentElement.scrollWidth };
  }, huge);
  check(laid.started < 2000 && laid.key < 500 && laid.width <= 1000,
    'a structure of 100,000 atoms is laid out within 2 s, keys answered, nothing wider than the page: ' + JSON.stringify(laid));
};
