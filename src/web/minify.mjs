// Makes the hosted folder's script and style sheet small: the script through
// Debian's terser (names mangled, dead code dropped, and the functions called
// where they are written kept in parentheses, which V8 compiles with the script
// rather than parsing them twice), the style sheet without its comments and
// blanks. The page's tests read two of the program's globals, which keep their
// names.
// Usage: node minify.mjs script|style SOURCE OUTPUT
import fs from 'node:fs';
import {createRequire} from 'node:module';

const [kind, source, output] = process.argv.slice(2);
const text = fs.readFileSync(source, 'utf8');

async function script() {
  const {minify} = createRequire(import.meta.url)('terser');
  const result = await minify(text, {
    toplevel: true,
    compress: {passes: 2},
    mangle: {reserved: ['HEAPU8', 'stackSave']},
    format: {wrap_iife: true},
  });
  return result.code;
}

// Enough for a hand-written sheet with no strings that hold these characters.
function style() {
  return text.replace(/\/\*[\s\S]*?\*\//g, '')
      .replace(/\s+/g, ' ')
      .replace(/ ?([{};,>]) ?/g, '$1')
      .replace(/;}/g, '}')
      .trim() + '\n';
}

fs.writeFileSync(output, kind === 'script' ? await script() : style());
