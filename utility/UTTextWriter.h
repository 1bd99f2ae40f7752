// UTTextWriter: abstract character sink of every text printer; characters pass unchanged.
#pragma once

class UTString;

class UTTextWriter {
public:
  virtual ~UTTextWriter();
  virtual void Write(char const& c) = 0;
  virtual void Write(UTString const& text) = 0;
  // A run of length characters (no terminator needed). By default each goes through
  // Write(char const&), so a writer that only knows single characters sees them all.
  virtual void WriteRun(char const* text, int length);
};
