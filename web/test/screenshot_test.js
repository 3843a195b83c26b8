// A proof in progress, as the README shows it, shot in the page_test.js browser; the picture must
// not be blank.
'use strict';
const fs = require('fs');

module.exports = async function screenshotTest(page, { pageUrl, check, screenshotFile }) {
  await page.goto(pageUrl + '#' + encodeURIComponent('[ a | b | 1 | ( -a * -b * bot ) ]'));
  await page.reload();
  await page.waitForSelector('body[data-ready]');
  for (const key of ['2', '2', 'Enter', '2']) await page.keyboard.press(key);
  await page.hover('#choices .row[data-index="0"]');
  const png = await page.screenshot({ fullPage: false });
  if (screenshotFile) fs.writeFileSync(screenshotFile, png);
  const colours = await page.evaluate(async (data) => {
    const image = new Image();
    image.src = 'data:image/png;base64,' + data;
    await image.decode();
    const canvas = document.createElement('canvas');
    canvas.width = image.width;
    canvas.height = image.height;
    const context = canvas.getContext('2d');
    context.drawImage(image, 0, 0);
    const pixels = context.getImageData(0, 0, image.width, image.height).data;
    const seen = new Set();
    let dark = 0;
    for (let i = 0; i < pixels.length; i += 4) {
      seen.add((pixels[i] << 16) | (pixels[i + 1] << 8) | pixels[i + 2]);
      if (pixels[i] + pixels[i + 1] + pixels[i + 2] < 200) ++dark;
    }
    return { distinct: seen.size, dark: dark / (pixels.length / 4) };
  }, png.toString('base64'));
  check(colours.distinct > 20 && colours.dark > 0.005, 'the screenshot is not blank: ' + JSON.stringify(colours));
};
