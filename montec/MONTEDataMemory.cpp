// MONTEDataMemory: records, counters, dependency tables and the trace listing.
#include "montec/MONTEDataMemory.h"

#include "montec/MONTEAffectedMap.h"
#include "montec/MONTEDataObserverInfo.h"
#include "montec/MONTEParameterInfo.h"
#include "montec/MONTEVariableInfo.h"
#include "utility/UTArray.h"
#include "utility/UTFreePrimitiveType.h"
#include "utility/UTList.h"
#include "utility/UTListCell.h"
#include "utility/UTStreamWriter.h"
#include "utility/UTString.h"

namespace {

// Keeps the generator's records in lists that own them. Variables, parameters and observers are
// appended and counted by type, and the first two are also indexed by name for the lookups. The
// dependency tables are arrays whose slots hold lists of heap integers, filled through Insert. All
// variables must be inserted before initAffectedFlowVars, which sizes its map from their counters.
// Index keys are built from pointer and length, so the whole text takes part in a comparison.
std::string Key(UTString const& text) { return std::string(text.ToCString(), text.GetLength()); }

// Item callback for the tables: a slot that never received an identifier holds null and is
// skipped, otherwise the list goes with its integers.
void FreeIntList(void* list) {
  if (list) static_cast<UTList*>(list)->DeleteWithItems(UTFreePrimitiveType::FreeInt);
}

// Clears the caller's pointer, so CreateTable can replace an old table and a second call does
// nothing.
void DeleteTable(UTArray*& table) {
  if (table) table->DeleteWithItems(FreeIntList);
  table = nullptr;
}

void CreateTable(UTArray*& table, int n) {
  DeleteTable(table);
  // At least one slot is allocated, even when n is 0 or negative.
  table = new UTArray(n > 0 ? n : 1);
}

// Refuses only a negative slot. A table not yet created is sized to reach the slot, for example 5
// cells for slot 4, and the slot's list is made with its first identifier. Repeated identifiers
// are kept, each in its own heap integer that FreeIntList releases later.
int Insert(UTArray*& table, int slot, int id) {
  if (slot < 0) return 1;
  if (!table) table = new UTArray(slot + 1);
  UTList* list = static_cast<UTList*>(table->GetCell(slot));
  if (!list) {
    list = new UTList();
    table->SetCell(slot, list);
  }
  list->InsertItemLast(new int(id));
  return 0;
}

// The counters are plain int references, so the compiler cannot catch swapped arguments: callers
// must pass Boolean, integer, real, symbol, which is not the order the members are declared in.
void Count(int type, int& boolean, int& integer, int& real, int& symbol) {
  switch (type) {
    case 0: ++boolean; break;
    case 1: ++integer; break;
    case 2: ++real; break;
    case 3: ++symbol; break;
    default: break;
  }
}

void Write(UTStreamWriter& writer, char const* text) { writer.Write(UTString(text)); }

// The word carries the closing parenthesis and the line end, so it must be the last piece written
// for a record, and `unknown` has to bring its own.
char const* TypeWord(int type, char const* unknown) {
  switch (type) {
    case 0: return "bool)\n";
    case 1: return "int)\n";
    case 2: return "real)\n";
    case 3: return "symbol)\n";
    default: return unknown;
  }
}

}  // namespace

MONTEDataMemory::MONTEDataMemory()
    : m_Variables(nullptr),
      m_FlowInteger(0), m_FlowReal(0), m_FlowBoolean(0), m_FlowSymbol(0),
      m_StateInteger(0), m_StateReal(0), m_StateBoolean(0), m_StateSymbol(0),
      m_Parameters(nullptr),
      m_ParameterInteger(0), m_ParameterReal(0), m_ParameterBoolean(0), m_ParameterSymbol(0),
      m_DataObservers(nullptr),
      m_ObserverInteger(0), m_ObserverReal(0), m_ObserverBoolean(0), m_ObserverSymbol(0),
      m_AffectedGuards(nullptr),
      m_AffectedObservers(nullptr),
      m_AffectedFlowVars(nullptr),
      m_ObserverNumber(0),
      m_TransitionNumber(0),
      m_VarsByActions(nullptr),
      m_Symbols(nullptr) {}

// The index maps hold bare pointers to the same records, so the records are freed once, through
// their lists.
MONTEDataMemory::~MONTEDataMemory() {
  if (m_Variables) m_Variables->DeleteWithItems(MONTEVariableInfo::Free);
  if (m_Parameters) m_Parameters->DeleteWithItems(MONTEParameterInfo::Free);
  if (m_DataObservers) m_DataObservers->DeleteWithItems(MONTEDataObserverInfo::Free);
  DeleteTable(m_AffectedGuards);
  DeleteTable(m_AffectedObservers);
  DeleteTable(m_VarsByActions);
  delete m_AffectedFlowVars;
  if (m_Symbols) m_Symbols->DeleteWithItems(UTString::Free);
}

int MONTEDataMemory::insertVariable(UTString const& name, VARIABLE_KIND kind,
                                    VARIABLE_TYPE type) {
  if (!m_Variables) m_Variables = new UTList();
  MONTEVariableInfo* info = new MONTEVariableInfo(name, kind, type);
  m_Variables->InsertItemLast(info);
  // emplace leaves an existing key alone: with two variables of one name the lookups answer for
  // the first, while the list and the counters take both.
  m_VariableIndex.emplace(Key(name), info);
  if (kind == 0) Count(type, m_StateBoolean, m_StateInteger, m_StateReal, m_StateSymbol);
  if (kind == 1) Count(type, m_FlowBoolean, m_FlowInteger, m_FlowReal, m_FlowSymbol);
  return 0;
}

int MONTEDataMemory::insertParameter(UTString const& name, PARAMETER_TYPE type) {
  if (!m_Parameters) m_Parameters = new UTList();
  MONTEParameterInfo* info = new MONTEParameterInfo(name, type);
  m_Parameters->InsertItemLast(info);
  m_ParameterIndex.emplace(Key(name), info);
  Count(type, m_ParameterBoolean, m_ParameterInteger, m_ParameterReal, m_ParameterSymbol);
  return 0;
}

int MONTEDataMemory::insertObserver(UTString const& name, OBSERVER_TYPE type) {
  if (!m_DataObservers) m_DataObservers = new UTList();
  m_DataObservers->InsertItemLast(new MONTEDataObserverInfo(name, type));
  Count(type, m_ObserverBoolean, m_ObserverInteger, m_ObserverReal, m_ObserverSymbol);
  return 0;
}

int MONTEDataMemory::initAffectedGuard(int n) {
  CreateTable(m_AffectedGuards, n);
  // Keeps n as given, even where CreateTable allocated one slot for 0; later insertions do not
  // change it.
  m_TransitionNumber = n;
  return 0;
}

int MONTEDataMemory::initAffectedObservers(int n) {
  CreateTable(m_AffectedObservers, n);
  m_ObserverNumber = n;
  return 0;
}

int MONTEDataMemory::initAffectedVarsByActions(int n) {
  CreateTable(m_VarsByActions, n);
  return 0;
}

int MONTEDataMemory::initAffectedFlowVars() {
  delete m_AffectedFlowVars;
  // The size is taken from the variables counted so far: after 3 state and 2 flow variables the
  // map is made for 5. A repeated call discards the earlier map with its content.
  m_AffectedFlowVars = new MONTEAffectedMap(getVariablesNumber());
  return 0;
}

int MONTEDataMemory::insertAffectedGuard(int slot, int id) {
  return Insert(m_AffectedGuards, slot, id);
}

int MONTEDataMemory::insertAffectedObservers(int slot, int id) {
  return Insert(m_AffectedObservers, slot, id);
}

int MONTEDataMemory::insertAffectedVarsByActions(int slot, int id) {
  return Insert(m_VarsByActions, slot, id);
}

int MONTEDataMemory::insertSymbol(UTString const& symbol) {
  // The set reports false for a text already present, so a repeat ends here with success and the
  // list keeps one copy of each symbol.
  if (!m_SymbolIndex.insert(Key(symbol)).second) return 0;
  if (!m_Symbols) m_Symbols = new UTList();
  m_Symbols->InsertItemLast(new UTString(symbol));
  return 0;
}

bool MONTEDataMemory::existsSymbol(UTString const& symbol) const {
  return m_SymbolIndex.count(Key(symbol)) != 0;
}

// Sums the eight counters, not the list length, so a variable with an unknown kind or type code is
// left out.
int MONTEDataMemory::getVariablesNumber() const {
  return m_FlowInteger + m_FlowReal + m_FlowBoolean + m_FlowSymbol + m_StateInteger +
         m_StateReal + m_StateBoolean + m_StateSymbol;
}

int MONTEDataMemory::getParametersNumber() const {
  return m_ParameterInteger + m_ParameterReal + m_ParameterBoolean + m_ParameterSymbol;
}

int MONTEDataMemory::getObserversNumber() const {
  return m_ObserverInteger + m_ObserverReal + m_ObserverBoolean + m_ObserverSymbol;
}

// The index stores void pointers, so the cast here must name the record type that insertVariable
// put in.
VARIABLE_KIND MONTEDataMemory::getVariableKindFromName(UTString const& name) const {
  auto found = m_VariableIndex.find(Key(name));
  return found == m_VariableIndex.end()
             ? 0
             : static_cast<MONTEVariableInfo*>(found->second)->GetKind();
}

VARIABLE_TYPE MONTEDataMemory::getVariableTypeFromName(UTString const& name) const {
  auto found = m_VariableIndex.find(Key(name));
  return found == m_VariableIndex.end()
             ? 0
             : static_cast<MONTEVariableInfo*>(found->second)->GetType();
}

PARAMETER_TYPE MONTEDataMemory::getParameterTypeFromName(UTString const& name) const {
  auto found = m_ParameterIndex.find(Key(name));
  return found == m_ParameterIndex.end()
             ? 0
             : static_cast<MONTEParameterInfo*>(found->second)->GetType();
}

// A list pointer stays null until the first insertion, which is what selects the "No ..." lines.
// An integer flow variable x is listed as "(x,reset,int)" after a tab. The number in each record
// heading comes from the counters, so it is lower than the count of lines below it when a record
// has an unknown code.
void MONTEDataMemory::print(UTStreamWriter& writer) const {
  Write(writer, "\n\n");
  if (m_Variables) {
    Write(writer, "Variable(s): ");
    writer.Write(UTString::ToString(getVariablesNumber()));
    Write(writer, "\n");
    for (UTListCell* cell = m_Variables->GetNthCell(1); cell; cell = cell->GetNextCell()) {
      MONTEVariableInfo* info = static_cast<MONTEVariableInfo*>(cell->GetItem());
      Write(writer, "\t(");
      writer.Write(info->GetName());
      Write(writer, ",");
      Write(writer, info->GetKind() == 0   ? "init,"
                    : info->GetKind() == 1 ? "reset,"
                                           : " ::NOK::50:: ,");
      Write(writer, TypeWord(info->GetType(), " ::NOK::51:: )\n"));
    }
  } else {
    Write(writer, "No variable.\n");
  }
  if (m_Parameters) {
    Write(writer, "Parameter(s): ");
    writer.Write(UTString::ToString(getParametersNumber()));
    Write(writer, "\n");
    for (UTListCell* cell = m_Parameters->GetNthCell(1); cell; cell = cell->GetNextCell()) {
      MONTEParameterInfo* info = static_cast<MONTEParameterInfo*>(cell->GetItem());
      Write(writer, "\t(");
      writer.Write(info->GetName());
      Write(writer, ",");
      Write(writer, TypeWord(info->GetType(), " ::NOK::52:: )\n"));
    }
  } else {
    Write(writer, "No parameter.\n");
  }
  if (m_DataObservers) {
    Write(writer, "Data observer(s): ");
    writer.Write(UTString::ToString(getObserversNumber()));
    Write(writer, "\n");
    for (UTListCell* cell = m_DataObservers->GetNthCell(1); cell; cell = cell->GetNextCell()) {
      MONTEDataObserverInfo* info = static_cast<MONTEDataObserverInfo*>(cell->GetItem());
      Write(writer, "\t(");
      writer.Write(info->GetName());
      Write(writer, ",");
      Write(writer, TypeWord(info->GetType(), " ::NOK::53:: )\n"));
    }
  } else {
    Write(writer, "No data observer.\n");
  }
  if (m_Symbols) {
    Write(writer, "Symbol(s): ");
    // Symbols have no counters, so the number comes from the list itself. A comma follows each
    // symbol, the last one included.
    writer.Write(UTString::ToString(m_Symbols->GetItemNumber()));
    Write(writer, "\n");
    for (UTListCell* cell = m_Symbols->GetNthCell(1); cell; cell = cell->GetNextCell()) {
      Write(writer, "\t");
      writer.Write(*static_cast<UTString*>(cell->GetItem()));
      Write(writer, ",");
    }
    Write(writer, "\n");
  } else {
    Write(writer, "No symbol.\n");
  }
}
