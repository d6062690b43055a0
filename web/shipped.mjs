// The files of the web build that a browser downloads: the page, the game, the offline
// worker, the manifest and its icons. The page build, the offline copy and the size report
// all use this one list.
export const shippedFiles = [
  'index.html',
  'spearwood.js',
  'spearwood.wasm',
  'sw.js',
  'manifest.webmanifest',
  'icon-192.png',
  'icon-512.png',
];

// What the whole download may weigh, gzip-compressed, in bytes.
export const gzipBudget = 500 * 1000;
