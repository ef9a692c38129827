// The hosted folder's last step: its service worker, stamped with the hash of
// the files it keeps, then beside every file its compressed copies (NAME.gz,
// NAME.br), which a server sends to a browser that takes them: make serve's,
// or a static host's (nginx's gzip_static and brotli_static, for instance).
// Usage: node finish_site.mjs WORKER_SOURCE SITE_FOLDER
import crypto from 'node:crypto';
import fs from 'node:fs';
import path from 'node:path';
import {fileURLToPath} from 'node:url';
import zlib from 'node:zlib';

const workerName = 'service_worker.js';
const copies = {
  '.gz': (bytes) => zlib.gzipSync(bytes, {level: 9}),
  '.br': (bytes) => zlib.brotliCompressSync(bytes, {
    params: {[zlib.constants.BROTLI_PARAM_QUALITY]: 11,
             [zlib.constants.BROTLI_PARAM_SIZE_HINT]: bytes.length},
  }),
};
const isCopy = (name) => Object.keys(copies).includes(path.extname(name));

// The site's own files, by name: no copies, no worker.
const siteFiles = (site) =>
  fs.readdirSync(site).filter((name) => !isCopy(name) && name !== workerName).sort();

export function finishSite(workerSource, site) {
  const hash = crypto.createHash('sha256');
  for (const name of siteFiles(site)) {
    hash.update(`${name}\0`).update(fs.readFileSync(path.join(site, name))).update('\0');
  }
  const worker = fs.readFileSync(workerSource, 'utf8');
  if (!worker.includes('@VERSION@')) {
    throw new Error(`finish_site.mjs: ${workerSource} has no @VERSION@`);
  }
  fs.writeFileSync(path.join(site, workerName),
                   worker.replace('@VERSION@', hash.digest('hex').slice(0, 16)));
  for (const name of [...siteFiles(site), workerName]) {
    const bytes = fs.readFileSync(path.join(site, name));
    for (const [suffix, compress] of Object.entries(copies)) {
      fs.writeFileSync(path.join(site, name + suffix), compress(bytes));
    }
  }
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  finishSite(...process.argv.slice(2));
}
