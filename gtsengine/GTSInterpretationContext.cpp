// GTSInterpretationContext: slots of owned values read and written by index.
#include "gtsengine/GTSInterpretationContext.h"

#include <cstdio>

#include "gtscore/GTSResultCode.h"
#include "gtscore/GTSTypedElement.h"
#include "utility/UTAVLTree.h"
#include "utility/UTString.h"
#include "utility/UTVariant.h"

namespace {
// Keeps the values of one state by index, with an undo journal over them. Writers get their slot
// from GetSlot, which calls Written first; that forgets the settling plan, takes a new stamp from
// this process-wide counter and, when a mark is set, saves the old value. Restore replays the
// newest mark backwards straight into the slots, so that going back is not itself journaled. Reads
// through PeekSlot leave the stamp, the settling and the journal alone.
unsigned long long writeStamps = 0;
}  // namespace

GTSInterpretationContext::GTSInterpretationContext(int count)
    : m_Slots(static_cast<size_t>(count > 0 ? count : 0)), m_Count(count > 0 ? count : 0) {
  // Gives a new context a stamp of its own; -1 names no slot, so nothing is saved.
  Written(-1);
}

namespace {
enum SavedKind : std::uint32_t {
  SavedNil = 0, SavedFalse = 1, SavedTrue = 2, SavedInt = 3, SavedOther = 4
};
}  // namespace

void GTSInterpretationContext::Save(MarkPoint& mark, int index, UTVariant const& value) {
  std::uint32_t kind = SavedOther;
  // The entry keeps 29 bits for the index, so this test comes before the kinds: an int in a slot
  // too far out must go to others, not to ints.
  if (index >= (1 << 29)) {
    kind = SavedOther;
  } else if (value.IsNil()) {
    kind = SavedNil;
  } else if (value.IsBool()) {
    kind = value.ToBoolean() ? SavedTrue : SavedFalse;
  } else if (value.IsInt()) {
    kind = SavedInt;
    mark.ints.push_back(value.ToInteger());
  }
  if (kind == SavedOther) {
    mark.others.emplace_back(index, value);
    // The real index is in others, so the entry carries only the kind.
    index = 0;
  }
  // Slot 5 holding true is saved as 5 * 8 + 2 = 42, holding false as 41.
  mark.saved.push_back(static_cast<std::uint32_t>(index) << 3 | kind);
}

// Must run before the slot changes, as it copies the value still there.
void GTSInterpretationContext::Written(int index) const {
  m_SettledBy = nullptr;
  m_WriteStamp = ++writeStamps;
  if (m_Marks.empty() || index < 0) return;
  MarkPoint& last = m_Marks.back();
  // Only the newest mark counts. If slot 5 was saved in mark 1 and again in mark 2, and mark 2 is
  // then restored, its serial 2 differs from 1, so the next write saves it in mark 1 a second
  // time.
  if (m_SavedIn[static_cast<size_t>(index)] == last.serial) return;
  m_SavedIn[static_cast<size_t>(index)] = last.serial;
  Save(last, index, m_Slots[static_cast<size_t>(index)]);
}

// The serials start at 1, leaving 0 for a slot not saved yet, and are not reused after a restore;
// otherwise a new mark would take slots as already saved. The serial table is allocated at the
// first mark, so contexts without marks do not pay for it.
void GTSInterpretationContext::Mark() {
  if (m_SavedIn.size() != static_cast<size_t>(m_Count)) m_SavedIn.assign(m_Count, 0);
  m_Marks.push_back(MarkPoint{++m_MarkSerial, m_SettledBy, {}, {}, {}});
}

int GTSInterpretationContext::RestoreMark() { return Restore(nullptr); }

int GTSInterpretationContext::RestoreMark(std::vector<int>& restored) {
  return Restore(&restored);
}

int GTSInterpretationContext::Restore(std::vector<int>* restored) {
  if (m_Marks.empty()) return 3;
  MarkPoint& last = m_Marks.back();
  // Newest first: a slot saved twice in one mark (saved again after a later mark went back)
  // ends with its oldest value.
  size_t ints = last.ints.size();
  size_t others = last.others.size();
  // The side lists were filled in the order of the entries, so walking backwards takes each from
  // its end. With entries int, true, int, the last entry reads ints[1] and the first ints[0].
  for (auto it = last.saved.rbegin(); it != last.saved.rend(); ++it) {
    std::uint32_t kind = *it & 7;
    if (kind == SavedOther) {
      auto const& other = last.others[--others];
      m_Slots[static_cast<size_t>(other.first)].Set(other.second);
      if (restored) restored->push_back(other.first);
      continue;
    }
    UTVariant& slot = m_Slots[static_cast<size_t>(*it >> 3)];
    switch (kind) {
      case SavedNil: slot.Set(); break;
      case SavedFalse: slot.Set(false); break;
      case SavedTrue: slot.Set(true); break;
      default: slot.Set(last.ints[--ints]); break;
    }
    if (restored) restored->push_back(static_cast<int>(*it >> 3));
  }
  // Copied out first because the mark is destroyed by the pop. Written then gives the restored
  // state a new stamp but clears the settling, so the plan is put back last.
  void const* settledBy = last.settledBy;
  m_Marks.pop_back();
  Written(-1);
  m_SettledBy = settledBy;
  return 0;
}

// The newer marks keep their own saved values and can still be restored; only the way back to the
// oldest state is lost.
int GTSInterpretationContext::DropOldestMark() {
  if (m_Marks.empty()) return 3;
  m_Marks.pop_front();
  return 0;
}

GTSInterpretationContext::~GTSInterpretationContext() {}

UTVariant* GTSInterpretationContext::GetSlot(int index) const {
  if (index < 0 || index >= m_Count) return nullptr;
  // Saved and stamped when the pointer is handed out, whether or not the caller writes. A pointer
  // kept across a later Mark would write without being journaled, so fetch it again after each
  // mark.
  Written(index);
  return &m_Slots[static_cast<size_t>(index)];
}

int GTSInterpretationContext::GetValue(int index, UTVariant& value) {
  UTVariant const* slot = PeekSlot(index);
  if (!slot) return 1;
  value.Set(*slot);
  return 0;
}

int GTSInterpretationContext::SetValue(int index, UTVariant const& value) {
  UTVariant* slot = GetSlot(index);
  if (!slot) return 1;
  slot->Set(value);
  return 0;
}

int GTSInterpretationContext::GetItemNumber() { return m_Count; }

int GTSInterpretationContext::Clone(GTSExecutionContext*& copy) {
  GTSInterpretationContext* made = nullptr;
  int code = Clone(made);
  copy = made;
  return code;
}

int GTSInterpretationContext::Clone(GTSInterpretationContext*& copy) {
  copy = new GTSInterpretationContext(m_Count);
  // Slot to slot: the explorations of treegen copy a state per reachable state.
  for (int i = 0; i < m_Count; ++i) {
    UTVariant const* mine = PeekSlot(i);
    UTVariant* theirs = copy->GetSlot(i);
    if (!mine || !theirs) return 1;
    theirs->Set(*mine);
  }
  // Has to follow the loop, since each GetSlot on the copy clears its settling. The marks are not
  // copied.
  copy->m_SettledBy = m_SettledBy;
  return 0;
}

bool GTSInterpretationContext::IsEqual(GTSExecutionContext& other) {
  UTVariant mine;
  for (int i = 0; i < m_Count; ++i) {
    if (!GTSResultCode::IsSuccess(GetValue(i, mine))) continue;
    UTVariant theirs;
    other.GetValue(i, theirs);
    if (!mine.Equals(theirs)) return false;
  }
  return true;
}

int GTSInterpretationContext::Compare(GTSExecutionContext& other, bool verbose) {
  // Equal contexts must compare 0, empty ones included: the reachability graphs find known
  // states through this order.
  int result = 0;
  auto* slots = verbose ? nullptr : dynamic_cast<GTSInterpretationContext*>(&other);
  // Read in place when both hold slots: a state search compares whole states many times per
  // reachable state.
  for (int i = 0; slots && i < m_Count && result == 0; ++i) {
    // Null when the other context has fewer slots; the counts then decide below.
    UTVariant const* theirs = slots->PeekSlot(i);
    if (theirs) result = PeekSlot(i)->Compare(*theirs);
  }
  UTVariant mine;
  UTVariant theirs;
  for (int i = 0; !slots && i < m_Count && result == 0; ++i) {
    int code = GetValue(i, mine);
    if (!GTSResultCode::IsSuccess(code)) continue;
    if (verbose && mine.IsNil()) std::printf("Constant1 type is nil, hr is %d\n", code);
    code = other.GetValue(i, theirs);
    if (!GTSResultCode::IsSuccess(code)) continue;
    if (verbose && theirs.IsNil()) std::printf("Constant2 type is nil, hr is %d\n", code);
    result = mine.Compare(theirs);
  }
  if (result == 0) {
    // Contexts of different sizes are never the same state.
    int theirCount = other.GetItemNumber();
    // With 2 and 3 slots whose common values agree, the result is -1.
    if (m_Count != theirCount) result = m_Count < theirCount ? -1 : 1;
  }
  return result;
}

int GTSInterpretationContext::GenerateName(UTString** name) {
  if (!name) return 1;
  UTString* text = new UTString();
  *name = text;
  UTVariant value;
  for (int i = 0; i < m_Count; ++i) {
    if (!GTSResultCode::IsSuccess(GetValue(i, value))) return 1;
    switch (value.GetType()) {
      case 1:
      case 2:
        text->Append(UTString::ToString(value.ToInteger()));
        break;
      case 3:
        text->Append(UTString::ToString(value.ToReal(), nullptr));
        break;
      case 4:
      case 5:
        text->Append(value.ToString());
        break;
      default:
        break;
    }
    // Ends each slot's text, so that 1, 12 gives 1_12_ and 11, 2 gives 11_2_ rather than both 112;
    // a nil slot adds the underscore alone.
    text->Append(UTString("_"));
  }
  return 0;
}

int GTSInterpretationContext::Reset() {
  UTVariant nil;
  for (int i = 0; i < m_Count; ++i) {
    if (SetValue(i, nil) != 0) return 1;
  }
  return 0;
}

int GTSInterpretationContext::Reset(UTAVLTree& elements) {
  UTAVLTreeCursor cursor(elements);
  for (cursor.ResetOnFirstItem(); !cursor.IsAfterLastItem(); cursor.Increment()) {
    GTSTypedElement* element = static_cast<GTSTypedElement*>(cursor.GetItem());
    if (!element) return 1;
    // Going through GetSlot makes the clearing count as a write, so a mark can undo it.
    UTVariant* slot = GetSlot(element->GetId());
    if (!slot) return 1;
    slot->Set();
  }
  return 0;
}

void GTSInterpretationContext::Free(void* context) {
  delete static_cast<GTSInterpretationContext*>(context);
}
