// GTSPrinter: writes guardlint's model in the textual syntax of the modelling language on a
// library stream; the checker uses it for instructions in message contexts and operator names.
#pragma once

#include "guardlint/src/Models/GTSExpression.h"

class QUILStream;

namespace guardlint {

class GTSBlock;
class GTSConstant;
class GTSDomain;
class GTSElement;
class GTSEvent;
class GTSInstruction;
class GTSModel;
class GTSObserver;
class GTSParameter;
class GTSSymbolSet;
class GTSTransition;
class GTSType;
class GTSVariable;

// Counted as "GTSPrinter". Every line that starts a construct begins with the indentation text
// written once per depth level; lines end through the stream's Putln, which flushes.
class GTSPrinter {
public:
  GTSPrinter();
  ~GTSPrinter();
  GTSPrinter(const GTSPrinter&) = delete;
  GTSPrinter& operator=(const GTSPrinter&) = delete;

  int GetDepth() const { return _depth; }
  void IncrementDepth() { ++_depth; }
  void DecrementDepth() { --_depth; }
  const char* GetIndentation() const { return _indentation; }
  // Keeps a copy.
  void SetIndentation(const char* indentation);
  void PrintIndentation(QUILStream* output);

  void PrintModelAtOrvaneFormat(GTSModel* model, QUILStream* output);
  void PrintDomainDeclarationAtOrvaneFormat(GTSDomain* domain, QUILStream* output);
  void PrintSymbolSetAtOrvaneFormat(GTSSymbolSet* set, QUILStream* output);
  void PrintBlockAtOrvaneFormat(GTSBlock* block, QUILStream* output);
  void PrintDeclarationAtOrvaneFormat(GTSElement* element, QUILStream* output);
  void PrintVariableDeclarationAtOrvaneFormat(GTSVariable* variable, QUILStream* output);
  void PrintEventDeclarationAtOrvaneFormat(GTSEvent* event, QUILStream* output);
  void PrintParameterDeclarationAtOrvaneFormat(GTSParameter* parameter, QUILStream* output);
  void PrintObserverDeclarationAtOrvaneFormat(GTSObserver* observer, QUILStream* output);
  void PrintTransitionAtOrvaneFormat(GTSTransition* transition, QUILStream* output);
  // A null expression writes nothing.
  void PrintExpressionAtOrvaneFormat(GTSExpression* expression, QUILStream* output);
  // Operands in order with the separator between two; an operand that binds less tightly than
  // the node is put in parentheses.
  void PrintChildrenOfExpressionAtOrvaneFormat(GTSExpression* expression, const char* separator,
                                               QUILStream* output);
  void PrintConstantAtOrvaneFormat(GTSConstant* constant, QUILStream* output);
  void PrintInstructionAtOrvaneFormat(GTSInstruction* instruction, QUILStream* output);
  void PrintAttributesAtOrvaneFormat(GTSElement* element, QUILStream* output);
  void PrintTypeAtOrvaneFormat(GTSType* type, QUILStream* output);

  // The operator's name as messages quote it; null for constants and references.
  static const char* GetFunctorAtOrvaneFormat(GTSExpression::Type type);

private:
  int _depth;
  char* _indentation;
};

}  // namespace guardlint
