// Listings of long results and a phone's width (390×844), in the page_test.js browser: rows that show
// where each result differs, the whole result wrapped, every control within the screen.
'use strict';

module.exports = async function phoneTest(page, { pageUrl, check }) {
  await page.setViewport({ width: 390, height: 844 });
  const names = Array.from({ length: 30 }, (_, i) => 'x' + i);
  const line = '[ ' + names.join(' | ') + ' | ( ' + names.map((n) => '-' + n).join(' * ') + ' ) ]';
  await page.goto('about:blank');
  await page.goto(pageUrl + '?phone#' + encodeURIComponent(line));
  await page.waitForSelector('body[data-ready]');
  await page.$eval('#line', (e, l) => (e.value = l), line + ' | ' + line);
  await page.click('#start');  // a line that is neither: its message must not widen the page
  const errorWidth = await page.evaluate(() => document.documentElement.scrollWidth);
  // 12 atoms: every row wraps its whole result.
  await page.$eval('#line', (e) => (e.value = '[ x0 | x1 | x2 | x3 | x4 | x5 | ( -x0 * -x1 * -x2 * -x3 * -x4 * -x5 ) ]'));
  await page.click('#start');
  await page.keyboard.press('2');
  const small = await page.evaluate(() => [...document.querySelectorAll('#choices .row')].map((r) => {
    const result = r.querySelector('.result');
    return result.textContent === state.session.result(Number(r.dataset.index) + 1) && result.scrollHeight <= result.clientHeight &&
      r.getBoundingClientRect().right <= document.querySelector('#choices').getBoundingClientRect().right + 1;
  }));
  check(small.length === 6 && small.every(Boolean), 'at a phone\'s width the rows of 12 atoms wrap their whole results: ' + JSON.stringify(small));
  await page.$eval('#line', (e, l) => (e.value = l), line);
  await page.click('#start');
  await page.keyboard.press('2');
  const rows = await page.evaluate(() => [...document.querySelectorAll('#choices .row')].map((r) => ({
    shown: r.querySelector('.result').textContent, whole: state.session.result(Number(r.dataset.index) + 1),
    fits: r.getBoundingClientRect().right <= document.querySelector('#choices').getBoundingClientRect().right + 1,
  })));
  const distinct = (xs) => new Set(xs).size;
  check(rows.length > 5 && rows.every((r) => r.fits) && distinct(rows.map((r) => r.shown)) === distinct(rows.map((r) => r.whole)),
    'at a phone\'s width each row fits and shows where its result differs: ' + JSON.stringify(rows.slice(0, 2).map((r) => r.shown)));

  await page.hover('#choices .row[data-index="3"]');
  const detail = await page.$eval('#choice-detail', (e) => ({
    text: e.textContent, marked: e.querySelector('mark').textContent, wraps: e.scrollWidth <= e.clientWidth,
  }));
  const fourth = await page.evaluate(() => state.session.result(4));
  check(detail.text === '4) ' + fourth && detail.marked.length > 0 && detail.wraps, 'the hovered result is shown whole, wrapped, what differs marked: ' + JSON.stringify(detail.marked));

  const controls = await page.evaluate(() => [...document.querySelectorAll('button, input')]
    .filter((e) => e.offsetParent !== null)
    .map((e) => [e.id || e.textContent, Math.round(e.getBoundingClientRect().left), Math.round(e.getBoundingClientRect().right)]));
  const width = await page.evaluate(() => document.documentElement.scrollWidth);
  check(errorWidth <= 390 && width <= 390 && controls.every(([, left, right]) => left >= 0 && right <= 390),
    'at 390 px nothing is wider than the screen and every control is on it: ' + JSON.stringify([errorWidth, width, controls.filter(([, l, r]) => l < 0 || r > 390)]));
  await page.setViewport({ width: 1000, height: 900 });
};
