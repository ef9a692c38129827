// Writes the page's two HTML files from index.html: the hosted folder's, with
// the (minified) style sheet inline, so that nothing holds up the script; and
// the single file, with the script and the program (base64) inline too, which
// plays when opened from disk, where a browser fetches nothing (and keeps
// nothing: it has no manifest and no service worker).
// Usage: node assemble_page.mjs SOURCE_HTML STYLE SITE_FOLDER SINGLE_FILE
import fs from 'node:fs';
import path from 'node:path';

import {inlineProgram} from './inline_program.mjs';

const [source, style, site, single] = process.argv.slice(2);
const read = (file) => fs.readFileSync(file);

// Inline text must not close its own element.
const inline = (text, tag) => text.replaceAll(`</${tag}`, `<\\/${tag}`);

// Each replacement must find its place: a changed index.html fails the build.
function replaced(html, from, to) {
  if (!html.includes(from)) {
    throw new Error(`assemble_page.mjs: index.html no longer has ${from}`);
  }
  return html.replace(from, () => to);
}

const hosted = replaced(read(source).toString(), '<link rel="stylesheet" href="blikotary.css">',
                        `<style>${inline(read(style).toString().trim(), 'style')}</style>`);
fs.writeFileSync(path.join(site, 'index.html'), hosted);

let html = replaced(hosted, '<link rel="preload" href="blikotary.wasm" as="fetch" ' +
                    'type="application/wasm" crossorigin>\n', '');
// No service worker either: the line that registers it, whatever it says.
const registration = hosted.match(/<script>[^\n]*serviceWorker[^\n]*<\/script>\n/);
if (!registration) {
  throw new Error('assemble_page.mjs: index.html no longer registers a service worker');
}
html = replaced(html, `<link rel="manifest" href="manifest.webmanifest">\n${registration[0]}`, '');
const program = read(path.join(site, 'blikotary.wasm'));
html = replaced(html, '<script src="blikotary.js" async blocking="render"></script>',
                inlineProgram('blikotaryProgram', program) + '\n' +
                `<script>${inline(read(path.join(site, 'blikotary.js')).toString(), 'script')}` +
                '</script>');
fs.writeFileSync(single, html);
