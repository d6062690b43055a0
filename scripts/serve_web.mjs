// Serves the web build on this machine only, the way a good static host would: the right
// types, the brotli or gzip copy when the browser takes it, and revalidation by date.
//
//   node scripts/serve_web.mjs [DIR] [PORT]     (default build/web, port 8000; 0 picks one)
import {createReadStream, promises as fs} from 'node:fs';
import http from 'node:http';
import {extname, join, resolve, sep} from 'node:path';
import {fileURLToPath} from 'node:url';

const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.webmanifest': 'application/manifest+json',
  '.json': 'application/json',
  '.png': 'image/png',
  '.svg': 'image/svg+xml',
};

// The file a request asks for, or null when it leaves the served folder.
function fileFor(root, url) {
  let path;
  try {
    path = decodeURIComponent(new URL(url, 'http://localhost').pathname);
  } catch {
    return null;
  }
  if (path.endsWith('/')) path += 'index.html';
  const file = resolve(join(root, path));
  return file === root || file.startsWith(root + sep) ? file : null;
}

// The copy to send: brotli, gzip or the file itself, as the browser accepts and there is.
async function pickCopy(file, accepted) {
  for (const [suffix, encoding] of [['.br', 'br'], ['.gz', 'gzip']]) {
    if (!new RegExp(`\\b${encoding}\\b`).test(accepted)) continue;
    const stat = await fs.stat(file + suffix).catch(() => null);
    if (stat && stat.isFile()) return {path: file + suffix, stat, encoding};
  }
  const stat = await fs.stat(file).catch(() => null);
  return stat && stat.isFile() ? {path: file, stat, encoding: null} : null;
}

async function answer(root, request, response) {
  const file = fileFor(root, request.url);
  if (request.method !== 'GET' && request.method !== 'HEAD') {
    response.writeHead(405, {Allow: 'GET, HEAD'}).end();
    return;
  }
  const copy = file && await pickCopy(file, String(request.headers['accept-encoding'] || ''));
  if (!copy) {
    response.writeHead(404, {'Content-Type': 'text/plain'}).end('not found\n');
    return;
  }
  const modified = new Date(Math.floor(copy.stat.mtimeMs / 1000) * 1000);
  const since = Date.parse(request.headers['if-modified-since'] || '');
  const headers = {
    'Content-Type': types[extname(file)] || 'application/octet-stream',
    'Cache-Control': 'no-cache',
    'Last-Modified': modified.toUTCString(),
    'Vary': 'Accept-Encoding',
  };
  if (!Number.isNaN(since) && modified.getTime() <= since) {
    response.writeHead(304, headers).end();
    return;
  }
  if (copy.encoding) headers['Content-Encoding'] = copy.encoding;
  headers['Content-Length'] = copy.stat.size;
  response.writeHead(200, headers);
  if (request.method === 'HEAD') response.end();
  else createReadStream(copy.path).pipe(response);
}

// Starts serving `dir` on 127.0.0.1; resolves to {url, close()}.
export async function serveWeb(dir, port = 0) {
  const root = resolve(dir);
  const server = http.createServer((request, response) => {
    answer(root, request, response).catch((e) => {
      if (!response.headersSent) response.writeHead(500).end();
      console.warn(`serve: ${request.url}: ${e.message}`);
    });
  });
  await new Promise((ok, fail) => {
    server.once('error', fail);
    server.listen(port, '127.0.0.1', ok);
  });
  return {
    url: `http://127.0.0.1:${server.address().port}/`,
    close: () => new Promise((ok) => {
      server.closeAllConnections();
      server.close(ok);
    }),
  };
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const dir = process.argv[2] || 'build/web';
  const port = Number(process.argv[3] ?? 8000);
  await fs.access(join(dir, 'index.html')).catch(() => {
    console.error(`serve: ${dir}/index.html is missing: build the web target first`);
    process.exit(1);
  });
  // A port in use is no reason to stop: any free one serves as well.
  const {url} = await serveWeb(dir, port).catch((e) => {
    if (e.code !== 'EADDRINUSE') throw e;
    return serveWeb(dir, 0);
  });
  console.log(`Spearwood is served at ${url} (this machine only). Open it in a browser; Ctrl+C stops.`);
}
