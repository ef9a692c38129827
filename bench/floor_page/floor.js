// The floor page's script: compiles its module (inline in the one-file floor,
// fetched otherwise) and writes the title the module holds into the page.
(async function () {
  var source = typeof floorProgram !== 'undefined' ? WebAssembly.instantiate(floorProgram)
                                                   : WebAssembly.instantiateStreaming(fetch('floor.wasm'));
  var program = (await source).instance.exports;
  var text = new Uint8Array(program.memory.buffer, program.title(), program.title_length());
  document.getElementById('screen').textContent = new TextDecoder().decode(text);
})();
