// PATHGENConfigurationReader: the vocabulary of the configuration file. Names and keywords are
// compared exactly; numbers are read with UTString::ToInt (malformed ones give 0) and truth
// values with UTString::ToBool (only "true" is true).
#include "pathgen/PATHGENConfigurationReader.h"

#include <cstdio>

#include "pathgen/PATHGENCalculationData.h"
#include "pathgen/PATHGENMessenger.h"
#include "utility/UTAVLTree.h"
#include "utility/UTFileStream.h"
#include "utility/UTList.h"
#include "utility/UTListCell.h"
#include "utility/UTXMLAttribute.h"
#include "utility/UTXMLDocument.h"
#include "utility/UTXMLTerm.h"

namespace {
// Turns the XML tree of a configuration into calculation records by recursive descent, with one
// method for each kind of element. Each method gets its term and the object to fill, and returns 0
// or a failure code. A failure is reported where it is found, if a messenger exists; the callers
// above only free what they had built and pass the code up, which ends the load. A calculation
// joins the caller's list after its last child was read, so a half-read one is not seen there.
// Elements that repeat mostly replace what came before, while results entries add up.
PATHGENMessenger* Messenger() { return PATHGENMessenger::Get(); }

// The attribute's value in value; false when the attribute is absent.
bool Attribute(UTXMLTerm& term, char const* name, UTString& value) {
  // When the attribute is absent, value keeps what it held before. Callers must therefore test the
  // result before they use the string, above all when they reuse one string for several
  // attributes.
  UTXMLAttribute* attribute = term.FindAttribute(UTString(name));
  if (!attribute) return false;
  value = attribute->GetValue();
  return true;
}

// The null test is needed because a calculation has no constraint list until its first property
// element has been read.
void FreeConstraints(UTList* constraints) {
  if (constraints) constraints->DeleteWithItems(PATHGENObserverProperty::Free);
}
}  // namespace

PATHGENConfigurationReader::PATHGENConfigurationReader(UTList& calculations,
                                                       UTString const& fileName)
    : m_Calculations(calculations), m_FileName(fileName) {}

int PATHGENConfigurationReader::ParseConfigurationFile(UTFileStream& stream) {
  UTXMLDocument document;
  if (stream.GetFile()) document.Load(stream.GetFile(), false);
  // A file that is not XML leaves the document empty: the root is then missing.
  UTXMLTerm* root = document.FindRoot(UTString("ov3seqgen"));
  // A stream without a file skips the load and ends here as well, with the same message and code
  // as a file that has no usable root.
  if (!root || !root->IsNode()) {
    if (Messenger()) Messenger()->ReportErrorConfigurationFileNotWellFormed(m_FileName);
    return 1;
  }
  return ParseRootTerm(*root);
}

// ov3seqgen := calculation*
int PATHGENConfigurationReader::ParseRootTerm(UTXMLTerm& root) {
  for (UTListCell* cell = root.GetChildren().GetNthCell(1); cell; cell = cell->GetNextCell()) {
    UTXMLTerm* child = static_cast<UTXMLTerm*>(cell->GetItem());
    if (!child) continue;
    // An unknown element at this level stops the load, unlike one inside a calculation, which is
    // reported and skipped. Calculations already read stay in the list.
    if (!child->IsNodeOfTag(UTString("calculation"))) {
      if (Messenger()) Messenger()->ReportErrorConfigurationFileUnknownTag(m_FileName, child->GetTag());
      return 1;
    }
    int code = ParseCalculationTerm(*child);
    if (code != 0) return code;
  }
  return 0;
}

// calculation [name] := (prefix | property | sequences | filter | results)*
int PATHGENConfigurationReader::ParseCalculationTerm(UTXMLTerm& term) {
  // Owned by this method until the insertion at the end. On a failing child it is deleted, and its
  // destructor frees whatever the earlier children had stored in it.
  PATHGENCalculationData* calculation = new PATHGENCalculationData();
  UTString name;
  if (Attribute(term, "name", name)) calculation->SetName(name);
  for (UTListCell* cell = term.GetChildren().GetNthCell(1); cell; cell = cell->GetNextCell()) {
    UTXMLTerm* child = static_cast<UTXMLTerm*>(cell->GetItem());
    if (!child) continue;
    // Starts at 0, so an unknown tag is reported if possible and the loop goes on with the next
    // child. Only a failing child parser sets another code.
    int code = 0;
    if (child->IsNodeOfTag(UTString("prefix"))) {
      code = ParsePrefixTerm(*child, *calculation);
    } else if (child->IsNodeOfTag(UTString("property"))) {
      code = ParsePropertyTerm(*child, *calculation);
    } else if (child->IsNodeOfTag(UTString("sequences"))) {
      code = ParseSequencesTerm(*child, *calculation);
    } else if (child->IsNodeOfTag(UTString("filter"))) {
      code = ParseFilterTerm(*child, *calculation);
    } else if (child->IsNodeOfTag(UTString("results"))) {
      code = ParseResultsTerm(*child, *calculation);
    } else if (Messenger()) {
      Messenger()->ReportErrorConfigurationFileUnknownTag(m_FileName, child->GetTag());
    }
    if (code != 0) {
      delete calculation;
      return code;
    }
  }
  // From here on the list's owner frees the calculation. One without any child is stored too, with
  // the defaults of its constructor.
  m_Calculations.InsertItemLast(calculation);
  return 0;
}

// prefix type="script" := script file ; prefix type="sequence" := event*
int PATHGENConfigurationReader::ParsePrefixTerm(UTXMLTerm& term,
                                                PATHGENCalculationData& calculation) {
  UTString type;
  // Type decides how the children are read, so a prefix without it fails before they are looked
  // at. A missing type and an unknown one give different messages but the same code 1.
  if (!Attribute(term, "type", type)) {
    if (Messenger()) Messenger()->ReportErrorConfigurationFileNotWellFormedForPrefix(m_FileName);
    return 1;
  }
  if (type.Equals(UTString("script"))) return ParsePrefixScriptTerm(term, calculation);
  if (type.Equals(UTString("sequence"))) return ParsePrefixSequenceTerm(term, calculation);
  if (Messenger()) Messenger()->ReportErrorConfigurationFileUnknownPrefixType(m_FileName, type);
  return 1;
}

int PATHGENConfigurationReader::ParsePrefixScriptTerm(UTXMLTerm& term,
                                                      PATHGENCalculationData& calculation) {
  // Only the first child counts: it must be a script element with a file attribute, and children
  // after it are not examined.
  UTXMLTerm* script = term.GetNthChild(1);
  UTString file;
  if (!script || !script->IsNodeOfTag(UTString("script")) || !Attribute(*script, "file", file)) {
    if (Messenger()) Messenger()->ReportErrorConfigurationFileNotWellFormedForPrefix(m_FileName);
    return 1;
  }
  // A later prefix replaces an earlier one.
  if (calculation.GetPrefixSequence()) {
    calculation.GetPrefixSequence()->DeleteWithItems(PATHGENPrefixEvent::Free);
  }
  // The null also drops the pointer to the list just freed; left in place, the calculation's
  // destructor would free that list a second time.
  calculation.SetPrefix(file, nullptr);
  return 0;
}

int PATHGENConfigurationReader::ParsePrefixSequenceTerm(UTXMLTerm& term,
                                                        PATHGENCalculationData& calculation) {
  // Built apart from the calculation, so the error path can free this list alone, without touching
  // a prefix that the calculation already owns.
  UTList* events = new UTList();
  for (UTListCell* cell = term.GetChildren().GetNthCell(1); cell; cell = cell->GetNextCell()) {
    UTXMLTerm* child = static_cast<UTXMLTerm*>(cell->GetItem());
    if (!child) continue;
    // Starts at 1, so an unknown tag fails the whole prefix: leaving out one step would give a
    // different event sequence. ParseCalculationTerm starts at 0 and skips instead.
    int code = 1;
    if (child->IsNodeOfTag(UTString("event"))) {
      code = ParsePrefixEventTerm(*child, *events);
    } else if (Messenger()) {
      Messenger()->ReportErrorConfigurationFileUnknownTag(m_FileName, child->GetTag());
    }
    if (code != 0) {
      events->DeleteWithItems(PATHGENPrefixEvent::Free);
      return code;
    }
  }
  if (calculation.GetPrefixSequence()) {
    calculation.GetPrefixSequence()->DeleteWithItems(PATHGENPrefixEvent::Free);
  }
  // The empty name clears a script file set by an earlier prefix, so the calculation holds one
  // form of prefix at a time.
  calculation.SetPrefix(UTString(), events);
  return 0;
}

// event name [transition]
int PATHGENConfigurationReader::ParsePrefixEventTerm(UTXMLTerm& term, UTList& events) {
  UTString name;
  if (!Attribute(term, "name", name)) {
    if (Messenger()) Messenger()->ReportErrorConfigurationFileNotWellFormedForPrefix(m_FileName);
    return 1;
  }
  UTString transition;
  // An absent transition gives -1, the mark for not given, while a malformed one gives 0 through
  // ToInt. So transition="7" stores 7, transition="x" stores 0, and no attribute stores -1.
  int index = Attribute(term, "transition", transition) ? transition.ToInt() : -1;
  events.InsertItemLast(new PATHGENPrefixEvent(name, index));
  return 0;
}

// property := (target | constraint)*
int PATHGENConfigurationReader::ParsePropertyTerm(UTXMLTerm& term,
                                                  PATHGENCalculationData& calculation) {
  // Target, constraints and length are gathered in locals and handed over only when all children
  // have been read. Until then this method owns them, and the error path below frees them; the
  // target may still be null there.
  PATHGENObserverProperty* target = nullptr;
  UTList* constraints = new UTList();
  int maxLength = -1;
  for (UTListCell* cell = term.GetChildren().GetNthCell(1); cell; cell = cell->GetNextCell()) {
    UTXMLTerm* child = static_cast<UTXMLTerm*>(cell->GetItem());
    if (!child) continue;
    int code = 1;
    if (child->IsNodeOfTag(UTString("target"))) {
      code = ParsePropertyTargetTerm(*child, target);
    } else if (child->IsNodeOfTag(UTString("constraint"))) {
      code = ParsePropertyConstraintTerm(*child, *constraints, maxLength);
    } else if (Messenger()) {
      Messenger()->ReportErrorConfigurationFileUnknownTag(m_FileName, child->GetTag());
    }
    if (code != 0) {
      delete target;
      FreeConstraints(constraints);
      return code;
    }
  }
  // A later property element replaces what an earlier one set.
  delete calculation.GetTarget();
  FreeConstraints(calculation.GetConstraints());
  // The replacement is complete, not merged. If a first property gives a target and a length of
  // 10, and a second holds only an always constraint, the calculation ends with a null target,
  // that one constraint and length -1.
  calculation.SetTarget(target);
  calculation.SetConstraints(constraints);
  calculation.SetSequenceLength(maxLength);
  return 0;
}

// Reports and returns the failure code in one step, so that the property parsers can end with a
// single return.
int PATHGENConfigurationReader::NotWellFormedForProperty() {
  if (Messenger()) Messenger()->ReportErrorConfigurationFileNotWellFormedForProperty(m_FileName);
  return 1;
}

// target observer value
int PATHGENConfigurationReader::ParsePropertyTargetTerm(UTXMLTerm& term,
                                                        PATHGENObserverProperty*& target) {
  UTString observer;
  UTString value;
  if (!Attribute(term, "observer", observer) || !Attribute(term, "value", value)) {
    return NotWellFormedForProperty();
  }
  // Reached only once both attributes are present, so a failure leaves an earlier target intact
  // for the caller to free. Of several target elements in one property, the last wins; deleting
  // the initial null does nothing.
  delete target;
  target = new PATHGENObserverProperty(observer, value, PATHGENObserverProperty::TARGET);
  return 0;
}

// constraint type=("always" | "never") observer value ; constraint type="max-length" value
int PATHGENConfigurationReader::ParsePropertyConstraintTerm(UTXMLTerm& term, UTList& constraints,
                                                            int& maxLength) {
  UTString type;
  // The type is checked first because it decides which other attributes are required: max-length
  // needs only a value, the other two an observer as well.
  if (!Attribute(term, "type", type)) return NotWellFormedForProperty();
  if (type.Equals(UTString("always"))) return ParseAlwaysConstraintTerm(term, constraints);
  if (type.Equals(UTString("never"))) return ParseNeverConstraintTerm(term, constraints);
  if (type.Equals(UTString("max-length"))) return ParseMaxLengthConstraintTerm(term, maxLength);
  return NotWellFormedForProperty();
}

int PATHGENConfigurationReader::ParseAlwaysConstraintTerm(UTXMLTerm& term, UTList& constraints) {
  return ParseObserverConstraint(term, constraints, PATHGENObserverProperty::ALWAYS);
}

int PATHGENConfigurationReader::ParseNeverConstraintTerm(UTXMLTerm& term, UTList& constraints) {
  return ParseObserverConstraint(term, constraints, PATHGENObserverProperty::NEVER);
}

// Shared by always and never. The type comes as an int and is cast back below, so callers must
// pass a PropertyType value; the two callers pass only ALWAYS and NEVER.
int PATHGENConfigurationReader::ParseObserverConstraint(UTXMLTerm& term, UTList& constraints,
                                                        int type) {
  UTString observer;
  UTString value;
  if (!Attribute(term, "observer", observer) || !Attribute(term, "value", value)) {
    return NotWellFormedForProperty();
  }
  constraints.InsertItemLast(new PATHGENObserverProperty(
      observer, value, static_cast<PATHGENObserverProperty::PropertyType>(type)));
  return 0;
}

int PATHGENConfigurationReader::ParseMaxLengthConstraintTerm(UTXMLTerm& term, int& maxLength) {
  UTString value;
  if (!Attribute(term, "value", value)) return NotWellFormedForProperty();
  // A later max-length overwrites an earlier one in the same property. Malformed text gives 0,
  // which is a bound, and not the -1 of a property without this constraint.
  maxLength = value.ToInt();
  return 0;
}

// sequences [number] [propagate] [propagation-number]
int PATHGENConfigurationReader::ParseSequencesTerm(UTXMLTerm& term,
                                                   PATHGENCalculationData& calculation) {
  UTString text;
  // One string serves all three attributes in turn. That works because each conversion runs only
  // if its own attribute was found, so text left from the previous one is not read again.
  int number = Attribute(term, "number", text) ? text.ToInt() : -1;
  bool propagate = Attribute(term, "propagate", text) ? text.ToBool() : false;
  int propagationNumber = Attribute(term, "propagation-number", text) ? text.ToInt() : -1;
  // All three values are stored at once, so a second sequences element resets what it leaves out:
  // number="5" followed by an element with only propagate="true" ends with number -1.
  calculation.SetSequences(number, propagate, propagationNumber);
  return 0;
}

// filter [event] := event[name]*
int PATHGENConfigurationReader::ParseFilterTerm(UTXMLTerm& term,
                                                PATHGENCalculationData& calculation) {
  UTString flag;
  // The flag can only be switched on: a later filter without it, or with another value, leaves it
  // set.
  if (Attribute(term, "event", flag) && flag.ToBool()) calculation.SetEventsToFilter();
  UTAVLTree* names = new UTAVLTree(UTString::CompareLexicographical);
  for (UTListCell* cell = term.GetChildren().GetNthCell(1); cell; cell = cell->GetNextCell()) {
    UTXMLTerm* child = static_cast<UTXMLTerm*>(cell->GetItem());
    if (!child) continue;
    if (!child->IsNodeOfTag(UTString("event"))) {
      if (Messenger()) Messenger()->ReportErrorConfigurationFileUnknownTag(m_FileName, child->GetTag());
      // Unknown children do not fail a filter; the remaining names are still read.
      continue;
    }
    UTString name;
    // An event without a name is passed over without a message. The tree gets its own heap copy,
    // since the local string ends with this turn of the loop.
    if (Attribute(*child, "name", name)) names->InsertItem(new UTString(name));
  }
  // A filter that names nothing leaves the names of an earlier filter in place, and the pointer
  // stays null if there were none. One with names replaces the earlier set: a filter naming a,
  // then one naming b, leaves only b.
  if (names->GetItemNumber() == 0) {
    delete names;
    return 0;
  }
  if (calculation.GetFilteredEvents()) {
    calculation.GetFilteredEvents()->DeleteWithItems(UTString::Free);
  }
  calculation.SetFilteredEvents(names);
  return 0;
}

// results type=("TXT" | "CSV" | "XML" | "SIMU") file
int PATHGENConfigurationReader::ParseResultsTerm(UTXMLTerm& term,
                                                 PATHGENCalculationData& calculation) {
  // The position of a word is cast to ResultsType below, so the order must follow the enum: "XML"
  // is found at 2, which is the value of XML. The comparison is exact, so "xml" is refused.
  static char const* const words[] = {"TXT", "CSV", "XML", "SIMU"};
  UTString type;
  UTString file;
  int found = -1;
  if (Attribute(term, "type", type) && Attribute(term, "file", file)) {
    for (int i = 0; i < 4 && found < 0; ++i) {
      if (type.Equals(UTString(words[i]))) found = i;
    }
  }
  // Still -1 in three cases that share one message: no type, no file, or a type that is not among
  // the words.
  if (found < 0) {
    if (Messenger()) Messenger()->ReportErrorConfigurationFileNotWellFormedForResults(m_FileName);
    return 1;
  }
  // The list is made at the first results element and later ones append to it, so one calculation
  // can have several files, kept in the order they were read.
  if (!calculation.GetResults()) calculation.SetResults(new UTList());
  calculation.GetResults()->InsertItemLast(
      new PATHGENResultsData(static_cast<PATHGENResultsType::ResultsType>(found), file));
  return 0;
}
