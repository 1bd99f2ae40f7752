// GTSType: the type lattice of the checker (Empty, Boolean, Integer, Real, Symbol, domain,
// symbol set, Any). Types are unique in their model, so they compare by identity.
#pragma once

namespace guardlint {

class GTSModel;
class GTSSymbolSet;

// Counted as "GTSType". A DOMAIN_ type names its domain and finds it in the model at each use.
class GTSType {
public:
  enum Type {
    EMPTY = 0,
    BOOLEAN = 1,
    INTEGER = 2,
    REAL = 3,
    SYMBOL = 4,
    DOMAIN_ = 5,
    SYMBOL_SET = 6,
    ANY = 7
  };

  GTSType(GTSModel* model, Type type, const char* functor);
  ~GTSType();
  GTSType(const GTSType&) = delete;
  GTSType& operator=(const GTSType&) = delete;

  // Fresh objects; only the model's type operations call them, and they share the results.
  static GTSType* NewEmpty(GTSModel* model);
  static GTSType* NewBoolean(GTSModel* model);
  static GTSType* NewInteger(GTSModel* model);
  static GTSType* NewReal(GTSModel* model);
  static GTSType* NewSymbol(GTSModel* model);
  static GTSType* NewAny(GTSModel* model);
  // Keeps a copy of the name.
  static GTSType* NewDomain(GTSModel* model, const char* domainName);
  static GTSType* NewSymbolSet(GTSModel* model, GTSSymbolSet* set);

  Type GetType() const { return _type; }
  bool IsBoolean() const { return _type == BOOLEAN; }
  bool IsNumerical() const { return _type == INTEGER || _type == REAL; }
  bool IsSymbolic() const { return _type == SYMBOL || _type == DOMAIN_ || _type == SYMBOL_SET; }
  const char* GetFunctor() const { return _functor; }
  // Null unless DOMAIN_.
  const char* GetDomainName() const;
  // Null unless SYMBOL_SET.
  GTSSymbolSet* GetSymbolSet() const;
  GTSModel* GetModel() const { return _model; }

  // Kind difference; then domain names, or symbol-set order.
  int Compare(GTSType* other);
  int CompareType(Type* type);
  // Name order for a DOMAIN_ type, the kind minus 5 otherwise.
  int CompareDomainName(const char* domainName);
  // Set order for a SYMBOL_SET type, the kind minus 6 otherwise.
  int CompareSymbolSet(GTSSymbolSet* set);
  // Every value of other is a value of this type (lattice containment).
  bool Contains(GTSType* other);

  static void Delete(void* type);
  static int Compare(void* type, void* other);
  static int CompareType(void* type, void* kind);
  static int CompareDomainName(void* type, void* domainName);
  static int CompareSymbolSet(void* type, void* set);

private:
  // The set of the domain this type names, or null when the domain is missing.
  GTSSymbolSet* _GetDomainSymbolSet() const;

  GTSModel* _model;
  Type _type;
  char* _functor;
  union {
    struct {
      char* _domainName;
    } _domain;
    struct {
      GTSSymbolSet* _symbolSet;
    } _symbolSet;
  } _body;
};

}  // namespace guardlint
