// Makes the page of the web build beside the linked game: the page with the game's size
// written in (for its loading bar), the manifest, the icons packed with a palette, the
// offline worker with this build's version and files, and a gzip and a brotli copy of every
// shipped file, for servers that send those as they are.
//
//   node web/build_page.mjs WEB_SOURCE_DIR BUILD_DIR
import {execFileSync} from 'node:child_process';
import {createHash} from 'node:crypto';
import {readFileSync, rmSync, statSync, writeFileSync} from 'node:fs';
import {join} from 'node:path';
import {brotliCompressSync, constants, gzipSync} from 'node:zlib';

import {decodePng, encodeWithPalette} from './png.mjs';
import {shippedFiles} from './shipped.mjs';

const [source, out] = process.argv.slice(2);
if (!source || !out) {
  console.error('usage: node web/build_page.mjs WEB_SOURCE_DIR BUILD_DIR');
  process.exit(2);
}

function fill(template, values) {
  let text = readFileSync(join(source, template), 'utf8');
  for (const [key, value] of Object.entries(values)) {
    if (!text.includes(key)) throw new Error(`${template} lacks ${key}`);
    text = text.replaceAll(key, value);
  }
  return text;
}

const page = fill('index.html', {'__WASM_BYTES__': String(statSync(join(out, 'spearwood.wasm')).size)});
writeFileSync(join(out, 'index.html'), page);
writeFileSync(join(out, 'manifest.webmanifest'), readFileSync(join(source, 'manifest.webmanifest')));

// The baker's icons have a few flat colours: with a palette they weigh a third. One already
// packed (a build run again) or with too many colours stays as it is.
for (const file of shippedFiles.filter((f) => f.endsWith('.png'))) {
  const image = decodePng(readFileSync(join(out, file)));
  const packed = image && encodeWithPalette(image);
  if (packed) writeFileSync(join(out, file), packed);
}

// The worker keeps every shipped file but itself; its version follows their contents.
const kept = shippedFiles.filter((file) => file !== 'sw.js');
const hash = createHash('sha256');
for (const file of kept) hash.update(file).update(readFileSync(join(out, file)));
const version = hash.digest('hex').slice(0, 12);
writeFileSync(join(out, 'sw.js'),
              fill('sw.js', {'__VERSION__': version, '__FILES__': JSON.stringify(kept)}));

// The gzip copy comes from zopfli where it is installed: the same format any browser reads,
// some 5 % smaller than zlib's best, which is most of a phone's wait for the game.
function gzipCopy(path, bytes) {
  try {
    return execFileSync('zopfli', ['-c', '--i15', path], {maxBuffer: 64 << 20});
  } catch {
    return gzipSync(bytes, {level: 9});
  }
}

// A copy is kept only where it is smaller; a stale one from an earlier build goes.
for (const file of shippedFiles) {
  const bytes = readFileSync(join(out, file));
  const copies = {
    '.gz': gzipCopy(join(out, file), bytes),
    '.br': brotliCompressSync(bytes, {params: {
      [constants.BROTLI_PARAM_QUALITY]: constants.BROTLI_MAX_QUALITY,
      [constants.BROTLI_PARAM_SIZE_HINT]: bytes.length,
    }}),
  };
  for (const [suffix, packed] of Object.entries(copies)) {
    const path = join(out, file + suffix);
    if (packed.length < bytes.length) writeFileSync(path, packed);
    else rmSync(path, {force: true});
  }
}
console.log(`page of build ${version}: ${shippedFiles.length} files`);
