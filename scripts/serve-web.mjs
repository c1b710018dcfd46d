// A small static web server for the game's page: gzip-compressed answers, as a web server sends
// them, with the types a browser needs (application/wasm for the game). Used by scripts/serve-web
// and by the browser test.
//   node scripts/serve-web.mjs FOLDER PORT ADDRESS
import { createServer } from 'node:http';
import { readFile } from 'node:fs/promises';
import { networkInterfaces } from 'node:os';
import { extname, join, normalize, sep } from 'node:path';
import { gzipSync } from 'node:zlib';
import { fileURLToPath } from 'node:url';

const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.png': 'image/png',
};

// Starts serving `folder`; resolves to the server once it listens.
export function serve(folder, port, address) {
  const root = normalize(folder);
  const compressed = new Map();  // path -> gzip bytes, made once per file
  const server = createServer(async (request, response) => {
    const path = decodeURIComponent(new URL(request.url, 'http://page').pathname);
    const file = normalize(join(root, path.endsWith('/') ? path + 'index.html' : path));
    if (file !== root && !file.startsWith(root + sep)) {
      response.writeHead(403).end();
      return;
    }
    try {
      if (!compressed.has(file)) {
        compressed.set(file, gzipSync(await readFile(file)));
      }
      response.writeHead(200, {
        'Content-Type': types[extname(file)] || 'application/octet-stream',
        'Content-Encoding': 'gzip',
        'Cache-Control': 'no-cache',
      });
      response.end(compressed.get(file));
    } catch {
      response.writeHead(404).end();
    }
  });
  return new Promise((resolve) => server.listen(port, address, () => resolve(server)));
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const [folder, port, address] = process.argv.slice(2);
  const server = await serve(folder, Number(port), address);
  const { port: bound } = server.address();
  console.log(`Serving ${folder} on http://localhost:${bound}/`);
  if (address === '0.0.0.0') {
    for (const list of Object.values(networkInterfaces())) {
      for (const entry of list) {
        if (entry.family === 'IPv4' && !entry.internal) {
          console.log(`  on this network: http://${entry.address}:${bound}/`);
        }
      }
    }
  }
}
