// TREEGENOPSANames: the identifiers an Open-PSA file gives to GTS names, and the check that no
// two different names of one file are written alike.
#pragma once

#include <map>
#include <string>

#include "utility/UTString.h"

class UTAVLTree;

class TREEGENOPSANames {
public:
  TREEGENOPSANames();
  ~TREEGENOPSANames();

  // Every character other than a letter, a digit or "_" becomes "_"; a leading digit (or an
  // empty name) gets a leading "_".
  static UTString ToIdentifier(const UTString& name);
  // Text of an attribute value with the five XML special characters escaped.
  static UTString EscapeAttribute(const UTString& value);

  // Records that the name is written as its identifier. False when another name already took
  // that identifier; the two names are then in GetClash().
  bool Register(const UTString& name);
  const std::string& GetFirstOfClash() const { return _clashFirst; }
  const std::string& GetSecondOfClash() const { return _clashSecond; }
  // The identifiers written so far, as C strings ordered by UTRawString::Compare (owned by
  // this object), for fresh gate names to avoid.
  UTAVLTree* GetWrittenNames() { return _written; }

private:
  std::map<std::string, std::string> _byIdentifier;
  UTAVLTree* _written;
  std::string _clashFirst;
  std::string _clashSecond;
};
