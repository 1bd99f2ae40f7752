// GTSWriterText: small writing helpers shared by the GTS printers; every character goes to the
// text writer unchanged, without building temporary strings.
#pragma once

#include <cstring>

#include "utility/UTIndenter.h"
#include "utility/UTString.h"
#include "utility/UTTextWriter.h"
#include "utility/UTVariant.h"

namespace GTSWriterText {

// perf: a literal goes to the writer as one run, not one virtual call per character.
inline void Put(UTTextWriter& writer, char const* text) {
  writer.WriteRun(text, static_cast<int>(std::strlen(text)));
}

inline void Put(UTTextWriter& writer, UTString const& text) { writer.Write(text); }

// The text of a constant as the GTS files hold it: a real keeps every digit it needs to read
// back to the same double, so a written model computes what the model it came from computed.
inline UTString ConstantText(UTVariant const& value) {
  if (value.IsDouble()) return UTString::ToRoundTripString(value.ToReal());
  return value.ToString();
}

// The indenter's blanks, taken from a fixed run of blanks instead of the indenter's string.
inline void Indent(UTTextWriter& writer, UTIndenter const& indenter) {
  static char const kBlanks[] = "                                                                ";
  const int kRun = static_cast<int>(sizeof kBlanks) - 1;
  for (int left = indenter.GetIndentationLength(); left > 0; left -= kRun) {
    writer.WriteRun(kBlanks, left < kRun ? left : kRun);
  }
}

// Indentation, "<" and the tag: the attributes and the end of the tag follow.
inline void BeginTag(UTTextWriter& writer, UTIndenter const& indenter, char const* tag) {
  Indent(writer, indenter);
  writer.Write('<');
  Put(writer, tag);
}

inline void BeginTag(UTTextWriter& writer, UTIndenter const& indenter, UTString const& tag) {
  Indent(writer, indenter);
  writer.Write('<');
  writer.Write(tag);
}

// A blank, the name, = and the value between double quotes, written as held (no escaping).
inline void Attribute(UTTextWriter& writer, char const* name, UTString const& value) {
  writer.Write(' ');
  Put(writer, name);
  writer.WriteRun("=\"", 2);
  writer.Write(value);
  writer.Write('"');
}

inline void EndOpenTag(UTTextWriter& writer) { writer.WriteRun(">\n", 2); }

inline void EndEmptyTag(UTTextWriter& writer) { writer.WriteRun("/>\n", 3); }

inline void CloseTag(UTTextWriter& writer, UTIndenter const& indenter, char const* tag) {
  Indent(writer, indenter);
  writer.WriteRun("</", 2);
  Put(writer, tag);
  writer.WriteRun(">\n", 2);
}

inline void CloseTag(UTTextWriter& writer, UTIndenter const& indenter, UTString const& tag) {
  Indent(writer, indenter);
  writer.WriteRun("</", 2);
  writer.Write(tag);
  writer.WriteRun(">\n", 2);
}

// An indenter standing at the given depth.
inline void IndentTo(UTIndenter& indenter, int depth) {
  while (indenter.GetIndentationDepth() < depth) indenter.IndentMore();
  while (indenter.GetIndentationDepth() > depth) indenter.IndentLess();
}

}  // namespace GTSWriterText
