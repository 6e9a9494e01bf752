// aac_to_wav: converts an audio file (AAC, or any format the audio reader accepts) into a 16-bit PCM WAV file at
// the given sample rate and channel count, resampling as needed.
//
// Returns 0 after the WAV file was written; a negative value otherwise, and then no file is left at the output
// path: -1 bad arguments, -2 input missing or unreadable, -3 input does not decode (or is over the reader's
// limits), -4 the output cannot be written. Blocking: it reads, decodes and writes the whole file, so callers run
// it off the main thread. Any thread; no shared state.
#pragma once

int aac_to_wav(const char* inputPath, const char* outputPath, int sampleRate, int channels);
