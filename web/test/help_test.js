// The help's examples, the connectives' toggle, and the derivation as PNG and for print, in the
// page_test.js browser.
'use strict';
const darkPixels = require('./pixels.js');

module.exports = async function helpTest(page, { pageUrl, check }) {
  await page.goto('about:blank');
  await page.goto(pageUrl + '?help');
  await page.waitForSelector('body[data-ready]');
  await page.click('#help summary');
  const examples = await page.$$eval('#help [data-example]', (bs) => bs.map((b) => b.dataset.example));
  await page.click('#help [data-example="[ a | ( -a * b ) ]"]');
  check(examples.length >= 8 && await page.$eval('#structure', (e) => e.textContent) === '[ a | ( a * b ) ]',
    'the help\'s examples start their proofs in a click: ' + examples.length);

  // The toggle: ⊗ and ⅋, and a⊥ without the bar; the derivation drawn so too.
  await page.click('#symbols');
  const shown = await page.evaluate(() => [document.querySelector('#structure').textContent,
    document.querySelectorAll('#structure .neg.dual').length, [...document.querySelectorAll('#derivation text')].map((t) => t.textContent).join(' / ')]);
  await page.click('#symbols');
  check(shown[0] === '( a \u214b ( a\u22a5 \u2297 b ) )' && shown[1] === 1 && shown[2].includes('a\u22a5 \u2297 b') &&
    await page.$eval('#structure', (e) => e.textContent) === '[ a | ( a * b ) ]', 'the toggle shows \u2297, \u214b and a\u22a5, and back: ' + JSON.stringify(shown));

  // The PNG: the engine's drawing painted at its size, not blank.
  await page.keyboard.press('2');
  const png = await page.evaluate(async () => {
    const { blob, width, height } = await derivationPng();
    const svg = new DOMParser().parseFromString(state.session.svg(), 'image/svg+xml').documentElement;
    return { type: blob.type, width, height, svg: [Number(svg.getAttribute('width')), Number(svg.getAttribute('height'))], url: URL.createObjectURL(blob) };
  });
  png.dark = await darkPixels(page, png.url);
  delete png.url;
  check(png.type === 'image/png' && png.width === png.svg[0] && png.height === png.svg[1] && png.dark > 50, 'the PNG is the .svg painted: ' + JSON.stringify(png));

  // Print: only the engine's drawing shows; the PDF is made.
  await page.evaluate(() => {
    window.print = () => {};
    document.querySelector('#print-pdf').click();
  });
  await page.emulateMediaType('print');
  const printed = await page.evaluate(() => ({
    same: ((drawn, engine) => drawn.textContent === engine.textContent && drawn.getAttribute('viewBox') === engine.getAttribute('viewBox'))(
      document.querySelector('#print-box svg'), new DOMParser().parseFromString(state.session.svg(), 'image/svg+xml').documentElement),
    drawn: document.querySelector('#print-box svg').getBoundingClientRect().width > 0,
    controls: [...document.querySelectorAll('button, input')].filter((e) => e.offsetParent !== null).length,
  }));
  const pdf = await page.pdf();
  await page.emulateMediaType(null);
  check(printed.same && printed.drawn && printed.controls === 0 && pdf.subarray(0, 5).toString() === '%PDF-',
    'printing shows the .svg alone, and makes a PDF: ' + JSON.stringify(printed));
};
