// VORTModelParser: Open-PSA model files: root selection, declarations, formulas, expressions and
// common-cause groups, read from the document tree that the XML reader builds; the standard's
// forms written by other tools (fault-tree and component wrappers, xor, imply, the CCF layout,
// treegen's operators) are read as the engine's own kinds.
#include "vort/model/VORTModelParser.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "quil/extensions/QUILAttributeList.h"
#include "quil/src/Basics/QUILRawString.h"
#include "quil/src/Basics/QUILString.h"
#include "quil/src/Containers/QUILArray.h"
#include "quil/src/Containers/QUILCursor.h"
#include "quil/src/Containers/QUILList.h"
#include "quil/src/XML/QUILXMLAttribute.h"
#include "quil/src/XML/QUILXMLDocument.h"
#include "quil/src/XML/QUILXMLNode.h"
#include "vort/model/VORTCCFGroup.h"
#include "vort/model/VORTBlock.h"
#include "vort/model/VORTContainer.h"
#include "vort/model/VORTEmpiricalDistribution.h"
#include "vort/model/VORTGate.h"
#include "vort/model/VORTModel.h"
#include "vort/model/VORTParameter.h"
#include "vort/model/VORTPath.h"
#include "vort/model/VORTStochasticExpression.h"
#include "vort/model/VORTVariable.h"
#include "vort/script/VORTInterpreter.h"
#include "vort/script/VORTToken.h"

namespace {

// A node without a name matches nothing, so the test may be applied to nodes of other sorts. Text
// nodes keep their text in the place of the name, however, so callers ask IsNode first where a
// text could be mistaken for an element.
bool Is(QUILXMLNode* node, const char* name) {
  return node->GetName() != nullptr && std::strcmp(node->GetName(), name) == 0;
}

void Attach(VORTTerm* parent, VORTTerm* child) { parent->AddChild(child); }

void DeleteTerm(void* term) { delete static_cast<VORTTerm*>(term); }

// Appends the UTF-8 bytes of a code point.
void AppendCodePoint(char*& out, unsigned long code) {
  // The number of bytes follows from the size of the code: 0xE9 gives the two bytes C3 A9, and
  // 0x20AC the three bytes E2 82 AC. The output pointer is moved past what was written. The caller
  // guarantees the room and a code of at most 0x10FFFF.
  if (code < 0x80) {
    *out++ = static_cast<char>(code);
  } else if (code < 0x800) {
    *out++ = static_cast<char>(0xC0 | (code >> 6));
    *out++ = static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    *out++ = static_cast<char>(0xE0 | (code >> 12));
    *out++ = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    *out++ = static_cast<char>(0x80 | (code & 0x3F));
  } else {
    *out++ = static_cast<char>(0xF0 | (code >> 18));
    *out++ = static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    *out++ = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    *out++ = static_cast<char>(0x80 | (code & 0x3F));
  }
}

// Decodes the texts of every attribute and text node of the tree, in place. The walk follows the
// sibling and parent links, so deep documents need no stack.
void DecodeTree(QUILXMLNode* root) {
  // Visits a node, then its first child, then climbs until some ancestor has a next sibling. The
  // climb stops at the root, so the siblings of the root are left alone. Each text must be decoded
  // exactly once: "&amp;lt;" becomes "&lt;", and a second pass would turn that into "<".
  QUILXMLNode* node = root;
  while (node != nullptr) {
    if (node->IsNode()) {
      if (node->HasAttribute()) {
        QUILCursor* cursor = node->NewCursorOnAttributes();
        for (cursor->ResetOnFirstItem(); !cursor->IsAfterLastItem(); cursor->Increment()) {
          QUILXMLAttribute* attribute = static_cast<QUILXMLAttribute*>(cursor->GetItem());
          // Texts without '&' are left as they are, which spares a copy for most of a usual
          // document.
          if (attribute->GetValue() != nullptr && std::strchr(attribute->GetValue(), '&')) {
            char* decoded = VORTModelParser::DecodeEntities(attribute->GetValue());
            attribute->SetValue(decoded);
            QUILRawString::Delete(decoded);
          }
        }
        delete cursor;
      }
    } else if (node->IsText() && node->GetText() != nullptr && std::strchr(node->GetText(), '&')) {
      char* decoded = VORTModelParser::DecodeEntities(node->GetText());
      // The text of a text node is replaced through SetName, which is where such a node keeps it.
      node->SetName(decoded);
      QUILRawString::Delete(decoded);
    }
    if (node->GetFirstChild() != nullptr) {
      node = node->GetFirstChild();
      continue;
    }
    while (node != nullptr && node != root && node->GetNextSibling() == nullptr)
      node = node->GetParent();
    if (node == nullptr || node == root) break;
    node = node->GetNextSibling();
  }
}

// The kinds of the reference elements of formulas, or 0.
int GetReferenceKind(QUILXMLNode* node) {
  // Four of the element names leave the sort of the target open and give 301; the others fix it.
  // This differs from the native format, where the keywords "state", "flow" and "source" do select
  // a sort.
  if (Is(node, "event") || Is(node, "state") || Is(node, "flow") || Is(node, "source")) return 301;
  if (Is(node, "basic-event")) return 302;
  if (Is(node, "gate")) return 303;
  if (Is(node, "house-event")) return 304;
  return 0;
}

// Elements of the standard that this engine does not read: event trees and what they use,
// alignments, substitutions and external functions.
bool IsNotRead(QUILXMLNode* node) {
  static const char* const kNames[] = {
      "define-event-tree", "define-initiating-event", "define-functional-event", "define-sequence",
      "define-branch", "define-rule", "define-consequence", "define-consequence-group",
      "define-alignment", "define-phase", "define-substitution", "define-extern-library",
      "define-extern-function", "event-tree", "initiating-event", "sequence", "extern-function",
      "test-initiating-event", "test-functional-event", "collect-formula", "collect-expression"};
  // Used only to choose the report: these names are known but not supported, so they get 10095
  // with their name, while an unknown element gets the general 10090.
  for (const char* name : kNames)
    if (Is(node, name)) return true;
  return false;
}

// Expression element names read under another name: the standard's and treegen's.
int GetAliasedExpressionKind(QUILXMLNode* node) {
  // These names are absent from the table of functor names and are mapped here to kinds 6 (mission
  // time) and 42 (if-then-else).
  if (Is(node, "system-mission-time")) return 6;
  if (Is(node, "ifThenElse")) return 42;
  return -1;
}

}  // namespace

// Returns a new string that the caller releases with QUILRawString::Delete, or null for a null
// text. The text is read once from left to right, so a character produced by a reference is not
// taken as the start of another one.
char* VORTModelParser::DecodeEntities(const char* text) {
  if (text == nullptr) return nullptr;
  // Decoding never lengthens a text: each reference is at least as long as its UTF-8 bytes.
  char* result = QUILRawString::New(QUILRawString::GetLength(text) + 1);
  char* out = result;
  const char* p = text;
  while (*p != '\0') {
    if (*p != '&') {
      *out++ = *p++;
      continue;
    }
    // The nearest ';' may belong to quite another part of the text. In "a & b; c" the candidate is
    // "& b;", which matches no entity, so the '&' is copied as it stands and reading goes on just
    // after it.
    const char* end = std::strchr(p, ';');
    struct Entity {
      const char* name;
      char c;
    };
    static const Entity kEntities[] = {
        {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}};
    bool done = false;
    if (end != nullptr) {
      const size_t length = static_cast<size_t>(end - p) + 1;
      for (const Entity& e : kEntities) {
        // Both the length and the characters must agree, so a name that is merely the beginning of
        // an entity's name, or longer than it, is not accepted.
        if (std::strlen(e.name) == length && std::strncmp(p, e.name, length) == 0) {
          *out++ = e.c;
          p = end + 1;
          done = true;
          break;
        }
      }
      // A numeric reference needs at least one character between "&#" and ';', hence a length
      // above 3: "&#9;" has 4.
      if (!done && p[1] == '#' && length > 3) {
        const bool hex = p[2] == 'x' || p[2] == 'X';
        const char* digits = p + (hex ? 3 : 2);
        char* stop = nullptr;
        unsigned long code = std::strtoul(digits, &stop, hex ? 16 : 10);
        // The number must run exactly up to the ';' and contain at least one digit. Zero is
        // refused because it would end the string early, and the surrogate range D800 to DFFF and
        // codes beyond 10FFFF because they are not characters. What is refused stays in the text
        // as written.
        if (stop == end && digits != end && code > 0 && code <= 0x10FFFF &&
            !(code >= 0xD800 && code <= 0xDFFF)) {
          AppendCodePoint(out, code);
          p = end + 1;
          done = true;
        }
      }
    }
    // Anything else is kept as written.
    if (!done) *out++ = *p++;
  }
  *out = '\0';
  return result;
}

void VORTModelParser::_Raise(unsigned* errors, int code, QUILXMLNode* node,
                             const char* argument) {
  _interpreter->RaiseError(errors, code, node, argument);
}

// Reports an element or another node met where it cannot stand. The IsNode test keeps a text that
// happens to read like one of the listed names from being reported as an element.
void VORTModelParser::_RaiseUnread(unsigned* errors, QUILXMLNode* node) {
  if (node->IsNode() && IsNotRead(node)) _Raise(errors, 10095, node, node->GetName());
  else _Raise(errors, 10090, node, nullptr);
}

// Opens the file, has the XML reader build the document, turns the document into declarations of
// the model and then puts back the input file name that was set before. The outcome is in errors:
// on failure the model may already hold some of the declarations.
void VORTModelParser::ParseOpenPSAFile(unsigned* errors, const char* fileName, VORTModel* model) {
  if (fileName == nullptr) {
    _interpreter->RaiseUnlocatedError(errors, 10001);
    return;
  }
  FILE* file = OpenInputFile(fileName);
  if (file == nullptr) {
    // errno is saved first, because raising the message may itself change it before the reason is
    // put into words.
    const int reason = errno;
    VORTInterpreter::AppendDetail(_interpreter->RaiseUnlocatedError(errors, 10003, fileName),
                                  std::strerror(reason));
    return;
  }
  // A copy is taken because SetInputFileName replaces the current name just below. The old name is
  // needed again at the end, when one file is read in the course of another.
  char* savedName = GetInputFileName() != nullptr
                        ? QUILRawString::Copy(GetInputFileName()->GetAscii())
                        : nullptr;
  SetInputFileName(fileName);
  // Errors already present on entry keep the file from being read, but the closing of the file and
  // the restoring of the name below still happen.
  if (*errors == 0) {
    QUILXMLDocument* document = new QUILXMLDocument();
    *errors = static_cast<unsigned>(ParseFile(document, file));
    if (*errors == 0) ReadOpenPSADocument(errors, document, model);
    // Printed while the document still exists and the input file name is still that of this file,
    // since the reports were made at nodes of the document.
    if (*errors != 0) _interpreter->PrintMessages();
    delete document;
  }
  std::fclose(file);
  SetInputFileName(static_cast<const char*>(savedName));
  if (savedName != nullptr) QUILRawString::Delete(savedName);
}

void VORTModelParser::ReadOpenPSADocument(unsigned* errors, QUILXMLDocument* document,
                                          VORTModel* model) {
  static const char* const kRoots[] = {"open-psa", "srf-psa", "opsa-mef", "riskspectrum:opsa-mef"};
  QUILXMLNode* root = nullptr;
  // The order of the names decides, not the order in the document: the whole row of top-level
  // nodes is searched for the first name before the second is tried. The top-level nodes may also
  // be comments, which IsNode excludes.
  for (const char* name : kRoots) {
    for (QUILXMLNode* node = document->GetFirstRoot(); node != nullptr && root == nullptr;
         node = node->GetNextSibling())
      if (node->IsNode() && Is(node, name)) root = node;
    if (root != nullptr) break;
  }
  if (root == nullptr) {
    _interpreter->RaiseUnlocatedError(errors, 10004);
    return;
  }
  // Must come before anything is read from the tree, as names, labels and values are taken from it
  // directly afterwards.
  DecodeTree(root);
  if (Is(root, "riskspectrum:opsa-mef")) model->SetOpenPSARootName("riskspectrum:opsa-mef");
  // An attribute of the root itself is also accepted. It is read before the "attributes" element,
  // so when both are present the latter wins.
  const char* pure = root->GetAttributeValue("pure");
  if (pure != nullptr) {
    if (!QUILRawString::IsBool(pure)) {
      _Raise(errors, 10071, root, pure);
      return;
    }
    model->SetPure(QUILRawString::ToBool(pure));
  }
  // The standard keeps the purity among the root's attributes; it decides how the names that
  // follow are split, so it is read first.
  for (QUILXMLNode* child = root->GetFirstChild(); child != nullptr; child = child->GetNextSibling()) {
    if (!child->IsNode() || !Is(child, "attributes")) continue;
    for (QUILXMLNode* a = child->GetFirstChild(); a != nullptr; a = a->GetNextSibling()) {
      if (!a->IsNode() || !Is(a, "attribute")) continue;
      const char* name = a->GetAttributeValue("name");
      if (name == nullptr || std::strcmp(name, "pure") != 0) continue;
      const char* value = a->GetAttributeValue("value");
      if (value == nullptr || !QUILRawString::IsBool(value)) {
        _Raise(errors, 10071, a, value != nullptr ? value : "");
        return;
      }
      model->SetPure(QUILRawString::ToBool(value));
    }
  }
  // Collects the blocks made for private components while the declarations are read. The list only
  // refers to them; they belong to the containers that made them, and deleting the list leaves
  // them in the model.
  delete _privateScopes;
  _privateScopes = new QUILList();
  VORTModel* savedModel = _model;
  _model = model;
  // _model stands for the model being read during this call and is put back afterwards, whether or
  // not errors were raised.
  ReadOpenPSADeclarations(errors, root, model);
  _model = savedModel;
  // Can run only when the whole tree has been read: a reference may name something that an
  // enclosing scope declares further down, and until then the search outwards would miss it.
  _QualifyPrivateReferences(model);
  delete _privateScopes;
  _privateScopes = nullptr;
}

// Returns the value, or null after the report. Callers return at once on null, so the required
// attributes are fetched before objects that would need releasing are made.
const char* VORTModelParser::_RequireAttribute(unsigned* errors, QUILXMLNode* element,
                                               const char* name) {
  const char* value = element->GetAttributeValue(name);
  if (value == nullptr) _Raise(errors, 10070, element, name);
  return value;
}

VORTPath* VORTModelParser::_NewPath(QUILXMLNode*, const char* name, VORTContainer* container) {
  // In a pure container the name is taken differently than in one with blocks, so the path must be
  // made with the purity of the container in which the element stands.
  return new VORTPath(name, IsPureContainer(container));
}

// The label becomes the attribute "__label__" of the declaration. A label element that is empty,
// or whose first child is not a text, sets nothing and is not an error.
void VORTModelParser::_ReadLabel(QUILXMLNode* label, VORTDeclaration* declaration) {
  QUILXMLNode* text = label->GetFirstChild();
  if (text == nullptr || !text->IsText() || text->GetText() == nullptr) return;
  // The XML reader keeps one blank for the line break before the closing tag, which the
  // printer writes: the label is the text between the blanks at its ends.
  const char* begin = text->GetText();
  while (*begin == ' ') ++begin;
  int length = QUILRawString::GetLength(begin);
  while (length > 0 && begin[length - 1] == ' ') --length;
  char* trimmed = QUILRawString::New(length + 1);
  std::memcpy(trimmed, begin, static_cast<size_t>(length));
  declaration->GetAttributes()->SetAttribute("__label__", static_cast<const char*>(trimmed));
  QUILRawString::Delete(trimmed);
}

void VORTModelParser::ReadOpenPSADeclarations(unsigned* errors, QUILXMLNode* element,
                                              VORTContainer* container) {
  // The labels of the standard's fault-tree and public-component wrappers are theirs, not the
  // container's.
  const bool wrapper = Is(element, "define-fault-tree") || Is(element, "define-component");
  // Goes through the children in document order and stops at the first error. Wrappers are read by
  // recursion into the same container, which flattens them; blocks and their like open a new
  // container and recurse into that. Comments are skipped, but a text between declarations is
  // reported.
  for (QUILXMLNode* child = element->GetFirstChild(); child != nullptr && *errors == 0;
       child = child->GetNextSibling()) {
    if (child->IsComment()) continue;
    if (!child->IsNode()) {
      _Raise(errors, 10090, child, nullptr);
      return;
    }
    if (Is(child, "label")) {
      if (!wrapper) _ReadLabel(child, container);
    } else if (Is(child, "attributes")) {
      // Read by the root for "pure"; ignored elsewhere.
    } else if (Is(child, "fault-tree") || Is(child, "model-data") ||
               Is(child, "define-fault-tree")) {
      ReadOpenPSADeclarations(errors, child, container);
    } else if (Is(child, "define-component")) {
      // Only the exact role "private" makes a scope. A component without a role, or with another
      // one, adds its declarations straight to the surrounding container.
      const char* role = child->GetAttributeValue("role");
      if (role == nullptr || std::strcmp(role, "private") != 0) {
        ReadOpenPSADeclarations(errors, child, container);
        continue;
      }
      // A private component is a scope of its own: a block, which a pure model refuses.
      if (IsPureContainer(container)) {
        _Raise(errors, 10090, child, nullptr);
        return;
      }
      const char* name = _RequireAttribute(errors, child, "name");
      if (name == nullptr) return;
      VORTContainer* block = container->NewBlock(new VORTPath(name, false));
      // Noted before its content is read, so that the references inside it are qualified at the
      // end. A private component inside another one gets its own entry through the recursion.
      _privateScopes->InsertItem(block);
      ReadOpenPSADeclarations(errors, child, block);
    } else if (Is(child, "block") || Is(child, "class") || Is(child, "instance") ||
               Is(child, "extends") || Is(child, "clones") || Is(child, "embeds")) {
      if (IsPureContainer(container)) {
        _Raise(errors, 10090, child, nullptr);
        return;
      }
      if (Is(child, "block") || Is(child, "extends")) {
        // A block gives its own name while an extension names what it extends, so the two take
        // their path from different attributes. Their contents are read alike into the new
        // container.
        const char* path = _RequireAttribute(errors, child, Is(child, "block") ? "name" : "extended");
        if (path == nullptr) return;
        VORTContainer* block = Is(child, "block")
                                   ? static_cast<VORTContainer*>(container->NewBlock(new VORTPath(path, false)))
                                   : static_cast<VORTContainer*>(container->NewExtension(new VORTPath(path, false)));
        ReadOpenPSADeclarations(errors, child, block);
      } else if (Is(child, "class")) {
        const char* name = _RequireAttribute(errors, child, "name");
        if (name == nullptr) return;
        VORTPath* path = new VORTPath(name, false);
        bool mismatch = false;
        // The class must not be declared yet. The check uses the path before any declaration has
        // taken it over, which is why the path is deleted by hand when the name is found.
        VORTDeclaration* existing =
            container->LookForDeclaration(path, VORTDeclaration::IsClass, &mismatch);
        if (existing != nullptr) {
          delete path;
          _Raise(errors, existing->GetKind() == 103 ? 10020 : 10021, child, name);
          return;
        }
        VORTContainer* block = container->NewClass(path);
        ReadOpenPSADeclarations(errors, child, block);
      } else {
        // The attribute with the target depends on the element: an instance names a class, a clone
        // a block and an embedding what it embeds. Both attributes are fetched before the two
        // paths are made, so a missing one leaves nothing to release.
        const char* first = Is(child, "instance") ? "class" : Is(child, "clones") ? "block" : "embedded";
        const char* name = _RequireAttribute(errors, child, "name");
        if (name == nullptr) return;
        const char* target = _RequireAttribute(errors, child, first);
        if (target == nullptr) return;
        VORTPath* path = new VORTPath(name, false);
        VORTPath* targetPath = new VORTPath(target, false);
        if (Is(child, "embeds")) {
          // An embedding is just a pair of paths, so no container is opened and the children of
          // the element are not read.
          container->NewAliasing(path, targetPath);
        } else {
          VORTContainer* block = Is(child, "instance")
                                     ? static_cast<VORTContainer*>(container->NewInstance(path, targetPath))
                                     : static_cast<VORTContainer*>(container->NewClone(path, targetPath));
          ReadOpenPSADeclarations(errors, child, block);
        }
      }
    } else if (Is(child, "define-parameter")) {
      _ReadParameter(errors, child, container);
      // From here on a declaration has its own reader, followed by the release of its subtree. The
      // reader must have copied what it needs, because the nodes below the element are gone
      // afterwards.
      _DropReadElement(errors, child);
    } else if (Is(child, "define-basic-event") || Is(child, "define-state")) {
      _ReadBasicEvent(errors, child, container);
      _DropReadElement(errors, child);
    } else if (Is(child, "define-gate") || Is(child, "define-flow")) {
      _ReadVariable(errors, child, container, 303);
      _DropReadElement(errors, child);
    } else if (Is(child, "define-house-event") || Is(child, "define-source")) {
      _ReadVariable(errors, child, container, 304);
      _DropReadElement(errors, child);
    } else if (Is(child, "define-CCF-group")) {
      ReadOpenPSACCFGroup(errors, child, container);
      _DropReadElement(errors, child);
    } else {
      _RaiseUnread(errors, child);
      return;
    }
  }
}

void VORTModelParser::_DropReadElement(const unsigned* errors, QUILXMLNode* element) {
  // Nothing read keeps a node of the document, so a declaration's subtree goes as soon as it is
  // read: the model's objects then reuse its memory instead of touching fresh pages, which is
  // most of the time of reading a large model. The element itself stays, as its siblings' link.
  if (*errors == 0) element->DeleteDescendants();
}

// Gates and house events: a label, one formula; attributes ignored.
void VORTModelParser::_ReadVariable(unsigned* errors, QUILXMLNode* element,
                                    VORTContainer* container, int kind) {
  const char* name = _RequireAttribute(errors, element, "name");
  if (name == nullptr) return;
  // The variable joins the container before its formula is read, so it stays declared, without a
  // definition, when the formula fails or is absent.
  VORTVariable* variable = container->NewVariable(kind, _NewPath(element, name, container));
  bool defined = false;
  for (QUILXMLNode* child = element->GetFirstChild(); child != nullptr && *errors == 0;
       child = child->GetNextSibling()) {
    if (child->IsNode() && Is(child, "label")) {
      _ReadLabel(child, variable);
      continue;
    }
    if (child->IsNode() && Is(child, "attributes")) continue;
    // A gate skips comments anywhere; a house event hands its first other child to the formula
    // reader, comment or not.
    if (child->IsComment() && (kind == 303 || defined)) continue;
    // A second formula is a redefinition for a gate (10012), whereas for a house event whatever
    // follows the formula is simply unexpected (10090).
    if (defined) {
      _Raise(errors, kind == 303 && _IsFormulaElement(child) ? 10012 : 10090, child, nullptr);
      return;
    }
    if (kind == 303 && !_IsFormulaElement(child)) {
      _Raise(errors, 10090, child, nullptr);
      return;
    }
    VORTGate* formula = nullptr;
    ReadOpenPSAFormula(errors, child, container, &formula);
    defined = true;
    // A null formula comes with a report, which ends the loop. The next test covers the other
    // outcome: a failed read may still hand over a partial formula, and this method then has to
    // delete it because no variable owns it yet.
    if (formula == nullptr) continue;
    if (*errors != 0) {
      delete formula;
      return;
    }
    variable->SetDefinition(formula);
  }
}

void VORTModelParser::_ReadBasicEvent(unsigned* errors, QUILXMLNode* element,
                                      VORTContainer* container) {
  const char* name = _RequireAttribute(errors, element, "name");
  if (name == nullptr) return;
  VORTVariable* event = container->NewVariable(302, _NewPath(element, name, container));
  // The attribute may be absent; when present, the only accepted value is "probability". It is
  // copied to the event at the end, so that it is there when the model is written again.
  const char* model = element->GetAttributeValue("riskspectrum:model");
  if (model != nullptr && std::strcmp(model, "probability") != 0)
    _Raise(errors, 10099, element, nullptr);
  // The expressions are collected first and judged by their number afterwards: none leaves the
  // event without a probability, one becomes its probability, and two or more are reported. The
  // list does not own them, so the failing exits delete them.
  QUILList expressions;
  for (QUILXMLNode* child = element->GetFirstChild(); child != nullptr && *errors == 0;
       child = child->GetNextSibling()) {
    if (child->IsComment()) continue;
    if (child->IsNode() && Is(child, "label")) {
      _ReadLabel(child, event);
    } else if (child->IsNode() && Is(child, "attributes")) {
    } else if (_IsExpressionElement(child)) {
      VORTStochasticExpression* expression = nullptr;
      ReadOpenPSAExpression(errors, child, container, &expression);
      if (expression != nullptr) expressions.InsertItem(expression);
    } else {
      _RaiseUnread(errors, child);
    }
  }
  const int count = expressions.GetNumberOfItems();
  // A definition without expression is a basic event without probability (treegen writes one
  // for a delay that has no standard form); a computation that needs it reports it.
  if (count == 0 && *errors == 0) return;
  if (count != 1) {
    _Raise(errors, 10094, element, nullptr);
    expressions.DeleteItems(DeleteTerm);
    return;
  }
  if (*errors != 0) {
    expressions.DeleteItems(DeleteTerm);
    return;
  }
  if (model != nullptr) event->GetAttributes()->SetAttribute("riskspectrum:model", "probability");
  // The event takes over the expression; the list goes out of scope without touching it.
  event->SetProbabilityExpression(static_cast<VORTStochasticExpression*>(expressions.GetFirstItem()));
}

void VORTModelParser::_ReadParameter(unsigned* errors, QUILXMLNode* element,
                                     VORTContainer* container) {
  const char* name = _RequireAttribute(errors, element, "name");
  if (name == nullptr) return;
  VORTParameter* parameter = container->NewParameter(_NewPath(element, name, container));
  // These two attributes are copied as plain text and play no part in the value of the parameter.
  for (const char* copied : {"riskspectrum:type", "unit"}) {
    const char* value = element->GetAttributeValue(copied);
    if (value != nullptr) parameter->GetAttributes()->SetAttribute(copied, value);
  }
  bool defined = false;
  for (QUILXMLNode* child = element->GetFirstChild(); child != nullptr && *errors == 0;
       child = child->GetNextSibling()) {
    if (child->IsComment()) continue;
    if (child->IsNode() && Is(child, "label")) {
      _ReadLabel(child, parameter);
    } else if (child->IsNode() && Is(child, "attributes")) {
    } else if (_IsExpressionElement(child)) {
      // Checked before the expression is read, so a second definition is reported at its own
      // element and the first one stays in place.
      if (defined) {
        _Raise(errors, 10012, child, nullptr);
        return;
      }
      defined = true;
      VORTStochasticExpression* expression = nullptr;
      ReadOpenPSAExpression(errors, child, container, &expression);
      if (expression == nullptr) continue;
      // As for gates, an expression returned along with an error belongs to nobody yet and is
      // deleted here.
      if (*errors != 0) {
        delete expression;
        return;
      }
      parameter->SetDefinition(expression);
    } else {
      _RaiseUnread(errors, child);
    }
  }
}

// Climbs from the element to the nearest enclosing gate or house event and gives its name for use
// in a message. It gives an empty string, not null, when there is no such element or no name, so
// the result can be appended directly.
const char* VORTModelParser::_NameOfDefinition(QUILXMLNode* element) {
  for (QUILXMLNode* node = element; node != nullptr; node = node->GetParent()) {
    if (!node->IsNode() || !(Is(node, "define-gate") || Is(node, "define-house-event"))) continue;
    const char* name = node->GetAttributeValue("name");
    return name != nullptr ? name : "";
  }
  return "";
}

// Tells whether the element can start a formula; the names must match the cases of
// ReadOpenPSAFormula. A name added there but not here would be refused by _ReadVariable as the
// content of a gate.
bool VORTModelParser::_IsFormulaElement(QUILXMLNode* node) {
  if (!node->IsNode()) return false;
  static const char* const kNames[] = {"constant", "true", "false", "and", "or", "nand", "nor",
                                       "not", "atleast", "atmost", "cardinality", "xor", "iff",
                                       "imply"};
  if (GetReferenceKind(node) != 0) return true;
  for (const char* name : kNames)
    if (Is(node, name)) return true;
  return false;
}

// The table of functor names covers most elements. The names added here have no entry of their own
// in it and are treated separately by ReadOpenPSAExpression.
bool VORTModelParser::_IsExpressionElement(QUILXMLNode* node) {
  if (!node->IsNode()) return false;
  if (GetExpressionKind(node->GetName()) >= 0 || GetAliasedExpressionKind(node) >= 0) return true;
  return Is(node, "true") || Is(node, "false") || Is(node, "symbol") || Is(node, "pos") ||
         Is(node, "Real") || Is(node, "uniform");
}

// formula ::= reference | constant | connective(formula*) | bounded connective(formula*)
void VORTModelParser::ReadOpenPSAFormula(unsigned* errors, QUILXMLNode* element,
                                         VORTContainer* container, VORTGate** result) {
  *result = nullptr;
  // On return the result may be set even though errors were raised, for instance a connective
  // whose arguments are incomplete. The caller must then delete it. After the early returns it is
  // null.
  if (!element->IsNode()) {
    _Raise(errors, 10090, element, nullptr);
    return;
  }
  const int referred = GetReferenceKind(element);
  if (referred != 0) {
    const char* name = _RequireAttribute(errors, element, "name");
    if (name == nullptr) return;
    *result = VORTGate::NewReference(container, referred, _NewPath(element, name, container));
    return;
  }
  if (Is(element, "constant")) {
    const char* value = _RequireAttribute(errors, element, "value");
    if (value != nullptr && !QUILRawString::IsBool(value)) _Raise(errors, 10071, element, value);
    // After an error the load has failed; the constant is false then.
    *result = VORTGate::NewConstant(container, value != nullptr && std::strcmp(value, "true") == 0);
    return;
  }
  if (Is(element, "true") || Is(element, "false")) {
    *result = VORTGate::NewConstant(container, Is(element, "true"));
    return;
  }
  VORTGate* gate = nullptr;
  if (Is(element, "and")) gate = VORTGate::NewAnd(container);
  else if (Is(element, "or")) gate = VORTGate::NewOr(container, nullptr);
  else if (Is(element, "nand")) gate = VORTGate::NewNand(container);
  else if (Is(element, "nor")) gate = VORTGate::NewNor(container);
  else if (Is(element, "not")) gate = VORTGate::NewNot(container, nullptr);
  else if (Is(element, "xor") || Is(element, "iff") || Is(element, "imply"))
    gate = VORTGate::NewOr(container, nullptr);  // a holder of the two operands, rebuilt below
  else if (Is(element, "atleast") || Is(element, "atmost") || Is(element, "cardinality")) {
    int bounds[2] = {0, 0};
    // The lower bound is in "min" and the upper in "max", and both are required for a cardinality.
    // For "atmost" the single bound comes from "max" but is kept in bounds[0]; the null second
    // name ends the loop after one round.
    const char* names[2] = {Is(element, "atmost") ? "max" : "min", Is(element, "cardinality") ? "max" : nullptr};
    for (int k = 0; k < 2 && names[k] != nullptr; ++k) {
      const char* value = _RequireAttribute(errors, element, names[k]);
      if (value == nullptr) return;
      if (!QUILRawString::IsInt(value)) {
        _Raise(errors, 10072, element, value);
        return;
      }
      bounds[k] = QUILRawString::ToInt(value);
    }
    if (Is(element, "atleast")) gate = VORTGate::NewAtLeast(container, bounds[0]);
    else if (Is(element, "atmost")) gate = VORTGate::NewAtMost(container, bounds[0]);
    else gate = VORTGate::NewCardinality(container, bounds[0], bounds[1]);
  } else {
    _Raise(errors, 10090, element, nullptr);
    return;
  }
  // Arguments are attached as they are read, a partial one included, so that the whole tree is
  // released through the gate that is returned.
  for (QUILXMLNode* child = element->GetFirstChild(); child != nullptr && *errors == 0;
       child = child->GetNextSibling()) {
    if (child->IsComment()) continue;
    VORTGate* argument = nullptr;
    ReadOpenPSAFormula(errors, child, container, &argument);
    if (argument != nullptr) Attach(gate, argument);
  }
  // The count is judged after reading. A count of 0 is tolerated without a further report when an
  // argument has already failed.
  const int count = gate->GetChildren()->GetNumberOfItems();
  const bool binary = Is(element, "xor") || Is(element, "iff") || Is(element, "imply");
  if (count == 0 && *errors == 0) {
    // Every connective takes arguments; one without would be written natively as "()", which
    // no reader reads back.
    QUILMessage* message = _interpreter->RaiseError(errors, 10094, element, nullptr);
    // Completes the report with the place and the element, for example: gate G1: <and> without
    // arguments.
    QUILString detail(1024, 1024);
    detail.Append("gate ");
    detail.Append(_NameOfDefinition(element));
    detail.Append(": <");
    detail.Append(element->GetName());
    detail.Append("> without arguments");
    VORTInterpreter::AppendDetail(message, detail.GetAscii());
  } else if ((Is(element, "not") && count != 1) || (binary && count != 2)) {
    _Raise(errors, 10094, element, nullptr);
  }
  // The holder is replaced by the gate that has the right meaning. Its two children are listed
  // first and then detached, so that deleting the holder does not take them with it.
  if (binary && count == 2) {
    QUILList operands;
    operands.InsertItem(gate->GetChildren()->GetFirstItem());
    operands.InsertItem(gate->GetChildren()->GetLastItem());
    gate->RemoveChildren(nullptr);
    delete gate;
    if (Is(element, "imply")) {
      // a implies b is (not a) or b.
      VORTTerm* a = static_cast<VORTTerm*>(operands.RemoveFirstItem());
      operands.InsertItemFirst(VORTGate::NewNot(container, a));
      gate = VORTGate::NewOr(container, &operands);
    } else {
      // Exactly one of two is true: xor; iff is its negation.
      gate = VORTGate::NewCardinality(container, 1, 1);
      gate->AddChildren(&operands);
      // The negation holds when none or both of the operands are true, that is, when they are
      // equal.
      if (Is(element, "iff")) gate = VORTGate::NewNot(container, gate);
    }
  }
  *result = gate;
}

// Takes over the three terms. Each is placed once in the result and its other uses are copies,
// since a term cannot stand under two parents. With low 2, high 6 and time 3 the value is (3 - 2)
// / (6 - 2) = 0.25.
VORTStochasticExpression* VORTModelParser::_NewUniformDelay(VORTContainer* container,
                                                            VORTTerm* low, VORTTerm* high,
                                                            VORTTerm* time) {
  using E = VORTStochasticExpression;
  E* a = static_cast<E*>(low);
  E* b = static_cast<E*>(high);
  E* t = static_cast<E*>(time);
  // 0 before a, (t - a) / (b - a) between, 1 from b on: a step at a when a = b, since the
  // division is in the branch that is then never taken.
  E* ramp = E::NewOperation(container, 20,
                            E::NewOperation(container, 18, E::NewCopy(container, t), E::NewCopy(container, a)),
                            E::NewOperation(container, 18, E::NewCopy(container, b), E::NewCopy(container, a)));
  // The inner choice: 1 when the time has reached the upper end (kind 15, "geq"), else the ramp.
  QUILList upper;
  upper.InsertItem(E::NewOperation(container, 15, E::NewCopy(container, t), b));
  upper.InsertItem(E::NewInt(container, 1));
  upper.InsertItem(ramp);
  QUILList whole;
  // The outer choice: 0 when the time is before the lower end (kind 12, "lt"), else the inner one.
  // With both ends at 5, time 4 gives 0 and time 5 gives 1.
  whole.InsertItem(E::NewOperation(container, 12, t, a));
  whole.InsertItem(E::NewInt(container, 0));
  whole.InsertItem(E::NewOperation(container, 42, &upper));
  return E::NewOperation(container, 42, &whole);
}

// The engine's periodic tests read the mission time; an explicit other time has no counterpart.
VORTStochasticExpression* VORTModelParser::_AtTime(unsigned* errors, QUILXMLNode* element,
                                                   VORTStochasticExpression* function,
                                                   VORTStochasticExpression* time) {
  // Consumes both terms: the time is deleted in either case, so its kind is read first, and the
  // function is returned or, after a failure, deleted. Kind 6 is what both "mission-time" and
  // "system-mission-time" are read as; an expression that merely evaluates to the mission time is
  // refused.
  const bool mission = time->GetKind() == 6;
  delete time;
  if (mission) return function;
  delete function;
  _Raise(errors, 10095, element, "periodic-test at a time other than the mission time");
  return nullptr;
}

// expression ::= parameter | constant | operation(expression*) | distribution from a data file
void VORTModelParser::ReadOpenPSAExpression(unsigned* errors, QUILXMLNode* element,
                                            VORTContainer* container,
                                            VORTStochasticExpression** result) {
  *result = nullptr;
  // The elements that carry their content in attributes are dealt with first, each with its own
  // return. What remains is an operation whose children are its arguments. After an error the
  // result is null or belongs to the caller.
  if (!element->IsNode()) {
    _Raise(errors, 10090, element, nullptr);
    return;
  }
  if (Is(element, "parameter")) {
    const char* name = _RequireAttribute(errors, element, "name");
    if (name == nullptr) return;
    *result = VORTStochasticExpression::NewParameterReference(container, _NewPath(element, name, container));
    return;
  }
  if (Is(element, "true") || Is(element, "false")) {
    *result = VORTStochasticExpression::NewBool(container, Is(element, "true"));
    return;
  }
  if (Is(element, "bool")) {
    const char* value = element->GetAttributeValue("value");
    // A "bool" without a value is accepted and gives a bare term of kind 1; "string" and "symbol"
    // do likewise with kind 4. For "int" and "float" the value is required.
    if (value == nullptr) {
      *result = VORTStochasticExpression::NewOperation(container, 1, nullptr);
    } else if (!QUILRawString::IsBool(value)) {
      _Raise(errors, 10071, element, value);
    } else {
      *result = VORTStochasticExpression::NewBool(container, QUILRawString::ToBool(value));
    }
    return;
  }
  if (Is(element, "string") || Is(element, "symbol")) {
    const char* value = element->GetAttributeValue("value");
    *result = value != nullptr ? VORTStochasticExpression::NewString(container, value)
                               : VORTStochasticExpression::NewOperation(container, 4, nullptr);
    return;
  }
  if (Is(element, "int")) {
    const char* value = _RequireAttribute(errors, element, "value");
    if (value == nullptr) return;
    if (!QUILRawString::IsInt(value)) {
      _Raise(errors, 10072, element, value);
      return;
    }
    *result = VORTStochasticExpression::NewInt(container, QUILRawString::ToInt(value));
    return;
  }
  if (Is(element, "float")) {
    const char* value = _RequireAttribute(errors, element, "value");
    if (value == nullptr) return;
    if (!QUILRawString::IsDouble(value)) {
      _Raise(errors, 10073, element, value);
      return;
    }
    *result = VORTStochasticExpression::NewFloat(container, QUILRawString::ToDouble(value));
    return;
  }
  if (Is(element, "empirical-distribution") || Is(element, "histogram")) {
    const bool histogram = Is(element, "histogram");
    const char* file = _RequireAttribute(errors, element, "file");
    if (file == nullptr) return;
    int mode = histogram ? 2 : 1;
    if (!histogram) {
      const char* type = element->GetAttributeValue("type");
      // No type at all means piecewise-linear, the same default as in the native format. A type
      // other than the two known ones is an error and not a fallback.
      if (type != nullptr && std::strcmp(type, "step") == 0) mode = 0;
      else if (type != nullptr && std::strcmp(type, "piecewise-linear") != 0) {
        _Raise(errors, 10090, element, nullptr);
        return;
      }
    }
    VORTEmpiricalDistribution* distribution = new VORTEmpiricalDistribution(mode, file);
    ReadEmpiricalDistributionFile(errors, distribution);
    if (*errors != 0) {
      // The term that is to own the distribution is made only after a good read, so until then it
      // is released here.
      VORTEmpiricalDistribution::Delete(distribution);
      return;
    }
    VORTStochasticExpression* term =
        VORTStochasticExpression::NewOperation(container, histogram ? 64 : 56, nullptr);
    term->GetAttributes()->SetAttribute(histogram ? "__HISTOGRAM__" : "__EMPIRICAL_DISTRIBUTION__",
                                        distribution, VORTEmpiricalDistribution::Delete);
    *result = term;
    return;
  }
  // treegen's operators: "pos" and "Real" stand for their argument, "uniform" for the law of a
  // uniform delay over its first two arguments at its third (the mission time).
  const bool transparent = Is(element, "pos") || Is(element, "Real");
  const bool uniform = Is(element, "uniform");
  int kind = GetExpressionKind(element->GetName());
  // The alias is tried only for names missing from the table. For "pos", "Real" and "uniform" the
  // kind stays -1, and the two flags decide what is built.
  if (kind < 0) kind = GetAliasedExpressionKind(element);
  if (kind < 0 && !transparent && !uniform) {
    _RaiseUnread(errors, element);
    return;
  }
  QUILList arguments;
  for (QUILXMLNode* child = element->GetFirstChild(); child != nullptr && *errors == 0;
       child = child->GetNextSibling()) {
    if (child->IsComment()) continue;
    // Tested before the recursion, so an unsupported element gets its specific report. The
    // arguments read so far stay in the list and are deleted further down.
    if (!_IsExpressionElement(child)) {
      _RaiseUnread(errors, child);
      break;
    }
    VORTStochasticExpression* argument = nullptr;
    ReadOpenPSAExpression(errors, child, container, &argument);
    if (argument != nullptr) arguments.InsertItem(argument);
  }
  // The standard's periodic tests of 4, 5 and 11 arguments end with the time: the engine's forms
  // of 3, 4 and 10 read the mission time.
  const bool timed = kind == 53 && (arguments.GetNumberOfItems() == 4 || arguments.GetNumberOfItems() == 5 ||
                                    arguments.GetNumberOfItems() == 11);
  VORTStochasticExpression* time = nullptr;
  // Taken off before the arguments are counted, so that the check sees the engine's number: a test
  // with 5 arguments is checked and built as one with 4. From here on the time is outside the list
  // and has to be deleted separately on the failing exits.
  if (timed && *errors == 0) time = static_cast<VORTStochasticExpression*>(arguments.RemoveLastItem());
  const int count = arguments.GetNumberOfItems();
  const bool valid = transparent ? count == 1
                     : uniform   ? count == 3
                                 : VORTStochasticExpression::IsValidNumberOfArguments(kind, count);
  // An argument that failed already made its report.
  if (!valid && *errors == 0) {
    _Raise(errors, 10094, element, nullptr);
    arguments.DeleteItems(DeleteTerm);
    delete time;
    return;
  }
  if (*errors != 0) {
    arguments.DeleteItems(DeleteTerm);
    delete time;
    return;
  }
  // Each branch passes the arguments on to what it builds, or returns the argument itself, so
  // nothing is deleted after this point. The time is non-null only for a periodic test, where
  // _AtTime decides whether the finished operation may stand.
  if (time != nullptr) {
    *result = _AtTime(errors, element, VORTStochasticExpression::NewOperation(container, kind, &arguments), time);
  } else if (transparent) {
    *result = static_cast<VORTStochasticExpression*>(arguments.GetFirstItem());
  } else if (uniform) {
    // GetNthItem counts from 1: lower end, upper end, time.
    VORTTerm* a = static_cast<VORTTerm*>(arguments.GetNthItem(1));
    VORTTerm* b = static_cast<VORTTerm*>(arguments.GetNthItem(2));
    VORTTerm* t = static_cast<VORTTerm*>(arguments.GetNthItem(3));
    *result = _NewUniformDelay(container, a, b, t);
  } else {
    *result = VORTStochasticExpression::NewOperation(container, kind, &arguments);
  }
}

// ccf-group ::= label? members factors expression             (the engine's layout)
//             | label? members distribution (factor | factors)  (the standard's)
void VORTModelParser::ReadOpenPSACCFGroup(unsigned* errors, QUILXMLNode* element,
                                          VORTContainer* container) {
  const char* name = _RequireAttribute(errors, element, "name");
  if (name == nullptr) return;
  const char* model = _RequireAttribute(errors, element, "model");
  if (model == nullptr) return;
  // 0 stands for a model that was not recognised. The other numbers are the same group kinds on
  // which PlaceFactorsByLevel and _ReadCCFStandard choose the levels.
  int kind = 0;
  if (std::strcmp(model, "beta-factor") == 0) kind = 401;
  else if (std::strcmp(model, "MGL") == 0) kind = 402;
  else if (std::strcmp(model, "alpha-factor") == 0) kind = 403;
  else if (std::strcmp(model, "phi-factor") == 0) kind = 404;
  if (kind == 0) {
    _Raise(errors, 10083, element, nullptr);
    return;
  }
  // The group belongs to the container from here on, so the returns below leave it there,
  // incomplete, and do not delete it.
  VORTCCFGroup* group = container->NewCCFGroup(kind, _NewPath(element, name, container));
  QUILXMLNode* child = element->GetFirstChild();
  // Moves the shared pointer past comments and "attributes" to the next element that counts. It
  // must be called after each step, since the layout is recognised by the position of the
  // elements.
  auto skip = [&child]() {
    while (child != nullptr && (child->IsComment() || (child->IsNode() && Is(child, "attributes"))))
      child = child->GetNextSibling();
  };
  skip();
  if (child != nullptr && child->IsNode() && Is(child, "label")) {
    _ReadLabel(child, group);
    child = child->GetNextSibling();
    skip();
  }
  if (child == nullptr || !child->IsNode() || !Is(child, "members")) {
    _Raise(errors, 10081, element, nullptr);
    return;
  }
  QUILXMLNode* members = child;
  for (QUILXMLNode* member = members->GetFirstChild(); member != nullptr && *errors == 0;
       member = member->GetNextSibling()) {
    if (member->IsComment()) continue;
    if (!member->IsNode()) {
      _Raise(errors, 10090, members, nullptr);
      return;
    }
    if (!Is(member, "event") && !Is(member, "basic-event") && !Is(member, "state-variable")) {
      _Raise(errors, 10087, member, nullptr);
      return;
    }
    const char* memberName = _RequireAttribute(errors, member, "name");
    if (memberName == nullptr) return;
    // Members are read as references of kind 302, basic events, whichever of the three element
    // names was used.
    group->AddMember(VORTGate::NewReference(container, 302, _NewPath(member, memberName, container)));
  }
  if (group->GetNumberOfMembers() < 2) {
    _Raise(errors, 10086, members, nullptr);
    return;
  }
  child = child->GetNextSibling();
  skip();
  // The element after the members tells the two layouts apart: "distribution" opens the
  // standard's, and "factors" the engine's, in which the expression comes last.
  if (child != nullptr && child->IsNode() && Is(child, "distribution")) {
    _ReadCCFStandard(errors, child, group);
    return;
  }
  if (child == nullptr || !child->IsNode() || !Is(child, "factors")) {
    _Raise(errors, 10081, element, nullptr);
    return;
  }
  QUILXMLNode* factors = child;
  child = child->GetNextSibling();
  skip();
  // The expression after the factors must exist. This is verified before the factors are read, so
  // that the expression can be read below without another test.
  if (child == nullptr) {
    _Raise(errors, 10081, element, nullptr);
    return;
  }
  int count = 0;
  for (QUILXMLNode* factor = factors->GetFirstChild(); factor != nullptr && *errors == 0;
       factor = factor->GetNextSibling()) {
    VORTStochasticExpression* expression = nullptr;
    ReadOpenPSAExpression(errors, factor, container, &expression);
    if (*errors != 0) {
      delete expression;
      return;
    }
    // Stored by rank from slot 0 for now. The real levels depend on how many factors there are,
    // which is known only after the loop, when PlaceFactorsByLevel moves them.
    StoreFactor(group, count++, expression);
  }
  VORTStochasticExpression* distribution = nullptr;
  ReadOpenPSAExpression(errors, child, container, &distribution);
  if (*errors != 0) {
    delete distribution;
    return;
  }
  group->SetTotal(distribution);
  if (!PlaceFactorsByLevel(group, count)) _Raise(errors, 12103, element, nullptr);
}

// The standard's layout after the members: distribution, then one factor or factors of factor;
// a factor's optional level places it, the others go to the levels of their rank.
void VORTModelParser::_ReadCCFStandard(unsigned* errors, QUILXMLNode* distributionElement,
                                       VORTCCFGroup* group) {
  VORTContainer* container = group->GetParent();
  // The enclosing group element, at which most of the reports here are made.
  QUILXMLNode* element = distributionElement->GetParent();
  VORTStochasticExpression* distribution = nullptr;
  for (QUILXMLNode* child = distributionElement->GetFirstChild(); child != nullptr;
       child = child->GetNextSibling()) {
    if (child->IsComment()) continue;
    // Exactly one expression may stand in the distribution. When a second child appears, the first
    // expression has no owner yet and is deleted.
    if (distribution != nullptr) {
      _Raise(errors, 10094, distributionElement, nullptr);
      delete distribution;
      return;
    }
    ReadOpenPSAExpression(errors, child, container, &distribution);
    if (*errors != 0) {
      delete distribution;
      return;
    }
  }
  if (distribution == nullptr) {
    _Raise(errors, 10081, element, nullptr);
    return;
  }
  // From here on the group owns the distribution, so the later returns need not release it.
  group->SetTotal(distribution);
  QUILXMLNode* next = distributionElement->GetNextSibling();
  while (next != nullptr && next->IsComment()) next = next->GetNextSibling();
  // A single "factor" and a "factors" list are brought to the same form, so the count and the
  // levels are treated once for both.
  QUILList factorElements;
  if (next != nullptr && next->IsNode() && Is(next, "factor")) {
    factorElements.InsertItem(next);
  } else if (next != nullptr && next->IsNode() && Is(next, "factors")) {
    for (QUILXMLNode* f = next->GetFirstChild(); f != nullptr; f = f->GetNextSibling()) {
      if (f->IsComment()) continue;
      if (!f->IsNode() || !Is(f, "factor")) {
        _Raise(errors, 10081, element, nullptr);
        return;
      }
      factorElements.InsertItem(f);
    }
  } else {
    _Raise(errors, 10081, element, nullptr);
    return;
  }
  const int m = group->GetNumberOfMembers();
  const int count = factorElements.GetNumberOfItems();
  const int kind = group->GetKind();
  // The same counts as in PlaceFactorsByLevel: with 4 members, 1 for kind 401, 3 for kind 402 and
  // 4 for the others.
  const int expected = kind == 401 ? 1 : kind == 402 ? m - 1 : m;
  if (count != expected) {
    _Raise(errors, 12103, element, nullptr);
    return;
  }
  for (int i = 0; i < count && *errors == 0; ++i) {
    QUILXMLNode* f = static_cast<QUILXMLNode*>(factorElements.GetNthItem(i + 1));
    // The level when none is written: for kind 402 the first factor is that of level 2, for 403
    // and 404 that of level 1. Unlike in the engine's layout, the factors go straight to their
    // final slots and no move follows.
    int level = kind == 401 ? m : kind == 402 ? i + 2 : i + 1;
    const char* levelText = f->GetAttributeValue("level");
    if (levelText != nullptr) {
      if (!QUILRawString::IsInt(levelText)) {
        _Raise(errors, 10072, f, levelText);
        return;
      }
      level = QUILRawString::ToInt(levelText);
      // A beta factor is the share of the failures of all members, whatever level it names.
      if (kind == 401) level = m;
      // Bounds the slot before it is used, as the level comes directly from the document.
      if (level < 1 || level > m) {
        _Raise(errors, 12103, element, nullptr);
        return;
      }
    }
    VORTStochasticExpression* expression = nullptr;
    QUILXMLNode* e = f->GetFirstChild();
    while (e != nullptr && e->IsComment()) e = e->GetNextSibling();
    if (e == nullptr) {
      _Raise(errors, 10081, element, nullptr);
      return;
    }
    ReadOpenPSAExpression(errors, e, container, &expression);
    if (*errors != 0) {
      delete expression;
      return;
    }
    // If two factors name the same level, the later one replaces the earlier, which StoreFactor
    // deletes.
    StoreFactor(group, level, expression);
  }
}

namespace {

// Whether the container declares the name itself (by name or alias).
bool Declares(VORTContainer* container, const char* name) {
  // The path is made as pure because the name is one component that was already split off. The
  // search accepts declarations of all sorts.
  VORTPath path(name, true);
  bool mismatch = false;
  return container->LookForDeclaration(&path, VORTDeclaration::AcceptAll, &mismatch) != nullptr;
}

void QualifyTerm(VORTTerm* root, VORTContainer* scope) {
  if (root == nullptr) return;
  // An explicit stack takes the place of recursion, so the depth of an expression does not matter.
  // The order of the visits is of no importance, since each reference is treated independently of
  // the others.
  QUILList stack;
  stack.Push(root);
  while (!stack.IsEmpty()) {
    VORTTerm* term = static_cast<VORTTerm*>(stack.Pop());
    // Kind 0 is a reference, which keeps the path of its target in an attribute and has no
    // arguments to visit.
    if (term->GetKind() == 0) {
      VORTPath* path =
          static_cast<VORTPath*>(term->GetAttributes()->GetAttributeValue("__REFERRED_PORT_PATH__"));
      const char* first = path != nullptr ? path->GetComponent(1) : nullptr;
      // A path beginning with "main" or "owner" already says where to start, and a name declared
      // in the scope itself is found as it is. The first test also means that a path which got its
      // "owner" here is not extended again by a second visit.
      if (first == nullptr || std::strcmp(first, "main") == 0 || std::strcmp(first, "owner") == 0 ||
          Declares(scope, first))
        continue;
      // One "owner" per level up to the scope that declares the name (the model when none).
      int levels = 0;
      // The search goes outwards and stops at the first scope that has the name, so an inner
      // declaration hides an outer one. For a component inside a block of the model, a name
      // declared only by the model gives 2 levels, and X becomes "owner", "owner", X.
      for (VORTContainer* outer = scope->GetParent(); outer != nullptr; outer = outer->GetParent()) {
        ++levels;
        if (Declares(outer, first)) break;
      }
      for (int k = 0; k < levels; ++k) path->PrependComponent("owner");
      continue;
    }
    QUILList* children = term->GetChildren();
    QUILCursor* cursor = children->NewCursor();
    for (cursor->ResetOnFirstItem(); !cursor->IsAfterLastItem(); cursor->Increment())
      stack.Push(cursor->GetItem());
    delete cursor;
  }
}

}  // namespace

// References inside a private component that name something its scope does not declare are
// looked up in the enclosing scopes, as the standard's scoping says: they get the path that the
// engine's lookup (which stays inside the block) follows.
void VORTModelParser::_QualifyPrivateReferences(VORTModel*) {
  QUILCursor* scopes = _privateScopes->NewCursor();
  for (scopes->ResetOnFirstItem(); !scopes->IsAfterLastItem(); scopes->Increment()) {
    VORTContainer* scope = static_cast<VORTContainer*>(scopes->GetItem());
    QUILCursor* cursor = scope->GetDeclarations()->NewCursor();
    // The references are found through the declarations of the scope, by the sort of each:
    // definitions of parameters, formulas and probabilities of variables, and the parts of
    // common-cause groups. Other declarations are passed over; a private component among them has
    // its own entry in the list.
    for (cursor->ResetOnFirstItem(); !cursor->IsAfterLastItem(); cursor->Increment()) {
      VORTDeclaration* declaration = static_cast<VORTDeclaration*>(cursor->GetItem());
      const int kind = declaration->GetKind();
      if (kind == 201) {
        QualifyTerm(static_cast<VORTParameter*>(declaration)->GetDefinition(), scope);
      } else if (kind >= 301 && kind <= 304) {
        VORTVariable* variable = static_cast<VORTVariable*>(declaration);
        // Both are tried for a variable of whatever kind, as QualifyTerm returns at once for one
        // that is not set.
        QualifyTerm(variable->GetDefinition(), scope);
        QualifyTerm(variable->GetProbabilityExpression(), scope);
      } else if (kind >= 401 && kind <= 404) {
        VORTCCFGroup* group = static_cast<VORTCCFGroup*>(declaration);
        for (int i = 0; i < group->GetNumberOfMembers(); ++i) QualifyTerm(static_cast<VORTTerm*>(group->GetMembers()->GetItem(i)), scope);
        // Goes from slot 0 to the number of members inclusive, because factors are stored by level
        // and the highest level equals that number. Slots without a factor are null and are
        // skipped by QualifyTerm.
        for (int level = 0; level <= group->GetNumberOfMembers(); ++level)
          QualifyTerm(static_cast<VORTTerm*>(group->GetFactors()->GetItem(level)), scope);
        QualifyTerm(group->GetTotal(), scope);
      }
    }
    delete cursor;
  }
  delete scopes;
}
