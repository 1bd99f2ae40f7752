// UTTextWriter: abstract character sink of every text printer; characters pass unchanged.
#pragma once

class UTString;

class UTTextWriter {
public:
  virtual ~UTTextWriter();
  virtual void Write(char const& c) = 0;
  virtual void Write(UTString const& text) = 0;
};
