// TREEGENOPSANames: the identifiers an Open-PSA file gives to GTS names, and the check that no
// two different names of one file are written alike.
#pragma once

#include <map>
#include <string>
#include <utility>

#include "utility/UTString.h"

class UTAVLTree;

class TREEGENOPSANames {
public:
  TREEGENOPSANames();
  ~TREEGENOPSANames();

  // Every character other than a letter, a digit or "_" becomes "_"; a leading digit (or an
  // empty name) gets a leading "_".
  static UTString ToIdentifier(const UTString& name);

  // What a name is written for: basic events and gates share one name space in a file.
  enum Kind { EVENT = 0, GATE = 1, PARAMETER = 2 };

  // Records that the name of that kind is written as its identifier. False when another name,
  // or the same name for another kind, already took that identifier; the message is then in
  // GetClashMessage().
  bool Register(const UTString& name, Kind kind);
  // "Error: the names "a" and "b" are both written "id".\n", or with the kinds when the
  // names are equal ("the event "x" and the gate "x"").
  const std::string& GetClashMessage() const { return _clash; }
  // The identifiers written so far, as C strings ordered by UTRawString::Compare (owned by
  // this object), for fresh gate names to avoid.
  UTAVLTree* GetWrittenNames() { return _written; }

private:
  std::map<std::string, std::pair<std::string, Kind>> _byIdentifier;
  UTAVLTree* _written;
  std::string _clash;
};
