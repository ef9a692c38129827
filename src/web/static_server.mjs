// A static HTTP server for the built page, as any static host would serve the
// folder: for the tests on 127.0.0.1 and a port the system picks, for make
// serve where it is told. It notes every request, so that a test can see what
// the page fetched.
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';

const contentTypes = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript',
  '.wasm': 'application/wasm',
  '.css': 'text/css',
  '.woff2': 'font/woff2',
  '.ttf': 'font/ttf',
};

export class StaticServer {
  static async start(folder, {host = '127.0.0.1', port = 0} = {}) {
    const server = new StaticServer(folder, host);
    await new Promise((resolve, reject) => {
      server.#server.once('error', reject);
      server.#server.listen(port, host, resolve);
    });
    return server;
  }

  #server;

  constructor(folder, host) {
    this.folder = folder;
    this.host = host;
    this.requested = [];
    this.#server = http.createServer((request, response) => this.#serve(request, response));
  }

  get origin() {
    const host = this.host.includes(':') ? `[${this.host}]` : this.host;
    return `http://${host}:${this.#server.address().port}`;
  }

  get url() {
    return `${this.origin}/`;
  }

  close() {
    return new Promise((resolve) => this.#server.close(resolve));
  }

  #serve(request, response) {
    const name = decodeURIComponent(new URL(request.url, this.origin).pathname);
    this.requested.push(name);
    const file = path.join(this.folder, name === '/' ? 'index.html' : name);
    if (!file.startsWith(this.folder) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, {
      'Content-Type': contentTypes[path.extname(file)] ?? 'application/octet-stream',
      'Cache-Control': 'no-store',
    });
    fs.createReadStream(file).pipe(response);
  }
}
