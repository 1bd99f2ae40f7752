// VORTModelPrinter: Open-PSA documents of models, in the standard's vocabulary wherever the model
// uses it (one define-fault-tree, purity as a root attribute entry, system-mission-time, xor,
// the standard layout of common-cause groups), so that other Open-PSA tools read them; and the
// XML printing operations that write entities and verbatim names.
#include "vort/model/VORTModelPrinter.h"

#include <cstring>

#include "quil/extensions/QUILAttributeList.h"
#include "quil/extensions/QUILManagedValue.h"
#include "quil/src/Basics/QUILRawString.h"
#include "quil/src/Basics/QUILStream.h"
#include "quil/src/Basics/QUILString.h"
#include "quil/src/Containers/QUILArray.h"
#include "quil/src/Containers/QUILCursor.h"
#include "quil/src/Containers/QUILList.h"
#include "quil/src/XML/QUILXMLAttribute.h"
#include "quil/src/XML/QUILXMLDocument.h"
#include "quil/src/XML/QUILXMLNode.h"
#include "vort/model/VORTAliasing.h"
#include "vort/model/VORTBlock.h"
#include "vort/model/VORTCCFGroup.h"
#include "vort/model/VORTContainer.h"
#include "vort/model/VORTEmpiricalDistribution.h"
#include "vort/model/VORTGate.h"
#include "vort/model/VORTModel.h"
#include "vort/model/VORTModelParser.h"
#include "vort/model/VORTParameter.h"
#include "vort/model/VORTPath.h"
#include "vort/model/VORTStochasticExpression.h"
#include "vort/model/VORTVariable.h"
#include "vort/script/VORTInterpreter.h"

namespace {

// A null path and a path without text both give an empty string, so an attribute built from a
// reference has text even when the reference is missing.
const char* PathText(VORTPath* path) {
  return path != nullptr && path->GetText() != nullptr ? path->GetText() : "";
}

// Returns a node that belongs to the caller until it is inserted under a parent. An attribute
// given without a value is written with an empty one, which lets the builders below pass a
// declaration's name without testing it for null.
QUILXMLNode* NewElement(const char* name, const char* attribute = nullptr,
                        const char* value = nullptr) {
  QUILXMLNode* node = QUILXMLNode::NewNode(name);
  if (attribute != nullptr) node->AddAttribute(new QUILXMLAttribute(attribute, value != nullptr ? value : ""));
  return node;
}

// The raw text is released as soon as the attribute is built, so this relies on the attribute
// keeping a copy of its own.
void AddReal(QUILXMLNode* node, const char* name, double value) {
  char* text = QUILRawString::ToShortestString(value);
  node->AddAttribute(new QUILXMLAttribute(name, text));
  QUILRawString::Delete(text);
}

// The builders return null for a kind they have no element for; dropping the null here leaves that
// child out and keeps its siblings.
void AddChild(QUILXMLNode* parent, QUILXMLNode* child) {
  if (child != nullptr) parent->InsertChildLast(child);
}

// The text of a string constant, held as a string or a raw string; empty otherwise.
const char* StringOf(QUILManagedValue* value) {
  if (value->GetType() == QUILManagedValue::STRING && value->GetString() != nullptr)
    return value->GetString()->GetAscii();
  return value->GetRawString() != nullptr ? value->GetRawString() : "";
}

}  // namespace

// XML printing: names verbatim, texts and values with entities.

void VORTModelPrinter::PrintTag(const char* name, QUILStream* output) {
  PrintIndentation(output);
  PutVerbatim("<", output);
  PutVerbatim(name, output);
  PutVerbatim(" />\n", output);
}

// Raises the depth after its own line, so the content is indented one step further; PrintCloseTag
// must follow with the same name to bring the depth back.
void VORTModelPrinter::PrintOpenTag(const char* name, QUILStream* output) {
  PrintIndentation(output);
  PutVerbatim("<", output);
  PutVerbatim(name, output);
  PutVerbatim(" >\n", output);
  IncrementDepth();
}

// Leaves the tag unfinished and the depth unchanged: the caller adds attributes with
// PrintAttribute, then writes the end of the tag and, when the element has content, raises the
// depth itself.
void VORTModelPrinter::PrintOpenTagOpening(const char* name, QUILStream* output) {
  PrintIndentation(output);
  PutVerbatim("<", output);
  PutVerbatim(name, output);
}

void VORTModelPrinter::PrintCloseTag(const char* name, QUILStream* output) {
  // The depth is lowered before the indentation is written, which puts the closing tag under its
  // opening tag rather than under the content.
  DecrementDepth();
  PrintIndentation(output);
  PutVerbatim("</", output);
  PutVerbatim(name, output);
  PutVerbatim(">\n", output);
}

void VORTModelPrinter::PrintAttribute(const char* name, const char* value, QUILStream* output) {
  PutVerbatim(" ", output);
  PutVerbatim(name, output);
  PutVerbatim("=\"", output);
  PutXMLText(value, output);
  PutVerbatim("\"", output);
}

void VORTModelPrinter::PrintAttribute(QUILXMLAttribute* attribute, QUILStream* output) {
  PrintAttribute(attribute->GetName() != nullptr ? attribute->GetName() : "", attribute->GetValue(),
                 output);
}

void VORTModelPrinter::PrintText(const char* text, QUILStream* output) {
  PutXMLText(text, output);
  output->Putln();
}

// Documents.

void VORTModelPrinter::BuildOpenPSADocument(unsigned* errors, VORTModel* model,
                                            QUILXMLDocument** document) {
  // A model of its own gets the standard's root; a dialect's root is kept.
  const char* rootName = model->GetOpenPSARootName();
  // A null root name and open-psa both become opsa-mef; another name, say my-dialect, is kept. The
  // result serves as document type and root element alike, since the two must agree in a valid
  // document.
  if (rootName == nullptr || std::strcmp(rootName, "open-psa") == 0) rootName = "opsa-mef";
  QUILXMLDocument* result = new QUILXMLDocument();
  result->SetDocumentType(rootName);
  QUILXMLNode* root = NewElement(rootName);
  result->AddRoot(root);
  if (model->IsPure()) {
    QUILXMLNode* attributes = NewElement("attributes");
    QUILXMLNode* pure = NewElement("attribute", "name", "pure");
    pure->AddAttribute(new QUILXMLAttribute("value", "true"));
    attributes->InsertChildLast(pure);
    root->InsertChildLast(attributes);
  }
  QUILXMLNode* tree = NewElement("define-fault-tree", "name", "model");
  root->InsertChildLast(tree);
  // The document is handed over whether or not errors were raised below, so the caller has to look
  // at the error count as well and takes over the document in both cases.
  BuildOpenPSADeclarations(errors, model, tree);
  *document = result;
}

// Works in turn with _BuildDeclaration, which calls back here for the content of a block; the pair
// walks the container tree in declaration order. The cursor belongs to this call and is deleted at
// its end.
void VORTModelPrinter::BuildOpenPSADeclarations(unsigned* errors, VORTContainer* container,
                                                QUILXMLNode* element) {
  QUILCursor* cursor = container->GetDeclarations()->NewCursor();
  for (cursor->ResetOnFirstItem(); !cursor->IsAfterLastItem(); cursor->Increment())
    AddChild(element, _BuildDeclaration(errors, static_cast<VORTDeclaration*>(cursor->GetItem())));
  delete cursor;
}

QUILXMLNode* VORTModelPrinter::_BuildLabel(VORTDeclaration* declaration) {
  const char* label = declaration->GetLabel();
  if (label == nullptr) return nullptr;
  QUILXMLNode* node = NewElement("label");
  node->InsertChildLast(QUILXMLNode::NewText(label));
  return node;
}

// Picks the element by the kind number: 102 to 106 are blocks and their relatives, 107 an
// embedding, 201 a parameter, 302 to 304 events and gates, 401 to 404 common-cause groups. Within
// an element the label goes in before the definition or content. Another kind gives null, which
// the caller skips.
QUILXMLNode* VORTModelPrinter::_BuildDeclaration(unsigned* errors, VORTDeclaration* declaration) {
  const int kind = declaration->GetKind();
  const char* name = declaration->GetName();
  QUILXMLNode* node = nullptr;
  switch (kind) {
    case 102:
    case 103:
    case 104:
    case 105:
    case 106: {
      VORTBlock* block = static_cast<VORTBlock*>(declaration);
      // Indexed by kind less 102, so the order must follow the kind numbers: kind 104 picks entry
      // 2, instance.
      static const char* const kElements[] = {"block", "class", "instance", "extends", "clones"};
      node = NewElement(kElements[kind - 102]);
      if (kind != 105) node->AddAttribute(new QUILXMLAttribute("name", name != nullptr ? name : ""));
      if (kind == 104) node->AddAttribute(new QUILXMLAttribute("class", PathText(block->GetTargetPath())));
      if (kind == 105) node->AddAttribute(new QUILXMLAttribute("extended", PathText(block->GetTargetPath())));
      if (kind == 106) node->AddAttribute(new QUILXMLAttribute("block", PathText(block->GetTargetPath())));
      AddChild(node, _BuildLabel(declaration));
      // No deeper than the readers read back; the recursion then stays within the stack.
      int depth = 0;
      // Counts the block and its ancestors, stopping one past the limit, so that even a very deep
      // chain costs a bounded walk. A block directly under a model that has no parent counts 2.
      for (VORTContainer* c = block; c != nullptr && depth <= VORTModelParser::kMaximumNesting; c = c->GetParent()) ++depth;
      if (depth > VORTModelParser::kMaximumNesting) {
        // The element is still returned, with its attributes and label but without its
        // declarations, so what was built so far stays whole while the error is raised.
        _interpreter->RaiseUnlocatedError(errors, 1013);
        return node;
      }
      BuildOpenPSADeclarations(errors, block, node);
      return node;
    }
    case 107:
      node = NewElement("embeds", "name", name);
      node->AddAttribute(new QUILXMLAttribute(
          "embedded", PathText(static_cast<VORTAliasing*>(declaration)->GetTargetPath())));
      AddChild(node, _BuildLabel(declaration));
      return node;
    case 201: {
      node = NewElement("define-parameter", "name", name);
      QUILAttributeList* attributes = declaration->GetAttributes();
      for (const char* copied : {"riskspectrum:type", "unit"}) {
        QUILAttribute* attribute = attributes->GetAttribute(copied);
        if (attribute != nullptr && attribute->GetValue()->ToString() != nullptr)
          node->AddAttribute(new QUILXMLAttribute(copied, attribute->GetValue()->ToString()));
      }
      AddChild(node, _BuildLabel(declaration));
      VORTTerm* definition = static_cast<VORTParameter*>(declaration)->GetDefinition();
      if (definition != nullptr)
        AddChild(node, BuildOpenPSAExpression(errors, static_cast<VORTStochasticExpression*>(definition)));
      return node;
    }
    case 302: {
      node = NewElement("define-basic-event", "name", name);
      QUILAttribute* model = declaration->GetAttributes()->GetAttribute("riskspectrum:model");
      if (model != nullptr && model->GetValue()->ToString() != nullptr)
        node->AddAttribute(new QUILXMLAttribute("riskspectrum:model", model->GetValue()->ToString()));
      AddChild(node, _BuildLabel(declaration));
      VORTTerm* probability = static_cast<VORTVariable*>(declaration)->GetProbabilityExpression();
      if (probability != nullptr)
        AddChild(node, BuildOpenPSAExpression(errors, static_cast<VORTStochasticExpression*>(probability)));
      return node;
    }
    case 303:
    case 304: {
      node = NewElement(kind == 303 ? "define-gate" : "define-house-event", "name", name);
      AddChild(node, _BuildLabel(declaration));
      VORTTerm* definition = static_cast<VORTVariable*>(declaration)->GetDefinition();
      if (definition != nullptr)
        AddChild(node, BuildOpenPSAFormula(errors, static_cast<VORTGate*>(definition)));
      return node;
    }
    case 401:
    case 402:
    case 403:
    case 404: {
      static const char* const kModels[] = {"beta-factor", "MGL", "alpha-factor", "phi-factor"};
      VORTCCFGroup* group = static_cast<VORTCCFGroup*>(declaration);
      node = NewElement("define-CCF-group", "name", name);
      node->AddAttribute(new QUILXMLAttribute("model", kModels[kind - 401]));
      AddChild(node, _BuildLabel(declaration));
      const int m = group->GetNumberOfMembers();
      QUILXMLNode* members = NewElement("members");
      for (int i = 0; i < m; ++i) {
        VORTTerm* member = static_cast<VORTTerm*>(group->GetMembers()->GetItem(i));
        if (member != nullptr)
          members->InsertChildLast(NewElement("basic-event", "name", PathText(member->GetReferredPortPath())));
      }
      node->InsertChildLast(members);
      // The standard's layout: the distribution, then the factors each with its level.
      QUILXMLNode* distribution = NewElement("distribution");
      if (group->GetTotal() != nullptr)
        AddChild(distribution,
                 BuildOpenPSAExpression(errors, static_cast<VORTStochasticExpression*>(group->GetTotal())));
      node->InsertChildLast(distribution);
      // For the beta-factor model, factors is the group element itself, so the factor elements
      // land directly in it after the distribution; the other models get a wrapper element. The
      // test after the loop keeps the node from being inserted into itself.
      QUILXMLNode* factors = kind == 401 ? node : NewElement("factors");
      // The slot number is the level, and the loop includes slot m, so the list must have m + 1
      // slots. With three members and factors in slots 2 and 3, slots 0 and 1 are null and the
      // output has levels 2 and 3.
      for (int level = 0; level <= m; ++level) {
        VORTTerm* factor = static_cast<VORTTerm*>(group->GetFactors()->GetItem(level));
        if (factor == nullptr) continue;
        QUILXMLNode* element = NewElement("factor");
        element->AddAttribute(new QUILXMLAttribute("level", level));
        AddChild(element, BuildOpenPSAExpression(errors, static_cast<VORTStochasticExpression*>(factor)));
        factors->InsertChildLast(element);
      }
      if (factors != node) node->InsertChildLast(factors);
      return node;
    }
    default:
      return nullptr;
  }
}

// Turns a formula into nested elements by recursion over its children. References and constants
// return at once; the connectives set node and leave the switch, so that the loop at the end fills
// it. A null result means the term has no element, and AddChild then leaves it out of its parent.
QUILXMLNode* VORTModelPrinter::BuildOpenPSAFormula(unsigned* errors, VORTGate* term) {
  QUILXMLNode* node = nullptr;
  switch (term->GetKind()) {
    case 0: {
      static const char* const kReferences[] = {"event", "basic-event", "gate", "house-event"};
      // The referred declaration's kind, kept as an attribute on the reference, selects the
      // element: 303 picks entry 2, gate. Without the attribute the default 0 falls outside the
      // range and the reference yields no node.
      const int type = term->GetAttributes()->GetAttributeValueAsInt("__REFERRED_PORT_TYPE__", 0);
      if (type < 301 || type > 304) return nullptr;
      return NewElement(kReferences[type - 301], "name", PathText(term->GetReferredPortPath()));
    }
    case 1:
      return NewElement("constant", "value", term->GetValue() ? "true" : "false");
    case 2: node = NewElement("and"); break;
    case 3: node = NewElement("or"); break;
    case 4: node = NewElement("nand"); break;
    case 5: node = NewElement("nor"); break;
    case 9: node = NewElement("not"); break;
    case 6:
      node = NewElement("atleast");
      node->AddAttribute(new QUILXMLAttribute("min", term->GetMinimum()));
      break;
    case 7:
      node = NewElement("atmost");
      node->AddAttribute(new QUILXMLAttribute("max", term->GetMaximum()));
      break;
    case 8:
      // Exactly one of two is the standard's xor.
      if (term->GetMinimum() == 1 && term->GetMaximum() == 1 && term->GetNumberOfChildren() == 2) {
        node = NewElement("xor");
      } else {
        node = NewElement("cardinality");
        node->AddAttribute(new QUILXMLAttribute("min", term->GetMinimum()));
        node->AddAttribute(new QUILXMLAttribute("max", term->GetMaximum()));
      }
      break;
    default:
      return nullptr;
  }
  QUILCursor* cursor = term->GetChildren()->NewCursor();
  for (cursor->ResetOnFirstItem(); !cursor->IsAfterLastItem(); cursor->Increment())
    AddChild(node, BuildOpenPSAFormula(errors, static_cast<VORTGate*>(cursor->GetItem())));
  delete cursor;
  return node;
}

// Leaf kinds are written from the term's value or path, kinds 56 and 64 from the file behind an
// attribute, and the rest by recursion under the element that GetFunctor names. As with formulas,
// a null result is dropped by AddChild.
QUILXMLNode* VORTModelPrinter::BuildOpenPSAExpression(unsigned* errors,
                                                      VORTStochasticExpression* term) {
  QUILManagedValue* value = term->GetValue();
  const int kind = term->GetKind();
  switch (kind) {
    case 0:
      return NewElement("parameter", "name", PathText(term->GetReferredPortPath()));
    case 1:
      // Read back by every reader, where a bare true or false element was refused.
      return NewElement("bool", "value",
                        value != nullptr && value->GetType() == QUILManagedValue::BOOL &&
                                value->GetBool()
                            ? "true"
                            : "false");
    case 2: {
      QUILXMLNode* node = NewElement("int");
      node->AddAttribute(new QUILXMLAttribute("value", value != nullptr ? value->GetInt() : 0));
      return node;
    }
    case 3: {
      QUILXMLNode* node = NewElement("float");
      AddReal(node, "value", value != nullptr && value->IsNumber() ? value->ToDouble() : 0.0);
      return node;
    }
    case 4:
      return NewElement("string", "value", value != nullptr ? StringOf(value) : "");
    case 6:
      return NewElement("system-mission-time");
    case 56:
    case 64: {
      // The term keeps its distribution object in an attribute. When it is absent the element is
      // still written with an empty file name and, for kind 56, with the type piecewise-linear,
      // since step needs an object whose mode is 0.
      VORTEmpiricalDistribution* distribution = static_cast<VORTEmpiricalDistribution*>(
          term->GetAttributes()->GetAttributeValue(kind == 56 ? "__EMPIRICAL_DISTRIBUTION__"
                                                             : "__HISTOGRAM__"));
      QUILXMLNode* node = NewElement(kind == 56 ? "empirical-distribution" : "histogram", "file",
                                     distribution != nullptr ? distribution->GetFile() : "");
      if (kind == 56)
        node->AddAttribute(new QUILXMLAttribute(
            "type", distribution != nullptr && distribution->GetMode() == 0 ? "step" : "piecewise-linear"));
      return node;
    }
    default:
      break;
  }
  const char* functor = VORTStochasticExpression::GetFunctor(kind);
  if (functor == nullptr) return nullptr;
  QUILXMLNode* node = NewElement(functor);
  QUILCursor* cursor = term->GetChildren()->NewCursor();
  for (cursor->ResetOnFirstItem(); !cursor->IsAfterLastItem(); cursor->Increment())
    AddChild(node, BuildOpenPSAExpression(errors, static_cast<VORTStochasticExpression*>(cursor->GetItem())));
  delete cursor;
  // The standard's time-dependent functions take the time as their last argument, where the
  // engine's forms without it read the mission time.
  const int count = term->GetChildren()->GetNumberOfItems();
  // Each count is that of a form given without its time, and the mission time becomes the argument
  // after it: a term of kind 48 with three children gets a fourth, while one with four already has
  // its time and is left alone. The children of the term are counted, not the nodes written.
  if ((kind == 47 && count == 1) || (kind == 48 && count == 3) || (kind == 51 && count == 3) ||
      (kind == 53 && (count == 3 || count == 4 || count == 10)))
    node->InsertChildLast(NewElement("system-mission-time"));
  return node;
}
