// A WebAssembly module carried inside a page as base64, and the script that
// gives it to the page as bytes: the page's single file and its benchmark
// floor carry their modules so. A loop decodes 46 KiB in under a millisecond
// where Uint8Array.from() with a function takes three or four.
export function inlineProgram(name, bytes) {
  return `<script>var ${name} = (function (text) { var bytes = new Uint8Array(text.length); ` +
         'for (var i = 0; i < text.length; i++) bytes[i] = text.charCodeAt(i); return bytes; })' +
         `(atob("${Buffer.from(bytes).toString('base64')}"));</script>`;
}
