// VORTInflater: the reverse of flattening for models read in flat form: every dotted name of a
// pure model becomes nested blocks, and every reference a path relative to the block that holds
// the referring declaration.
#pragma once

class QUILMessenger;
class VORTContainer;
class VORTDeclaration;
class VORTModel;
class VORTTerm;

// Errors are recorded in the messenger (12007, 12003) and set the error counter to 1. Counted
// as "VORTInflater".
class VORTInflater {
public:
  // The messenger is not owned.
  explicit VORTInflater(QUILMessenger* messenger);
  ~VORTInflater();
  VORTInflater(const VORTInflater&) = delete;
  VORTInflater& operator=(const VORTInflater&) = delete;

  // The new hierarchical model (the caller's), or null after an error; the flat model is left
  // as it was. Prints the progress lines "-- 1" to "-- 5" on standard output.
  VORTModel* Inflate(unsigned int* errors, VORTModel* flat);

private:
  // The container that holds the last component of the dotted text, blocks created on the way;
  // null after 12003. *name receives the offset of the last component in the text.
  VORTContainer* _FindContainer(unsigned int* errors, const char* text, const char** name);
  // The counterpart of a flat declaration, created when missing; null after 12003.
  VORTDeclaration* _Counterpart(unsigned int* errors, VORTDeclaration* d);
  // The declaration a reference names (kind 201 for parameters, 301 to 304 for events),
  // created when missing; null after 12003.
  VORTDeclaration* _Referred(unsigned int* errors, const char* text, int kind);
  VORTTerm* _Copy(unsigned int* errors, VORTTerm* formula, VORTContainer* owner, bool gate);
  // Copies the definition of the flat declaration into its counterpart; false after an error.
  bool _CopyDefinition(unsigned int* errors, VORTDeclaration* d);
  void _Report(unsigned int* errors, int code, const char* text);

  QUILMessenger* _messenger;
  VORTModel* _flatModel;
  VORTModel* _newModel;
};
