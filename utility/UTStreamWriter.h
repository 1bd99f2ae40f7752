// UTStreamWriter: text writer forwarding each character unchanged to a UTFileStream.
#pragma once

#include "utility/UTTextWriter.h"

class UTFileStream;
class UTString;

class UTStreamWriter : public UTTextWriter {
public:
  // The stream is not owned and must outlive the writer.
  explicit UTStreamWriter(UTFileStream& stream);
  ~UTStreamWriter() override;

  // Put(char): no escape processing.
  void Write(char const& c) override;
  // Every character through the virtual Write(char const&).
  void Write(UTString const& text) override;
  // The same choice as Write(UTString const&): one call to the stream for a plain stream writer.
  void WriteRun(char const* text, int length) override;
  // Assigns the given stream to the stream object this writer was built on.
  void SetFileStream(UTFileStream& stream);

private:
  UTFileStream* stream;
};
