// TREEGENOPSANames: identifiers of an Open-PSA file and their clash check.
#include "treegen/TREEGENOPSANames.h"

#include "utility/UTAVLTree.h"
#include "utility/UTRawString.h"

// Turns model names into identifiers and remembers who took each one, so that two names written
// alike are detected. Register looks the identifier up in a map to its first owner and kind, and
// mirrors new identifiers as C strings in a tree that this object frees.
TREEGENOPSANames::TREEGENOPSANames() : _written(new UTAVLTree(UTRawString::Compare)) {}

TREEGENOPSANames::~TREEGENOPSANames() { _written->DeleteWithItems(UTRawString::Free); }

// Works byte by byte, so a character of several bytes becomes several underscores. The name 2oo3
// gives _2oo3, and an empty name gives _.
UTString TREEGENOPSANames::ToIdentifier(const UTString& name) {
  std::string text = std::string(name.ToCString());
  for (char& c : text) {
    bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    bool digit = c >= '0' && c <= '9';
    if (!letter && !digit && c != '_') c = '_';
  }
  if (text.empty() || (text[0] >= '0' && text[0] <= '9')) text = "_" + text;
  return UTString(text.c_str());
}

// With a.b registered first, a_b of the same kind fails, as both give a_b; the first owner keeps
// the entry.
bool TREEGENOPSANames::Register(const UTString& name, Kind kind) {
  static const char* const kKinds[] = {"event", "gate", "parameter"};
  std::string original = name.ToCString();
  std::string identifier = ToIdentifier(name).ToCString();
  auto found = _byIdentifier.find(identifier);
  if (found == _byIdentifier.end()) {
    _byIdentifier[identifier] = std::make_pair(original, kind);
    _written->InsertItem(UTRawString::Copy(identifier.c_str()));
    return true;
  }
  const std::string& first = found->second.first;
  Kind firstKind = found->second.second;
  // Registering the same name and kind again is harmless and adds nothing.
  if (first == original && firstKind == kind) return true;
  if (first == original) {
    _clash = std::string("Error: the ") + kKinds[firstKind] + " \"" + first + "\" and the " +
             kKinds[kind] + " \"" + original + "\" are both written \"" + identifier + "\".\n";
  } else {
    _clash = "Error: the names \"" + first + "\" and \"" + original + "\" are both written \"" +
             identifier + "\".\n";
  }
  return false;
}
