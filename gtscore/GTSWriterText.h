// GTSWriterText: small writing helpers shared by the GTS printers; every character goes to the
// text writer unchanged, without building temporary strings.
#pragma once

#include "utility/UTIndenter.h"
#include "utility/UTString.h"
#include "utility/UTTextWriter.h"
#include "utility/UTVariant.h"

namespace GTSWriterText {

inline void Put(UTTextWriter& writer, char const* text) {
  for (; *text; ++text) writer.Write(*text);
}

inline void Put(UTTextWriter& writer, UTString const& text) { writer.Write(text); }

// The text of a constant as the GTS files hold it: a real keeps every digit it needs to read
// back to the same double, so a written model computes what the model it came from computed.
inline UTString ConstantText(UTVariant const& value) {
  if (value.IsDouble()) return UTString::ToRoundTripString(value.ToReal());
  return value.ToString();
}

inline void Indent(UTTextWriter& writer, UTIndenter const& indenter) {
  writer.Write(indenter.GetIndentation());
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
  Put(writer, "=\"");
  writer.Write(value);
  writer.Write('"');
}

inline void EndOpenTag(UTTextWriter& writer) { Put(writer, ">\n"); }

inline void EndEmptyTag(UTTextWriter& writer) { Put(writer, "/>\n"); }

inline void CloseTag(UTTextWriter& writer, UTIndenter const& indenter, char const* tag) {
  Indent(writer, indenter);
  Put(writer, "</");
  Put(writer, tag);
  Put(writer, ">\n");
}

inline void CloseTag(UTTextWriter& writer, UTIndenter const& indenter, UTString const& tag) {
  Indent(writer, indenter);
  Put(writer, "</");
  writer.Write(tag);
  Put(writer, ">\n");
}

// An indenter standing at the given depth.
inline void IndentTo(UTIndenter& indenter, int depth) {
  while (indenter.GetIndentationDepth() < depth) indenter.IndentMore();
  while (indenter.GetIndentationDepth() > depth) indenter.IndentLess();
}

}  // namespace GTSWriterText
