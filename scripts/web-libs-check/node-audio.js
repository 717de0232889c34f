// Node.js has no Web Audio and no page: a stand-in AudioContext whose script processor the
// check drives by hand (Module.pullAudio), and a document that takes the listeners emscripten's
// autoResumeAudioContext adds.
if (typeof window === 'undefined') {
  globalThis.document = globalThis.document || {getElementById: () => null, addEventListener() {}, removeEventListener() {}};
  globalThis.navigator = globalThis.navigator || {};
  globalThis.AudioContext = class {
    constructor() { this.sampleRate = 44100; this.state = 'running'; this.destination = {}; globalThis.standInAudio = this; }
    createScriptProcessor(size, inputs, channels) {
      this.processor = {size, channels, connect() {}, disconnect() {}};
      return this.processor;
    }
    resume() { return Promise.resolve(); }
    close() {}
  };
  // Runs one audio callback and returns the largest absolute sample SDL wrote.
  Module.pullAudio = () => {
    const p = globalThis.standInAudio && globalThis.standInAudio.processor;
    if (!p) return -1;
    const data = Array.from({length: p.channels}, () => new Float32Array(p.size));
    p.onaudioprocess({outputBuffer: {numberOfChannels: p.channels, getChannelData: (c) => data[c]}});
    return Math.max(...data.map((d) => d.reduce((m, v) => Math.max(m, Math.abs(v)), 0)));
  };
}
