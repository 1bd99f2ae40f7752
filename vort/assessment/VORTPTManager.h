// VORTPTManager: groups the variables that always occur together (same parents, same
// connective, same polarity) under one new gate each, so that decision diagrams see fewer,
// larger shared subformulas.
#pragma once

#include <vector>

#include "vort/assessment/VORTRewriter.h"

class VORTModel;
class VORTPTNode;
class VORTVariable;

// Made for one grouping and deleted after it. An allocation failure raises QUILException; the
// formulas are then left equivalent to what they were, the temporary attributes removed.
// Counted as "VORTPTManager".
class VORTPTManager {
public:
  // The rewriter (not owned) makes the group gates under the prefix "GROUP".
  explicit VORTPTManager(VORTRewriter* rewriter);
  ~VORTPTManager();
  VORTPTManager(const VORTPTManager&) = delete;
  VORTPTManager& operator=(const VORTPTManager&) = delete;

  // Rewrites the gate formulas below the top in place and adds the group gates to the model.
  // The gates below the top keep "PTINDEX" (1, 2, ... in post-order). Nothing for a null top.
  // A cone given (of that top) supplies the variables below and hears of the groups made.
  void GroupVariables(VORTModel* model, VORTVariable* top, VORTRewriter::Cone* cone = nullptr);

  // Order of parent-set nodes.
  static int CompareNodes(void* node1, void* node2);
  // Order of candidate variables: the parent-set comparison of their "_PT_PARENT_SET".
  static int CompareVariables(void* variable1, void* variable2);

private:
  // Lets go of the manager's hold on every node made.
  void _ReleaseNodes();

  VORTRewriter* _rewriter;
  // The nodes made by the grouping under way, each held once by the manager.
  std::vector<VORTPTNode*> _nodes;
  VORTModel* _model;
};
