// The floor page's script: compiles its module (inline in the one-file floor,
// fetched otherwise) and writes the title the module holds into the page's
// grid, one row a line, as the page lays its screen out.
(async function () {
  var source = typeof floorProgram !== 'undefined' ? WebAssembly.instantiate(floorProgram)
                                                   : WebAssembly.instantiateStreaming(fetch('floor.wasm'));
  var program = (await source).instance.exports;
  var text = new Uint8Array(program.memory.buffer, program.title(), program.title_length());
  var lines = new TextDecoder().decode(text).split('\n');
  var screen = document.getElementById('screen');
  for (var row = 0; row < 25; row++) {
    var line = document.createElement('div');
    line.className = 'row';
    line.textContent = lines[row] || '';
    screen.appendChild(line);
  }
})();
