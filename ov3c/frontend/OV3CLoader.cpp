// OV3CLoader: file chaining, located parse errors, name building and the syntax-tree dump of the
// main parse.
#include "ov3c/frontend/OV3CLoader.h"

#include <cstdio>
#include <cstring>

#include "ov3c/frontend/OV3CDataMemory.h"
#include "ov3c/frontend/OV3CLexer.h"
#include "ov3c/frontend/OV3CParser.h"
#include "ov3c/frontend/OV3CPreLoader.h"
#include "ov3c/frontend/UTASTFactory.h"
#include "ov3c/frontend/UTASTNode.h"
#include "utility/UTAVLTree.h"
#include "utility/UTList.h"
#include "utility/UTListCell.h"
#include "utility/UTStreamWriter.h"

namespace {

// Drives the main parse and keeps its state: current file, line number, literal buffer, error
// flags and syntax tree. ParseInputFiles starts the scanner on the first file and runs the parser;
// the scanner comes back for each further file, and the parser records declaration nodes in the
// data memory. Only after a parse without errors are full names assembled from identifier chains
// and copied into the name trees. The dump is a separate walk over the finished tree, and it
// labels nodes from this table, indexed by node code: 0 is model, 85 path_identifier, 94 string.
const char* const kNodeKindNames[95] = {
    "model", "include_declaration", "extern_parameter_declaration", "record_declaration",
    "function_declaration", "operator_declaration", "block_declaration", "class_declaration",
    "domain_declaration", "domain_symbol_list", "argument_list", "argument",
    "element_clause_list", "declaration_clause_list", "variable_declaration",
    "state_declaration", "parameter_declaration", "event_declaration", "observer_quantity",
    "extends_declaration_classical", "extends_declaration_virtual",
    "embeds_declaration_classical", "embeds_declaration_virtual",
    "clones_declaration_classical", "clones_declaration_virtual",
    "variable_declaration_virtual", "transition_declaration_list", "hide_declaration",
    "labelled_transition", "individual_transition_list", "synchronized_event_list",
    "mandatory_synchronized_event", "optional_synchronized_event", "atomic_transition",
    "assertion_clause", "instruction_list", "ifthen_instruction", "ifthenelse_instruction",
    "block_instruction", "switch_instruction", "switch_instruction_case_list",
    "switch_instruction_case", "switch_instruction_default", "function_call_instruction",
    "function_call_argument_list", "assignment_instruction",
    "bidirectional_assignment_instruction", "skip_instruction", "boolean_type",
    "integer_type", "real_type", "symbol_type", "path_identifier_type", "attribute_list",
    "attribute_classical", "attribute_virtual", "attribute_value_litteral",
    "ifthenelse_expression", "switch_expression", "switch_expression_case_list",
    "switch_expression_case", "switch_expression_default", "or_expression", "and_expression",
    "not_expression", "equal_expression", "notequal_expression", "lesserthan_expression",
    "greaterthan_expression", "lesserequalthan_expression", "greaterequalthan_expression",
    "addition_expression", "subtraction_expression", "minus_expression",
    "division_expression", "multiplication_expression", "parenthesed_expression",
    "operator_call", "operator_call_name_type", "operator_call_name_identifier",
    "operator_call_argument_list", "point_list", "point", "alias", "path_identifier_list",
    "path_identifier", "path_identifier_dot", "path_identifier_colon", "owner", "main",
    "identifier", "integer", "real", "boolean", "string"};

// Characters go out unchanged: file names and messages are not escape sequences.
void WriteRaw(UTFileStream& stream, const char* text) {
  for (; *text; ++text) stream.Put(*text);
}

// Results 3 and 5 let a caller carry on just as 0 does; any other value ends the work and is
// handed up unchanged.
bool IsGood(int result) { return result == 0 || result == 3 || result == 5; }

}  // namespace

OV3CLoader::OV3CLoader()
    : m_LexerBuffer(), m_ErrorStream(false, stderr), m_IncludeFolders(nullptr),
      m_ParsedFileNames(nullptr), m_FileNames(nullptr), m_CurrentFile(nullptr),
      m_CurrentFileName(nullptr), m_LineNumber(0), m_Factory(new UTASTFactory()),
      m_OpenError(false), m_ParseError(false), m_DataMemory(nullptr) {}

OV3CLoader::~OV3CLoader() {
  CloseCurrentFile();
  delete m_CurrentFileName;
  delete m_Factory;
}

void OV3CLoader::SetErrorStream(UTFileStream& stream) { m_ErrorStream = stream; }

int OV3CLoader::AddParsedFileName(const UTString& name) {
  // The list needs its own copy because m_CurrentFileName is deleted when the next file is taken.
  if (m_ParsedFileNames) m_ParsedFileNames->InsertItemLast(new UTString(name));
  return 0;
}

const char* OV3CLoader::GetCurrentFileName() const {
  return m_CurrentFileName ? m_CurrentFileName->ToCString() : "";
}

void OV3CLoader::AppendToLexerBuffer(const char* text) {
  if (text) m_LexerBuffer.Append(text);
}

void OV3CLoader::AppendToLexerBuffer(char c) { m_LexerBuffer.Append(c); }

void OV3CLoader::ClearLexerBuffer() { m_LexerBuffer.Clear(); }

void OV3CLoader::CloseCurrentFile() {
  if (m_CurrentFile) std::fclose(m_CurrentFile);
  // Clearing the pointer makes repeated calls harmless: the parse closes the file at its end and
  // the destructor calls this again.
  m_CurrentFile = nullptr;
}

FILE* OV3CLoader::OpenNextFile() {
  // The line counter restarts only when a next name is taken: at the end of the input it keeps
  // the last line, so an error found there names the end of the last file, not its line 1.
  if (!m_FileNames || m_FileNames->IsEmpty()) return nullptr;
  m_LineNumber = 1;
  delete m_CurrentFileName;
  // The name leaves the caller's list here and belongs to the loader from now on, so the list
  // shrinks as the parse advances.
  m_CurrentFileName = static_cast<UTString*>(m_FileNames->RemoveFirstItem());
  if (!m_CurrentFileName) {
    WriteRaw(m_ErrorStream, "Parse error: unable to open a file\n");
    m_ErrorStream.Flush();
    CloseCurrentFile();
    m_OpenError = true;
    return nullptr;
  }
  int reason = 0;
  FILE* file = OV3CPreLoader::OpenForReading(m_CurrentFileName->ToCString(), reason);
  if (file) {
    // The previous file is closed only once its successor is open, and before m_CurrentFile is
    // overwritten, which would otherwise lose the handle.
    CloseCurrentFile();
    m_CurrentFile = file;
    AddParsedFileName(*m_CurrentFileName);
    return file;
  }
  if (m_IncludeFolders) {
    for (UTListCell* cell = m_IncludeFolders->GetNthCell(1); cell; cell = cell->GetNextCell()) {
      UTString* folder = static_cast<UTString*>(cell->GetItem());
      if (!folder) continue;
      UTString path(*folder);
      // Folder and name are joined with nothing between them, so a folder entry must carry its own
      // trailing separator: "lib/" and "a.txt" give "lib/a.txt".
      path.Append(*m_CurrentFileName);
      file = OV3CPreLoader::OpenForReading(path.ToCString(), reason);
      if (file) {
        CloseCurrentFile();
        m_CurrentFile = file;
        // The old name can go because path already holds its text. From here on, error messages
        // show the path that actually opened.
        delete m_CurrentFileName;
        m_CurrentFileName = new UTString(path);
        AddParsedFileName(path);
        return file;
      }
    }
  }
  // The message shows the name as it was written, since m_CurrentFileName changes only when a
  // folder matches.
  WriteRaw(m_ErrorStream, "Parse error: unable to open file \"");
  WriteRaw(m_ErrorStream, m_CurrentFileName->ToCString());
  WriteRaw(m_ErrorStream, "\": ");
  WriteRaw(m_ErrorStream, std::strerror(reason));
  WriteRaw(m_ErrorStream, "\n");
  m_ErrorStream.Flush();
  CloseCurrentFile();
  // The scanner gets the same null for a failed open as for the end of the input. This flag is
  // what lets ParseInputFiles tell them apart.
  m_OpenError = true;
  return nullptr;
}

void OV3CLoader::RaiseParseError(const char* message) {
  // Reporting does not stop the parser by itself; the flag makes ParseInputFiles fail even if the
  // parser goes on and returns 0.
  m_ParseError = true;
  char line[32];
  std::snprintf(line, sizeof line, "%d", m_LineNumber);
  WriteRaw(m_ErrorStream, "Parse error in file \"");
  WriteRaw(m_ErrorStream, GetCurrentFileName());
  WriteRaw(m_ErrorStream, "\" at line ");
  WriteRaw(m_ErrorStream, line);
  WriteRaw(m_ErrorStream, ": ");
  WriteRaw(m_ErrorStream, message ? message : "");
  WriteRaw(m_ErrorStream, "\n");
  m_ErrorStream.Flush();
}

void OV3CLoader::InsertPathIdentifier(UTASTNode* node) {
  // Without a data memory the node is dropped silently, here and in the seven functions below. The
  // parse still cannot succeed then, because BuildPathIdentifiers returns 1.
  if (m_DataMemory) m_DataMemory->GetPathIdentifierList()->InsertItemLast(node);
}
void OV3CLoader::InsertExternParameterNode(UTASTNode* node) {
  if (m_DataMemory) m_DataMemory->GetExternParameterList()->InsertItemLast(node);
}
void OV3CLoader::InsertDomainNode(UTASTNode* node) {
  if (m_DataMemory) m_DataMemory->GetDomainList()->InsertItemLast(node);
}
void OV3CLoader::InsertFunctionNode(UTASTNode* node) {
  if (m_DataMemory) m_DataMemory->GetFunctionList()->InsertItemLast(node);
}
void OV3CLoader::InsertOperatorNode(UTASTNode* node) {
  if (m_DataMemory) m_DataMemory->GetOperatorList()->InsertItemLast(node);
}
void OV3CLoader::InsertRecordNode(UTASTNode* node) {
  if (m_DataMemory) m_DataMemory->GetRecordList()->InsertItemLast(node);
}
void OV3CLoader::InsertClassNode(UTASTNode* node) {
  if (m_DataMemory) m_DataMemory->GetClassList()->InsertItemLast(node);
}
void OV3CLoader::InsertBlockNode(UTASTNode* node) {
  if (m_DataMemory) m_DataMemory->GetBlockList()->InsertItemLast(node);
}

int OV3CLoader::SaveDomainValue(const char* text) {
  if (!m_DataMemory) return 1;
  return SaveElementName(m_DataMemory->GetDomainValues(), text);
}

int OV3CLoader::SaveElementName(UTAVLTree* tree, const char* text) {
  if (!text || !tree) return 1;
  // The tree takes over this copy, and the data memory's destructor frees it.
  tree->InsertItem(new UTString(text));
  return 0;
}

// Must run after BuildPathIdentifiers, which writes the text read here. Names inserted before a
// failing entry stay in the tree.
int OV3CLoader::SaveElementNames(UTList* list, UTAVLTree* tree) {
  if (!list || !tree) return 1;
  for (UTListCell* cell = list->GetNthCell(1); cell; cell = cell->GetNextCell()) {
    UTASTNode* declaration = static_cast<UTASTNode*>(cell->GetItem());
    if (!declaration) return 1;
    // The name need not be the first child, so the siblings are searched for code 85,
    // path_identifier.
    UTASTNode* name = declaration->GetFirstChild();
    while (name && name->GetCode() != 85) name = name->GetNextSibling();
    if (!name || !name->GetText()) return 1;
    tree->InsertItem(new UTString(*name->GetText()));
  }
  return 0;
}

int OV3CLoader::BuildPathIdentifiers() {
  if (!m_DataMemory) return 1;
  UTList* list = m_DataMemory->GetPathIdentifierList();
  for (UTListCell* cell = list->GetNthCell(1); cell; cell = cell->GetNextCell()) {
    UTASTNode* node = static_cast<UTASTNode*>(cell->GetItem());
    if (!node) return 1;
    int result = BuildPathIdentifier(node);
    if (!IsGood(result)) return result;
  }
  return 0;
}

int OV3CLoader::BuildPathIdentifier(UTASTNode* node) {
  if (!node || !node->GetFirstChild()) return 1;
  UTASTNode* first = node->GetFirstChild();
  // Most names are a single identifier: share its text rather than build a copy.
  if (first->GetCode() == 90) {
    if (first->GetText()) node->SetText(*first->GetText());
    else node->SetText("", nullptr);
    return 0;
  }
  UTString text;
  int result = BuildDotColonIdentifier(first, text);
  // The node receives its text only when the whole chain was built; on failure it keeps what it
  // had.
  if (IsGood(result)) node->SetText(text);
  return result;
}

// Chooses the separator from the node code: 86 joins with a dot, 87 with a double colon, and 90 is
// a lone identifier. Any other code is an error.
int OV3CLoader::BuildDotColonIdentifier(UTASTNode* node, UTString& text) {
  if (!node) return 1;
  switch (node->GetCode()) {
    case 86: return BuildDotIdentifier(node, text);
    case 87: return BuildColonIdentifier(node, text);
    case 90:
      if (node->GetText()) text.Append(*node->GetText());
      return 0;
    default: return 1;
  }
}

int OV3CLoader::BuildDotIdentifier(UTASTNode* node, UTString& text) {
  return BuildChain(node, text, ".");
}

int OV3CLoader::BuildColonIdentifier(UTASTNode* node, UTString& text) {
  return BuildChain(node, text, "::");
}

// The name chain head.rest is walked in a loop (names may be long): the heads with their
// separators go in front of text, the last identifier after it, as the written name reads.
int OV3CLoader::BuildChain(UTASTNode* node, UTString& text, const char* separator) {
  // For a.b::c the tree is dot(a, colon(b, c)). The first round makes prefix "a." and switches to
  // "::", the second makes it "a.b::", and then c ends the chain, giving "a.b::c".
  UTString prefix;
  for (;;) {
    UTASTNode* head = node->GetFirstChild();
    UTASTNode* rest = head ? head->GetNextSibling() : nullptr;
    if (!head || !rest) return 1;
    if (!head->GetText()) return 1;
    prefix.Append(*head->GetText());
    prefix.Append(separator);
    if (rest->GetCode() == 86 || rest->GetCode() == 87) {
      // The separator belongs to the node being entered, so it must change before that node's head
      // is appended on the next round.
      separator = rest->GetCode() == 86 ? "." : "::";
      node = rest;
      continue;
    }
    if (!rest->GetText()) return 1;
    text.Append(*rest->GetText());
    // text is touched only once the last identifier is known to have text, so a broken chain
    // leaves the caller's string as it was.
    text.Insert(0, prefix);
    return 0;
  }
}

int OV3CLoader::BuildPreRecordedElements() {
  // Names come first: SaveElementNames copies the texts that this step writes.
  int result = BuildPathIdentifiers();
  if (!IsGood(result)) return result;
  if (!m_DataMemory) return 1;
  OV3CDataMemory& m = *m_DataMemory;
  // Lists and trees are paired by position, so a new kind needs an entry at the same index in both
  // arrays and a higher loop bound. Domain values are absent because SaveDomainValue inserts them
  // directly.
  UTList* lists[] = {m.GetExternParameterList(), m.GetDomainList(), m.GetFunctionList(),
                     m.GetOperatorList(), m.GetRecordList(), m.GetClassList(),
                     m.GetBlockList()};
  UTAVLTree* trees[] = {m.GetExternParameterNames(), m.GetDomainNames(), m.GetFunctionNames(),
                        m.GetOperatorNames(), m.GetRecordNames(), m.GetClassNames(),
                        m.GetBlockNames()};
  for (int i = 0; i < 7; ++i) {
    result = SaveElementNames(lists[i], trees[i]);
    if (!IsGood(result)) return result;
  }
  return result;
}

int OV3CLoader::ParseInputFiles() {
  if (!m_Factory) return 2;
  // The reset drops the scanner's input as well as its state, so it has to come before the restart
  // that supplies the first file.
  OV3CLexer_reset();
  FILE* file = OpenNextFile();
  // An empty or unset file list also ends here, without a message, since OpenNextFile reports only
  // names it could not open.
  if (!file) return 1;
  OV3CLexer_restart(file);
  int result = OV3CParser_parse(this);
  CloseCurrentFile();
  // The scanner outlives this call, so it is detached from the FILE that has just been closed.
  OV3CLexer_restart(nullptr);
  // All three checks are needed: a later file that fails to open looks like the end of input, and
  // the parser may then return 0.
  if (result != 0 || m_OpenError || m_ParseError) return 1;
  return BuildPreRecordedElements();
}

const char* OV3CLoader::GetNodeKindName(int code) {
  if (code < 0 || code > 94) return nullptr;
  return kNodeKindNames[code];
}

void OV3CLoader::PrintAST(UTFileStream& stream, const UTString& indentation) {
  if (!m_Factory || !m_Factory->GetRootNode()) return;
  PrintRecursivelyAST(m_Factory->GetRootNode(), stream, indentation, 0);
}

// Pre-order walk along the child and sibling links: no recursion, however deep the tree.
void OV3CLoader::PrintRecursivelyAST(UTASTNode* top, UTFileStream& stream,
                                     const UTString& indentation, int depth) {
  UTASTNode* node = top;
  while (node) {
    PrintASTNode(node, stream, indentation, depth);
    if (node->GetFirstChild()) {
      node = node->GetFirstChild();
      ++depth;
      continue;
    }
    // Climbs from a finished branch to the nearest ancestor with a further sibling, lowering depth
    // at each step. With root R, children A and C, and B under A, the depths printed are 0, 1, 2,
    // 1.
    while (node != top && !node->GetNextSibling()) {
      node = node->GetParent();
      --depth;
    }
    // Stops before looking at top's own siblings, so a dump started at an inner node stays within
    // its subtree.
    if (node == top) break;
    node = node->GetNextSibling();
  }
  stream.Flush();
}

void OV3CLoader::PrintASTNode(UTASTNode* node, UTFileStream& stream,
                              const UTString& indentation, int depth) {
  UTStreamWriter writer(stream);
  PrintIndentation(writer, indentation, depth);
  PrintASTNodeText(writer, node);
  writer.Write('\n');
}

void OV3CLoader::PrintASTNodeText(UTTextWriter& writer, UTASTNode* node) {
  if (!node) return;
  const char* name = GetNodeKindName(node->GetCode());
  // A code without a name writes nothing here, but PrintASTNode still ends the line, leaving just
  // the indentation.
  if (!name) return;
  for (; *name; ++name) writer.Write(*name);
  // Code 78, operator_call_name_type, gets this extra space, so two spaces stand before its text,
  // or one trailing space when it has none.
  if (node->GetCode() == 78) writer.Write(' ');
  if (!node->GetText()) return;
  writer.Write(' ');
  // Only string nodes, code 94, are quoted, which sets them apart from the other texts in the
  // dump.
  if (node->GetCode() == 94) writer.Write('"');
  writer.Write(*node->GetText());
  if (node->GetCode() == 94) writer.Write('"');
}

void OV3CLoader::PrintIndentation(UTTextWriter& writer, const UTString& text, int count) {
  for (int i = 0; i < count; ++i) writer.Write(text);
}
