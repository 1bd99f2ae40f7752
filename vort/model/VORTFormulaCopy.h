// VORTFormulaCopy: copies a formula (gate terms or a stochastic expression) into another
// container, giving each reference a path of the caller's choosing; used by the passes that
// rebuild a model (flattening, inflation).
#pragma once

#include <functional>

class VORTContainer;
class VORTPath;
class VORTTerm;

// Returns the new path of a reference (owned by the copy), or null to make the copy fail.
typedef std::function<VORTPath*(VORTTerm* reference)> VORTReferenceRewriter;

// A deep copy of the formula made in owner: constants by value, operators with their kind and
// bounds, empirical and histogram tables shared with the original (one more reference), and
// references without their resolved port, each with the path the rewriter gives. Null for a null
// formula or when the rewriter refuses a reference (nothing is left behind). Walks with an
// explicit stack.
VORTTerm* VORTCopyFormula(VORTTerm* formula, VORTContainer* owner, bool gate,
                          const VORTReferenceRewriter& rewrite);

// Calls visit on every reference of the formula, in formula order, until it returns false;
// false when a visit did.
bool VORTVisitReferences(VORTTerm* formula, const std::function<bool(VORTTerm* reference)>& visit);
