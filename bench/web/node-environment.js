// The wasm benchmark sees the asset root and the temporary folder of the Node.js process that
// runs it (emscripten gives a program an environment of its own otherwise).
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  for (const name of ['BRINDLEFORT_ASSETS', 'TMPDIR', 'HOME']) {
    if (process.env[name]) ENV[name] = process.env[name];
  }
});
