// UTComparator: comparison object accepted in place of a compare callback; callers derive it.
#pragma once

class UTComparator {
public:
  virtual ~UTComparator() {}
  // Negative, 0 or positive; the stored item comes first, the other item or a bare key second.
  virtual int Compare(void* item, void* key) = 0;
};
