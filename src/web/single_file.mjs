// Writes the page as one self-contained file: the hosted folder's index.html
// with its style sheet, its script and its program (base64) inline, so that it
// plays when opened from disk, where a browser fetches nothing.
// Usage: node single_file.mjs SITE_FOLDER OUTPUT
import fs from 'node:fs';
import path from 'node:path';

const [site, output] = process.argv.slice(2);
const read = (name) => fs.readFileSync(path.join(site, name));

// Inline text must not close its own element.
const inline = (text, tag) => text.replaceAll(`</${tag}`, `<\\/${tag}`);

// Each replacement must find its place: a changed index.html fails the build.
function replaced(html, from, to) {
  if (!html.includes(from)) {
    throw new Error(`single_file.mjs: index.html no longer has ${from}`);
  }
  return html.replace(from, () => to);
}

let html = read('index.html').toString();
html = replaced(html, '<link rel="stylesheet" href="blikotary.css">',
                `<style>${inline(read('blikotary.css').toString(), 'style')}</style>`);
html = replaced(html,
                '<link rel="preload" href="blikotary.wasm" as="fetch" type="application/wasm" ' +
                'crossorigin>\n', '');
const program = read('blikotary.wasm').toString('base64');
html = replaced(html, '<script src="blikotary.js" async></script>',
                '<script>var blikotaryProgram = Uint8Array.from(atob("' + program +
                '"), function (c) { return c.charCodeAt(0); });</script>\n' +
                `<script>${inline(read('blikotary.js').toString(), 'script')}</script>`);
fs.writeFileSync(output, html);
