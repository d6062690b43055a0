// The icons ship with a palette: what the browser draws of such a PNG is, pixel for pixel,
// the image it was made from.
//
//   node --test tests/browser/      (needs Debian's chromium)
import assert from 'node:assert/strict';
import {after, before, test} from 'node:test';

import {decodePng, encodeWithPalette} from '../../web/png.mjs';
import {launchBrowser} from './browser.mjs';

let browser;

before(async () => {
  browser = await launchBrowser();
});

after(async () => {
  await browser?.close();
});

// An image of `colours` flat bands, with alpha or without.
function bands(width, height, channels, colours) {
  const pixels = Buffer.alloc(width * height * channels);
  for (let p = 0; p < width * height; ++p) {
    const band = Math.floor((p % width) * colours / width);
    const colour = [band & 255, band >> 8, (band * 53) % 256, 200 + band % 56];
    for (let c = 0; c < channels; ++c) pixels[p * channels + c] = colour[c];
  }
  return {width, height, channels, pixels};
}

// The pixels the browser decodes from `png`, RGBA.
async function drawn(png, width, height) {
  const page = await browser.newPage();
  try {
    return Buffer.from(await page.evaluate(async ({url, width, height}) => {
      const image = new Image();
      image.src = url;
      await image.decode();
      const canvas = new OffscreenCanvas(width, height);
      const context = canvas.getContext('2d', {colorSpaceConversion: 'none'});
      context.drawImage(image, 0, 0);
      return Array.from(context.getImageData(0, 0, width, height).data);
    }, {url: `data:image/png;base64,${png.toString('base64')}`, width, height}));
  } finally {
    await page.close();
  }
}

for (const c of [{name: 'an opaque one', channels: 3, colours: 143}, {name: 'one with alpha', channels: 4, colours: 9}]) {
  test(`a palette PNG keeps every pixel of ${c.name}`, async () => {
    const image = bands(61, 7, c.channels, c.colours);
    const png = encodeWithPalette(image);
    assert.ok(png, 'it fits a palette');
    assert.equal(decodePng(png), null, 'the plain reader leaves palette PNGs alone');
    const rgba = await drawn(png, image.width, image.height);
    for (let p = 0; p < image.width * image.height; ++p) {
      const want = [...image.pixels.subarray(p * c.channels, (p + 1) * c.channels)];
      if (c.channels === 3) want.push(255);
      // Alpha comes back premultiplied and divided again, so a colour under it may move by one.
      const got = [...rgba.subarray(p * 4, p * 4 + 4)];
      const slack = c.channels === 4 ? 1 : 0;
      assert.ok(got.every((v, k) => Math.abs(v - want[k]) <= slack), `pixel ${p}: ${got} for ${want}`);
    }
  });
}

test('an image of more than 256 colours gets no palette', () => {
  assert.equal(encodeWithPalette(bands(300, 1, 3, 300)), null);
});
