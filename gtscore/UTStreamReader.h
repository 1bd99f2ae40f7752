// UTStreamReader: character source over a UTFileStream, with a line reader for command input.
#pragma once

#include "gtscore/UTTextReader.h"

class UTFileStream;
class UTString;

class UTStreamReader : public UTTextReader {
public:
  // The stream is not owned and must outlive the reader.
  explicit UTStreamReader(UTFileStream& stream);
  // Leaves the stream alone.
  ~UTStreamReader() override;

  bool IsAtEnd() override;
  // c := the stream's next character (the end of input, -1, arrives as the character 0xFF);
  // returns what the stream's GetChar gave.
  int Read(char& c) override;
  // Appends the characters up to a line feed or a 0xFF character (neither stored; a carriage
  // return stays in the line). The line is not emptied first. True when a line feed or a 0xFF
  // byte ended the line, false when the input ended: a command loop can then tell a last line
  // without line feed from the end of its input, and 0xFF bytes in the input do not end it.
  // A line longer than kLineBound characters is not read further (standard input may be an
  // endless stream without line feed): ReadLine then returns false with IsLineTooLong set.
  bool ReadLine(UTString& line);
  bool IsLineTooLong() const { return m_LineTooLong; }

  static int const kLineBound = 1 << 20;

private:
  UTFileStream* m_Stream;
  bool m_LineTooLong = false;
};
