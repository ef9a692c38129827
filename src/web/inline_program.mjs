// A WebAssembly module carried inside a page as base64, and the script that
// gives it to the page as bytes: the page's single file and its benchmark
// floor carry their modules so. The browser's own decoder takes 46 KiB in a
// fraction of the 3-4 ms a loop over atob()'s text takes, which is left for a
// browser that has none.
export function inlineProgram(name, bytes) {
  return `<script>var ${name} = (function (text) { if (Uint8Array.fromBase64) ` +
         'return Uint8Array.fromBase64(text); text = atob(text); ' +
         'var bytes = new Uint8Array(text.length); ' +
         'for (var i = 0; i < text.length; i++) bytes[i] = text.charCodeAt(i); return bytes; })' +
         `("${Buffer.from(bytes).toString('base64')}");</script>`;
}
