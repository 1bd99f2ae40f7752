// OV3CModelCloner: deep copies of Orvane model elements whose declared and referring names are
// qualified with a prefix ("pump." or empty); used by the flattener, one level at a time, and
// as a plain copier by the synchronisation products.
#pragma once

#include <cstddef>
#include <vector>

#include "utility/UTString.h"

class OV3Attribute;
class OV3AttributeFactory;
class OV3Event;
class OV3Expression;
class OV3ExpressionFactory;
class OV3FlatNode;
class OV3Instruction;
class OV3InstructionFactory;
class OV3Observer;
class OV3Parameter;
class OV3SynchronizedEvent;
class OV3Transition;
class OV3Variable;
class UTAVLTree;
class UTList;

// Result codes: 0 success; 1 incomplete source (missing list, side, member) or a duplicate
// declaration in a target (reported); 2 a factory gave nothing. A single-element operation
// sets its output only on success and may give 0 with no copy for an element without value.
// Copies belong to the caller (expressions, instructions, attributes to their factories).
class OV3CModelCloner {
public:
  // Both trees may be null; usedParameters (owned by the caller) collects each model parameter
  // that a copied expression names.
  OV3CModelCloner(UTAVLTree* modelParameters, UTAVLTree* usedParameters);
  ~OV3CModelCloner() {}
  OV3CModelCloner(const OV3CModelCloner&) = delete;
  OV3CModelCloner& operator=(const OV3CModelCloner&) = delete;

  // Makes every copy come out as if it were then copied again through the given enclosing
  // levels, each with its own prefix and without the class-with-blocks mark: the flattener thus
  // copies a nested element once instead of once per level. levels holds the prefixes from the
  // outermost to the innermost; joined[i] is the concatenation of levels[0..i]. Both vectors
  // (owned by the caller, same size) must outlive the copying; null for plain copies. No prefix
  // may be "main." or end with "owner.": text around such a prefix changes how the names that
  // pass through it are qualified, and the flattener copies through it level by level instead.
  void SetEnclosingLevels(const std::vector<UTString>* levels,
                          const std::vector<UTString>* joined);

  // Appends the qualified form of a referring name to result; the output marks are only ever
  // set to true.
  void CloneName(const UTString& prefix, UTString& result, const UTString& name, bool isEmbedded,
                 bool& resultIsEmbedded, bool isResolvedPath, bool& resultIsResolvedPath,
                 bool isTemplate);

  int CloneExpression(const UTString& prefix, OV3Expression& source, OV3Expression*& copy);
  int CloneInstruction(const UTString& prefix, OV3Instruction& source, OV3Instruction*& copy);
  int CloneInstructions(const UTString& prefix, UTList& source, UTList& target);
  int CloneAttribute(const UTString& prefix, OV3Attribute& source, OV3Attribute*& copy);
  int CloneAttributes(const UTString& prefix, UTAVLTree& source, UTAVLTree& target);
  int CloneVariable(const UTString& prefix, OV3Variable& source, OV3Variable*& copy);
  int CloneVariables(const UTString& prefix, UTAVLTree& source, UTAVLTree& target);
  int CloneParameter(const UTString& prefix, OV3Parameter& source, OV3Parameter*& copy);
  int CloneParameters(const UTString& prefix, UTAVLTree& source, UTAVLTree& target);
  int CloneObserver(const UTString& prefix, OV3Observer& source, OV3Observer*& copy);
  int CloneObservers(const UTString& prefix, UTAVLTree& source, UTAVLTree& target);
  int CloneEvent(const UTString& prefix, OV3Event& source, OV3Event*& copy);
  int CloneEvents(const UTString& prefix, UTAVLTree& source, UTAVLTree& target);
  int CloneSynchronizedEvent(const UTString& prefix, OV3SynchronizedEvent& source,
                             OV3SynchronizedEvent*& copy);
  int CloneTransition(const UTString& prefix, OV3Transition& source, OV3Transition*& copy);
  int CloneTransitions(const UTString& prefix, UTList& source, UTList& target);
  int CloneHiddenEvents(const UTString& prefix, UTList& source, UTList& target);
  // Copies every container the node has into the targets, in the order variables, events,
  // parameters, observers, transitions, hidden events, assertion; takes the node's
  // class-with-blocks mark.
  int CloneFlatNode(const UTString& prefix, OV3FlatNode& node, UTAVLTree& variables,
                    UTAVLTree& events, UTAVLTree& parameters, UTAVLTree& observers,
                    UTList& transitions, UTList& hiddenEvents, UTList& assertion);

private:
  // Whether the name is that of a model parameter, collected when it is (both trees needed).
  bool CollectModelParameter(const UTString& name);
  // The name a declared element gets: the enclosing prefixes, then prefix and name.
  UTString DeclaredName(const UTString& prefix, const UTString& name) const;
  // CloneName at this level, then through the enclosing levels; with parameters, a name that is
  // a model parameter's at some level stops there and comes back with isParameter set.
  void QualifyName(const UTString& prefix, const UTString& name, bool isEmbedded,
                   bool isResolvedPath, bool isTemplate, bool parameters, UTString& result,
                   bool& resultIsEmbedded, bool& resultIsResolvedPath, bool& isParameter);
  // QualifyName, then ShareRecentText on the result.
  void QualifyAndShareName(const UTString& prefix, const UTString& name, bool isEmbedded,
                           bool isResolvedPath, bool isTemplate, bool parameters,
                           UTString& result, bool& resultIsEmbedded,
                           bool& resultIsResolvedPath, bool& isParameter);
  // perf: the copies of one element name the same element several times (its declaration, each
  // reference): a name equal to one of the last few made here shares that one's text instead of
  // holding a block of its own. Only storage changes: the text is the same.
  UTString ShareRecentText(const UTString& name);

  OV3InstructionFactory* m_Instructions;
  OV3ExpressionFactory* m_Expressions;
  OV3AttributeFactory* m_Attributes;
  UTAVLTree* m_ModelParameters;
  UTAVLTree* m_UsedParameters;
  bool m_IsClassWithBlocks;
  const std::vector<UTString>* m_Levels;
  const std::vector<UTString>* m_Joined;
  // The last names made, used in turn (ShareRecentText).
  std::vector<UTString> m_RecentNames;
  std::size_t m_NextRecentName;
};
