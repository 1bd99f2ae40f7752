// KOVAPrinter: the Open-PSA gate definitions of one compiled fault tree.
#include "treegen/KOVAPrinter.h"

#include <cstddef>
#include <string>

#include "treegen/TREEGENOPSANames.h"
#include "treegen/kova/KOVAConstant.h"
#include "treegen/kova/KOVAEvent.h"
#include "treegen/kova/KOVAHandle.h"
#include "treegen/kova/KOVAList.h"
#include "treegen/kova/KOVAVariable.h"
#include "utility/UTRawString.h"
#include "utility/UTXMLTerm.h"

namespace {

// Writes the gates of a compiled fault tree in two ways: as XML terms added under a parent, or
// directly as indented text appended to a string. Each event that is not basic becomes one gate
// definition, and its children appear in it only as references by name, so neither path descends
// into a child while writing its parent. Both paths choose the element and name of a reference by
// the same tests in the same order, so a change to one has to be made in the other. Names pass
// through the same identifier rule on both sides, which keeps references equal to definitions.
UTXMLTerm* Named(const char* tag, const std::string& name) {
  UTXMLTerm* term = new UTXMLTerm(UTXMLTerm::Node, UTString(tag));
  term->AddAttribute(UTString("name"), TREEGENOPSANames::ToIdentifier(UTString(name.c_str())));
  return term;
}

// What ToIdentifier then Escape make of the name; an identifier holds nothing to escape.
void AppendIdentifier(std::string& text, const char* name) {
  // An identifier may not be empty or start with a digit: 2-pump becomes _2_pump, and an empty
  // name becomes a single underscore.
  if (*name == '\0' || (*name >= '0' && *name <= '9')) text += '_';
  for (const char* c = name; *c != '\0'; ++c) {
    bool letter = (*c >= 'a' && *c <= 'z') || (*c >= 'A' && *c <= 'Z');
    bool digit = *c >= '0' && *c <= '9';
    // The conditional binds more loosely than the || chain, so the whole chain is its condition.
    // The loop works on bytes: a letter outside ASCII gives one underscore for each of its bytes.
    text += letter || digit || *c == '_' ? *c : '_';
  }
}

// "<tag name="identifier" />" on its own line.
void AppendNamed(std::string& text, int depth, const char* tag, const char* name) {
  text.append(2 * depth, ' ');
  text += '<';
  text += tag;
  text += " name=\"";
  AppendIdentifier(text, name);
  text += "\" />\n";
}

void AppendOpen(std::string& text, int depth, const char* tag) {
  text.append(2 * depth, ' ');
  text += '<';
  text += tag;
  text += " >\n";
}

void AppendClose(std::string& text, int depth, const char* tag) {
  text.append(2 * depth, ' ');
  text += "</";
  text += tag;
  text += ">\n";
}

// The reference to one child as _UploadEventChildrenAtOpenPSAFormat makes it: one line, but
// three for a negated model event (answers false then).
bool AppendChild(std::string& text, int depth, KOVAEvent* child) {
  // Type comes first: a child that is not basic has its own definition and is referred to as a
  // gate whatever variable it may carry.
  if (child->GetType() != KOVAEvent::BASIC) {
    AppendNamed(text, depth, "gate", child->GetName());
    return true;
  }
  KOVAVariable* variable = child->GetVariable();
  KOVAConstant* constant = child->GetConstant();
  // Without both a variable and a value there is no literal to build, so the event's own name is
  // used.
  if (variable == nullptr || constant == nullptr) {
    AppendNamed(text, depth, "basic-event", child->GetName());
    return true;
  }
  if (!variable->IsBasicEvent()) {
    char* value = constant->ToString();
    // A value of a variable that is not a basic event is referred to as a gate named after both:
    // variable pump with value 2 gives pump_2. The joined string is a temporary that lives until
    // the call ends, so its characters stay valid inside it.
    AppendNamed(text, depth, "gate", (std::string(variable->GetName()) + "_" + value).c_str());
    // The text from ToString belongs to the caller. It was copied into the joined name, so it can
    // be released now.
    UTRawString::Free(value);
    return true;
  }
  // Only a Boolean false is negated; true, and a constant of another type, fall through to the
  // plain reference.
  if (constant->GetType() == KOVAConstant::BOOLEAN && !constant->GetBool()) {
    AppendOpen(text, depth, "not");
    AppendNamed(text, depth + 1, "basic-event", variable->GetName());
    AppendClose(text, depth, "not");
    return false;
  }
  AppendNamed(text, depth, "basic-event", variable->GetName());
  return true;
}

// The children, one reference each, in order.
void AppendChildren(std::string& text, int depth, KOVAEvent* event,
                    KOVAPrinter::ReferenceLines* references) {
  for (KOVAEventChildCursor cursor(event); !cursor.IsAfterLastChild(); cursor.Increment()) {
    KOVAEvent* child = cursor.GetChild();
    if (references == nullptr) {
      AppendChild(text, depth, child);
      continue;
    }
    // Lines are remembered by the event's address, so a table may be shared between calls only
    // while the events live and keep their names.
    auto found = references->find(child);
    if (found != references->end()) {
      // The stored line has no indentation, so one entry serves a reference directly in a gate as
      // well as one nested deeper in a formula.
      text.append(2 * depth, ' ');
      text += found->second;
      continue;
    }
    // Points past the blanks about to be written: at depth 2 the line starts with 4 of them, and
    // the stored text begins at the tag.
    std::size_t start = text.size() + 2 * depth;
    // A negated child is not stored, because its second and third lines contain blanks that depend
    // on the depth.
    if (AppendChild(text, depth, child)) references->emplace(child, text.substr(start));
  }
}

}  // namespace

void KOVAPrinter::UploadCompiledDecisionDiagramAtOpenPSAFormat(int& status, KOVAHandle* handle,
                                                               UTXMLTerm* parent,
                                                               UTAVLTree& events) {
  if (handle == nullptr || handle->GetRootEvent() == nullptr || parent == nullptr) return;
  KOVAList order;
  // The list gathered here decides the order of the definitions; basic events in it are skipped by
  // the call below.
  handle->GetRootEvent()->CollectDescendants(&order);
  KOVAListCursor cursor(&order);
  for (cursor.ResetOnFirstItem(); !cursor.IsAfterLastItem(); cursor.Increment()) {
    UploadEventAtOpenPSAFormat(status, static_cast<KOVAEvent*>(cursor.GetItem()), parent, events);
  }
}

void KOVAPrinter::UploadEventAtOpenPSAFormat(int& status, KOVAEvent* event, UTXMLTerm* parent,
                                             UTAVLTree& events) {
  // Basic events are only referred to, so they get no gate definition.
  if (event == nullptr || event->GetType() == KOVAEvent::BASIC) return;
  UTXMLTerm* definition = Named("define-gate", event->GetName());
  switch (event->GetType()) {
    case KOVAEvent::CONSTANT: {
      UTXMLTerm* constant = new UTXMLTerm(UTXMLTerm::Node, UTString("constant"));
      constant->AddAttribute(UTString("value"), UTString(event->GetValue() ? "true" : "false"));
      definition->AddChild(constant);
      break;
    }
    case KOVAEvent::GATE:
      // A plain gate takes its children directly, without a formula element around them.
      _UploadEventChildrenAtOpenPSAFormat(status, event, definition, events);
      break;
    default: {
      // BASIC, CONSTANT and GATE are already dealt with, so whatever is neither AND nor OR is
      // written as not.
      const char* tag = event->GetType() == KOVAEvent::AND
                            ? "and"
                            : (event->GetType() == KOVAEvent::OR ? "or" : "not");
      UTXMLTerm* formula = new UTXMLTerm(UTXMLTerm::Node, UTString(tag));
      _UploadEventChildrenAtOpenPSAFormat(status, event, formula, events);
      definition->AddChild(formula);
    }
  }
  parent->AddChild(definition);
}

void KOVAPrinter::_UploadEventChildrenAtOpenPSAFormat(int&, KOVAEvent* event, UTXMLTerm* term,
                                                      UTAVLTree&) {
  KOVAListCursor cursor(&event->GetChildren());
  for (cursor.ResetOnFirstItem(); !cursor.IsAfterLastItem(); cursor.Increment()) {
    KOVAEvent* child = static_cast<KOVAEvent*>(cursor.GetItem());
    if (child->GetType() != KOVAEvent::BASIC) {
      term->AddChild(Named("gate", child->GetName()));
      continue;
    }
    KOVAVariable* variable = child->GetVariable();
    KOVAConstant* constant = child->GetConstant();
    if (variable == nullptr || constant == nullptr) {
      term->AddChild(Named("basic-event", child->GetName()));
      continue;
    }
    if (!variable->IsBasicEvent()) {
      char* value = constant->ToString();
      // The string sum copies the value before it is released on the next line.
      term->AddChild(Named("gate", std::string(variable->GetName()) + "_" + value));
      UTRawString::Free(value);
      continue;
    }
    UTXMLTerm* literal = Named("basic-event", variable->GetName());
    if (constant->GetType() == KOVAConstant::BOOLEAN && !constant->GetBool()) {
      UTXMLTerm* negation = new UTXMLTerm(UTXMLTerm::Node, UTString("not"));
      negation->AddChild(literal);
      // The reference is now inside the negation, so the outer term takes its place and a single
      // child is added in either case.
      literal = negation;
    }
    term->AddChild(literal);
  }
}

void KOVAPrinter::PrintEventAtOpenPSAFormat(KOVAEvent* event, int depth, std::string& text,
                                            ReferenceLines* references) {
  if (event == nullptr || event->GetType() == KOVAEvent::BASIC) return;
  // A term without children closes on its own line: a gate without children, a formula without
  // operands.
  if (event->GetType() == KOVAEvent::GATE && event->GetNumberOfChildren() == 0) {
    // The short form ends the element itself, so the closing line at the end must not be reached.
    AppendNamed(text, depth, "define-gate", event->GetName());
    return;
  }
  // Written out here because AppendNamed would close the element, and this one still has to
  // receive content.
  text.append(2 * depth, ' ');
  text += "<define-gate name=\"";
  AppendIdentifier(text, event->GetName());
  text += "\" >\n";
  switch (event->GetType()) {
    case KOVAEvent::CONSTANT:
      text.append(2 * depth + 2, ' ');
      text +=
          event->GetValue() ? "<constant value=\"true\" />\n" : "<constant value=\"false\" />\n";
      break;
    case KOVAEvent::GATE:
      // One level deeper than the definition; under a formula the children are two levels deeper.
      // For an AND at depth 0 the definition has no indentation, the formula 2 blanks and each
      // reference 4.
      AppendChildren(text, depth + 1, event, references);
      break;
    default: {
      const char* tag = event->GetType() == KOVAEvent::AND
                            ? "and"
                            : (event->GetType() == KOVAEvent::OR ? "or" : "not");
      if (event->GetNumberOfChildren() == 0) {
        text.append(2 * depth + 2, ' ');
        text += '<';
        text += tag;
        text += " />\n";
      } else {
        AppendOpen(text, depth + 1, tag);
        AppendChildren(text, depth + 2, event, references);
        AppendClose(text, depth + 1, tag);
      }
    }
  }
  AppendClose(text, depth, "define-gate");
}
