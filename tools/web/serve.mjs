// A static server for the page on 127.0.0.1: `node serve.mjs DIR [PORT] [/PREFIX=DIR ...]`.
// Prints the address once it listens. Port 0 (the default) takes a free one.
import http from 'node:http';
import fs from 'node:fs';
import path from 'node:path';

const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.png': 'image/png', '.play': 'text/plain; charset=utf-8',
  '.json': 'application/json',
};

export function serve(root, port = 0, mounts = {}) {
  const server = http.createServer((req, res) => {
    let urlPath;
    try {
      urlPath = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    } catch {
      res.writeHead(400).end();
      return;
    }
    let base = root, rest = urlPath;
    for (const [prefix, dir] of Object.entries(mounts)) {
      if (urlPath.startsWith(prefix + '/')) {
        base = dir;
        rest = urlPath.slice(prefix.length);
      }
    }
    if (rest.endsWith('/')) rest += 'index.html';
    // Never outside the folder served.
    const file = path.resolve(base, '.' + path.posix.normalize(rest));
    if (file !== path.resolve(base) && !file.startsWith(path.resolve(base) + path.sep)) {
      res.writeHead(403).end();
      return;
    }
    fs.readFile(file, (err, body) => {
      if (err) {
        res.writeHead(404).end();
        return;
      }
      res.writeHead(200, {'Content-Type': types[path.extname(file)] || 'application/octet-stream',
                          'Cache-Control': 'no-cache'});
      res.end(body);
    });
  });
  return new Promise((resolve) => server.listen(port, '127.0.0.1', () => resolve(server)));
}

if (import.meta.url === `file://${process.argv[1]}`) {
  const [root, port, ...rest] = process.argv.slice(2);
  const mounts = Object.fromEntries(rest.map((m) => m.split('=')));
  const server = await serve(root, Number(port || 0), mounts);
  console.log(`http://127.0.0.1:${server.address().port}/`);
}
