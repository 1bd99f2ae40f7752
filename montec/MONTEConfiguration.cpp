// MONTEConfiguration: the "ov3ccp" reader, the built-in default tree and the load-time checks
// of indicators.
#include "montec/MONTEConfiguration.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "gtscore/GTSConstant.h"
#include "gtscore/GTSDomain.h"
#include "gtscore/GTSExpression.h"
#include "gtscore/GTSExpressionVisitor.h"
#include "gtscore/GTSModel.h"
#include "gtscore/GTSObserver.h"
#include "gtscore/GTSOperator.h"
#include "gtscore/GTSResultCode.h"
#include "montec/MONTECMessenger.h"
#include "montec/MONTEIndicator.h"
#include "montec/MONTEObserver.h"
#include "utility/UTFileStream.h"
#include "utility/UTList.h"
#include "utility/UTListCell.h"
#include "utility/UTVariant.h"
#include "utility/UTXMLAttribute.h"
#include "utility/UTXMLDocument.h"
#include "utility/UTXMLTerm.h"

namespace {

// Turns a configuration, read from an XML file or built in memory as the default, into indicators
// attached to the model's observers. Both entries meet in LoadFromRoot, which stores the model's
// observers, applies the calculations in document order and then checks the resulting indicators.
// That order is needed because calculations look up their observers in the tree m_Observers. An
// int code travels back through the steps and stops the loops at the first failure: 4 goes with a
// report to the messenger, while 1 and 2 come back without one.
bool IsSuccess(int result) { return GTSResultCode::IsSuccess(result); }

bool Is(UTXMLTerm& term, char const* tag) { return term.IsNodeOfTag(UTString(tag)); }

// The text of an attribute, or null when the element has none of that name.
UTXMLAttribute* Attribute(UTXMLTerm& term, char const* name) {
  return term.FindAttribute(UTString(name));
}

void ReportUnknownTag(UTString const& tag) {
  // With no messenger the report is dropped, but the caller still fails with its own code.
  if (MONTECMessenger* messenger = MONTECMessenger::Get()) {
    messenger->ReportErrorConfigurationFileUnknownTag(tag);
  }
}

void ReportIndicator(MONTEObserver& observer, MONTEIndicator& indicator, char const* problem,
                     UTString const* datum) {
  if (MONTECMessenger* messenger = MONTECMessenger::Get()) {
    messenger->ReportErrorIndicator(observer.GetName(), indicator.GetName(), problem, datum);
  }
}

// A whole decimal number, integer or real, with a finite value.
bool IsFiniteNumber(UTString const& text) {
  char const* start = text.ToCString();
  // strtod would skip leading white space and would stop at the end of an empty text as if it were
  // read whole, so both are refused beforehand.
  if (!*start || std::strchr(" \t\n\r\f\v", *start)) return false;
  char* end = nullptr;
  // strtod sets errno on a range error but never clears it, so an old ERANGE would otherwise
  // refuse a good number.
  errno = 0;
  double value = std::strtod(start, &end);
  // "2.5x" fails because reading stops at the x, "inf" and "nan" are read whole but are not
  // finite, and "1e999" overflows.
  return *end == '\0' && std::isfinite(value) && errno != ERANGE;
}

// Looks for a symbol constant of a given text in an expression.
class SymbolFinder : public GTSExpressionVisitor {
public:
  explicit SymbolFinder(UTString const& text) : m_Text(text), m_Found(false) {}
  bool Find(GTSExpression& expression) {
    expression.Accept(*this);
    return m_Found;
  }
  int VisitOperator(GTSOperator& node) override {
    UTList* arguments = node.GetArguments();
    if (!arguments) return 0;
    // The walk ends as soon as one argument holds the symbol.
    for (UTListCell* cell = arguments->GetNthCell(1); cell && !m_Found;
         cell = cell->GetNextCell()) {
      if (cell->GetItem()) static_cast<GTSExpression*>(cell->GetItem())->Accept(*this);
    }
    return 0;
  }
  // References end the search: what they refer to is not followed, so a symbol found only behind a
  // reference is not seen.
  int VisitVariableReference(GTSVariableReference&) override { return 0; }
  int VisitParameterReference(GTSParameterReference&) override { return 0; }
  int VisitObserverReference(GTSObserverReference&) override { return 0; }
  int VisitEventReference(GTSEventReference&) override { return 0; }
  int VisitConstant(GTSConstant& node) override {
    UTVariant& value = node.GetConstant();
    // The type is tested as well as the text, so a constant of another type that prints the same
    // way does not match.
    if (value.IsSymbol() && value.ToString() == m_Text) m_Found = true;
    return 0;
  }

private:
  // A reference, not a copy: the text must outlive the finder.
  UTString const& m_Text;
  bool m_Found;
};

UTXMLTerm* Element(char const* tag) { return new UTXMLTerm(UTXMLTerm::Node, UTString(tag)); }

// calculation observer-type=<kind> / indicator type name [value] mission-time-only=yes / mean,
// standard-deviation
UTXMLTerm* DefaultCalculation(char const* kind, char const* type, char const* name,
                              char const* value) {
  UTXMLTerm* calculation = Element("calculation");
  calculation->AddAttribute(UTString("observer-type"), UTString(kind));
  UTXMLTerm* indicator = Element("indicator");
  indicator->AddAttribute(UTString("type"), UTString(type));
  // A null value leaves the attribute out altogether, so the parser later builds the indicator
  // with a null value rather than an empty one.
  if (value) indicator->AddAttribute(UTString("value"), UTString(value));
  indicator->AddAttribute(UTString("name"), UTString(name));
  indicator->AddAttribute(UTString("mission-time-only"), UTString("yes"));
  indicator->AddChild(Element("mean"));
  indicator->AddChild(Element("standard-deviation"));
  calculation->AddChild(indicator);
  return calculation;
}

}  // namespace

// The tree is ordered by name, which the search by name in ParseCalculation relies on. The model
// is kept as a plain pointer and read again during the checks, so it must still exist then.
MONTEConfiguration::MONTEConfiguration(GTSModel* model)
    : m_Observers(MONTEObserver::CompareByName), m_Model(model) {}

// The tree holds pointers, so the observers are freed through MONTEObserver::Free; the model is
// left to its owner.
MONTEConfiguration::~MONTEConfiguration() { m_Observers.DeleteItems(MONTEObserver::Free); }

int MONTEConfiguration::LoadConfiguration(MONTEConfiguration*& configuration, GTSModel* model,
                                          UTFileStream& file) {
  if (!file.GetFile()) return 1;
  UTXMLDocument document;
  document.Load(file.GetFile(), false);
  UTXMLTerm* root = document.FindRoot(UTString("ov3ccp"));
  if (!root || !root->IsNode()) return 1;
  return LoadFromRoot(configuration, model, *root);
}

int MONTEConfiguration::LoadDefaultConfiguration(MONTEConfiguration*& configuration,
                                                 GTSModel* model) {
  UTXMLDocument document;
  UTXMLTerm* root = Element("ov3ccp");
  document.AddRoot(root);
  // These four kinds are the only ones covered: a Symbol observer gets no indicator from the
  // default configuration.
  root->AddChild(DefaultCalculation("Boolean", "has-value", "has-value-true", "true"));
  root->AddChild(DefaultCalculation("Real", "value", "value", nullptr));
  root->AddChild(DefaultCalculation("Integer", "value", "value", nullptr));
  root->AddChild(DefaultCalculation("Event", "first-firing-date", "first-firing-date", nullptr));
  return LoadFromRoot(configuration, model, *root);
}

int MONTEConfiguration::LoadFromRoot(MONTEConfiguration*& configuration, GTSModel* model,
                                     UTXMLTerm& root) {
  // The caller's pointer is set before any step can fail and nothing is deleted here on failure,
  // so the caller holds an object to free even when the result is an error. When LoadConfiguration
  // fails earlier, on the file or the root, the pointer is left untouched.
  configuration = new MONTEConfiguration(model);
  int result = configuration->StoreObservers();
  if (IsSuccess(result)) result = configuration->ParseXML(&root);
  // The check comes last because a default is parsed once for a whole kind; only after it has been
  // applied can each indicator be judged against its actual observer.
  if (IsSuccess(result)) result = configuration->CheckIndicators();
  return result;
}

// Observers are stored whether or not the configuration mentions them. A model without an observer
// tree fails with 1, while an empty tree succeeds.
int MONTEConfiguration::StoreObservers() {
  UTAVLTree* observers = m_Model ? m_Model->GetObservers() : nullptr;
  if (!observers) return 1;
  UTList list;
  observers->CollectItems(list);
  for (UTListCell* cell = list.GetNthCell(1); cell; cell = cell->GetNextCell()) {
    GTSObserver* observer = static_cast<GTSObserver*>(cell->GetItem());
    if (!observer) return 1;
    MONTEObserver* stored = MONTEObserver::New(observer->GetName(), observer);
    if (!stored) return 2;
    m_Observers.InsertItem(stored);
  }
  return 0;
}

// ov3ccp := (include | define-calculation-pattern | calculation)*
int MONTEConfiguration::ParseXML(UTXMLTerm* root) {
  if (!root) return 1;
  int result = 0;
  for (UTListCell* cell = root->GetChildren().GetNthCell(1); cell && IsSuccess(result);
       cell = cell->GetNextCell()) {
    UTXMLTerm* child = static_cast<UTXMLTerm*>(cell->GetItem());
    if (!child) continue;
    if (Is(*child, "include") || Is(*child, "define-calculation-pattern")) continue;
    if (Is(*child, "calculation")) {
      // The kind is tested first, so an element with both attributes is taken as a default and its
      // observer name is not read.
      if (Attribute(*child, "observer-type")) {
        result = ParseCalculationDefault(child);
      } else if (Attribute(*child, "observer")) {
        result = ParseCalculation(child);
      } else {
        ReportUnknownTag(UTString("calculation"));
        result = 4;
      }
      continue;
    }
    ReportUnknownTag(child->GetTag());
    result = 4;
  }
  return result;
}

// calculation := <calculation observer=name> (calculation-pattern | trace | indicator)*
int MONTEConfiguration::ParseCalculation(UTXMLTerm* calculation) {
  if (!calculation) return 1;
  UTXMLAttribute* name = Attribute(*calculation, "observer");
  if (!name) {
    if (MONTECMessenger* messenger = MONTECMessenger::Get()) {
      messenger->ReportErrorNotfoundObserverInConfiguration();
    }
    return 4;
  }
  // The search receives the address of this local copy, which stays alive until the lookup is
  // done.
  UTString key = name->GetValue();
  MONTEObserver* observer =
      static_cast<MONTEObserver*>(m_Observers.LookForItem(MONTEObserver::CompareToName, &key));
  if (!observer) {
    if (MONTECMessenger* messenger = MONTECMessenger::Get()) {
      messenger->ReportErrorNotfoundObserverFromConfiguration(key);
    }
    return 4;
  }
  return ParseCalculationChildren(*calculation, *observer, false);
}

// calculation := <calculation observer-type=kind> (calculation-pattern | trace | indicator)*
int MONTEConfiguration::ParseCalculationDefault(UTXMLTerm* calculation) {
  if (!calculation) return 1;
  UTString kind = calculation->GetAttributeValue(UTString("observer-type"));
  UTVariant::Type type = 0;
  // The two tables are paired by index, so they must keep the same order and length, which is also
  // the loop's bound: "Symbol" at index 1 gives 5, "Integer" at index 2 gives 2. The comparison is
  // case-sensitive, and 0 stands for no match, so no kind may use it.
  char const* const words[] = {"Boolean", "Symbol", "Integer", "Real", "Event"};
  UTVariant::Type const kinds[] = {1, 5, 2, 3, 6};
  for (int i = 0; i < 5 && type == 0; ++i) {
    if (std::strcmp(kind.ToCString(), words[i]) == 0) type = kinds[i];
  }
  if (type == 0) return 1;
  // A temporary observer gathers the trace flag and the indicators, so the element is parsed once
  // however many observers share the kind. It is destroyed when this method returns.
  MONTEObserver defaults;
  defaults.SetType(type);
  int result = ParseCalculationChildren(*calculation, defaults, true);
  // Leaving here means that no observer receives any part of a default that failed halfway.
  if (!IsSuccess(result)) return result;
  UTList observers;
  m_Observers.CollectItems(observers);
  for (UTListCell* cell = observers.GetNthCell(1); cell; cell = cell->GetNextCell()) {
    MONTEObserver* observer = static_cast<MONTEObserver*>(cell->GetItem());
    if (observer && observer->GetType() == type) observer->ApplyDefault(&defaults);
  }
  return result;
}

// The observer is either one from the tree or the temporary holder of a default. The flag
// isDefault changes one thing only: whether an indicator may lack its type.
int MONTEConfiguration::ParseCalculationChildren(UTXMLTerm& calculation, MONTEObserver& observer,
                                                 bool isDefault) {
  int result = 0;
  for (UTListCell* cell = calculation.GetChildren().GetNthCell(1); cell && IsSuccess(result);
       cell = cell->GetNextCell()) {
    UTXMLTerm* child = static_cast<UTXMLTerm*>(cell->GetItem());
    if (!child) continue;
    if (Is(*child, "calculation-pattern")) continue;
    if (Is(*child, "trace")) {
      observer.SetTrace();
      continue;
    }
    if (!Is(*child, "indicator")) {
      ReportUnknownTag(child->GetTag());
      result = 4;
      continue;
    }
    // indicator := <indicator type [name] [value] [mission-time-only]> option*
    UTXMLAttribute* value = Attribute(*child, "value");
    UTXMLAttribute* type = Attribute(*child, "type");
    // For a named observer a missing type fails with 1. In a default the indicator goes on with an
    // empty type text, and CheckIndicator refuses it later if it has no operator.
    if (!type && !isDefault) {
      result = 1;
      continue;
    }
    UTString typeText = type ? type->GetValue() : UTString();
    UTXMLAttribute* name = Attribute(*child, "name");
    // Without a name the indicator takes its type text as name, so type "value" alone gives an
    // indicator named "value". The options below must go to the pointer InsertIndicator returns,
    // not to the object passed in.
    MONTEIndicator* indicator = observer.InsertIndicator(new MONTEIndicator(
        new UTString(name ? name->GetValue() : typeText),
        value ? new UTString(value->GetValue()) : nullptr, typeText));
    UTXMLAttribute* missionTimeOnly = Attribute(*child, "mission-time-only");
    // Only the exact text "yes" sets the flag; any other text changes nothing and is not reported.
    if (missionTimeOnly && missionTimeOnly->GetValue() == UTString("yes")) {
      indicator->SetMissionTimeOnly();
    }
    result = ParseIndicator(child, indicator);
  }
  return result;
}

// option := mean | standard-deviation | confidence-range [level] | distribution
int MONTEConfiguration::ParseIndicator(UTXMLTerm* element, MONTEIndicator* indicator) {
  if (!element || !indicator) return 1;
  int result = 0;
  for (UTListCell* cell = element->GetChildren().GetNthCell(1); cell && IsSuccess(result);
       cell = cell->GetNextCell()) {
    UTXMLTerm* child = static_cast<UTXMLTerm*>(cell->GetItem());
    if (!child) continue;
    if (Is(*child, "mean")) {
      indicator->SetMean();
    } else if (Is(*child, "standard-deviation")) {
      indicator->SetSD();
    } else if (Is(*child, "confidence-range")) {
      double level = child->GetAttributeValueAsDouble(UTString("level"));
      // A level of 0 selects the default confidence. Other levels are stored unchecked and judged
      // in CheckIndicator, so 0.95 passes there while 95 is refused.
      if (level == 0) {
        indicator->InsertDefaultConfidence();
      } else {
        indicator->InsertConfidence(level);
      }
    } else if (Is(*child, "distribution")) {
      result = ParseQuantiles(child, indicator);
    } else {
      ReportUnknownTag(child->GetTag());
      result = 4;
    }
  }
  return result;
}

// distribution := <distribution [number-of-bins] [shrink-factor]>
int MONTEConfiguration::ParseQuantiles(UTXMLTerm* element, MONTEIndicator* indicator) {
  // A null argument counts as nothing to do and succeeds, whereas ParseIndicator fails with 1.
  if (!element || !indicator) return 0;
  // Each attribute is looked for before it is read, so an absent one leaves the indicator's
  // present setting alone.
  if (Attribute(*element, "number-of-bins")) {
    indicator->SetQuantiles(element->GetAttributeValueAsInt(UTString("number-of-bins")));
  }
  if (Attribute(*element, "shrink-factor")) {
    int shrink = element->GetAttributeValueAsInt(UTString("shrink-factor"));
    // A zero or negative factor is ignored without an error and the present factor stays.
    if (shrink > 0) indicator->SetQuantilesShrink(shrink);
  }
  return 0;
}

// Stops at the first refused indicator, so one load reports at most one of them.
int MONTEConfiguration::CheckIndicators() {
  UTList observers;
  m_Observers.CollectItems(observers);
  for (UTListCell* cell = observers.GetNthCell(1); cell; cell = cell->GetNextCell()) {
    MONTEObserver* observer = static_cast<MONTEObserver*>(cell->GetItem());
    if (!observer) continue;
    // Declared inside the loop so that it starts empty for each observer; otherwise the indicators
    // of earlier observers would be checked again against this one.
    UTList indicators;
    observer->GetIndicators().CollectItems(indicators);
    for (UTListCell* item = indicators.GetNthCell(1); item; item = item->GetNextCell()) {
      MONTEIndicator* indicator = static_cast<MONTEIndicator*>(item->GetItem());
      if (!indicator) continue;
      int result = CheckIndicator(*observer, *indicator);
      if (result != 0) return result;
    }
  }
  return 0;
}

int MONTEConfiguration::CheckIndicator(MONTEObserver& observer, MONTEIndicator& indicator) {
  MONTEIndicator::Operator op = indicator.GetOperator();
  if (op == MONTEIndicator::NoOperator) {
    ReportIndicator(observer, indicator, "unknown type", nullptr);
    return 4;
  }
  // An event has no value object in the generated code: only the firing operators apply.
  if (observer.GetType() == 6 && (op < 10 || op > 13)) {
    UTString word(MONTEIndicator::GetOperatorName(op));
    ReportIndicator(observer, indicator, "an event observer takes only the firing operators, not",
                    &word);
    return 4;
  }
  // A value given to an indicator that needs none is not checked.
  if (indicator.NeedAValueAtInit()) {
    UTString* value = indicator.GetValue();
    if (!value) {
      ReportIndicator(observer, indicator, "missing value", nullptr);
      return 4;
    }
    // Starts false so that an observer type without a case below refuses the value. For type 3,
    // "2.5" passes and "2.5x" does not.
    bool good = false;
    switch (observer.GetType()) {
      case 1: good = value->IsBool(); break;
      case 2: good = value->IsInt(); break;
      case 3: good = IsFiniteNumber(*value); break;
      case 4:
      case 5: good = IsSymbolOfModel(observer, *value); break;
      default: break;
    }
    if (!good) {
      ReportIndicator(observer, indicator, "wrong value", value);
      return 4;
    }
  }
  for (UTListCell* cell = indicator.GetConfidences().GetNthCell(1); cell;
       cell = cell->GetNextCell()) {
    double level = *static_cast<double*>(cell->GetItem());
    // Written as a negation so that a NaN level, for which both comparisons are false, is refused
    // too. The bounds 0 and 1 are themselves excluded.
    if (!(level > 0 && level < 1)) {
      UTString text = UTString::ToString(level);
      ReportIndicator(observer, indicator, "confidence level outside (0, 1)", &text);
      return 4;
    }
  }
  return 0;
}

// A symbol of one of the model's domains, or one the observer's own expression names.
bool MONTEConfiguration::IsSymbolOfModel(MONTEObserver& observer, UTString const& text) const {
  // The domains are searched first, and one match in any of them is enough, even if the observer
  // has nothing to do with that domain. A model without domains goes straight to the expression.
  if (UTAVLTree* domains = m_Model ? m_Model->GetDomains() : nullptr) {
    UTList list;
    domains->CollectItems(list);
    for (UTListCell* cell = list.GetNthCell(1); cell; cell = cell->GetNextCell()) {
      GTSDomain* domain = static_cast<GTSDomain*>(cell->GetItem());
      UTList* symbols = domain ? domain->GetSymbols() : nullptr;
      if (!symbols) continue;
      for (UTListCell* symbol = symbols->GetNthCell(1); symbol; symbol = symbol->GetNextCell()) {
        UTVariant* value = static_cast<UTVariant*>(symbol->GetItem());
        if (value && value->ToString() == text) return true;
      }
    }
  }
  GTSObserver* gts = observer.GetGTSObserver();
  // The temporary finder lives until the return value is computed, so its reference to the text
  // stays valid throughout the search.
  if (gts && gts->GetExpression()) return SymbolFinder(text).Find(*gts->GetExpression());
  return false;
}
