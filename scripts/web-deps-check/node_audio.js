// Node has no Web Audio: a stand-in for the browser's AudioContext, so that SDL's own browser
// audio driver opens under node. Its script processor is driven by hand, as the browser would on
// each audio block: Module.pullAudio() asks SDL for one block and returns its loudest sample.
globalThis.document = globalThis.document || { getElementById: () => null, addEventListener: () => {} };
globalThis.navigator = globalThis.navigator || {}; // no microphone either
globalThis.AudioContext = class {
  constructor() {
    this.sampleRate = 44100;
    this.state = 'running';
    this.destination = {};
    Module.pullAudio = () => this.pull();
  }
  createScriptProcessor(frames, inputs, channels) {
    this.frames = frames;
    this.channels = channels;
    this.processor = { connect() {}, disconnect() {}, onaudioprocess: null };
    return this.processor;
  }
  resume() {}
  close() {}
  pull() {
    if (!this.processor || !this.processor.onaudioprocess) return -1;
    const data = [];
    for (let c = 0; c < this.channels; c++) data.push(new Float32Array(this.frames));
    const outputBuffer = { numberOfChannels: this.channels, getChannelData: (c) => data[c] };
    this.processor.onaudioprocess({ outputBuffer });
    let loudest = 0;
    for (const channel of data) for (const sample of channel) loudest = Math.max(loudest, Math.abs(sample));
    return loudest;
  }
};
