// TREEGENOutputBuffer: text passed on to a writer in chunks.
#include "treegen/TREEGENOutputBuffer.h"

#include <algorithm>
#include <climits>

#include "utility/UTTextWriter.h"

void TREEGENOutputBuffer::Flush() {
  if (_sink == nullptr) return;
  // WriteRun takes an int length.
  for (std::size_t start = 0; start < _text.size(); start += INT_MAX) {
    std::size_t length = std::min<std::size_t>(_text.size() - start, INT_MAX);
    _sink->WriteRun(_text.data() + start, static_cast<int>(length));
  }
  _text.clear();
}
