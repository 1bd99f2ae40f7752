// UTXMLParser: character-by-character reader building the whole XML tree in memory. Elements
// wait on a fixed term stack until closed, then join their parent (or the document), so
// siblings keep document order; after a failure every term read so far is deleted.
#include "utility/UTXMLParser.h"

#include <cctype>
#include <cstddef>
#include <cstdio>
#include <cstring>

#include "utility/UTFileStream.h"
#include "utility/UTXMLAttribute.h"
#include "utility/UTXMLDocument.h"
#include "utility/UTXMLParserMessenger.h"
#include "utility/UTXMLPrinter.h"
#include "utility/UTXMLTerm.h"
#include "utility/UTXMLTree.h"

namespace {
constexpr int kEndOfFile = 1001;
constexpr int kCharExpected = 1002;
constexpr int kQuoteExpected = 1003;
constexpr int kBadHeader = 1004;
constexpr int kDashExpected = 1005;
constexpr int kBadCData = 1006;
constexpr int kEqualsExpected = 1007;
constexpr int kBadAttributeName = 1008;
constexpr int kGreaterExpected = 1009;
constexpr int kNoOpeningTag = 1010;
constexpr int kTagMismatch = 1011;
constexpr int kBadTagName = 1012;
constexpr int kNestedTooDeeply = 1013;
constexpr int kOutsideRoot = 1014;
constexpr int kNulByte = 1015;
// Slots of the table of texts shared between terms (a power of two).
constexpr std::size_t kInternedSlots = 4096;
// Longer values are rarely repeated.
constexpr std::size_t kMaxInternedLength = 64;

}  // namespace

UTXMLParser::UTXMLParser(bool keepComments)
    : m_Input(nullptr),
      m_LineNumber(0),
      m_DefaultErrorStream(new UTFileStream(false, stderr)),
      m_ErrorStream(nullptr),
      m_Document(nullptr),
      m_TermStack(),
      m_Top(-1),
      m_ParseError(0),
      m_Messenger(nullptr),
      m_Printer(nullptr),
      m_KeepComments(keepComments) {
  ClassifyCharacters();
}

void UTXMLParser::ClassifyCharacters() {
  for (int c = 0; c < 256; ++c) {
    unsigned char byte = static_cast<unsigned char>(c);
    unsigned char cls = 0;
    if (std::isspace(byte)) cls |= kSpaceClass;
    if (c == '_' || std::isalpha(byte)) cls |= kNameStartClass;
    if (c == '-' || c == '.' || c == ':' || c == '_' || std::isalnum(byte)) cls |= kNameCharClass;
    m_CharClass[c] = cls;
  }
}

UTXMLParser::~UTXMLParser() {
  delete m_Printer;
  delete m_Messenger;
  delete m_DefaultErrorStream;
}

UTFileStream* UTXMLParser::GetErrorStream() {
  return m_ErrorStream != nullptr ? m_ErrorStream : m_DefaultErrorStream;
}

void UTXMLParser::SetErrorFile(FILE* file) {
  delete m_DefaultErrorStream;
  m_DefaultErrorStream = file != nullptr ? new UTFileStream(false, file) : nullptr;
}

UTXMLParserMessenger* UTXMLParser::GetMessenger() { return m_Messenger; }

void UTXMLParser::SetMessenger(UTXMLParserMessenger* messenger) {
  if (messenger == m_Messenger) return;
  delete m_Messenger;
  m_Messenger = messenger;
}

UTXMLPrinter* UTXMLParser::GetPrinter() { return m_Printer; }

void UTXMLParser::SetPrinter(UTXMLPrinter* printer) {
  if (printer == m_Printer) return;
  delete m_Printer;
  m_Printer = printer;
}

bool UTXMLParser::PushTerm(UTXMLTerm* term) {
  if (m_Top + 1 >= kTermStackSize) return false;
  m_TermStack[++m_Top] = term;
  return true;
}

UTXMLTerm* UTXMLParser::PopTerm() {
  if (m_Top < 0) return nullptr;
  return m_TermStack[m_Top--];
}

bool UTXMLParser::Refill() {
  if (m_NulAhead) {
    // Every byte before the NUL has been read: the line is the NUL's. The input ends here.
    m_NulAhead = false;
    m_Input = nullptr;
    RaiseSyntaxError(kNulByte);
    return false;
  }
  if (m_Input == nullptr) return false;
  // Character-level reading through the C library costs a call per character (and one more
  // per character put back) on inputs of hundreds of megabytes; a block read costs one call.
  if (m_Block.empty()) m_Block.resize(kBlockSize + 1);
  char* start = m_Block.data() + 1;
  std::size_t got = std::fread(start, 1, kBlockSize, m_Input);
  if (void const* nul = std::memchr(start, '\0', got)) {
    got = static_cast<std::size_t>(static_cast<char const*>(nul) - start);
    m_NulAhead = true;
  }
  m_Next = start;
  m_End = start + got;
  return got > 0 || (m_NulAhead && Refill());
}

void UTXMLParser::UnGetChar(char c) {
  if (m_Next == nullptr || m_Next == m_Block.data()) return;
  *--m_Next = c;
  if (c == '\n') --m_LineNumber;
}

void UTXMLParser::RaiseSyntaxErrorAt(int c, int code) {
  RaiseSyntaxError(c == EOF ? kEndOfFile : code);
}

UTString UTXMLParser::Intern() {
  if (std::memchr(m_Text.data(), '\0', m_Text.size()) != nullptr) {
    // Every byte is kept, so that a reader can refuse the NUL instead of using the text cut
    // short at it (a file name would name another file).
    UTString whole;
    for (char c : m_Text) whole.Append(c);
    return whole;
  }
  if (m_Text.size() > kMaxInternedLength) return UTString(m_Text.c_str());
  // Every slot starts on one shared empty string: no allocation until a slot is used.
  if (m_Interned.empty()) m_Interned.assign(kInternedSlots, InternedText{UTString(), 0});
  unsigned hash = 2166136261u;  // FNV-1a
  for (char c : m_Text) hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
  InternedText& slot = m_Interned[hash & (kInternedSlots - 1)];
  std::size_t length = m_Text.size();
  if (slot.hash != hash || static_cast<std::size_t>(slot.string.GetLength()) != length ||
      std::memcmp(slot.string.ToCString(), m_Text.data(), length) != 0) {
    slot.string = UTString(m_Text.c_str());
    slot.hash = hash;
  }
  return slot.string;
}

void UTXMLParser::Begin(FILE* file, UTXMLDocument* document, UTXMLTree* tree) {
  m_Input = file;
  m_Next = m_End = nullptr;
  m_Document = document;
  m_Tree = tree;
  m_LineNumber = 1;
  m_ParseError = 0;
  m_Top = -1;
  m_RootSeen = false;
  m_NulAhead = false;
  ClassifyCharacters();
}

int UTXMLParser::ParseFile(UTXMLDocument* document, FILE* file) {
  Begin(file, document, nullptr);
  if (document == nullptr) return 1;
  document->Reset();
  if (file == nullptr) return 1;
  if (Parse() == 0) return 0;
  while (m_Top >= 0) delete m_TermStack[m_Top--];
  document->Reset();
  return 1;
}

int UTXMLParser::ParseFileIntoTree(UTXMLTree* tree, FILE* file) {
  Begin(file, nullptr, tree);
  if (tree == nullptr) return 1;
  tree->Clear();
  if (file == nullptr) {
    m_Tree = nullptr;
    return 1;
  }
  int result = Parse();
  m_Top = -1;
  if (result != 0) tree->Clear();
  m_Tree = nullptr;
  return result;
}

int UTXMLParser::Parse() {
  if (ParseHeader() == 0)
    while (m_ParseError == 0 && !IsAtEndOfFile()) ParseTag();
  // Elements still open at the end mean a truncated input: the file is refused rather than
  // read as a document that silently lacks its unclosed elements.
  if (m_ParseError == 0 && m_Top >= 0) RaiseSyntaxError(kEndOfFile);
  m_Interned.clear();
  m_Input = nullptr;
  m_Next = m_End = nullptr;
  return m_ParseError == 0 ? 0 : 1;
}

// header: "<?" anything "?>" (any run of "?" may precede the ">")
int UTXMLParser::ParseHeader() {
  int c = GetChar();
  if (c != '<') {
    RaiseSyntaxError(kBadHeader);
    return 1;
  }
  c = GetChar();
  if (c != '?') {
    RaiseSyntaxError(kBadHeader);
    return 1;
  }
  if (m_Strict) return ParseDeclaration();
  c = GetChar();
  for (;;) {
    if (c == EOF) {
      RaiseSyntaxError(kEndOfFile);
      return 1;
    }
    if (c != '?') {
      c = GetChar();
      continue;
    }
    do c = GetChar();
    while (c == '?');
    if (c == '>') return 0;
  }
}

// declaration (after "<?"): "xml" (spaces name spaces? "=" spaces? quoted)* spaces? "?>",
// quoted being a value between double quotes or between apostrophes
int UTXMLParser::ParseDeclaration() {
  for (char const* expected = "xml"; *expected != '\0'; ++expected) {
    int c = GetChar();
    if (c != *expected) {
      RaiseSyntaxErrorAt(c, kBadHeader);
      return 1;
    }
  }
  for (;;) {
    int c = GetChar();
    bool spaced = IsSpace(c);
    while (IsSpace(c)) c = GetChar();
    if (c == '?') {
      c = GetChar();
      if (c == '>') return 0;
      RaiseSyntaxErrorAt(c, kBadHeader);
      return 1;
    }
    // Each pair stands apart from the name before it and from the previous pair.
    if (!spaced || !IsNameStart(c)) {
      RaiseSyntaxErrorAt(c, kBadHeader);
      return 1;
    }
    while (IsNameChar(c)) c = GetChar();
    while (IsSpace(c)) c = GetChar();
    if (c != '=') {
      RaiseSyntaxErrorAt(c, kBadHeader);
      return 1;
    }
    int quote = SkipSpaces();
    if (quote != '"' && quote != '\'') {
      RaiseSyntaxErrorAt(quote, kBadHeader);
      return 1;
    }
    for (c = GetChar(); c != quote; c = GetChar()) {
      if (c == EOF) {
        RaiseSyntaxError(kEndOfFile);
        return 1;
      }
    }
  }
}

int UTXMLParser::SkipSpaces() {
  int c = GetChar();
  while (IsSpace(c)) c = GetChar();
  return c;
}

int UTXMLParser::ParseSpaces() {
  int c = GetChar();
  while (IsSpace(c)) c = GetChar();
  if (c != EOF) UnGetChar(static_cast<char>(c));
  return 0;
}

// keyword: (letter | "_") (letter | digit | "-" | "." | ":" | "_")*
int UTXMLParser::ParseKeyword() {
  m_Text.clear();
  int c = SkipSpaces();
  if (!IsNameStart(c)) {
    RaiseSyntaxErrorAt(c, kCharExpected);
    return 1;
  }
  do {
    m_Text.push_back(static_cast<char>(c));
    c = GetChar();
  } while (IsNameChar(c));
  if (c == EOF) {
    RaiseSyntaxError(kEndOfFile);
    return 1;
  }
  UnGetChar(static_cast<char>(c));
  return 0;
}

// string: '"' any character but '"' '"', taken literally
int UTXMLParser::ParseString() {
  m_Text.clear();
  int c = SkipSpaces();
  if (c != '"') {
    RaiseSyntaxErrorAt(c, kQuoteExpected);
    return 1;
  }
  for (c = GetChar(); c != '"'; c = GetChar()) {
    if (c == EOF) {
      RaiseSyntaxError(kEndOfFile);
      return 1;
    }
    m_Text.push_back(static_cast<char>(c));
  }
  return 0;
}

// attribute: keyword spaces "=" string
UTXMLAttribute* UTXMLParser::ParseAttribute() {
  if (ParseKeyword() != 0) return nullptr;
  UTString name;
  if (m_Tree != nullptr)
    m_Name = m_Text;
  else
    name = Intern();
  int c = SkipSpaces();
  if (c != '=') {
    RaiseSyntaxErrorAt(c, kEqualsExpected);
    return nullptr;
  }
  if (ParseString() != 0) return nullptr;
  if (m_Tree != nullptr) {
    m_Tree->AddAttribute(m_Name.data(), m_Name.size(), m_Text.data(), m_Text.size());
    return nullptr;
  }
  return new UTXMLAttribute(name, Intern());
}

// text: characters up to the next "<", each run of white space kept as one blank
int UTXMLParser::ParseText() {
  bool blank = !m_Text.empty() && m_Text.back() == ' ';
  for (;;) {
    int c = GetChar();
    if (c == EOF) {
      RaiseSyntaxError(kEndOfFile);
      return 1;
    }
    if (c == '<') {
      UnGetChar('<');
      return 0;
    }
    if (IsSpace(c)) {
      if (!blank) m_Text.push_back(' ');
      blank = true;
      continue;
    }
    m_Text.push_back(static_cast<char>(c));
    blank = false;
  }
}

// comment: "<!--" content "-->" (the text keeps both pairs of dashes);
// declaration: "<!" anything ">" (the text is what stands between them)
int UTXMLParser::ParseComment() {
  m_Text.clear();
  int c = GetChar();
  if (c == EOF) {
    RaiseSyntaxError(kEndOfFile);
    return 1;
  }
  if (c == '-') {
    c = GetChar();
    if (c != '-') {
      RaiseSyntaxErrorAt(c, kDashExpected);
      return 1;
    }
    m_Text = "--";
    for (;;) {
      c = GetChar();
      if (c == EOF) {
        RaiseSyntaxError(kEndOfFile);
        return 1;
      }
      // The closing pair must follow the opening one, so at least four dashes stand before it.
      if (c == '>' && m_Text.size() >= 4 && m_Text[m_Text.size() - 1] == '-' &&
          m_Text[m_Text.size() - 2] == '-')
        return 0;
      m_Text.push_back(static_cast<char>(c));
    }
  }
  while (c != '>') {
    m_Text.push_back(static_cast<char>(c));
    c = GetChar();
    if (c == EOF) {
      RaiseSyntaxError(kEndOfFile);
      return 1;
    }
  }
  return 0;
}

// cdata (after "<!["): spaces "CDATA" spaces "[" content "]]>", content kept exactly
int UTXMLParser::ParseCData() {
  m_Text.clear();
  ParseSpaces();
  for (char const* expected = "CDATA"; *expected != '\0'; ++expected) {
    int c = GetChar();
    if (c != *expected) {
      RaiseSyntaxErrorAt(c, kBadCData);
      return 1;
    }
  }
  int c = SkipSpaces();
  if (c != '[') {
    RaiseSyntaxErrorAt(c, kBadCData);
    return 1;
  }
  for (;;) {
    c = GetChar();
    if (c == EOF) {
      RaiseSyntaxError(kEndOfFile);
      return 1;
    }
    if (c == '>' && m_Text.size() >= 2 && m_Text[m_Text.size() - 1] == ']' &&
        m_Text[m_Text.size() - 2] == ']') {
      m_Text.resize(m_Text.size() - 2);
      return 0;
    }
    m_Text.push_back(static_cast<char>(c));
  }
}

void UTXMLParser::Attach(UTXMLTerm* term) {
  if (term->IsComment() && !m_KeepComments) {
    delete term;
    return;
  }
  UTXMLTerm* parent = TopTerm();
  if (parent != nullptr)
    parent->AddChild(term);
  else
    m_Document->AddRoot(term);
}

void UTXMLParser::DropOpenElement(UTXMLTerm* element) {
  if (element == nullptr) return;
  if (TopTerm() == element) PopTerm();
  delete element;
}

// tag: text | "<" name attributes ("/>" | ">") | "</" name ">" | "<![CDATA[" ... | "<!" ...
UTXMLTerm* UTXMLParser::ParseTag() {
  if ((m_Document == nullptr && m_Tree == nullptr) || m_ParseError != 0) return nullptr;
  m_Text.clear();
  int c = SkipSpaces();
  if (c == EOF) return nullptr;
  int line = m_LineNumber;
  // At top level a strict parse takes comments, declarations and the one root element only
  // (CDATA is refused where it is recognised).
  if (m_Strict && m_Top < 0 && (c != '<' || (m_RootSeen && IsNameStart(LookCharAhead())))) {
    RaiseSyntaxError(kOutsideRoot);
    return nullptr;
  }

  if (c != '<') {
    m_Text.push_back(static_cast<char>(c));
    if (ParseText() != 0) return nullptr;
    if (m_Tree != nullptr) {
      m_Tree->AddTerm(UTXMLTree::Text, m_Text.data(), m_Text.size());
      return nullptr;
    }
    UTXMLTerm* text = new UTXMLTerm(UTXMLTerm::Text, UTString(m_Text.c_str()));
    text->SetLineNumber(line);
    Attach(text);
    return text;
  }

  c = GetChar();
  if (IsNameStart(c)) {
    UnGetChar(static_cast<char>(c));
    if (ParseKeyword() != 0) return nullptr;
    if (m_Top < 0) m_RootSeen = true;
    // A fixed stack bounds the nesting: one element more is a syntax error, never a write
    // past the stack.
    if (m_Top + 1 >= kTermStackSize) {
      RaiseSyntaxError(kNestedTooDeeply);
      return nullptr;
    }
    // In a parse into a tree the element joins its parent at once and no term is made.
    UTXMLTerm* element = nullptr;
    if (m_Tree != nullptr) {
      m_Tree->OpenElement(m_Text.data(), m_Text.size());
      ++m_Top;
    } else {
      element = new UTXMLTerm(UTXMLTerm::Node, Intern());
      element->SetLineNumber(line);
      PushTerm(element);
    }
    for (;;) {
      c = SkipSpaces();
      if (IsNameStart(c)) {
        UnGetChar(static_cast<char>(c));
        UTXMLAttribute* attribute = ParseAttribute();
        if (m_ParseError != 0) {
          DropOpenElement(element);
          return nullptr;
        }
        if (element != nullptr) element->AddAttribute(attribute);
      } else if (c == '/') {
        c = GetChar();
        if (c != '>') {
          RaiseSyntaxErrorAt(c, kGreaterExpected);
          DropOpenElement(element);
          return nullptr;
        }
        if (m_Tree != nullptr) {
          --m_Top;
          m_Tree->CloseElement();
          return nullptr;
        }
        PopTerm();
        Attach(element);
        return element;
      } else if (c == '>')
        return element;
      else {
        RaiseSyntaxErrorAt(c, kBadAttributeName);
        DropOpenElement(element);
        return nullptr;
      }
    }
  }

  if (c == '/') {
    if (ParseKeyword() != 0) return nullptr;
    c = SkipSpaces();
    if (c != '>') {
      RaiseSyntaxErrorAt(c, kBadAttributeName);
      return nullptr;
    }
    if (m_Tree != nullptr) {
      if (m_Top < 0) {
        RaiseSyntaxError(kNoOpeningTag);
        return nullptr;
      }
      char const* tag = m_Tree->GetOpenTag();
      --m_Top;
      m_Tree->CloseElement();
      if (m_Text != tag) RaiseSyntaxError(kTagMismatch);
      return nullptr;
    }
    UTXMLTerm* element = TopTerm();
    if (element == nullptr) {
      RaiseSyntaxError(kNoOpeningTag);
      return nullptr;
    }
    PopTerm();
    if (m_Text != element->GetTag().ToCString()) {
      delete element;
      RaiseSyntaxError(kTagMismatch);
      return nullptr;
    }
    Attach(element);
    return element;
  }

  if (c == '!') {
    bool cdata = LookCharAhead() == '[';
    if (cdata && m_Strict && m_Top < 0) {
      RaiseSyntaxError(kOutsideRoot);
      return nullptr;
    }
    if (cdata) GetChar();
    if ((cdata ? ParseCData() : ParseComment()) != 0) return nullptr;
    // Read and dropped without building a term; a tree keeps no comments.
    if (!cdata && (m_Tree != nullptr || !m_KeepComments)) return nullptr;
    if (m_Tree != nullptr) {
      m_Tree->AddTerm(UTXMLTree::CDATA, m_Text.data(), m_Text.size());
      return nullptr;
    }
    UTXMLTerm* term =
        new UTXMLTerm(cdata ? UTXMLTerm::CDATA : UTXMLTerm::Comment, UTString(m_Text.c_str()));
    term->SetLineNumber(line);
    Attach(term);
    return term;
  }

  RaiseSyntaxErrorAt(c, kBadTagName);
  return nullptr;
}

void UTXMLParser::PutRaw(UTFileStream& stream, UTString const& text) {
  // File names are shown as they are: a backslash in a path is not an escape.
  for (int i = 0; i < text.GetLength(); ++i) stream.Put(text.GetChar(i));
}

void UTXMLParser::RaiseSyntaxError(int code) {
  // The first error ends the parse; a scanner that then meets the end of the input (after a
  // NUL byte) reports nothing more.
  if (m_ParseError != 0) return;
  if (m_Messenger == nullptr) m_Messenger = new UTXMLParserMessenger();
  m_ParseError = 1;
  UTFileStream* stream = GetErrorStream();
  if (stream == nullptr) return;
  char const* label = m_Messenger->GetMessageType(1);
  char const* line = m_Messenger->GetMessageType(0);
  stream->Put(label != nullptr ? label : "");
  stream->Put(" [");
  if (!m_InputFileName.IsEmpty()) {
    PutRaw(*stream, m_InputFileName);
    stream->Put(", ");
  }
  stream->Put(line != nullptr ? line : "");
  stream->Put(' ');
  stream->Put(m_LineNumber);
  stream->Put("]:");
  stream->Put('\n');
  char const* text = m_Messenger->GetMessageText(code);
  if (text != nullptr) {
    stream->Put(text);
    stream->Put('\n');
  }
  stream->Flush();
}

void UTXMLParser::RaiseError(int code, UTXMLTerm* term) { RaiseAlert(2, code, term); }

void UTXMLParser::RaiseWarning(int code, UTXMLTerm* term) { RaiseAlert(3, code, term); }

void UTXMLParser::RaiseError(int code, UTString const& extra, UTXMLTerm* term) {
  RaiseAlert(2, code, extra, term);
}

void UTXMLParser::RaiseWarning(int code, UTString const& extra, UTXMLTerm* term) {
  RaiseAlert(3, code, extra, term);
}

void UTXMLParser::RaiseError(UTString const& text, UTXMLTerm* term) { RaiseAlert(2, text, term); }

void UTXMLParser::RaiseWarning(UTString const& text, UTXMLTerm* term) { RaiseAlert(3, text, term); }

void UTXMLParser::RaiseError(UTString const& a, UTString const& b, UTXMLTerm* term) {
  RaiseAlert(2, a, b, term);
}

void UTXMLParser::RaiseWarning(UTString const& a, UTString const& b, UTXMLTerm* term) {
  RaiseAlert(3, a, b, term);
}

void UTXMLParser::RaiseAlert(int type, int code, UTXMLTerm* term) {
  RaiseAlert(type, code, UTString(), term);
}

void UTXMLParser::RaiseAlert(int type, int code, UTString const& extra, UTXMLTerm* term) {
  if (m_Messenger == nullptr) m_Messenger = new UTXMLParserMessenger();
  char const* text = m_Messenger->GetMessageText(code);
  RaiseAlert(type, UTString(text != nullptr ? text : ""), extra, term);
}

void UTXMLParser::RaiseAlert(int type, UTString const& text, UTXMLTerm* term) {
  RaiseAlert(type, text, UTString(), term);
}

void UTXMLParser::RaiseAlert(int type, UTString const& a, UTString const& b, UTXMLTerm* term) {
  // The label comes from the messenger: the default one is made here as for syntax errors,
  // so alerts are never silently dropped for want of a messenger.
  if (m_Messenger == nullptr) m_Messenger = new UTXMLParserMessenger();
  UTFileStream* stream = GetErrorStream();
  if (stream == nullptr) return;
  char const* label = m_Messenger->GetMessageType(type);
  bool hasLabel = label != nullptr && label[0] != '\0';
  if (hasLabel) {
    stream->Put(label);
    stream->Put(' ');
  }
  if (term != nullptr) {
    char const* line = m_Messenger->GetMessageType(0);
    stream->Put('[');
    stream->Put(line != nullptr ? line : "");
    stream->Put(' ');
    stream->Put(term->GetLineNumber());
    stream->Put("]:");
    stream->Put('\n');
    if (m_Printer == nullptr) m_Printer = new UTXMLPrinter();
    m_Printer->PrintTerm(*term, *stream);
    stream->Put('\n');
  } else if (hasLabel) {
    stream->Put(':');
    stream->Put('\n');
  }
  stream->Put(a);
  stream->Put(b);
  stream->Put('\n');
  stream->Flush();
}
