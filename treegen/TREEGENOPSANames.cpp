// TREEGENOPSANames: identifiers of an Open-PSA file and their clash check.
#include "treegen/TREEGENOPSANames.h"

#include "utility/UTAVLTree.h"
#include "utility/UTRawString.h"

TREEGENOPSANames::TREEGENOPSANames() : _written(new UTAVLTree(UTRawString::Compare)) {}

TREEGENOPSANames::~TREEGENOPSANames() { _written->DeleteWithItems(UTRawString::Free); }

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

UTString TREEGENOPSANames::EscapeAttribute(const UTString& value) {
  std::string text;
  const char* s = value.ToCString();
  for (; *s; ++s) {
    switch (*s) {
      case '&':
        text += "&amp;";
        break;
      case '<':
        text += "&lt;";
        break;
      case '>':
        text += "&gt;";
        break;
      case '"':
        text += "&quot;";
        break;
      case '\'':
        text += "&apos;";
        break;
      default:
        text += *s;
    }
  }
  return UTString(text.c_str());
}

bool TREEGENOPSANames::Register(const UTString& name) {
  std::string original = name.ToCString();
  std::string identifier = ToIdentifier(name).ToCString();
  auto found = _byIdentifier.find(identifier);
  if (found == _byIdentifier.end()) {
    _byIdentifier[identifier] = original;
    _written->InsertItem(UTRawString::Copy(identifier.c_str()));
    return true;
  }
  if (found->second == original) return true;
  _clashFirst = found->second;
  _clashSecond = original;
  return false;
}
