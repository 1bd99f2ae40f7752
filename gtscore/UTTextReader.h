// UTTextReader: abstract character source read one character at a time.
#pragma once

class UTTextReader {
public:
  virtual ~UTTextReader();
  virtual bool IsAtEnd() = 0;
  // Stores the next character; returns the source's own code for it.
  virtual int Read(char& c) = 0;
};
