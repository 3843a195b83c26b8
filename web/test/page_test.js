// The page in headless Chromium (Debian's), opened from file://: typing, proving by clicking and by
// the keyboard, the derivation and the downloads against the console program's, the prover's Worker,
// a link, the rules' buttons against the console's menu, a listing of a thousand instances, a
// screenshot (screenshot_test.js), the proof-net view (net_page_test.js), the proof in progress
// (work_test.js), the verdict before its derivation (prover_test.js).
//   node web/test/page_test.js SITE_FOLDER QUILLET_BINARY [--screenshot PNG]
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const { execFileSync } = require('child_process');
const puppeteer = require('puppeteer-core');

const [site, quillet] = process.argv.slice(2, 4).map((p) => path.resolve(p));
const screenshotAt = process.argv.indexOf('--screenshot');
const screenshotFile = screenshotAt > 0 ? path.resolve(process.argv[screenshotAt + 1]) : null;
const pageUrl = 'file://' + path.join(site, 'index.html');

const failures = [];
function check(condition, what) {
  if (!condition) failures.push(what);
  console.log((condition ? 'ok   ' : 'FAIL ') + what);
}

// The console program's output for these lines typed, and the files it wrote.
function consoleRun(lines, args = []) {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'quillet-console-'));
  const out = execFileSync(quillet, args, { cwd: folder, input: lines.join('\n') + '\n', encoding: 'utf8' });
  const files = {};
  for (const f of fs.readdirSync(folder)) files[f] = fs.readFileSync(path.join(folder, f), 'utf8');
  fs.rmSync(folder, { recursive: true });
  return { out, files };
}

// The derivation as the console prints it, from the page's steps.
const derivationText = (steps) =>
  steps.map((s, i) => '\t' + s[1] + (i === 0 ? '\n\n' : '\n' + s[0] + '\t----------\n')).reverse().join('') + '\n';

async function waitDownload(folder, name) {
  const file = path.join(folder, name);
  for (let i = 0; i < 100 && !fs.existsSync(file); ++i) await new Promise((r) => setTimeout(r, 50));
  return fs.existsSync(file) ? fs.readFileSync(file, 'utf8') : '';
}

async function main() {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'quillet-chromium-'));
  const downloads = fs.mkdtempSync(path.join(os.tmpdir(), 'quillet-downloads-'));
  const browser = await puppeteer.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    headless: true,
    args: ['--headless', '--no-sandbox', '--disable-gpu', '--disable-background-networking', '--disable-component-update',
      '--disable-sync', '--no-first-run', `--user-data-dir=${profile}`],
    userDataDir: profile,
  });
  try {
    const page = await browser.newPage();
    await page.setViewport({ width: 1000, height: 900 });
    const errors = [];
    page.on('pageerror', (e) => errors.push(e.message + ' ' + (e.stack || '').slice(0, 600)));
    const cdp = await page.createCDPSession();
    await cdp.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads });

    // Load: from navigation to the engine ready, the fastest of three loads (the machine is shared).
    const loads = [];
    for (let i = 0; i < 3; ++i) {
      await page.goto(pageUrl + '?' + i);
      await page.waitForSelector('body[data-ready]');
      loads.push(await page.$eval('body', (b) => Number(b.dataset.ready)));
    }
    console.log(`page usable ${loads.join(', ')} ms after navigation began`);
    check(Math.min(...loads) < 1000, 'the page is usable within 1 s');

    // A line that is neither a structure nor a formula: where it went wrong.
    await page.type('#line', '[ a | b ( -a * -b ) ]');
    await page.click('#start');
    const error = await page.$eval('#line-error', (e) => (e.hidden ? '' : e.textContent));
    check(error.includes('column 9') && error.includes("^ column 9: expected '|' or ']'"), 'a bad line shows its column: ' + JSON.stringify(error));

    // The first proof of the README: by clicks on the listing, on the structure, and by keys.
    await page.$eval('#line', (e) => (e.value = ''));
    const line = '[ a | b | ( -a * -b ) ]';
    await page.type('#line', line + '\n');
    await page.waitForSelector('#proof:not([hidden])');
    check((await page.$eval('#structure', (e) => e.textContent)) === '[ a | b | ( a * b ) ]' &&
      (await page.$$('#structure .neg')).length === 2, 'the structure is drawn, the negated atoms with a bar');
    check(decodeURIComponent(await page.evaluate(() => location.hash.slice(1))) === line, 'the URL holds the structure');

    await page.click('#rules [data-rule="2"]');
    const listed = await page.$$eval('#choices .row .result', (items) => items.map((i) => i.textContent));
    const console2 = consoleRun([line, '2']).out;
    check(listed.length === 2 && listed.every((r, i) => console2.includes(`\n\n${i + 1}) ${r}`)), 'the dlis listing is the console\'s: ' + JSON.stringify(listed));
    await page.hover('#choices .row[data-index="0"]');
    const marked = await page.$$eval('#structure .moves', (parts) => parts.map((p) => p.dataset.path));
    check(JSON.stringify(marked) === '["1","3.1"]', 'hovering the first instance marks what it moves: ' + JSON.stringify(marked));
    // On the structure: a click on b (element 2) selects the instance moving it, a double click applies it.
    await page.click('#structure [data-path="2"]');
    check((await page.$eval('#choices .row.selected', (e) => e.dataset.index)) === '1', 'a click on b selects the instance that moves b');
    await page.click('#choices .row[data-index="0"]');  // after all, the first: a on its way to -a
    await page.click('#rules [data-rule="1"]');     // ai: the only instance applies at once
    await page.keyboard.press('2');                 // dlis again, from the keyboard
    const only = await page.$eval('#status', (e) => e.textContent);
    await page.keyboard.press('1');
    const status = await page.$eval('#status', (e) => e.textContent);
    await page.keyboard.press('4');
    check(await page.$eval('#status', (e) => e.textContent) === 'Done.', 'Done when the structure is 1 (statuses ' + JSON.stringify([only, status]) + ')');
    const answers = [line, '2', '1', '1', '2', '1', '4', 'y', 'quit'];
    const consoleProof = consoleRun(answers, ['--svg']);
    const steps = await page.evaluate(() => state.session.history());
    check(consoleProof.out.includes('Done.\n\n' + derivationText(steps) + 'Do you want'), 'the derivation is the console\'s');
    check(await page.$$eval('#derivation svg text', (t) => t.length) > 0, 'the derivation is drawn');
    await page.click('#download-tex');
    await page.click('#download-svg');
    check(await waitDownload(downloads, 'proof.tex') === consoleProof.files['proof1.tex'], 'the .tex downloaded is the console\'s, byte for byte');
    check(await waitDownload(downloads, 'proof.svg') === consoleProof.files['proof1.svg'], 'the .svg downloaded is the console\'s, byte for byte');
    await page.keyboard.press('5');
    check((await page.$eval('#structure', (e) => e.textContent)) === '( 1 * 1 )', 'backtrack (5) undoes the last step');
    await page.keyboard.press('3');
    check(await page.$eval('#status', (e) => e.textContent) === 'There are no instances of this rule.', 'a rule without instances says so');

    // A formula: its structure, drawn.
    await page.$eval('#line', (e) => (e.value = ''));
    await page.type('#line', 'a -o a\n');
    check(await page.$eval('#status', (e) => e.textContent) === 'The formula as a structure: [ -a  | a ]' &&
      (await page.$eval('#structure', (e) => e.textContent)) === '[ a | a ]', 'a formula is read in the linear-logic notation');

    // The prover in its Worker, on the classic problem, compared with `quillet prove`.
    const classic = '[ ( A * -B ) | ( B * -A ) | ( B * -C ) | ( C * -B ) | ( [ -A | C ] * [ -C | A ] ) ]';
    await page.$eval('#line', (e) => (e.value = ''));
    await page.type('#line', classic + '\n');
    await page.click('#prove');
    await page.waitForFunction(() => !document.querySelector('#verdict').textContent.startsWith('Searching'), { timeout: 30000 });
    const verdict = await page.$eval('#verdict', (e) => e.textContent);
    let native = '';
    try {
      native = execFileSync(quillet, ['prove', classic], { encoding: 'utf8' });
    } catch (e) {
      native = e.stdout;
    }
    check(native.startsWith(verdict.split('\n')[0] + '\n') && native.includes(verdict), 'the prover\'s verdict and reason are quillet prove\'s: ' + JSON.stringify(verdict));

    const derivable = '[ a | b | 1 | ( -a * -b * bot ) ]';
    await page.$eval('#line', (e) => (e.value = ''));
    await page.type('#line', derivable + '\n');
    await page.keyboard.press('p');
    await page.waitForSelector('#follow', { visible: true, timeout: 30000 });
    await page.click('#next-move');
    await page.click('#all-moves');
    check(await page.$eval('#status', (e) => e.textContent) === 'Done.', 'the prover\'s derivation, followed, reaches 1');
    const proved = await page.evaluate(() => state.session.history());
    const nativeProof = execFileSync(quillet, ['prove', derivable], { encoding: 'utf8' });
    check(nativeProof === 'derivable\n' + derivationText(proved), 'the derivation followed is quillet prove\'s');

    // A search that runs long is cancelled, and the page stays responsive meanwhile. The structure
    // (long_search.txt, the fourth of prove_bench's derivable row at 500 atoms) is one that
    // `quillet prove` leaves undecided after 3 s.
    const hard = fs.readFileSync(path.join(__dirname, 'long_search.txt'), 'utf8').trim();
    await page.$eval('#line', (e, text) => (e.value = text), hard);
    await page.click('#start');
    await page.$eval('#limit', (e) => (e.value = '60'));
    await page.click('#prove');
    const t0 = Date.now();
    await page.evaluate(() => document.title);
    const responsive = Date.now() - t0;
    const searching = await page.$eval('#verdict', (e) => e.textContent);
    await page.click('#cancel');
    const afterCancel = await page.$eval('#verdict', (e) => e.textContent);
    check(searching.startsWith('Searching') && afterCancel === 'Cancelled.' && responsive < 500,
      `while the prover runs the page answers (${responsive} ms), and Cancel stops it`);

    // A search deeper than the browser's stack (deep_search.txt, the first of the derivable-6 row at
    // 1,000 atoms) says so, and the next search runs in a new Worker.
    const deep = fs.readFileSync(path.join(__dirname, 'deep_search.txt'), 'utf8').trim();
    await page.$eval('#line', (e, text) => (e.value = text), deep);
    await page.click('#start');
    await page.click('#prove');
    await page.waitForFunction(() => !document.querySelector('#verdict').textContent.startsWith('Searching'), { timeout: 60000 });
    const deepVerdict = await page.$eval('#verdict', (e) => e.textContent);
    await page.$eval('#line', (e) => (e.value = '[ a | -a ]'));
    await page.click('#start');
    await page.click('#prove');
    await page.waitForSelector('#follow', { visible: true, timeout: 30000 });
    check(/^(derivable|unknown\nthe search needs more stack)/.test(deepVerdict), 'a search past the stack says so: ' + JSON.stringify(deepVerdict.slice(0, 60)) + ', and the next one runs');

    // A link opens the page on its structure.
    await page.goto(pageUrl + '#' + encodeURIComponent('[ -a | a | bot ]'));
    await page.reload();
    await page.waitForSelector('body[data-ready]');
    check((await page.$eval('#structure', (e) => e.textContent)) === '[ a | a | ⊥ ]', 'a link with a structure opens on it');

    // The rules' buttons are the console's menu, and the parts are drawn by the kinds and units of
    // the engine's tree: -bot is an atom with a bar, bot and 1 units.
    await page.goto(pageUrl + '#' + encodeURIComponent('[ -a | ( -bot * 1 * bot ) ]'));
    await page.reload();
    await page.waitForSelector('body[data-ready]');
    const buttons = await page.$$eval('#rules [data-rule]', (bs) => bs.map((b) => [b.dataset.rule, b.title, b.textContent]));
    const numbered = buttons.every(([rule, title, text]) => title === rule && text.startsWith(rule + ') '));
    const menuShown = ['0) quit', ...buttons.map(([, , text]) => text.replace('\u2193', '[dn]'))].join('     ');
    const consoleMenu = consoleRun(['[ a | -a ]', '0']).out.match(/^0\) quit.*$/m)[0];
    const parts = await page.$$eval('#structure [data-path]', (ps) => ps.map((p) => p.className + ' ' + p.textContent.replace(/ /g, '')));
    check(numbered && menuShown === consoleMenu && JSON.stringify(parts) === JSON.stringify(['compound [a|(bot*1*⊥)]', 'atom neg a',
      'compound (bot*1*⊥)', 'atom neg bot', 'atom unit 1', 'atom unit ⊥']), 'the rules\' buttons are the console\'s menu, the parts drawn by kind: ' + JSON.stringify([menuShown, parts]));

    // A listing of 1,000 instances: shown, then scrolled to its end.
    const names = Array.from({ length: 40 }, (_, i) => 'x' + i);
    const big = '[ ' + names.join(' | ') + ' | ' +
      Array.from({ length: 25 }, (_, j) => '( ' + names.map((n) => '-' + n).join(' * ') + ` * b${j} )`).join(' | ') + ' ]';
    await page.goto(pageUrl + '#' + encodeURIComponent(big));
    await page.reload();
    await page.waitForSelector('body[data-ready]');
    const shown = await page.evaluate(async () => {
      const t = performance.now();
      document.querySelector('#rules [data-rule="2"]').click();
      await new Promise((r) => requestAnimationFrame(() => setTimeout(r)));
      const listedIn = performance.now() - t;
      const list = document.querySelector('#choices');
      const s = performance.now();
      let longest = 0;
      for (let i = 0; i < 40; ++i) {
        const f = performance.now();
        list.scrollTop += list.scrollHeight / 40;
        await new Promise((r) => requestAnimationFrame(r));
        longest = Math.max(longest, performance.now() - f);
      }
      const last = list.querySelector('.row:last-child .number').textContent;
      return { count: state.listing.choices.length, last, listedIn, scrolledIn: performance.now() - s, longest };
    });
    console.log(`listing of ${shown.count}: shown in ${shown.listedIn.toFixed(0)} ms, scrolled in 40 frames, ` +
      `${shown.scrolledIn.toFixed(0)} ms, the longest frame ${shown.longest.toFixed(0)} ms`);
    check(shown.count === 1000 && shown.last === '1000)' && shown.listedIn < 1000 && shown.longest < 250, 'a listing of 1,000 instances shows and scrolls without freezing');

    await require('./screenshot_test.js')(page, { pageUrl, check, screenshotFile });
    await require('./net_page_test.js')(page, { pageUrl, check, consoleRun, derivationText });
    await require('./work_test.js')(page, { pageUrl, check });
    await require('./prover_test.js')(page, { pageUrl, check });
    check(errors.length === 0, 'no script errors: ' + JSON.stringify(errors));
  } finally {
    await browser.close();
    fs.rmSync(profile, { recursive: true, force: true });
    fs.rmSync(downloads, { recursive: true, force: true });
  }
  process.exit(failures.length === 0 ? 0 : 1);
}

main().catch((e) => {
  console.error(e);
  process.exit(1);
});
