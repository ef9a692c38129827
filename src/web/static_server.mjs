// A static HTTP server for the built page, as any static host would serve the
// folder: for the tests on 127.0.0.1 and a port the system picks, for make
// serve where it is told. It reads only files inside the folder, answers any
// other request with its 4xx status and goes on, sends a file's
// precompressed copy (NAME.br, NAME.gz beside it) to a browser that takes it,
// and a 304 for a file the browser has.
// It notes every request, so that a test can see what the page fetched.
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';

const contentTypes = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript',
  '.wasm': 'application/wasm',
  '.css': 'text/css',
  '.webmanifest': 'application/manifest+json',
  '.svg': 'image/svg+xml',
  '.png': 'image/png',
  '.woff2': 'font/woff2',
  '.ttf': 'font/ttf',
};

// The copies make web writes, best first.
const encodings = [{name: 'br', suffix: '.br'}, {name: 'gzip', suffix: '.gz'}];

// Far above any URL of the site, far below what could cost the server.
const longestUrl = 2048;
const largestHeaders = 8192;

class Refusal extends Error {
  constructor(status) {
    super(http.STATUS_CODES[status]);
    this.status = status;
  }
}

// The encodings the request's Accept-Encoding takes (a q of 0 refuses one).
function accepted(request) {
  const taken = new Set();
  for (const item of (request.headers['accept-encoding'] ?? '').split(',')) {
    const [name, ...parameters] = item.trim().toLowerCase().split(';');
    const q = parameters.map((each) => each.trim()).find((each) => each.startsWith('q='));
    if (name && !(q && Number(q.slice(2)) === 0)) {
      taken.add(name);
    }
  }
  return taken;
}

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
  #root;

  constructor(folder, host) {
    this.folder = folder;
    this.host = host;
    this.#root = fs.realpathSync(folder);
    this.#server = http.createServer({maxHeaderSize: largestHeaders},
                                     (request, response) => this.#answer(request, response));
    // A request the parser cannot read (headers too large, not HTTP) ends
    // that connection alone.
    this.#server.on('clientError', (error, socket) => {
      const status = error.code === 'HPE_HEADER_OVERFLOW' ? 431 : 400;
      if (socket.writable) {
        socket.end(`HTTP/1.1 ${status} ${http.STATUS_CODES[status]}\r\n` +
                   'Connection: close\r\nContent-Length: 0\r\n\r\n');
      } else {
        socket.destroy();
      }
    });
  }

  get origin() {
    const host = this.host.includes(':') ? `[${this.host}]` : this.host;
    return `http://${host}:${this.#server.address().port}`;
  }

  get url() {
    return `${this.origin}/`;
  }

  close() {
    this.#server.closeAllConnections();
    return new Promise((resolve) => this.#server.close(resolve));
  }

  #answer(request, response) {
    try {
      this.#serve(request, response);
    } catch (error) {
      // Anything else (a file gone between its check and its use) is this
      // answer's failure, never the server's.
      const status = error instanceof Refusal ? error.status : 500;
      if (response.headersSent) {
        response.destroy();
        return;
      }
      const headers = {'Content-Length': 0};
      if (status === 405) {
        headers.Allow = 'GET, HEAD';
      }
      response.writeHead(status, headers).end();
    }
  }

  #serve(request, response) {
    if (request.method !== 'GET' && request.method !== 'HEAD') {
      throw new Refusal(405);
    }
    if (request.url.length > longestUrl) {
      throw new Refusal(414);
    }
    const file = this.#fileOf(request.url);
    const encoding = encodings.find((each) => accepted(request).has(each.name) &&
                                              this.#servable(file + each.suffix));
    const sent = encoding ? file + encoding.suffix : file;
    const stats = fs.statSync(sent);
    // Kept, but asked about at every use: a rebuilt page is fetched at once,
    // an unchanged one costs a 304 (the service worker's install asks too).
    const tag = `"${stats.size.toString(16)}-${Math.floor(stats.mtimeMs).toString(16)}"`;
    const headers = {'Cache-Control': 'no-cache', 'ETag': tag};
    if (encodings.some((each) => this.#servable(file + each.suffix))) {
      headers.Vary = 'Accept-Encoding';
    }
    const known = (request.headers['if-none-match'] ?? '').split(',').map((each) => each.trim());
    if (known.includes(tag) || known.includes('*')) {
      response.writeHead(304, headers).end();
      return;
    }
    headers['Content-Type'] = contentTypes[path.extname(file)] ?? 'application/octet-stream';
    headers['Content-Length'] = stats.size;
    if (encoding) {
      headers['Content-Encoding'] = encoding.name;
    }
    response.writeHead(200, headers);
    if (request.method === 'HEAD') {
      response.end();
      return;
    }
    // A file rebuilt while it is sent ends that answer alone.
    fs.createReadStream(sent).on('error', () => response.destroy()).pipe(response);
  }

  // The file a request's path names, which must be one inside the folder:
  // each segment decoded on its own, none of them a way up or holding a
  // separator, and the real path, links followed, still inside.
  #fileOf(url) {
    if (!url.startsWith('/')) {
      throw new Refusal(400);
    }
    let pathname;
    try {
      pathname = new URL(url, 'http://localhost').pathname;
    } catch {
      throw new Refusal(400);
    }
    const segments = pathname.split('/').slice(1).map((segment) => {
      let name;
      try {
        name = decodeURIComponent(segment);
      } catch {
        throw new Refusal(400);
      }
      if (name === '..' || name === '.' || /[/\\\0]/.test(name)) {
        throw new Refusal(400);
      }
      return name;
    });
    if (segments.at(-1) === '') {
      segments[segments.length - 1] = 'index.html';
    }
    const file = path.join(this.#root, ...segments);
    if (!this.#servable(file)) {
      throw new Refusal(404);
    }
    return file;
  }

  // A file inside the folder, also once its links are followed.
  #servable(file) {
    const inside = (name) => {
      const relative = path.relative(this.#root, name);
      return relative !== '' && relative !== '..' && !relative.startsWith(`..${path.sep}`) &&
             !path.isAbsolute(relative);
    };
    try {
      return inside(file) && fs.statSync(file).isFile() && inside(fs.realpathSync(file));
    } catch {
      return false;
    }
  }
}
