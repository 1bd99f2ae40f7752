// MONTEObfuscation: prefixes, keys and name maps of the identifier renamer.
#include "montec/MONTEObfuscation.h"

#include "gtscore/GTSEvent.h"
#include "gtscore/GTSInstruction.h"
#include "gtscore/GTSParameter.h"
#include "gtscore/GTSTransition.h"
#include "gtscore/GTSVariable.h"
#include "montec/MONTEDataMemory.h"
#include "montec/MONTEIndicator.h"
#include "montec/MONTEObserver.h"
#include "utility/UTPair.h"
#include "utility/UTVariant.h"

// Hands out identifiers made of a category prefix and a number, and remembers them so that the
// same key gets the same identifier again. The keyed getters build a key, choose a prefix and
// leave the rest to GetName, which searches the category's map and adds a pair when the key is
// new. SetUp must run before Get returns an instance, and TearDown frees the strings behind every
// pointer handed out. Numbers follow the order of first requests, so changing that order changes
// the generated names.
MONTEObfuscation* MONTEObfuscation::m_Instance = nullptr;

void MONTEObfuscation::SetUp(MONTEDataMemory& memory) {
  // A second call keeps the existing renamer and ignores its argument; call TearDown first to
  // switch to another memory. The renamer holds only a reference, so the memory must outlive it.
  if (!m_Instance) m_Instance = new MONTEObfuscation(memory);
}

void MONTEObfuscation::TearDown() {
  delete m_Instance;
  m_Instance = nullptr;
}

MONTEObfuscation::MONTEObfuscation(MONTEDataMemory& memory)
    : m_Memory(memory),
      m_InstructionNames(ComparePair),
      m_ParameterNames(ComparePair),
      m_VariableNames(ComparePair),
      m_IndicatorNames(ComparePair),
      m_TransitionNames(ComparePair),
      m_EventNames(ComparePair),
      m_SymbolNames(ComparePair),
      m_AssertionFunctionNames(ComparePair),
      m_Counter(0) {}

MONTEObfuscation::~MONTEObfuscation() {
  // Each pair and its two strings are on the heap and are released through FreePair. A map added
  // to the class must be added to this list too, or its pairs leak.
  for (UTAVLTree* map : {&m_InstructionNames, &m_ParameterNames, &m_VariableNames,
                         &m_IndicatorNames, &m_TransitionNames, &m_EventNames, &m_SymbolNames,
                         &m_AssertionFunctionNames}) {
    map->DeleteItems(FreePair);
  }
}

// Returns the map's own string, which callers must not delete. With the counter at 12, a new key
// under prefix "RRKQCRFV0AR" gets "RRKQCRFV0AR12" and the counter moves to 13; asking again finds
// the pair and leaves the counter alone.
UTString* MONTEObfuscation::GetName(UTAVLTree& map, UTString const& key, char const* prefix) {
  // The copy is needed because the comparison callback takes a non-const pointer, while the key is
  // const.
  UTString bare(key);
  UTPair* pair = static_cast<UTPair*>(map.LookForItem(ComparePairToName, &bare));
  if (pair) return static_cast<UTString*>(pair->GetFirst());
  UTString* name = new UTString(prefix);
  name->Append(UTString::ToString(m_Counter++));
  // The identifier goes first and the key second; the comparison functions read the second, so
  // swapping them would break lookup.
  map.InsertItem(new UTPair(name, new UTString(key)));
  return name;
}

int MONTEObfuscation::GetParameterName(GTSParameter& parameter, UTString*& name) {
  static char const* const prefixes[] = {"IUQQSY6B", "U66M1R0CB09", "ZRBB5Y8W", "P7294LBWNT1E"};
  int type = m_Memory.getParameterTypeFromName(parameter.GetName());
  // A type outside 0 to 3 falls back to the first prefix, which keeps the index inside the table.
  name = GetName(m_ParameterNames, parameter.GetName(),
                 type >= 0 && type <= 3 ? prefixes[type] : prefixes[0]);
  return 0;
}

UTString* MONTEObfuscation::GetVariableName(GTSVariable& variable) {
  // The kind affects only the prefix. The key is the name alone, so the prefix chosen at the first
  // request stays.
  bool flow = m_Memory.getVariableKindFromName(variable.GetName()) == 1;
  return GetName(m_VariableNames, variable.GetName(), flow ? "PV7OCX6QZ8" : "DK3I5U2J5");
}

UTString* MONTEObfuscation::GetVariableName(GTSVariable* variable) {
  return variable ? GetVariableName(*variable) : nullptr;
}

// The length of the observer's name leads the key, so that no two (observer, indicator) pairs
// share one key, whatever "_" their names hold.
UTString* MONTEObfuscation::GetObserverName(MONTEIndicator* indicator) {
  if (!indicator) return nullptr;
  UTString observer = indicator->GetObserver() ? indicator->GetObserver()->GetName() : UTString();
  // Observer "a_b" with indicator "c" gives "3:a_b_c", while observer "a" with indicator "b_c"
  // gives "1:a_b_c"; without the length both would be "a_b_c".
  UTString key = UTString::ToString(observer.GetLength());
  key.Append(":");
  key.Append(observer);
  key.Append("_");
  key.Append(indicator->GetName());
  return GetName(m_IndicatorNames, key, "C7DI3IQFTWI");
}

UTString* MONTEObfuscation::GetTransitionName(GTSTransition* transition, int index) {
  UTString key;
  if (transition && transition->GetEvent()) key.Append(transition->GetEvent()->GetName());
  key.Append("__");
  // The index separates transitions that share an event: event "e" with index 2 gives the key
  // "e__2".
  key.Append(UTString::ToString(index));
  return GetName(m_TransitionNames, key, "TGTI6IJEVMCB5");
}

UTString* MONTEObfuscation::GetEventName(GTSEvent* event) {
  // Transitions use the same prefix but another map; the shared counter gives the two different
  // numbers.
  return GetName(m_EventNames, event ? event->GetName() : UTString(), "TGTI6IJEVMCB5");
}

UTString* MONTEObfuscation::GetInstructionName(GTSInstruction* instruction) {
  return GetName(m_InstructionNames, instruction ? instruction->GetName() : UTString(),
                 "RRKQCRFV0AR");
}

UTString* MONTEObfuscation::GetSymbolName(UTString* symbol) {
  return GetName(m_SymbolNames, symbol ? *symbol : UTString(), "LCVGGHTTXLA");
}

UTString* MONTEObfuscation::GetSymbolName(UTVariant* symbol) {
  return GetName(m_SymbolNames, symbol ? symbol->ToString() : UTString(), "LCVGGHTTXLA");
}

UTString* MONTEObfuscation::GetAssertionName(UTString* key) {
  return GetName(m_AssertionFunctionNames, key ? *key : UTString(), "MQ70U8153");
}

UTString* MONTEObfuscation::GetAssertionName() {
  // An empty member means no request has come yet. The number is drawn from the shared counter on
  // that first call, and later calls return the same string.
  if (m_AssertionName.IsEmpty()) {
    m_AssertionName = UTString("RRKQCRFV0AR");
    m_AssertionName.Append(UTString::ToString(m_Counter++));
  }
  return &m_AssertionName;
}

int MONTEObfuscation::ComparePair(void* a, void* b) {
  if (!a || !b) return (a ? -1 : 0) + (b ? 1 : 0);
  if (a == b) return 0;
  return static_cast<UTString*>(static_cast<UTPair*>(a)->GetSecond())
      ->Compare(*static_cast<UTString*>(static_cast<UTPair*>(b)->GetSecond()));
}

// Must order keys exactly as ComparePair does, since the tree is built with one and searched with
// the other.
int MONTEObfuscation::ComparePairToName(void* pair, void* key) {
  if (!pair || !key) return (pair ? -1 : 0) + (key ? 1 : 0);
  return static_cast<UTString*>(static_cast<UTPair*>(pair)->GetSecond())
      ->Compare(*static_cast<UTString*>(key));
}

void MONTEObfuscation::FreePair(void* pair) {
  if (!pair) return;
  UTPair* p = static_cast<UTPair*>(pair);
  // The strings are reached through the pair, so they are deleted before it.
  delete static_cast<UTString*>(p->GetFirst());
  delete static_cast<UTString*>(p->GetSecond());
  delete p;
}
