// Prints what the web build's download weighs, file by file: raw, gzip and brotli (the
// compressed copies the build makes, or made here where a file has none), and fails when
// the whole gzip download passes the budget.
//
//   node scripts/web_size.mjs [BUILD_DIR]     (default build/web)
import {existsSync, readFileSync} from 'node:fs';
import {join} from 'node:path';
import {brotliCompressSync, gzipSync} from 'node:zlib';

import {gzipBudget, shippedFiles} from '../web/shipped.mjs';

const dir = process.argv[2] || 'build/web';

function packedSize(file, suffix, pack) {
  const copy = join(dir, file + suffix);
  return existsSync(copy) ? readFileSync(copy).length : pack(readFileSync(join(dir, file))).length;
}

const rows = [];
for (const file of shippedFiles) {
  const path = join(dir, file);
  if (!existsSync(path)) {
    console.error(`web_size: ${path} is missing: build the web target first`);
    process.exit(2);
  }
  const raw = readFileSync(path).length;
  // A copy bigger than the file is not made: the file itself is sent.
  rows.push({file, raw, gzip: Math.min(raw, packedSize(file, '.gz', (b) => gzipSync(b, {level: 9}))),
             brotli: Math.min(raw, packedSize(file, '.br', brotliCompressSync))});
}
const total = {file: 'total', raw: 0, gzip: 0, brotli: 0};
for (const row of rows) for (const key of ['raw', 'gzip', 'brotli']) total[key] += row[key];

const kb = (bytes) => (bytes / 1000).toFixed(1).padStart(8);
console.log(`${'file'.padEnd(22)}${'raw KB'.padStart(8)}${'gzip KB'.padStart(9)}${'br KB'.padStart(9)}`);
for (const row of [...rows, total])
  console.log(`${row.file.padEnd(22)}${kb(row.raw)} ${kb(row.gzip)} ${kb(row.brotli)}`);
if (total.gzip > gzipBudget) {
  console.error(`web_size: the download is ${kb(total.gzip).trim()} KB gzip, over the budget of ` +
                `${gzipBudget / 1000} KB`);
  process.exit(1);
}
console.log(`within the budget of ${gzipBudget / 1000} KB gzip (${Math.round(100 * total.gzip / gzipBudget)} % used)`);
