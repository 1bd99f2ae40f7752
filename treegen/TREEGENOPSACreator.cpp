// TREEGENOPSACreator: definitions shared by both Open-PSA writers.
#include "treegen/TREEGENOPSACreator.h"

#include <cerrno>
#include <cstdio>

#include "gtscore/GTSDistribution.h"
#include "gtscore/GTSEvent.h"
#include "gtscore/GTSParameter.h"
#include "gtscore/GTSTypedElement.h"
#include "treegen/TREEGENDistributionOPSACreator.h"
#include "treegen/TREEGENExpressionOPSACreator.h"
#include "treegen/TREEGENOPSANames.h"
#include "utility/UTAVLTree.h"
#include "utility/UTFileStream.h"
#include "utility/UTList.h"
#include "utility/UTListCursor.h"
#include "utility/UTStreamWriter.h"
#include "utility/UTString.h"
#include "utility/UTTextWriter.h"
#include "utility/UTXMLAttribute.h"
#include "utility/UTXMLPrinter.h"
#include "utility/UTXMLTerm.h"

namespace {

// Builds the basic-event and parameter definitions of an Open-PSA document as term trees, prints
// such trees as XML text and writes text to a file. UploadModelData drives the building: the
// events add the parameters of their delays to one set, which UploadParameters then follows
// through the parameter expressions. The branch joins the root only after the name checks, so a
// clash leaves the root as it was. Messages pass through one helper that drops them when there is
// no writer, so callers need no null test of their own.
void Say(UTTextWriter* messages, const std::string& text) {
  if (messages != nullptr) messages->Write(UTString(text.c_str()));
}

}  // namespace

// The result is never null, so it can be attached without a test. An event without a delay
// silently yields a definition that carries only its name; a delay that cannot be converted yields
// the same, plus the warning.
UTXMLTerm* TREEGENOPSACreator::UploadBasicEvent(GTSEvent& event, UTAVLTree& usedParameters,
                                                UTTextWriter* messages) {
  UTXMLTerm* definition = new UTXMLTerm(UTXMLTerm::Node, UTString("define-basic-event"));
  definition->AddAttribute(UTString("name"), TREEGENOPSANames::ToIdentifier(event.GetName()));
  GTSDistribution* delay = nullptr;
  if (event.GetDelay(delay) != 0 || delay == nullptr) return definition;
  TREEGENDistributionOPSACreator creator(3);
  UTXMLTerm* term = nullptr;
  if (creator.UploadDistribution(*delay, term, &usedParameters) == 0) {
    definition->AddChild(term);
  } else {
    Say(messages, std::string("Warning: no Open-PSA form for the delay of event \"") +
                      event.GetName().ToCString() + "\".\n");
  }
  return definition;
}

// Works depth first: each definition is appended before the call descends into the parameters its
// expression uses. With a and c to print and a using b, the order is a, b, c; if a also used c, c
// would follow a there and be skipped later in the outer loop.
int TREEGENOPSACreator::UploadParameters(UTAVLTree& printed, UTAVLTree& toPrint,
                                         UTXMLTerm& parent) {
  UTList parameters;
  toPrint.CollectItems(parameters);
  UTListCursor cursor(parameters);
  for (cursor.ResetOnFirstItem(); !cursor.IsAfterLastItem(); cursor.Increment()) {
    GTSParameter* parameter = static_cast<GTSParameter*>(cursor.GetItem());
    if (printed.Contains(parameter)) continue;
    // Marked before the descent below, so parameters that refer to each other in a circle end the
    // recursion instead of repeating it.
    printed.InsertItem(parameter);
    UTXMLTerm* definition = new UTXMLTerm(UTXMLTerm::Node, UTString("define-parameter"));
    definition->AddAttribute(UTString("name"),
                             TREEGENOPSANames::ToIdentifier(parameter->GetName()));
    // A fresh set for each parameter holds just what its own expression uses; the recursive call
    // takes it as its work list.
    UTAVLTree own(GTSTypedElement::CompareByName);
    if (parameter->GetExpression() != nullptr) {
      TREEGENExpressionOPSACreator creator(3);
      UTXMLTerm* term = nullptr;
      // An expression that cannot be converted leaves the definition with its name alone, and no
      // message is given.
      if (creator.UploadOPSAExpression(*parameter->GetExpression(), term, &own) == 0) {
        definition->AddChild(term);
      }
    }
    parent.AddChild(definition);
    UploadParameters(printed, own, parent);
  }
  return 0;
}

bool TREEGENOPSACreator::UploadModelData(UTList& events, bool registerEvents, bool clash,
                                         TREEGENOPSANames& names, UTXMLTerm& root,
                                         UTTextWriter* messages) {
  UTXMLTerm* modelData = new UTXMLTerm(UTXMLTerm::Node, UTString("model-data"));
  UTAVLTree used(GTSTypedElement::CompareByName);
  UTListCursor cursor(events);
  // A clash passed in skips the loop, and one found inside ends it after the current event, since
  // the whole branch is then thrown away.
  for (cursor.ResetOnFirstItem(); !clash && !cursor.IsAfterLastItem(); cursor.Increment()) {
    GTSEvent* event = static_cast<GTSEvent*>(cursor.GetItem());
    if (registerEvents) clash = !names.Register(event->GetName(), TREEGENOPSANames::EVENT);
    modelData->AddChild(UploadBasicEvent(*event, used, messages));
  }
  UTAVLTree printed(GTSTypedElement::CompareByName);
  UploadParameters(printed, used, *modelData);
  // Parameters have a name space of their own.
  TREEGENOPSANames parameterNames;
  // The printed set cannot serve here because names must be registered too, so the parameters are
  // walked a second time. An event clash takes precedence and makes this check needless.
  bool parameterClash = !clash && !RegisterParameters(used, parameterNames);
  if (clash || parameterClash) {
    // The branch is not attached yet, so nothing else would free it together with the definitions
    // below it.
    UTXMLTerm::Free(modelData);
    PrintClash(clash ? names : parameterNames, messages);
    return false;
  }
  if (modelData->GetNumberOfChildren() > 0) {
    root.AddChild(modelData);
  } else {
    UTXMLTerm::Free(modelData);
  }
  return true;
}

// Runs UploadParameters on a scratch term merely to gather, in the printed set, the parameters
// reached directly or through expressions. The definitions built on the way are not used; the
// names are then registered in the order of that set.
bool TREEGENOPSACreator::RegisterParameters(UTAVLTree& parameters, TREEGENOPSANames& names) {
  UTAVLTree printed(GTSTypedElement::CompareByName);
  UTXMLTerm scratch(UTXMLTerm::Node, UTString("scratch"));
  UploadParameters(printed, parameters, scratch);
  UTList all;
  printed.CollectItems(all);
  UTListCursor cursor(all);
  for (cursor.ResetOnFirstItem(); !cursor.IsAfterLastItem(); cursor.Increment()) {
    GTSParameter* parameter = static_cast<GTSParameter*>(cursor.GetItem());
    if (!names.Register(parameter->GetName(), TREEGENOPSANames::PARAMETER)) return false;
  }
  return true;
}

// Recurses over the children, with two blanks of indentation per level. A null term adds nothing,
// and a childless one is closed in its own tag. The spaced flag selects the layout and is handed
// down unchanged, so one document keeps one style.
void TREEGENOPSACreator::PrintTerm(std::string& text, UTXMLTerm* term, int depth, bool spaced) {
  if (term == nullptr) return;
  std::string indentation(2 * depth, ' ');
  text += indentation + "<" + term->GetTag().ToCString();
  UTListCursor attributes(term->GetAttributes());
  for (attributes.ResetOnFirstItem(); !attributes.IsAfterLastItem(); attributes.Increment()) {
    UTXMLAttribute* attribute = static_cast<UTXMLAttribute*>(attributes.GetItem());
    text += std::string(" ") + attribute->GetName().ToCString() + "=\"" +
            UTXMLPrinter::Escape(attribute->GetValue()).ToCString() + "\"";
  }
  if (term->GetNumberOfChildren() == 0) {
    text += spaced ? " />\n" : "/>\n";
    return;
  }
  UTXMLTerm* only = static_cast<UTXMLTerm*>(term->GetChildren().GetFirstItem());
  // Applies only to a negation whose single child has no children itself; a negated formula takes
  // the general path over several lines. A childless event term x comes out as <not> <event
  // name="x"/> </not>.
  if (!spaced && term->GetTag().Equals(UTString("not")) && term->GetNumberOfChildren() == 1 &&
      only != nullptr && only->GetNumberOfChildren() == 0) {
    // A negated event stands on one line in the text layout.
    std::string inner;
    PrintTerm(inner, only, 0, spaced);
    // The inner text ends with the line break of its own tag, which must go for the closing tag to
    // stay on the same line.
    inner.pop_back();
    text += "> " + inner + " </not>\n";
    return;
  }
  text += spaced ? " >\n" : ">\n";
  UTListCursor children(term->GetChildren());
  for (children.ResetOnFirstItem(); !children.IsAfterLastItem(); children.Increment()) {
    PrintTerm(text, static_cast<UTXMLTerm*>(children.GetItem()), depth + 1, spaced);
  }
  text += indentation + "</" + term->GetTag().ToCString() + ">\n";
}

// The stream is checked before writing and committed last; a failure at either end has already
// been reported when 1 is returned.
int TREEGENOPSACreator::WriteFile(const std::string& text, const char* file,
                                  UTTextWriter* messages) {
  if (file == nullptr || *file == '\0') return 0;
  UTFileStream stream(false, UTString(file));
  if (!CheckOpen(stream, file, messages)) return 1;
  UTStreamWriter writer(stream);
  writer.WriteRun(text.data(), static_cast<int>(text.size()));
  return Commit(stream, file, messages);
}

bool TREEGENOPSACreator::CheckOpen(UTFileStream& stream, const char* file,
                                   UTTextWriter* messages) {
  if (stream.GetFile() != nullptr) return true;
  Say(messages, std::string("Error: cannot open file \"") + file + "\": " +
                    stream.GetErrorText().ToCString() + ".\n");
  return false;
}

// Must come after the last write to the stream, because its result decides whether the file counts
// as written.
int TREEGENOPSACreator::Commit(UTFileStream& stream, const char* file, UTTextWriter* messages) {
  if (stream.Commit()) return 0;
  PrintWriteError(file, stream.GetErrorText(), messages);
  return 1;
}

void TREEGENOPSACreator::PrintWriteError(const char* file, const UTString& reason,
                                         UTTextWriter* messages) {
  Say(messages, std::string("Error: cannot write file \"") + file + "\": " + reason.ToCString() +
                    ".\n");
}

void TREEGENOPSACreator::PrintClash(TREEGENOPSANames& names, UTTextWriter* messages) {
  Say(messages, names.GetClashMessage());
}
