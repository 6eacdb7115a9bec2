// The audio worklet: plays the PC's sound from the shared ring at the card's
// rate (the audio context runs at it; the browser resamples to the device)
// and tells the page now and then how much it has played.
import { playFromRing, views } from './shared_layout.js';

const quantaPerReport = 32;

class KrvSound extends AudioWorkletProcessor {
  constructor(options) {
    super();
    this.view = views(options.processorOptions.memory);
    this.rateMilliHz = options.processorOptions.rateMilliHz;
    this.played = 0;
    this.quanta = 0;
  }

  process(inputs, outputs) {
    const [left, right] = outputs[0];
    this.played += playFromRing(this.view, left, right, this.rateMilliHz);
    if (++this.quanta % quantaPerReport === 0) this.port.postMessage(this.played);
    return true;
  }
}

registerProcessor('krv-sound', KrvSound);
