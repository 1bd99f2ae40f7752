// TREEGENOutputBuffer: text on its way to a writer in chunks, so that a fault tree of hundreds of
// megabytes is written as it is made instead of standing whole in memory first.
#pragma once

#include <cstddef>
#include <string>

class UTTextWriter;

class TREEGENOutputBuffer {
public:
  // The writer is not owned; null keeps every character in GetText (Flush passes nothing on).
  explicit TREEGENOutputBuffer(UTTextWriter* sink) : _sink(sink) {}
  // Passes on what is left.
  ~TREEGENOutputBuffer() { Flush(); }
  TREEGENOutputBuffer(TREEGENOutputBuffer const&) = delete;
  TREEGENOutputBuffer& operator=(TREEGENOutputBuffer const&) = delete;

  // The text not passed on yet; append to it freely.
  std::string& GetText() { return _text; }

  // Passes the text on once it holds a chunk: large enough for few writer calls, small against the
  // document.
  void FlushIfFull() {
    if (_text.size() >= kChunk) Flush();
  }
  // Passes the text on and empties it (without writer: keeps it).
  void Flush();

private:
  static constexpr std::size_t kChunk = 1 << 20;
  UTTextWriter* _sink;
  std::string _text;
};
