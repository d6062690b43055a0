// The PNGs of the build and its tests: reads 8-bit RGB or RGBA ones (as the icon baker and
// screenshots write them), and writes one of at most 256 colours with a palette, which keeps
// the flat-coloured icons at a third of their size.
import {deflateSync, inflateSync} from 'node:zlib';

const signature = Buffer.from([137, 80, 78, 71, 13, 10, 26, 10]);
const channelsOf = {2: 3, 6: 4};  // colour type: truecolour, truecolour with alpha

// The pixels of a plain 8-bit PNG, not interlaced: {width, height, channels, pixels}; null for
// any other kind (a palette one among them).
export function decodePng(png) {
  const width = png.readUInt32BE(16), height = png.readUInt32BE(20);
  const channels = channelsOf[png[25]];
  if (png[24] !== 8 || !channels || png[28] !== 0) return null;
  const parts = [];
  for (let at = 8; at < png.length;) {
    const length = png.readUInt32BE(at);
    if (png.toString('latin1', at + 4, at + 8) === 'IDAT') parts.push(png.subarray(at + 8, at + 8 + length));
    at += length + 12;
  }
  const data = inflateSync(Buffer.concat(parts));
  const row = width * channels;
  const pixels = Buffer.alloc(row * height);
  for (let y = 0; y < height; ++y) {
    const filter = data[y * (row + 1)];
    for (let x = 0; x < row; ++x) {
      const raw = data[y * (row + 1) + 1 + x];
      const a = x >= channels ? pixels[y * row + x - channels] : 0;
      const b = y > 0 ? pixels[(y - 1) * row + x] : 0;
      const c = x >= channels && y > 0 ? pixels[(y - 1) * row + x - channels] : 0;
      const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
      const guess = [0, a, b, (a + b) >> 1, pa <= pb && pa <= pc ? a : pb <= pc ? b : c][filter];
      pixels[y * row + x] = (raw + guess) & 255;
    }
  }
  return {width, height, channels, pixels};
}

const crcTable = Array.from({length: 256}, (_, n) => {
  let c = n;
  for (let k = 0; k < 8; ++k) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  return c >>> 0;
});

function crc32(bytes) {
  let c = 0xffffffff;
  for (const byte of bytes) c = crcTable[(c ^ byte) & 255] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
}

function chunk(type, data) {
  const head = Buffer.alloc(8);
  head.writeUInt32BE(data.length, 0);
  head.write(type, 4, 'latin1');
  const sum = Buffer.alloc(4);
  sum.writeUInt32BE(crc32(Buffer.concat([head.subarray(4), data])), 0);
  return Buffer.concat([head, data, sum]);
}

// The image as a PNG with a palette, exactly the same pixels; null when it has more than
// 256 colours. Rows are left unfiltered, which packs an index image best.
export function encodeWithPalette({width, height, channels, pixels}) {
  const index = new Map();
  const rows = Buffer.alloc((width + 1) * height);  // each row starts with its filter, 0
  for (let p = 0; p < width * height; ++p) {
    const colour = pixels.toString('hex', p * channels, (p + 1) * channels);
    let i = index.get(colour);
    if (i === undefined) {
      if (index.size === 256) return null;
      i = index.size;
      index.set(colour, i);
    }
    rows[Math.floor(p / width) * (width + 1) + 1 + (p % width)] = i;
  }
  const colours = [...index.keys()].map((hex) => Buffer.from(hex, 'hex'));
  const header = Buffer.alloc(13);
  header.writeUInt32BE(width, 0);
  header.writeUInt32BE(height, 4);
  header[8] = 8;   // bits per index
  header[9] = 3;   // colour type: palette
  const parts = [signature, chunk('IHDR', header),
                 chunk('PLTE', Buffer.concat(colours.map((c) => c.subarray(0, 3))))];
  if (channels === 4) parts.push(chunk('tRNS', Buffer.from(colours.map((c) => c[3]))));
  parts.push(chunk('IDAT', deflateSync(rows, {level: 9})), chunk('IEND', Buffer.alloc(0)));
  return Buffer.concat(parts);
}
