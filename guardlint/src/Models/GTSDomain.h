// GTSDomain: a named domain of guardlint's model over a registered symbol set.
#pragma once

namespace guardlint {

class GTSSymbolSet;

// Counted as "GTSDomain"; owns its name, never its set (the model does).
class GTSDomain {
public:
  GTSDomain(const char* name, GTSSymbolSet* set);
  ~GTSDomain();
  GTSDomain(const GTSDomain&) = delete;
  GTSDomain& operator=(const GTSDomain&) = delete;

  char* GetName() const { return _name; }
  char* CopyName() const;
  GTSSymbolSet* GetSymbolSet() const { return _symbolSet; }
  void SetSymbolSet(GTSSymbolSet* set) { _symbolSet = set; }
  int CompareName(const char* name) const;
  int CompareNames(GTSDomain* other) const;

  static void Delete(void* domain);
  static int CompareName(void* domain, void* name);
  static int CompareNames(void* domain, void* other);

private:
  char* _name;
  GTSSymbolSet* _symbolSet;
};

}  // namespace guardlint
