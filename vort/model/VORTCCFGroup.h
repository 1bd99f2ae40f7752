// VORTCCFGroup: a common-cause group (beta-factor, MGL, alpha-factor or phi-factor model): its
// member events, the factors by level and the total probability of each member.
#pragma once

#include "vort/model/VORTConnection.h"

class QUILArray;
class VORTTerm;

// Members are owned gate terms (references to the member events) at positions 0 to n - 1;
// factors owned stochastic expressions by level (beta-factor: n; MGL: 2 to n; alpha- and
// phi-factor: 1 to n). Counted as "VORTCCFGroup".
class VORTCCFGroup : public VORTConnection {
public:
  VORTCCFGroup(VORTContainer* parent, int kind, VORTPath* path);
  // ClearMembersAndFactors, then both arrays.
  ~VORTCCFGroup() override;

  QUILArray* GetMembers() const { return _members; }
  QUILArray* GetFactors() const { return _factors; }
  int GetNumberOfMembers();
  VORTTerm* GetTotal() const { return _total; }
  // Deletes the former total; the new one (or null) is owned.
  void SetTotal(VORTTerm* total);

  // The term becomes member n (n the number of members), deleting a term found there.
  void AddMember(VORTTerm* term);
  // The factor at from moves to to (deleting one found there); nothing when from is negative,
  // beyond the array or empty.
  void MoveFactor(int from, int to);
  // Deletes every member, every factor and the total.
  void ClearMembersAndFactors();

private:
  QUILArray* _members;
  QUILArray* _factors;
  VORTTerm* _total;
};
