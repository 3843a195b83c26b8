// Replays dialogue transcripts through the page's engine and session, writing the console's text
// from what they return, and compares it byte for byte with the console program's: the transcripts
// in the given folders (NAME.in, NAME.out, the exported files in NAME.files/), then, with a quillet
// binary, sessions generated from a seed and run through that binary.
//   node web/test/replay.js ENGINE.js [--quillet BINARY] [--sessions N] FOLDER...
'use strict';
const fs = require('fs');
const path = require('path');
const os = require('os');
const { execFileSync } = require('child_process');
const { Session } = require('../session.js');

const banner = 'Quillet - Interactive Taluvi Prover - prover@example.org\n\n' +
  "Type the MLL structure to prove or 'quit' to exit.\n" +
  "For the units, use 'bot' and '1'.\n" +
  'Example: [ a | b | 1 | ( -a * -b * bot ) ]\n\n';
const menuLine = '0) quit     1) ai[dn]     2) dlis     3) u1[dn]     4) u2[dn]     5) backtrack\n';

// The dialogue's reading of a number typed: digits only, from 0 to max.
function numberTyped(line, max) {
  if (!/^[0-9]+$/.test(line)) return null;
  const value = BigInt(line);
  return value <= BigInt(max) ? Number(value) : null;
}

// The console's text for the lines typed, and the files its exports write.
function dialogue(engine, lines, svg) {
  let out = '';
  const files = {};
  let next = 0, counter = 1;
  const read = () => {
    if (next >= lines.length) throw new Error('end of input');
    return lines[next++];
  };
  const session = new Session(engine);
  const { backtrack } = engine.rules();
  const derivation = () => {
    const h = session.history();
    for (let i = h.length - 1; i >= 0; --i)
      out += '\t' + h[i][1] + (i === 0 ? '\n\n' : '\n' + h[i][0] + '\t----------\n');
    out += '\n';
  };
  const offerExport = () => {
    for (;;) {
      out += 'Do you want to export the proof to latex? ';
      const answer = read();
      if (['yes', 'Y', 'y', 'Yes'].includes(answer)) {
        const names = ['proof' + counter + '.tex'];
        files[names[0]] = session.latex();
        if (svg) files[(names[1] = 'proof' + counter + '.svg')] = session.svg();
        out += '\n\nThe proof is written to the file' + (svg ? 's ' : ' ') +
          names.map((n) => '<' + n + '>').join(' and ') + '.\n\n';
        ++counter;
        return;
      }
      if (['no', 'N', 'n', 'No'].includes(answer)) return void (out += '\n');
      out += '\nPlease enter a valid option: (y)es or (n)o.\n';
    }
  };
  const step = (rule) => {
    const choices = session.choices(rule);
    let chosen = 0;
    for (;;) {
      if (choices.length === 0) {
        out += 'There are no instances of this rule.\n';
        break;
      }
      out += '\nI N S T A N C E S :';
      choices.forEach((c, i) => (out += '\n\n' + (i + 1) + ') ' + session.result(i + 1)));
      out += '\n\n';
      if (choices.length === 1) {
        out += 'Applying the only available instance.\n';
        chosen = 1;
        break;
      }
      out += '\nWhich instance do you want to apply? ';
      const k = numberTyped(read(), choices.length);
      if (k !== null && k >= 1) {
        chosen = k;
        break;
      }
      out += '\nInvalid instance: please enter a valid choice.\n\n';
    }
    if (chosen) session.apply(chosen);
    out += '\n' + session.current() + '\n';
  };
  try {
    for (;;) {
      out += banner;
      const reading = session.start(read(), false);
      if (reading.structure === undefined) {
        out += 'Syntax error.\nPlease see the example for the correct syntax.\n\n';
        continue;
      }
      if (reading.structure === 'quit ') return { out: out + '\nBye.\n', files };
      for (;;) {
        out += '\nWhich rule do you want to apply?\n\n' + menuLine;
        let choice;
        // Backtrack is the menu's last number.
        while ((choice = numberTyped(read(), backtrack.number)) === null) out += '\nPlease enter a valid choice: ';
        if (choice === 0) {
          if (session.history().length > 1) {
            offerExport();
            derivation();
          }
          return { out: out + 'Bye.\n', files };
        }
        if (choice === backtrack.number) {
          if (session.backtrack()) out += '\n' + session.current() + '\n';
          else out += '\nThere is no rule instance to backtrack.\n';
        } else {
          step(choice);
        }
        if (session.isDone()) {
          out += '\nDone.\n\n';
          derivation();
          offerExport();
          break;
        }
      }
      out += '\n\n';
    }
  } catch (e) {
    if (e.message !== 'end of input') throw e;
  } finally {
    session.close();
  }
  return { out, files };
}

const masked = (text) => text.replace(/(Quillet - Interactive Taluvi Prover - )[^\n]*/g, '$1<address>');

// The first place two texts differ, with a little of each around it.
function difference(expected, got) {
  let i = 0;
  while (i < expected.length && expected[i] === got[i]) ++i;
  return `at byte ${i}:\n  expected ${JSON.stringify(expected.slice(i - 40 < 0 ? 0 : i - 40, i + 60))}\n` +
    `  got      ${JSON.stringify(got.slice(i - 40 < 0 ? 0 : i - 40, i + 60))}`;
}

function compare(name, expected, expectedFiles, got) {
  const faults = [];
  if (masked(got.out) !== masked(expected)) faults.push('output ' + difference(masked(expected), masked(got.out)));
  const names = new Set([...Object.keys(expectedFiles), ...Object.keys(got.files)]);
  for (const file of names)
    if (expectedFiles[file] !== got.files[file])
      faults.push(file + ' ' + difference(expectedFiles[file] || '', got.files[file] || ''));
  return faults.map((f) => name + ': ' + f);
}

// The dialogue reads a structure token by token and goes on to the next line when one ends inside
// it; the page reads one line as one structure.
const lineReadingCases = /^eof_mid_structure$/;

// The lines typed, as the dialogue takes them: a carriage return before the line feed dropped.
function lines(text) {
  const all = text.split('\n').map((line, i, whole) => (i < whole.length - 1 ? line.replace(/\r$/, '') : line));
  if (all[all.length - 1] === '') all.pop();
  return all;
}

function transcripts(engine, folder) {
  const faults = [];
  let run = 0;
  const skipped = [];
  for (const file of fs.readdirSync(folder).filter((f) => f.endsWith('.in')).sort()) {
    const name = file.slice(0, -3);
    const args = fs.existsSync(path.join(folder, name + '.args'))
      ? lines(fs.readFileSync(path.join(folder, name + '.args'), 'utf8')) : [];
    if (lineReadingCases.test(name) || args.some((a) => a !== '--svg') ||
        fs.existsSync(path.join(folder, name + '.mkdir'))) {
      skipped.push(name);
      continue;
    }
    const expectedFiles = {};
    const filesFolder = path.join(folder, name + '.files');
    if (fs.existsSync(filesFolder))
      for (const f of fs.readdirSync(filesFolder)) expectedFiles[f] = fs.readFileSync(path.join(filesFolder, f), 'utf8');
    const input = fs.readFileSync(path.join(folder, file), 'utf8');
    const got = dialogue(engine, lines(input), args.includes('--svg'));
    faults.push(...compare(name, fs.readFileSync(path.join(folder, name + '.out'), 'utf8'), expectedFiles, got));
    ++run;
  }
  console.log(`${folder}: ${run} transcripts replayed; not followed (a structure across lines, other arguments, or folders made first): ${skipped.join(' ')}`);
  return faults;
}

// A small generator with a seed, so that a failing session can be made again.
function generator(seed) {
  let x = seed >>> 0 || 1;
  return (n) => {
    x ^= x << 13; x >>>= 0; x ^= x >>> 17; x ^= x << 5; x >>>= 0;
    return x % n;
  };
}

// A structure of n atoms and their duals (or not quite), nested at random.
function randomStructure(random, pairs) {
  const names = ['a', 'b', 'c', 'd'];
  const atoms = [];
  for (let i = 0; i < pairs; ++i) {
    const name = names[random(names.length)];
    atoms.push(name, '-' + name);
  }
  if (random(3) === 0) atoms.push(['1', 'bot', '-bot'][random(3)]);
  const build = (items, depth) => {
    if (items.length === 1 || (depth > 0 && random(4) === 0 && items.length < 3)) return items.length === 1 ? items[0] : wrap(items, depth);
    return wrap(items, depth);
  };
  const wrap = (items, depth) => {
    const parts = [];
    let rest = items.slice();
    while (rest.length > 0) {
      const take = 1 + random(Math.min(rest.length, 3));
      const piece = rest.splice(random(rest.length - take + 1), take);
      parts.push(piece.length === 1 && random(2) ? piece[0] : build(piece, depth + 1));
    }
    const times = depth % 2 === 1;
    return parts.length === 1 ? parts[0] : (times ? '( ' + parts.join(' * ') + ' )' : '[ ' + parts.join(' | ') + ' ]');
  };
  return wrap(atoms, 0);
}

// [ F⊥ | F ] for a formula F of n atoms nested at random: derivable, its derivation many steps long.
function identityStructure(random, n) {
  const names = ['a', 'b', 'c', 'd'];
  const formula = (size) => {
    if (size === 1) return { atom: (random(2) ? '-' : '') + names[random(names.length)] };
    const left = 1 + random(size - 1);
    return { times: random(2) === 0, parts: [formula(left), formula(size - left)] };
  };
  const text = (f, dual) => {
    if (f.atom) return dual ? (f.atom.startsWith('-') ? f.atom.slice(1) : '-' + f.atom) : f.atom;
    const inner = f.parts.map((p) => text(p, dual));
    return f.times !== dual ? '( ' + inner.join(' * ') + ' )' : '[ ' + inner.join(' | ') + ' ]';
  };
  const f = formula(n);
  return '[ ' + text(f, true) + ' | ' + text(f, false) + ' ]';
}

// A session: a structure, then choices. When the page's prover derives the structure (or its flat
// form, which the session then types), the session follows its moves by their numbers, with detours (a step at random, then backtrack) and
// now and then a number out of range; otherwise it chooses at random. It ends at Done, answering
// the export question, or with quit after 60 steps.
function randomSession(engine, random) {
  const typed = random(2) ? randomStructure(random, 2 + random(4)) : identityStructure(random, 2 + random(3));
  const found = engine.prove(typed, 2, engine.Want.Numbered_moves);
  const derivable = found.verdict === 'derivable';
  const line = derivable ? found.start : typed;  // the flat form when the nesting typed gets stuck
  const { rules, backtrack } = engine.rules();
  const plan = derivable ? found.moves.filter((m) => rules.some((r) => r.number === m.rule)) : [];
  const input = [line];
  const session = new Session(engine);
  session.start(line, false);
  const take = (rule, number) => {
    input.push(String(rule));
    const count = session.choices(rule).length;
    if (count === 0) return false;
    if (count > 1) {
      if (random(8) === 0) input.push(String(count + 1 + random(3)));
      input.push(String(number(count)));
    }
    session.apply(count > 1 ? Number(input[input.length - 1]) : 1);
    return true;
  };
  for (let steps = 0; steps < 60 && !session.isDone(); ++steps) {
    if (plan.length > 0 && random(4) !== 0) {
      const move = plan.shift();
      take(move.rule, () => move.number);
    } else if (take(rules[random(rules.length)].number, (count) => 1 + random(count)) && plan.length > 0 && !session.isDone()) {
      input.push(String(backtrack.number));
      session.backtrack();
    }
  }
  input.push(...(session.isDone() ? [random(2) ? 'y' : 'n', 'quit'] : ['0', 'y']));
  session.close();
  return input;
}

function sessions(engine, quillet, count) {
  const faults = [];
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'quillet-replay-'));
  for (let seed = 1; seed <= count; ++seed) {
    const input = randomSession(engine, generator(seed * 7919));
    const work = path.join(folder, String(seed));
    fs.mkdirSync(work);
    const out = execFileSync(quillet, [], { cwd: work, input: input.join('\n') + '\n', encoding: 'utf8', maxBuffer: 1 << 28 });
    const files = {};
    for (const f of fs.readdirSync(work)) files[f] = fs.readFileSync(path.join(work, f), 'utf8');
    faults.push(...compare(`session ${seed} (${JSON.stringify(input.join('\n'))})`, out, files, dialogue(engine, input, false)));
  }
  fs.rmSync(folder, { recursive: true });
  console.log(`${count} generated sessions replayed against ${quillet}`);
  return faults;
}

async function main() {
  const args = process.argv.slice(2);
  const engine = await require(path.resolve(args.shift()))();
  let quillet = null, count = 200;
  const folders = [];
  while (args.length > 0) {
    const a = args.shift();
    if (a === '--quillet') quillet = path.resolve(args.shift());
    else if (a === '--sessions') count = Number(args.shift());
    else folders.push(a);
  }
  const faults = [];
  for (const folder of folders) faults.push(...transcripts(engine, folder));
  if (quillet) faults.push(...sessions(engine, quillet, count));
  for (const f of faults) console.log(f);
  process.exit(faults.length === 0 ? 0 : 1);
}

main();
