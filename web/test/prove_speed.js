// Times the page's prover (the engine in WebAssembly, as its Worker runs it) against the console's
// `quillet prove` on one lane (pinned to one processor, so it races no second lane), structure by
// structure, from files of one structure a line (prove_bench --write DIR), and checks the verdicts agree.
//   node web/test/prove_speed.js ENGINE.js QUILLET FILE...
'use strict';
const fs = require('fs');
const path = require('path');
const { execFileSync } = require('child_process');

const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];

async function main() {
  const [engineFile, quillet, ...files] = process.argv.slice(2);
  const engine = await require(path.resolve(engineFile))();
  let disagreements = 0;
  const firstPass = new Map();
  for (const file of files) {
    const began = process.hrtime.bigint();
    for (const line of fs.readFileSync(file, 'utf8').split('\n').filter((l) => l.trim())) engine.prove(line, 10, engine.Want.Numbered_moves);
    firstPass.set(file, Number(process.hrtime.bigint() - began) / 1e9);
  }
  console.log('row                   n   native median  total s   page median  total s   page/native   first pass s');
  for (const file of files) {
    const lines = fs.readFileSync(file, 'utf8').split('\n').filter((l) => l.trim());
    let out;
    try {
      out = execFileSync('taskset', ['-c', '0', path.resolve(quillet), 'prove', '--json', '--timeout', '10'],
        { input: lines.join('\n') + '\n', encoding: 'utf8', maxBuffer: 1 << 30 });
    } catch (e) {
      out = e.stdout;  // exit 1 or 3: a structure not derivable or undecided
    }
    const native = out.trim().split('\n').map((l) => JSON.parse(l));
    const page = lines.map((line) => {
      const began = process.hrtime.bigint();
      const outcome = engine.prove(line, 10, engine.Want.Numbered_moves);
      return { seconds: Number(process.hrtime.bigint() - began) / 1e9, verdict: outcome.verdict };
    });
    page.forEach((p, i) => {
      if (p.verdict !== native[i].verdict && p.verdict !== 'unknown' && native[i].verdict !== 'unknown') {
        ++disagreements;
        console.log(`${file}:${i + 1}: the page says ${p.verdict}, quillet prove ${native[i].verdict}`);
      }
    });
    const n = native.map((o) => o.seconds), w = page.map((o) => o.seconds);
    const sum = (xs) => xs.reduce((a, b) => a + b, 0);
    console.log(`${path.basename(file, '.txt').padEnd(18)} ${String(lines.length).padStart(4)}   ` +
      `${median(n).toFixed(4).padStart(9)} ${sum(n).toFixed(3).padStart(9)}   ${median(w).toFixed(4).padStart(9)} ` +
      `${sum(w).toFixed(3).padStart(9)}   ${(sum(w) / sum(n)).toFixed(2).padStart(8)}   ${firstPass.get(file).toFixed(3).padStart(12)}`);
  }
  process.exit(disagreements === 0 ? 0 : 1);
}

main();
